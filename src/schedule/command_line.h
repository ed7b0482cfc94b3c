#pragma once
// What the program's arguments ask for, and how a second instance hands them to the running one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date_time.h"
#include "i18n/text_catalogue.h"
#include "power/power_operation.h"
#include "schedule/event_rules.h"
#include "schedule/repeat_rules.h"
#include "schedule/standing_schedule.h"
#include "schedule/target_rules.h"

namespace morvane {

struct CountdownRequest {
    std::wstring count;  // decimal digits without leading zeros, ready for the count field
    CountdownUnit unit = CountdownUnit::Minute;
    friend bool operator==(const CountdownRequest&, const CountdownRequest&) = default;
};

// "/idle", "/quiet" or "/exits": the task as its fields take it, and what
// only a command line gives.
struct EventCommand {
    EventRequest request;  // for "/exits" without its program's path, which the running processes tell
    // "/quiet": "/rate", the KB/s at or below which the network counts as quiet.
    std::optional<std::int32_t> rateKBs;
    // "/exits": a file name such as encoder.exe, or a full path; empty when a pid is given.
    std::wstring program;
    std::optional<std::uint32_t> pid;
    friend bool operator==(const EventCommand&, const EventCommand&) = default;
};

struct CommandLine {
    bool startHidden = false;  // "-s"
    bool usage = false;        // "/?"
    bool cancel = false;       // "/cancel"
    std::optional<CountdownRequest> in;
    std::optional<TimeOfDay> at;
    std::optional<PowerOperation> operation;
    // "/every": the days a time of day comes round on; only with "/at".
    std::optional<Repeat> every;
    bool wake = false;  // "/wake": wake the computer for the task
    std::optional<EventCommand> event;
    // "/on" and "/add": an entry of the standing schedule at "/at" on those
    // days, its operation the one given, or else the main window's.
    std::optional<DaySet> on;
    bool add = false;
    bool skip = false;  // "/skip": the standing schedule's next occurrence is set aside

    // True when it holds anything beyond "-s": a running instance has something to do.
    bool HasRequest() const
    {
        return usage || cancel || in || at || operation || every || wake || event || on || add || skip;
    }
};

struct ParsedCommandLine {
    CommandLine command;  // left empty when there is an error
    std::wstring error;   // empty when well formed
};

// The arguments without the program's name. An argument that begins with "/",
// or with "-" and is not exactly "-s", is a switch, and an unknown one is an
// error. Plain words alone are not: only a first argument of exactly "-s"
// counts then, as it always has.
ParsedCommandLine ParseCommandLine(const std::vector<std::wstring>& arguments,
                                   const TextCatalogue& texts = EnglishTexts());

// nullopt when the system cannot list them.
using ProcessLister = std::function<std::optional<ProcessList>()>;

// The program "/exits" asks to watch, by the full path of its executable, or
// why there is none, in the words shown to the user: a pid or a name that runs
// in no process of the user's session, or a name that more than one program
// bears.
struct WatchedProgram {
    std::wstring path;
    std::wstring refusal;  // empty when path is found
};
WatchedProgram ProgramToWatch(const EventCommand& request, const std::optional<ProcessList>& running,
                              const TextCatalogue& texts = EnglishTexts());

// Why a well-formed command cannot be carried out now, in the words shown to the
// user; empty when it can. Its time is worked out before anything is touched,
// so that a refused command changes nothing: a countdown or a time of day that
// ends beyond the calendar, hibernation or sleep where the system offers none,
// or a program to watch that does not run. The system is asked whether it
// offers an operation (offered) only for a command that asks for hibernation
// or sleep, and for its processes (running) only for "/exits".
std::wstring RefusalOf(const CommandLine& command, DateTime now, const std::function<bool(PowerOperation)>& offered,
                       const ProcessLister& running = {}, const TextCatalogue& texts = EnglishTexts());

// What a start of the program ends with, for the script that started it.
enum ExitCode : int {
    kExitDone = 0,
    kExitUsage = 2,       // the command line could not be read, or /? asked for the usage
    kExitRefused = 3,     // it was read but could not be carried out
    kExitNotReached = 4,  // Morvane already runs and could not be handed the command
};

// The usage shown with /?; an error, when given, comes first with a blank line after it.
std::wstring UsageText(std::wstring_view error = {}, const TextCatalogue& texts = EnglishTexts());

// Today at hour:minute:00 when that is later than now, else tomorrow at that time.
// nullopt when now or the time is invalid, or when tomorrow is beyond 9999-12-31.
std::optional<NextOccurrence> NextOccurrenceOf(TimeOfDay time, DateTime now);

// Any arguments as one text and back, empty ones and every character included.
std::wstring JoinArguments(const std::vector<std::wstring>& arguments);
// nullopt for a text that JoinArguments did not make.
std::optional<std::vector<std::wstring>> SplitArguments(std::wstring_view text);

}  // namespace morvane
