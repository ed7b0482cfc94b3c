#pragma once
// What the program says of each operation: its name in the warning before
// firing and the messages, and the one-key question, in the language on show.

#include <iterator>
#include <optional>
#include <string>

#include "common/date_time.h"
#include "i18n/text_catalogue.h"
#include "power/power_operation.h"
#include "win32/system_time.h"

struct OperationTexts {
    morvane::Text name;
    morvane::Text question;
};

inline OperationTexts TextsOf(morvane::PowerOperation operation)
{
    using morvane::Text;
    static constexpr OperationTexts kTexts[] = {
        {Text::Shutdown, Text::AskShutdown}, {Text::Restart, Text::AskRestart},
        {Text::LogOff, Text::AskLogOff},     {Text::Hibernation, Text::AskHibernation},
        {Text::Lock, Text::AskLock},         {Text::CloseMonitor, Text::AskCloseMonitor},
        {Text::Sleep, Text::AskSleep},
    };
    static_assert(std::size(kTexts) == morvane::kPowerOperationCount);
    return kTexts[static_cast<int>(operation)];
}

// "22:05 on 15.12.2026", the date as the user writes it.
inline std::wstring MomentText(morvane::DateTime moment, const morvane::TextCatalogue& texts)
{
    const morvane::CivilTime time = morvane::DecodeTime(moment);
    const std::wstring minute = (time.minute < 10 ? L"0" : L"") + std::to_wstring(time.minute);
    return texts(morvane::Text::Moment, {{L"time", std::to_wstring(time.hour) + L":" + minute},
                                         {L"date", ui::ShortDateText(morvane::DecodeDate(moment))}});
}

// "Shutdown in 45 seconds", "Log Off in 1 second", "Hibernation now".
inline std::wstring WarningText(const std::wstring& operation, int secondsLeft, const morvane::TextCatalogue& texts)
{
    using morvane::Text;
    const Text text = secondsLeft <= 0   ? Text::WarningNow
                      : secondsLeft == 1 ? Text::WarningOneSecond
                                         : Text::WarningSeconds;
    return texts(text, {{L"operation", operation}, {L"seconds", std::to_wstring(secondsLeft)}});
}

// The name the warning and the messages give a task, also with no operation selected.
inline std::wstring NameOf(std::optional<morvane::PowerOperation> operation, const morvane::TextCatalogue& texts)
{
    return texts(operation ? TextsOf(*operation).name : morvane::Text::TheTask);
}
