#pragma once
// What a command line asks of the running program, carried out the way a
// user's clicks go: the choices and the fields are set, then Start runs.

#include "app/schedule_fields.h"
#include "app/task_choices.h"
#include "app/task_runner.h"
#include "common/date_time.h"
#include "schedule/command_line.h"
#include "win32/platform.h"

// The system's processes as the command line's rules read them.
morvane::ProcessLister ProcessListerOf(ui::RunningPrograms& programs);

// Why the command cannot be carried out on this system now; empty when it can.
std::wstring RefusalOn(const ui::Platform& sys, const morvane::CommandLine& command);

// The caller has made sure the command can be carried out; now is the clock's
// reading, which "/at" counts from, and running lists the processes "/exits"
// looks for.
void CarryOutRequest(const morvane::CommandLine& command, morvane::DateTime now, const morvane::ProcessLister& running,
                     TaskChoices& choices, ScheduleFields& fields, TaskRunner& runner);
