#include "settings/settings_file.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/app_error.h"
#include "common/int_text.h"
#include "settings/ini_text.h"
#include "win32/text_file.h"

namespace {

const std::wstring kSection = L"set";
const std::wstring kScheduleSection = L"Schedule";
// A gigabyte a second: beyond it no network is quiet.
constexpr int kHighestQuietRate = 1024 * 1024;

using KeyValues = std::vector<std::pair<std::wstring, std::wstring>>;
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

// A section's keys and values as text. A line whose name or value the file's
// encoding cannot give is not among them.
KeyValues DecodedKeys(const ui::TextFile& file, const morvane::IniText& text, const std::wstring& section)
{
    KeyValues keys;
    for (const auto& [key, value] : text.KeysAndValues(section)) {
        auto name = file.Decoded(key);
        auto decoded = file.Decoded(value);
        if (name && decoded)
            keys.emplace_back(std::move(*name), std::move(*decoded));
    }
    return keys;
}

// The section's keys as the file holds them; a file that cannot be read
// gives the defaults, as a missing one does.
class SectionReader {
public:
    explicit SectionReader(const std::wstring& path)
    {
        const ui::FileBytes read = ui::ReadWholeFile(path);
        if (read.state != ui::FileBytes::State::Read)
            return;
        file_ = ui::TextFile(read.bytes);
        text_ = morvane::IniText(file_.Units());
    }
    std::wstring ReadString(const wchar_t* key, const std::wstring& fallback) const
    {
        const auto units = text_.Value(kSection, key);
        const auto value = units ? file_.Decoded(*units) : std::nullopt;
        return value.value_or(fallback);
    }
    int ReadInteger(const wchar_t* key, int fallback) const
    {
        return morvane::ParseInt32(ReadString(key, L"")).value_or(fallback);
    }
    bool ReadBool(const wchar_t* key, bool fallback) const { return ReadInteger(key, fallback ? 1 : 0) != 0; }
    KeyValues ReadKeys(const std::wstring& section) const { return DecodedKeys(file_, text_, section); }

private:
    ui::TextFile file_;
    morvane::IniText text_;
};

// The file as it is on disk, edited in memory and written whole. A file that
// exists but cannot be read is not written over: what it holds is not known.
class SectionWriter {
public:
    explicit SectionWriter(std::wstring path) : path_(std::move(path)), read_(ui::ReadWholeFile(path_))
    {
        if (read_.state == ui::FileBytes::State::Failed)
            throw Unwritable();
        file_ = ui::TextFile(read_.bytes);
        text_ = morvane::IniText(file_.Units());
    }
    // Text beyond plain ASCII first turns a file not in UTF-16 into UTF-16,
    // every line kept: its code page might have no such letter. A line that
    // reads as the value already is left as it is, in the file's own encoding.
    void Set(const wchar_t* key, const std::wstring& value)
    {
        const bool plain = std::all_of(value.begin(), value.end(), [](wchar_t c) { return c < 0x80; });
        if (!plain && !file_.IsUtf16()) {
            const auto units = text_.Value(kSection, key);
            if (units && file_.Decoded(*units) == value)
                return;
            TurnUtf16();
        }
        text_.Set(kSection, key, value);
    }
    void Remove(const wchar_t* key) { text_.Remove(kSection, key); }
    // As Set, for every line of a section at once.
    void SetKeys(const std::wstring& section, const KeyValues& keys)
    {
        const auto plain = [](const std::wstring& text) {
            return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
        };
        const bool allPlain = std::all_of(keys.begin(), keys.end(),
                                          [&](const auto& key) { return plain(key.first) && plain(key.second); });
        if (!allPlain && !file_.IsUtf16()) {
            if (DecodedKeys(file_, text_, section) == keys)
                return;
            TurnUtf16();
        }
        text_.SetKeys(section, keys);
    }
    // Nothing is written while the bytes stay as they are.
    void Save()
    {
        file_.SetUnits(text_.Text());
        const std::string bytes = file_.Bytes();
        if (read_.state == ui::FileBytes::State::Read && bytes == read_.bytes)
            return;
        if (!ui::ReplaceWholeFile(path_, bytes))
            throw Unwritable();
    }

private:
    void TurnUtf16()
    {
        file_.SetUnits(text_.Text());
        // Better no file turned than one emptied.
        if (!file_.MakeUtf16())
            throw Unwritable();
        text_ = morvane::IniText(file_.Units());
    }
    morvane::AppError Unwritable() const
    {
        return morvane::AppError(L"Unable to write to " + path_, L"Unwritable", {{L"path", path_}});
    }

    std::wstring path_;
    ui::FileBytes read_;
    ui::TextFile file_;
    morvane::IniText text_;
};

}  // namespace

Settings ReadSettings(const std::wstring& path, const std::wstring& defaultLanguage)
{
    const SectionReader ini(path);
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
    for (auto [key, percent] : {std::pair{L"EventBelow", &settings.event.processorPercent},
                                std::pair{L"EventBattery", &settings.event.batteryPercent}})
        if (const auto level = morvane::PercentLevel(ini.ReadString(key, L"")))
            *percent = std::to_wstring(*level);
    // A rate is whole KB/s; one out of range leaves the default.
    for (auto [key, rate] :
         {std::pair{L"QuietRate", &settings.quietBytesPerSecond}, std::pair{L"DiskRate", &settings.diskBytesPerSecond}})
        if (const int kb = ini.ReadInteger(key, 0); kb > 0 && kb <= kHighestQuietRate)
            *rate = kb * 1024.0;
    settings.saveFirst = ini.ReadBool(L"SaveFirst", false);
    settings.filmIsUse = ini.ReadBool(L"FilmIsUse", true);
    settings.onlyKeyboardMouse = ini.ReadBool(L"OnlyKeyboardMouse", false);
    settings.schedule = ini.ReadKeys(kScheduleSection);
    return settings;
}

void WriteSettings(const std::wstring& path, const Settings& settings)
{
    SectionWriter ini(path);
    const auto writeInteger = [&ini](const wchar_t* key, int value) { ini.Set(key, std::to_wstring(value)); };
    const auto writeBool = [&ini](const wchar_t* key, bool value) { ini.Set(key, value ? L"1" : L"0"); };
    ini.Set(L"Hour", settings.hour);
    ini.Set(L"Minute", settings.minute);
    ini.Set(L"Count", settings.count);
    writeInteger(L"Unit", settings.unit);
    writeBool(L"Timing", settings.mode == ScheduleMode::Timing);
    writeBool(L"TimeCount", settings.mode == ScheduleMode::Countdown);
    // Keys that came later are stored only while they are not at their
    // defaults, so that a file of a program that never had them keeps its bytes.
    const auto writeUnlessDefault = [&](const wchar_t* key, int value) {
        if (value != 0)
            writeInteger(key, value);
        else
            ini.Remove(key);
    };
    for (const auto& [key, operation] : kWriteOrder)
        writeBool(key, settings.operation == operation);
    writeUnlessDefault(L"Sleep", settings.operation == PowerOperation::Sleep);
    writeBool(L"ShowHint", settings.showHint);
    writeUnlessDefault(L"Warn", settings.warn);
    if (!settings.language.empty())
        ini.Set(L"Language", settings.language);
    if (settings.repeat)
        writeUnlessDefault(L"Repeat", static_cast<int>(*settings.repeat));
    if (settings.wake)
        writeUnlessDefault(L"Wake", *settings.wake);
    if (settings.routine)
        writeUnlessDefault(L"Routine", *settings.routine);
    writeUnlessDefault(L"Event", settings.mode == ScheduleMode::Event);
    if (settings.mode == ScheduleMode::Event) {
        writeInteger(L"EventKind", static_cast<int>(settings.event.kind));
        ini.Set(L"EventCount", settings.event.count);
        writeInteger(L"EventUnit", static_cast<int>(settings.event.unit));
        ini.Set(L"EventProgram", settings.event.programPath);
    }
    // A level is the picked event's own, kept only while that event is.
    const bool event = settings.mode == ScheduleMode::Event;
    if (event && settings.event.kind == morvane::EventKind::ProcessorQuiet)
        ini.Set(L"EventBelow", settings.event.processorPercent);
    else
        ini.Remove(L"EventBelow");
    if (event && settings.event.kind == morvane::EventKind::BatteryBelow)
        ini.Set(L"EventBattery", settings.event.batteryPercent);
    else
        ini.Remove(L"EventBattery");
    const auto writeRate = [&](const wchar_t* key, double bytesPerSecond, double byDefault) {
        const double kb = std::clamp(std::round(bytesPerSecond / 1024.0), 1.0, double(kHighestQuietRate));
        writeUnlessDefault(key, bytesPerSecond == byDefault ? 0 : static_cast<int>(kb));
    };
    writeRate(L"QuietRate", settings.quietBytesPerSecond, morvane::kDefaultQuietBytesPerSecond);
    writeRate(L"DiskRate", settings.diskBytesPerSecond, morvane::kDefaultDiskBytesPerSecond);
    writeUnlessDefault(L"SaveFirst", settings.saveFirst);
    // On by default, so stored only as 0.
    if (settings.filmIsUse)
        ini.Remove(L"FilmIsUse");
    else
        writeInteger(L"FilmIsUse", 0);
    writeUnlessDefault(L"OnlyKeyboardMouse", settings.onlyKeyboardMouse);
    if (settings.schedule)
        ini.SetKeys(kScheduleSection, *settings.schedule);
    ini.Save();
}
