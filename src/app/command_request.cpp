#include "app/command_request.h"

#include "app/event_watch.h"
#include "common/app_error.h"
#include "power/executor.h"

morvane::ProcessLister ProcessListerOf(ui::RunningPrograms& programs)
{
    return [&programs] { return ReadProcessList(programs); };
}

std::wstring RefusalOn(const ui::Platform& sys, const morvane::CommandLine& command)
{
    const bool watches = command.event && command.event->request.kind == morvane::EventKind::ProgramExits;
    auto list = watches ? ProcessListerOf(sys.programs)() : std::nullopt;
    std::wstring refusal = morvane::RefusalOf(
        command, sys.clock.Now(),
        [&sys](morvane::PowerOperation operation) { return OperationOffered(sys.power, operation); },
        [&list] { return list; });
    if (!refusal.empty() || !watches)
        return refusal;
    // A process the user may not wait on (another user's, an elevated one) is
    // found only by trying; one gone meanwhile is no obstacle.
    const std::wstring path = morvane::ProgramToWatch(*command.event, list).path;
    for (const std::uint32_t pid : morvane::ProcessesOfProgram(list->processes, path, list->session)) {
        const ui::ProcessWait wait = sys.programs.OpenForWait(pid);
        if (!wait.handle && wait.error != ERROR_INVALID_PARAMETER)
            return morvane::ProgramFileName(path) +
                   L" cannot be watched: it runs as another user or with higher rights. Nothing was changed";
    }
    return {};
}

namespace {

// The event's fields as the command asks, the others as they were: "/exits"
// keeps the count a user set for the other events, "/idle" the program.
morvane::EventRequest EventFields(const morvane::EventCommand& asked, morvane::EventRequest shown,
                                  const morvane::ProcessLister& running)
{
    shown.kind = asked.request.kind;
    if (asked.request.kind != morvane::EventKind::ProgramExits) {
        shown.count = asked.request.count;
        shown.unit = asked.request.unit;
        return shown;
    }
    // Looked up again: the program may have ended since the command was let through.
    const morvane::WatchedProgram watched = morvane::ProgramToWatch(asked, running());
    if (!watched.refusal.empty())
        throw morvane::AppError(watched.refusal);
    shown.programPath = watched.path;
    return shown;
}

}  // namespace

void CarryOutRequest(const morvane::CommandLine& command, morvane::DateTime now, const morvane::ProcessLister& running,
                     TaskChoices& choices, ScheduleFields& fields, TaskRunner& runner)
{
    if (command.cancel) {
        runner.Stop();
        return;
    }
    if (command.operation)
        choices.operation.Set(*command.operation);
    if (command.every)
        choices.repeat.Set(*command.every);
    if (command.wake)
        choices.wake.SetOn(true);
    if (command.in) {
        choices.mode.Set(morvane::ScheduleMode::Countdown);
        fields.ShowCountdown(*command.in);
        runner.Start();
    } else if (command.at) {
        const auto next = morvane::NextOccurrenceOf(*command.at, now);
        if (!next)
            throw morvane::AppError(L"Invalid argument to date encode");
        choices.mode.Set(morvane::ScheduleMode::Timing);
        fields.ShowTimeOfDay(next->date, command.at->hour, command.at->minute);
        runner.Start();
    } else if (command.event) {
        const morvane::EventRequest event = EventFields(*command.event, fields.Event(), running);
        if (command.event->rateKBs)
            choices.quietBytesPerSecond = *command.event->rateKBs * 1024.0;
        choices.mode.Set(morvane::ScheduleMode::Event);
        fields.ShowEvent(event);
        runner.Start();
    }
}
