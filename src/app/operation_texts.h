#pragma once
// What the program says of each operation: its name in the warning before
// firing and the one-key question (fixed English texts, as all texts the code
// sets while running).

#include <iterator>
#include <optional>
#include <string>

#include "common/date_time.h"
#include "power/power_operation.h"
#include "win32/system_time.h"

struct OperationTexts {
    const wchar_t* name;
    const wchar_t* question;
};

inline OperationTexts TextsOf(morvane::PowerOperation operation)
{
    using morvane::PowerOperation;
    static constexpr OperationTexts kTexts[] = {
        {L"Shutdown", L"Are you sure to [Shutdown]\uFF1F"},
        {L"Restart", L"Are you sure to [Restart]\uFF1F"},
        {L"Log Off", L"Are you sure to [Log Off]\uFF1F"},
        {L"Hibernation", L"Are you sure to [Hibernation]\uFF1F"},
        {L"Lock/Switch User", L"Are you sure to [Lock/Switch user]\uFF1F"},
        {L"Close Monitor", L"Are you sure to [Close Monitor]\uFF1F"},
        {L"Sleep", L"Are you sure to [Sleep]\uFF1F"},
    };
    static_assert(std::size(kTexts) == morvane::kPowerOperationCount);
    return kTexts[static_cast<int>(operation)];
}

// "22:05 on 15.12.2026", the date as the user writes it.
inline std::wstring MomentText(morvane::DateTime moment)
{
    const morvane::CivilTime time = morvane::DecodeTime(moment);
    const std::wstring minute = (time.minute < 10 ? L"0" : L"") + std::to_wstring(time.minute);
    return std::to_wstring(time.hour) + L":" + minute + L" on " + ui::ShortDateText(morvane::DecodeDate(moment));
}

// The name the warning gives a task with no operation selected.
inline const wchar_t* NameOf(std::optional<morvane::PowerOperation> operation)
{
    return operation ? TextsOf(*operation).name : L"The task";
}
