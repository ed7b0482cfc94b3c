#include "schedule/standing_schedule.h"

#include <algorithm>
#include <vector>

#include "common/int_text.h"

namespace morvane {

namespace {

// Sunday first, as DayOfWeek counts.
constexpr std::wstring_view kDayNames[] = {L"sun", L"mon", L"tue", L"wed", L"thu", L"fri", L"sat"};

struct OperationWord {
    std::wstring_view word;
    PowerOperation operation;
};

// The command line's words.
constexpr OperationWord kOperationWords[] = {
    {L"shutdown", PowerOperation::Shutdown}, {L"restart", PowerOperation::Restart},
    {L"logoff", PowerOperation::LogOff},     {L"hibernate", PowerOperation::Hibernation},
    {L"lock", PowerOperation::Lock},         {L"monitoroff", PowerOperation::CloseMonitor},
    {L"sleep", PowerOperation::Sleep},
};

// ASCII only: a line must read the same whatever the user's locale.
bool SameWord(std::wstring_view a, std::wstring_view b)
{
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    return std::ranges::equal(a, b, [&](wchar_t x, wchar_t y) { return lower(x) == lower(y); });
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view Trimmed(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<int> DayNamed(std::wstring_view name)
{
    for (int day = 0; day < 7; ++day)
        if (SameWord(name, kDayNames[day]))
            return day;
    return std::nullopt;
}

// A run of one to maxDigits ASCII digits; ParseDigits alone would take any length.
std::optional<int> ShortNumber(std::wstring_view text, std::size_t maxDigits)
{
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    return ParseDigits(text);
}

std::wstring TwoDigits(int value) { return (value < 10 ? L"0" : L"") + std::to_wstring(value); }

std::optional<TimeOfDay> ParseTime(std::wstring_view text)
{
    const std::size_t colon = text.find(L':');
    if (colon == std::wstring_view::npos)
        return std::nullopt;
    const auto hour = ShortNumber(text.substr(0, colon), 2);
    const auto minute = ShortNumber(text.substr(colon + 1), 2);
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    return TimeOfDay{*hour, *minute};
}

// yyyy-mm-dd, as EntryLine writes it.
std::optional<CivilDate> ParseDate(std::wstring_view text)
{
    const std::size_t first = text.find(L'-');
    const std::size_t second = first == std::wstring_view::npos ? first : text.find(L'-', first + 1);
    if (second == std::wstring_view::npos)
        return std::nullopt;
    const auto year = ShortNumber(text.substr(0, first), 4);
    const auto month = ShortNumber(text.substr(first + 1, second - first - 1), 2);
    const auto day = ShortNumber(text.substr(second + 1), 2);
    if (!year || !month || !day || !EncodeDate(*year, *month, *day))
        return std::nullopt;
    return CivilDate{*year, *month, *day};
}

std::wstring DateText(const CivilDate& date)
{
    std::wstring year = std::to_wstring(date.year);
    year.insert(0, 4 - std::min<std::size_t>(year.size(), 4), L'0');
    return year + L"-" + TwoDigits(date.month) + L"-" + TwoDigits(date.day);
}

std::vector<std::wstring_view> Words(std::wstring_view line)
{
    std::vector<std::wstring_view> words;
    while (true) {
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        if (line.empty())
            return words;
        std::size_t end = 0;
        while (end < line.size() && !IsBlank(line[end]))
            ++end;
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
}

}  // namespace

DaySet DaysOf(Repeat repeat)
{
    DaySet days = kNoDays;
    // 1899-12-31, day 1, was a Sunday.
    for (int weekday = 0; weekday < 7; ++weekday)
        if (RepeatsOn(repeat, 1.0 + weekday))
            days |= DayBit(weekday);
    return days;
}

std::wstring DaysWord(DaySet days)
{
    days &= kEveryDay;
    if (days == kEveryDay)
        return L"daily";
    if (days == kMondayToFriday)
        return L"mon-fri";
    if (days == kSaturdayAndSunday)
        return L"weekend";
    std::wstring word;
    for (int i = 1; i <= 7; ++i) {
        const int day = i % 7;  // Monday first, Sunday last
        if (days & DayBit(day)) {
            if (!word.empty())
                word += L',';
            word += kDayNames[day];
        }
    }
    return word;
}

std::optional<DaySet> ParseDays(std::wstring_view text)
{
    const std::wstring_view whole = Trimmed(text);
    if (SameWord(whole, L"daily"))
        return kEveryDay;
    if (SameWord(whole, L"weekdays"))
        return kMondayToFriday;
    if (SameWord(whole, L"weekend"))
        return kSaturdayAndSunday;
    DaySet days = kNoDays;
    while (true) {
        const std::size_t comma = text.find(L',');
        const std::wstring_view item = Trimmed(text.substr(0, comma));
        const std::size_t dash = item.find(L'-');
        const auto from = DayNamed(item.substr(0, dash));
        const auto to = dash == std::wstring_view::npos ? from : DayNamed(item.substr(dash + 1));
        if (!from || !to)
            return std::nullopt;
        // A range may run across the week's end: fri-mon is Friday to Monday.
        for (int day = *from;; day = (day + 1) % 7) {
            days |= DayBit(day);
            if (day == *to)
                break;
        }
        if (comma == std::wstring_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return days;
}

std::wstring EntryLine(const ScheduleEntry& entry)
{
    const auto operation = std::ranges::find(kOperationWords, entry.operation, &OperationWord::operation);
    std::wstring line = entry.on ? L"on " : L"off ";
    line += DaysWord(entry.days) + L" " + TwoDigits(entry.time.hour) + L":" + TwoDigits(entry.time.minute) + L" ";
    line += operation->word;
    if (entry.wake)
        line += L" wake";
    if (entry.skipped)
        line += L" skip " + DateText(*entry.skipped);
    return line;
}

std::optional<ScheduleEntry> ParseEntryLine(std::wstring_view line)
{
    const std::vector<std::wstring_view> words = Words(line);
    std::size_t next = 0;
    const auto take = [&](std::wstring_view word) {
        if (next < words.size() && SameWord(words[next], word)) {
            ++next;
            return true;
        }
        return false;
    };
    ScheduleEntry entry;
    if (take(L"off"))
        entry.on = false;
    else
        take(L"on");
    if (words.size() < next + 3)
        return std::nullopt;
    const auto days = ParseDays(words[next++]);
    const auto time = ParseTime(words[next++]);
    const auto operation = std::ranges::find_if(kOperationWords,
                                                [&](const OperationWord& w) { return SameWord(words[next], w.word); });
    ++next;
    if (!days || !time || operation == std::end(kOperationWords))
        return std::nullopt;
    entry.days = *days;
    entry.time = *time;
    entry.operation = operation->operation;
    entry.wake = take(L"wake");
    if (take(L"skip")) {
        const auto date = next < words.size() ? ParseDate(words[next++]) : std::nullopt;
        if (!date)
            return std::nullopt;
        entry.skipped = date;
    }
    if (next != words.size())
        return std::nullopt;
    return entry;
}

std::optional<NextOccurrence> NextEntryOccurrence(const ScheduleEntry& entry, DateTime nowLocal, double afterUtc,
                                                  const Clock& clock, RepeatedHour repeatedHour)
{
    return detail::NextOccurrenceOnDays(entry.days, entry.time, nowLocal, afterUtc, clock, repeatedHour, entry.skipped);
}

PowerOperation Stronger(PowerOperation a, PowerOperation b)
{
    // The operations that end the most first: a shutdown due with a lock is
    // carried out, never lost to it.
    static constexpr PowerOperation kOrder[] = {
        PowerOperation::Shutdown, PowerOperation::Restart, PowerOperation::Hibernation,  PowerOperation::Sleep,
        PowerOperation::LogOff,   PowerOperation::Lock,    PowerOperation::CloseMonitor,
    };
    const auto rank = [](PowerOperation operation) {
        return std::ranges::find(kOrder, operation) - std::begin(kOrder);
    };
    return rank(b) < rank(a) ? b : a;
}

std::wstring DaysText(DaySet days, const WeekNames& week, const TextCatalogue& texts)
{
    days &= kEveryDay;
    if (days == kEveryDay)
        return texts(Text::DaysEveryDay);
    if (days == kMondayToFriday)
        return texts(Text::DaysMondayToFriday);
    if (days == kSaturdayAndSunday)
        return texts(Text::DaysSaturdayAndSunday);
    // A locale's first day is 0..6; anything else would index past the names.
    const int firstDay = (week.firstDay % 7 + 7) % 7;
    std::wstring text;
    for (int i = 0; i < 7; ++i) {
        const int day = (firstDay + i) % 7;
        if (!(days & DayBit(day)))
            continue;
        const std::wstring& name = week.shortNames[static_cast<std::size_t>(day)];
        text = text.empty() ? name : texts(Text::DaysList, {{L"days", text}, {L"day", name}});
    }
    return text;
}

}  // namespace morvane
