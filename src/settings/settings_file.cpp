#include "settings/settings_file.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "win32/ini_file.h"

namespace {

const std::wstring kSection = L"set";
// A gigabyte a second: beyond it no network is quiet.
constexpr int kHighestQuietRate = 1024 * 1024;

using morvane::PowerOperation;
using morvane::ScheduleMode;

// In the order they are read: the order decides which key wins.
constexpr std::pair<const wchar_t*, PowerOperation> kReadOrder[] = {
    {L"ShutDown", PowerOperation::Shutdown}, {L"LogOff", PowerOperation::LogOff},
    {L"ReBoot", PowerOperation::Restart},    {L"Hibernation", PowerOperation::Hibernation},
    {L"Lock", PowerOperation::Lock},         {L"CloseMonitor", PowerOperation::CloseMonitor},
    {L"Sleep", PowerOperation::Sleep},
};

// In the order they are written; Sleep, which came later, on its own.
constexpr std::pair<const wchar_t*, PowerOperation> kWriteOrder[] = {
    {L"ShutDown", PowerOperation::Shutdown}, {L"ReBoot", PowerOperation::Restart},
    {L"LogOff", PowerOperation::LogOff},     {L"Hibernation", PowerOperation::Hibernation},
    {L"Lock", PowerOperation::Lock},         {L"CloseMonitor", PowerOperation::CloseMonitor},
};

}  // namespace

Settings ReadSettings(const std::wstring& path, const std::wstring& defaultLanguage)
{
    const ui::IniFile file(path);
    // Read at once: a key at a time, the file is looked up and searched anew.
    const ui::IniSection ini(file, kSection);
    Settings settings;
    settings.hour = ini.ReadString(L"Hour", L"0");
    settings.minute = ini.ReadString(L"Minute", L"0");
    settings.unit = ini.ReadInteger(L"Unit", 0);
    settings.count = ini.ReadString(L"Count", L"1");

    const bool timing = ini.ReadBool(L"Timing", true);
    const bool countdown = ini.ReadBool(L"TimeCount", false);
    const bool event = ini.ReadBool(L"Event", false);
    settings.mode = event       ? ScheduleMode::Event
                    : countdown ? ScheduleMode::Countdown
                    : timing    ? ScheduleMode::Timing
                                : ScheduleMode::None;

    settings.operation.reset();
    for (const auto& [key, operation] : kReadOrder)
        if (ini.ReadBool(key, operation == PowerOperation::Shutdown))
            settings.operation = operation;

    settings.showHint = ini.ReadBool(L"ShowHint", true);
    settings.warn = ini.ReadBool(L"Warn", false);
    settings.language = ini.ReadString(L"Language", defaultLanguage);
    settings.repeat = morvane::RepeatFromStored(ini.ReadInteger(L"Repeat", 0));
    settings.wake = ini.ReadBool(L"Wake", false);
    settings.routine = ini.ReadBool(L"Routine", false);

    const int kind = ini.ReadInteger(L"EventKind", 0);
    settings.event.kind = kind >= 0 && kind < morvane::kEventKindCount ? static_cast<morvane::EventKind>(kind)
                                                                       : morvane::EventKind::NoInput;
    const int unit = ini.ReadInteger(L"EventUnit", 0);
    settings.event.unit = unit >= 0 && unit < morvane::kEventUnitCount ? static_cast<morvane::EventUnit>(unit)
                                                                       : morvane::EventUnit::Minute;
    // The count is a length in its unit: the unit is read first.
    const std::wstring count = ini.ReadString(L"EventCount", settings.event.count);
    if (morvane::EventLimitMs(count, settings.event.unit))
        settings.event.count = count;
    settings.event.programPath = ini.ReadString(L"EventProgram", L"");
    const int rate = ini.ReadInteger(L"QuietRate", 0);
    if (rate > 0 && rate <= kHighestQuietRate)
        settings.quietBytesPerSecond = rate * 1024.0;
    return settings;
}

void WriteSettings(const std::wstring& path, const Settings& settings)
{
    const ui::IniFile ini(path);
    ini.WriteString(kSection, L"Hour", settings.hour);
    ini.WriteString(kSection, L"Minute", settings.minute);
    ini.WriteString(kSection, L"Count", settings.count);
    ini.WriteInteger(kSection, L"Unit", settings.unit);
    ini.WriteBool(kSection, L"Timing", settings.mode == ScheduleMode::Timing);
    ini.WriteBool(kSection, L"TimeCount", settings.mode == ScheduleMode::Countdown);
    // Keys that came later are stored only while they are not at their
    // defaults, so that a file of a program that never had them keeps its bytes.
    const auto writeUnlessDefault = [&ini](const wchar_t* key, int value) {
        if (value != 0)
            ini.WriteInteger(kSection, key, value);
        else if (ini.HasKey(kSection, key))
            ini.DeleteKey(kSection, key);
    };
    for (const auto& [key, operation] : kWriteOrder)
        ini.WriteBool(kSection, key, settings.operation == operation);
    writeUnlessDefault(L"Sleep", settings.operation == PowerOperation::Sleep);
    ini.WriteBool(kSection, L"ShowHint", settings.showHint);
    writeUnlessDefault(L"Warn", settings.warn);
    if (!settings.language.empty())
        ini.WriteString(kSection, L"Language", settings.language);
    if (settings.repeat)
        writeUnlessDefault(L"Repeat", static_cast<int>(*settings.repeat));
    if (settings.wake)
        writeUnlessDefault(L"Wake", *settings.wake);
    if (settings.routine)
        writeUnlessDefault(L"Routine", *settings.routine);
    writeUnlessDefault(L"Event", settings.mode == ScheduleMode::Event);
    if (settings.mode == ScheduleMode::Event) {
        ini.WriteInteger(kSection, L"EventKind", static_cast<int>(settings.event.kind));
        ini.WriteString(kSection, L"EventCount", settings.event.count);
        ini.WriteInteger(kSection, L"EventUnit", static_cast<int>(settings.event.unit));
        ini.WriteString(kSection, L"EventProgram", settings.event.programPath);
    }
    const double kb = std::clamp(std::round(settings.quietBytesPerSecond / 1024.0), 1.0, double(kHighestQuietRate));
    writeUnlessDefault(L"QuietRate",
                       settings.quietBytesPerSecond == morvane::kDefaultQuietBytesPerSecond ? 0 : static_cast<int>(kb));
    ini.Flush();
}
