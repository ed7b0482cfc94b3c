#pragma once
// What a command line asks of the running program, carried out the way a
// user's clicks go: the choices and the fields are set, then Start runs.

#include <string>

#include "app/schedule_fields.h"
#include "app/schedule_runner.h"
#include "app/task_choices.h"
#include "app/task_runner.h"
#include "common/date_time.h"
#include "schedule/command_line.h"
#include "win32/platform.h"

// Why the command cannot be carried out on this system now; empty when it can.
// For a start with no copy running yet, before its window is made.
std::wstring RefusalOn(const ui::Platform& sys, const morvane::CommandLine& command,
                       const morvane::TextCatalogue& texts);

// A command line handed to the running program: refused before anything
// changes, or carried out, the processes read once for both. Why it could not
// be carried out, in the words shown to the user; empty when it was.
std::wstring CarryOutCommand(const morvane::CommandLine& command, const morvane::Clock& clock, ui::Power& power,
                             ui::RunningPrograms& programs, TaskChoices& choices, ScheduleFields& fields,
                             TaskRunner& runner, ScheduleRunner& schedule);

// Carries out a command RefusalOf let through; now is the clock's reading,
// which "/at" counts from, and running lists the processes "/exits" looks for.
// Returns why it could not be carried out after all (the program to watch has
// ended meanwhile), in the words shown to the user; then nothing changed.
std::wstring CarryOutRequest(const morvane::CommandLine& command, morvane::DateTime now,
                             const morvane::ProcessLister& running, TaskChoices& choices, ScheduleFields& fields,
                             TaskRunner& runner, ScheduleRunner& schedule);
