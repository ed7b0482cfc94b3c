// A command line carried out through the choices, the fields and the task.

#include "app/command_request.h"

#include "app/event_watch.h"
#include "common/app_error.h"
#include "power/executor.h"

// The check for a first start, made straight on the platform since no window or task runner exists
// yet. It changes nothing, and an empty text means that nothing stands in the way.
std::wstring RefusalOn(const ui::Platform& sys, const morvane::CommandLine& command,
                       const morvane::TextCatalogue& texts)
{
    // As a start handed over refuses it, so does a first one, before its window.
    if (command.event && morvane::EventNeedsBattery(command.event->request.kind) && !sys.battery.Present())
        return texts(morvane::Text::NothingChanged, {{L"refusal", texts(morvane::Text::NoBattery)}});
    const bool watches = command.event && morvane::EventWatchesProgram(command.event->request.kind);
    // The processes are listed only for a command that watches a program, and once: the check
    // below and the search for process ids then see the same list.
    auto list = watches ? ProcessListerOf(sys.programs)() : std::nullopt;
    std::wstring refusal = morvane::RefusalOf(
        command, sys.clock.Now(),
        [&sys](morvane::PowerOperation operation) { return OperationOffered(sys.power, operation); },
        [&list] { return list; }, texts);
    // From here on list is dereferenced, so RefusalOf must already have refused a watching command
    // whose processes could not be listed.
    if (!refusal.empty() || !watches)
        return refusal;
    // A process the user may not wait on (another user's, an elevated one) is
    // found only by trying; one gone meanwhile is no obstacle.
    const std::wstring path = morvane::ProgramToWatch(*command.event, list, texts).path;
    for (const std::uint32_t pid : morvane::ProcessesOfProgram(list->processes, path, list->session)) {
        const ui::ProcessWait wait = sys.programs.OpenForWait(pid);
        // Windows gives ERROR_INVALID_PARAMETER for an id that no process has any more. Another
        // error on a single process is enough to refuse the whole command.
        if (!wait.handle && wait.error != ERROR_INVALID_PARAMETER)
            return texts(morvane::Text::NothingChanged,
                         {{L"refusal",
                           texts(morvane::Text::ProgramOutOfReach, {{L"program", morvane::ProgramFileName(path)}})}});
    }
    return {};
}

std::wstring CarryOutCommand(const morvane::CommandLine& command, const morvane::Clock& clock, ui::Power& power,
                             ui::RunningPrograms& programs, TaskChoices& choices, ScheduleFields& fields,
                             TaskRunner& runner, ScheduleRunner& schedule)
{
    // The clock is read once, so the check and the arming judge a time of day against the same
    // moment, even if a minute turns between them.
    const morvane::DateTime now = clock.Now();
    // One reading of the processes, for the check and the arming alike.
    const morvane::ProcessLister running = ProcessSnapshotOf(programs);
    std::wstring refusal = morvane::RefusalOf(
        command, now, [&power](morvane::PowerOperation operation) { return OperationOffered(power, operation); },
        running, runner.Texts());
    if (!refusal.empty())
        return refusal;
    return CarryOutRequest(command, now, running, choices, fields, runner, schedule);
}

// Expects a command already checked. Cancel, add and skip each return at once; otherwise the time
// or event is worked out first, and only then are choices and fields changed and the task started.
// The result is empty on success, else the text to show.
std::wstring CarryOutRequest(const morvane::CommandLine& command, morvane::DateTime now,
                             const morvane::ProcessLister& running, TaskChoices& choices, ScheduleFields& fields,
                             TaskRunner& runner, ScheduleRunner& schedule)
{
    if (command.cancel) {
        runner.Stop();
        return {};
    }
    // The schedule's commands leave the main window's task and choices alone.
    if (command.add && command.at && command.on) {
        morvane::ScheduleEntry entry = schedule.NewEntry();
        entry.days = *command.on;
        entry.time = *command.at;
        // Without an operation in the command the new entry keeps its own, but wake is overwritten
        // either way, so leaving it out turns it off.
        entry.operation = command.operation.value_or(entry.operation);
        entry.wake = command.wake;
        schedule.Add(entry);
        return {};
    }
    if (command.skip)
        return schedule.SkipNext() ? std::wstring() : runner.Texts()(morvane::Text::NothingToSkip);
    // Everything that can refuse is asked before anything changes.
    std::optional<morvane::NextOccurrence> at;
    if (command.at) {
        at = morvane::NextOccurrenceOf(*command.at, now);
        if (!at)
            throw morvane::AppError(L"Invalid argument to date encode", L"DateEncode", {});
    }
    std::optional<EventWatch::Plan> plan;
    // A working copy: the window's fields keep their values until ShowEvent, so a refusal on the
    // way leaves them untouched.
    morvane::EventRequest event = fields.Event();
    const bool disk = command.event && command.event->request.kind == morvane::EventKind::DiskQuiet;
    // Disk and the other events keep separate rates. The same flag picks the one to read here and
    // the one to store once the event is accepted.
    double quietBytesPerSecond = disk ? choices.diskBytesPerSecond : choices.quietBytesPerSecond;
    if (command.event) {
        // The event's fields as the command asks, the others as they were:
        // "/exits" keeps the count a user set for the other events, "/idle" the program.
        const morvane::EventCommand& asked = *command.event;
        event.kind = asked.request.kind;
        if (morvane::EventWatchesProgram(asked.request.kind)) {
            const morvane::WatchedProgram watched = morvane::ProgramToWatch(asked, running(), runner.Texts());
            if (!watched.refusal.empty())
                return watched.refusal;
            event.programPath = watched.path;
        }
        if (morvane::EventHasCount(asked.request.kind)) {
            event.count = asked.request.count;
            event.unit = asked.request.unit;
        }
        if (asked.request.kind == morvane::EventKind::ProcessorQuiet)
            event.processorPercent = asked.request.processorPercent;
        if (asked.request.kind == morvane::EventKind::BatteryBelow)
            event.batteryPercent = asked.request.batteryPercent;
        // The command gives the rate in KB and the plan takes bytes: 50 becomes 51200. With no
        // rate given, the stored one stands.
        if (asked.rateKBs)
            quietBytesPerSecond = *asked.rateKBs * 1024.0;
        plan = runner.PrepareEvent(event, quietBytesPerSecond, running);
        if (!plan->refusal.empty())
            return runner.Texts()(morvane::Text::NothingChanged, {{L"refusal", plan->refusal}});
    }

    if (command.operation)
        choices.operation.Set(*command.operation);
    if (command.every)
        choices.repeat.Set(*command.every);
    // Unlike a schedule entry, the window's choice is only ever switched on here; a command
    // without wake leaves it as it was.
    if (command.wake)
        choices.wake.SetOn(true);
    if (command.in) {
        choices.mode.Set(morvane::ScheduleMode::Countdown);
        // TryStart takes no arguments, so the mode and the fields must be set before it to carry
        // the request.
        fields.ShowCountdown(*command.in);
        return runner.TryStart().value_or(L"");
    }
    if (at) {
        choices.mode.Set(morvane::ScheduleMode::Timing);
        fields.ShowTimeOfDay(at->date, command.at->hour, command.at->minute);
        return runner.TryStart().value_or(L"");
    }
    if (plan) {
        (disk ? choices.diskBytesPerSecond : choices.quietBytesPerSecond) = quietBytesPerSecond;
        choices.mode.Set(morvane::ScheduleMode::Event);
        fields.ShowEvent(event);
        // Starts the plan prepared above instead of making a second one; it is moved from, so
        // nothing may read it afterwards.
        runner.StartEvent(std::move(*plan));
    }
    return {};
}
