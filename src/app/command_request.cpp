#include "app/command_request.h"

#include "common/app_error.h"
#include "power/executor.h"

morvane::ProcessLister ProcessListerOf(ui::RunningPrograms& programs)
{
    return [&programs]() -> std::optional<morvane::ProcessList> {
        const auto processes = programs.Processes();
        if (!processes)
            return std::nullopt;
        morvane::ProcessList list{{}, programs.OwnSession()};
        list.processes.reserve(processes->size());
        for (const ui::ProcessInfo& process : *processes)
            list.processes.push_back({process.pid, process.path, process.session});
        return list;
    };
}

std::wstring RefusalOn(const ui::Platform& sys, const morvane::CommandLine& command)
{
    return morvane::RefusalOf(
        command, sys.clock.Now(),
        [&sys](morvane::PowerOperation operation) { return OperationOffered(sys.power, operation); },
        ProcessListerOf(sys.programs));
}

void CarryOutRequest(const morvane::CommandLine& command, morvane::DateTime now, TaskChoices& choices,
                     ScheduleFields& fields, TaskRunner& runner)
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
    }
}
