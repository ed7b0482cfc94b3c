// Reading the program's arguments, its usage text, and the hand-over encoding between instances.
#include "schedule/command_line.h"

#include <algorithm>

#include "common/app_error.h"
#include "common/int_text.h"

namespace morvane {

namespace {

// What a switch asks of the parser. All the operation switches share Operation, and the table row
// says which operation is meant.
enum class Keyword {
    At,
    In,
    Idle,
    Quiet,
    Exits,
    Cpu,
    Disk,
    Calm,
    Battery,
    OnBattery,
    Rate,
    Below,
    Every,
    Wake,
    Cancel,
    Usage,
    Operation,
    On,
    Add,
    Skip
};

// The switches that start an event task, listed so that "/add" can refuse them. A new event also
// needs a case label and a kEvents row in ParseCommandLine.
constexpr Keyword kEventKeywords[] = {Keyword::Idle, Keyword::Quiet, Keyword::Exits,   Keyword::Cpu,
                                      Keyword::Disk, Keyword::Calm,  Keyword::Battery, Keyword::OnBattery};

struct Switch {
    std::wstring_view name;
    Keyword keyword;
    // Has a meaning only when keyword is Operation. The other rows keep the default, so it must
    // not be read for them.
    PowerOperation operation = PowerOperation::Shutdown;
};

// Names are stored without the leading "/" or "-", which FindSwitch cuts off before comparing.
constexpr Switch kSwitches[] = {
    {L"at", Keyword::At},
    {L"in", Keyword::In},
    {L"idle", Keyword::Idle},
    {L"quiet", Keyword::Quiet},
    {L"exits", Keyword::Exits},
    {L"cpu", Keyword::Cpu},
    {L"disk", Keyword::Disk},
    {L"calm", Keyword::Calm},
    {L"battery", Keyword::Battery},
    {L"onbattery", Keyword::OnBattery},
    {L"rate", Keyword::Rate},
    {L"below", Keyword::Below},
    {L"every", Keyword::Every},
    {L"wake", Keyword::Wake},
    {L"cancel", Keyword::Cancel},
    {L"on", Keyword::On},
    {L"add", Keyword::Add},
    {L"skip", Keyword::Skip},
    {L"?", Keyword::Usage},
    {L"shutdown", Keyword::Operation, PowerOperation::Shutdown},
    {L"restart", Keyword::Operation, PowerOperation::Restart},
    {L"logoff", Keyword::Operation, PowerOperation::LogOff},
    {L"hibernate", Keyword::Operation, PowerOperation::Hibernation},
    {L"lock", Keyword::Operation, PowerOperation::Lock},
    {L"monitoroff", Keyword::Operation, PowerOperation::CloseMonitor},
    {L"sleep", Keyword::Operation, PowerOperation::Sleep},
};

struct RepeatWord {
    std::wstring_view word;
    Repeat repeat;
};

constexpr RepeatWord kRepeatWords[] = {
    {L"day", Repeat::EveryDay},
    {L"weekdays", Repeat::Weekdays},
    {L"weekend", Repeat::Weekend},
};

struct Unit {
    std::wstring_view suffix;
    CountdownUnit unit;
};

// The empty suffix makes a bare number minutes: "/in 30" is thirty minutes. Suffixes are compared
// whole, so "m" and "mo" cannot be confused, whatever their order here.
constexpr Unit kUnits[] = {
    {L"", CountdownUnit::Minute},  {L"s", CountdownUnit::Second}, {L"m", CountdownUnit::Minute},
    {L"h", CountdownUnit::Hour},   {L"d", CountdownUnit::Day},    {L"w", CountdownUnit::Week},
    {L"mo", CountdownUnit::Month}, {L"y", CountdownUnit::Year},
};

// ASCII only: the locale's case rules (a Turkish dotless i) must not change a switch.
bool SameIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    // Texts of different lengths are never equal, so a switch cannot be shortened to its first
    // letters.
    return std::ranges::equal(a, b, [&](wchar_t x, wchar_t y) { return lower(x) == lower(y); });
}

// "-s" stands apart: it is the start switch of old, taken only as a first
// argument among plain words.
bool IsSwitch(std::wstring_view argument)
{
    return !argument.empty() && (argument[0] == L'/' || argument[0] == L'-') && argument != L"-s";
}

// Null means either a plain word or a switch nobody knows. A caller that must tell them apart asks
// IsSwitch as well. The pointer leads into the constant table and stays valid.
const Switch* FindSwitch(std::wstring_view argument)
{
    if (!IsSwitch(argument))
        return nullptr;
    for (const Switch& s : kSwitches) {
        // Just one leading character is cut: "--in" is looked up as "-in" and not found, so it
        // ends as an unknown switch.
        if (SameIgnoringCase(argument.substr(1), s.name))
            return &s;
    }
    return nullptr;
}

// Scans the whole line before it is parsed in order. It cannot mistake a value for a switch,
// because HasValue refuses a known switch as a value.
bool HasKeyword(const std::vector<std::wstring>& arguments, Keyword keyword)
{
    return std::ranges::any_of(arguments, [&](const std::wstring& a) {
        const Switch* s = FindSwitch(a);
        return s && s->keyword == keyword;
    });
}

// True for an empty text too, so a caller that needs at least one digit has to test for that
// itself.
bool AllDigits(std::wstring_view text)
{
    return std::ranges::all_of(text, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// A count with a unit after it, as "/in", "/idle" and "/quiet" take it.
struct CountText {
    // Both parts are views into the text given to SplitCount, which must outlive them.
    std::wstring_view digits;
    std::wstring_view unit;
    // Digits first, then letters only: "1.5h" and "-5" read better as a bad
    // number than as a bad unit.
    bool wellFormed = false;
};

CountText SplitCount(std::wstring_view value)
{
    // With digits only, the search finds nothing and returns npos. The minimum turns that into the
    // text's length, which leaves the unit empty.
    const std::size_t unitStart = std::min(value.find_first_not_of(L"0123456789"), value.size());
    const std::wstring_view unit = value.substr(unitStart);
    const bool lettersOnly = std::ranges::all_of(
        unit, [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); });
    // "90min" gives "90" and "min" and is well formed, though no such unit exists. "1.5h" gives
    // "1" and ".5h" and is not.
    return {value.substr(0, unitStart), unit, unitStart > 0 && lettersOnly};
}

// An empty text on success.
std::wstring ReadCountdown(const std::wstring& value, std::optional<CountdownRequest>& in, const TextCatalogue& texts)
{
    const CountText text = SplitCount(value);
    const auto unit = std::ranges::find_if(kUnits,
                                           [&](const Unit& u) { return SameIgnoringCase(text.unit, u.suffix); });
    // Decides which complaint the user gets. "h" has no digits and "1.5h" is badly formed, so both
    // are no countdown; "5x" is well formed and falls to the next test, which blames the unit.
    if (text.digits.empty() || (unit == std::end(kUnits) && !text.wellFormed))
        return texts(Text::NotACountdown, {{L"value", value}});
    if (unit == std::end(kUnits))
        return texts(Text::CountdownUnit, {{L"value", value}});
    // No value here means the digits make too large a number. On success the count is written back
    // from the number, so "007" is kept as "7".
    const auto count = ParseDigits(text.digits);
    if (!count)
        return texts(Text::CountTooLarge, {{L"value", value}});
    in = CountdownRequest{std::to_wstring(*count), unit->unit};
    return {};
}

// "/idle" and "/quiet": minutes unless an "h" follows. The events' fields offer
// only these two units, and a wait of seconds or weeks is no one's intent.
std::wstring ReadEventSpan(const std::wstring& value, EventRequest& event, const TextCatalogue& texts)
{
    // Unlike a countdown, the form is checked first, so the unit test below sees only letters or
    // nothing.
    const CountText text = SplitCount(value);
    if (!text.wellFormed)
        return texts(Text::NotASpan, {{L"value", value}});
    const bool hours = SameIgnoringCase(text.unit, L"h");
    // An empty unit passes and counts as minutes. The letters may be of either case.
    if (!hours && !text.unit.empty() && !SameIgnoringCase(text.unit, L"m"))
        return texts(Text::SpanUnit, {{L"value", value}});
    const EventUnit unit = hours ? EventUnit::Hour : EventUnit::Minute;
    const auto count = ParseDigits(text.digits);
    // The number may parse and still be too long a wait in its unit, so EventLimitMs is asked as
    // well. The message gives the limit in both units, 60000 ms to the minute and 3600000 ms to
    // the hour.
    if (!count || !EventLimitMs(text.digits, unit))
        return texts(Text::SpanRange, {{L"value", value},
                                       {L"minutes", std::to_wstring(kLongestEventMs / 60000)},
                                       {L"hours", std::to_wstring(kLongestEventMs / 3600000)}});
    // The event is written only after every test has passed.
    event.count = std::to_wstring(*count);
    event.unit = unit;
    return {};
}

// A whole number of KB/s: beyond a million (a gigabyte a second) the network is
// never busy, and a rate of nothing would wait for a silence that never comes.
std::wstring ReadRate(const std::wstring& value, std::optional<std::int32_t>& rate, const TextCatalogue& texts)
{
    constexpr std::int32_t kHighestRate = 1000000;
    // The digit test comes first, so a sign or a unit never reaches ParseDigits. Both bounds are
    // allowed: 1 and 1000000 pass, 0 and 1000001 do not.
    const auto kbs = AllDigits(value) ? ParseDigits(value) : std::nullopt;
    if (!kbs || *kbs < 1 || *kbs > kHighestRate)
        return texts(Text::NotARate, {{L"value", value}, {L"highest", std::to_wstring(kHighestRate)}});
    rate = *kbs;
    return {};
}

// A whole percent from 1 to 99: "/below" and "/battery".
std::wstring ReadPercent(const std::wstring& value, std::wstring& percent, const TextCatalogue& texts)
{
    // PercentLevel decides the range and gives nothing outside it. The digit test before it keeps
    // out signs, spaces and a "%".
    if (!AllDigits(value) || !PercentLevel(value))
        return texts(Text::NotAPercent, {{L"value", value}});
    // Stored from the number rather than as typed, so "05" becomes "5".
    percent = std::to_wstring(*PercentLevel(value));
    return {};
}

bool EndsWithExe(std::wstring_view name)
{
    // The name must be longer than the extension: ".exe" alone names no program.
    return name.size() > 4 && SameIgnoringCase(name.substr(name.size() - 4), L".exe");
}

// "C:\dir\x.exe" or "\\server\share\x.exe".
bool IsFullPath(std::wstring_view path)
{
    // Something must follow the separator, so "C:\" alone is no path. "C:x.exe" fails as well,
    // since it depends on the drive's current folder.
    const bool drive = path.size() > 3 &&
                       ((path[0] >= L'a' && path[0] <= L'z') || (path[0] >= L'A' && path[0] <= L'Z')) &&
                       path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool share = path.size() > 2 && (path.starts_with(L"\\\\") || path.starts_with(L"//"));
    return drive || share;
}

// "/exits": a pid, a program's file name or its full path.
std::wstring ReadProgram(const std::wstring& value, EventCommand& event, const TextCatalogue& texts)
{
    // Digits alone can only be a pid, because a program's name must end in ".exe".
    if (AllDigits(value)) {
        const auto pid = ParseDigits(value);
        // Pid 0 is the system's idle process, not a program that could exit. A number too large to
        // parse is refused with it.
        if (!pid || *pid == 0)
            return texts(Text::NotAProcess, {{L"value", value}});
        event.pid = static_cast<std::uint32_t>(*pid);
        return {};
    }
    const bool hasFolder = value.find_first_of(L"\\/") != std::wstring::npos;
    // A colon is accepted only where there is a folder, as in a drive's path. Without one,
    // "C:x.exe" would otherwise pass as a plain file name.
    const bool badCharacter = value.find_first_of(L"*?\"<>|") != std::wstring::npos ||
                              (!hasFolder && value.find(L':') != std::wstring::npos);
    // With a folder the path must be full: "dir\x.exe" is refused, while "x.exe" is accepted and
    // looked up later by ProgramToWatch.
    if (badCharacter || !EndsWithExe(value) || (hasFolder && !IsFullPath(value)))
        return texts(Text::NotAProgram, {{L"value", value}});
    event.program = value;
    return {};
}

std::wstring ReadTimeOfDay(const std::wstring& value, std::optional<TimeOfDay>& at, const TextCatalogue& texts)
{
    const std::size_t colon = value.find(L':');
    // With no colon this takes the whole text as the hour, but the minute stays empty, so "7" is
    // refused below.
    const std::wstring_view hour = std::wstring_view(value).substr(0, colon);
    const std::wstring_view minute = colon == std::wstring::npos ? std::wstring_view()
                                                                 : std::wstring_view(value).substr(colon + 1);
    // One or two digits each, so "7:5" is read as five past seven and "007:05" is refused. This
    // also guarantees that ParseDigits has a value to dereference below.
    const auto shortNumber = [](std::wstring_view t) { return !t.empty() && t.size() <= 2 && AllDigits(t); };
    if (!shortNumber(hour) || !shortNumber(minute))
        return texts(Text::NotATime, {{L"value", value}});
    const int h = *ParseDigits(hour);
    const int m = *ParseDigits(minute);
    // The form is right by now, so the user is told which part is out of range: "24:00" fails on
    // the hour, "23:60" on the minute.
    if (h > 23)
        return texts(Text::HourRange);
    if (m > 59)
        return texts(Text::MinuteRange);
    at = TimeOfDay{h, m};
    return {};
}

std::wstring ReadRepeat(const std::wstring& value, std::optional<Repeat>& every, const TextCatalogue& texts)
{
    const auto word = std::ranges::find_if(kRepeatWords,
                                           [&](const RepeatWord& w) { return SameIgnoringCase(value, w.word); });
    if (word == std::end(kRepeatWords))
        return texts(Text::NotARepeat, {{L"value", value}});
    // Set only for a known word, so the parser can take a filled value as proof that "/every" was
    // given.
    every = word->repeat;
    return {};
}

// The argument after a switch that needs one, unless it is missing: "/in
// /restart" forgot the count, which should not be blamed on "/restart".
bool HasValue(const std::vector<std::wstring>& arguments, std::size_t i)
{
    // "-s" is not in the switch table and needs its own test. An unknown switch does count as a
    // value: in "/in /foo" it is "/foo" that is reported, as no countdown.
    return i + 1 < arguments.size() && !arguments[i + 1].empty() && arguments[i + 1] != L"-s" &&
           !FindSwitch(arguments[i + 1]);
}

// Carries an empty command beside the message, so nothing read before the error reaches the
// caller.
ParsedCommandLine Failure(std::wstring error) { return {{}, std::move(error)}; }

}  // namespace

// Works in three steps: conflicts visible anywhere on the line, then the arguments from left to
// right, then the rules that need the complete command. The last step lets most switches come in
// any order. The first error ends the parse.
ParsedCommandLine ParseCommandLine(const std::vector<std::wstring>& arguments, const TextCatalogue& texts)
{
    ParsedCommandLine result;
    CommandLine& command = result.command;
    std::optional<std::int32_t> rate;  // kept until the event it goes with is known
    // Held back like the rate, so "/below" may stand before or after "/cpu".
    std::optional<std::wstring> below;

    // Comes before every other check: with "/?" on the line the usage is shown, even if the rest
    // is wrong.
    if (HasKeyword(arguments, Keyword::Usage)) {
        command.usage = true;
        return result;
    }
    // Counts every argument, "-s" included, so "-s /cancel" is refused. The test for "/skip" below
    // leaves "-s" out of its count.
    if (arguments.size() > 1 && HasKeyword(arguments, Keyword::Cancel))
        return Failure(texts(Text::CancelAlone));
    // An entry comes round on days of its own: a countdown, a routine's
    // /every or an event is another task, and a skip or a cancel another
    // command.
    if (HasKeyword(arguments, Keyword::Add)) {
        // Tested before the loop, so "/add" gets this message and not one about a missing or bad
        // value further along.
        for (const Keyword other : {Keyword::In, Keyword::Every, Keyword::Cancel, Keyword::Skip})
            if (HasKeyword(arguments, other))
                return Failure(texts(Text::AddAlone));
        for (const Keyword other : kEventKeywords)
            if (HasKeyword(arguments, other))
                return Failure(texts(Text::AddAlone));
    }
    // "-s /skip" passes with a count of one, while "/skip /skip" is refused with two.
    if (HasKeyword(arguments, Keyword::Skip) &&
        std::ranges::count_if(arguments, [](const std::wstring& a) { return a != L"-s"; }) > 1)
        return Failure(texts(Text::SkipAlone));
    // IsSwitch does not count "-s", so a line of just "-s" ends here too. Among plain words it
    // works only in first place: "-s foo" starts hidden, "foo -s" does not.
    if (!std::ranges::any_of(arguments, IsSwitch)) {
        // Shortcuts made for older versions pass plain words here: they were never errors.
        command.startHidden = !arguments.empty() && arguments[0] == L"-s";
        return result;
    }

    // Cases that take a value move i on themselves, so the next round starts after the value.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        // Once there is a real switch on the line, "-s" is accepted in any place. It must be
        // caught before FindSwitch, which does not know it.
        if (argument == L"-s") {
            command.startHidden = true;
            continue;
        }
        const Switch* s = FindSwitch(argument);
        if (!s) {
            // Null has two causes, and IsSwitch tells them apart: "/foo" is an unknown switch,
            // "foo" a word with no switch before it.
            return Failure(
                texts(IsSwitch(argument) ? Text::UnknownSwitch : Text::UnexpectedArgument, {{L"value", argument}}));
        }
        switch (s->keyword) {
        case Keyword::Cancel:
            command.cancel = true;
            break;
        case Keyword::Operation:
            // A second operation is refused even when it repeats the first.
            if (command.operation)
                return Failure(texts(Text::OneOperation));
            command.operation = s->operation;
            break;
        case Keyword::Wake:
            command.wake = true;
            break;
        case Keyword::Add:
            command.add = true;
            break;
        case Keyword::Skip:
            command.skip = true;
            break;
        case Keyword::On: {
            if (command.on)
                return Failure(texts(Text::OneOn));
            if (!HasValue(arguments, i))
                return Failure(texts(Text::OnNeedsDays));
            const std::wstring& value = arguments[++i];
            // An empty result means the days could not be read. It is refused at once, so a filled
            // value marks "/on" as given.
            command.on = ParseDays(value);
            if (!command.on)
                return Failure(texts(Text::NotDays, {{L"value", value}}));
            break;
        }
        case Keyword::Every: {
            if (command.every)
                return Failure(texts(Text::OneEvery));
            if (!HasValue(arguments, i))
                return Failure(texts(Text::EveryNeedsDay));
            std::wstring error = ReadRepeat(arguments[++i], command.every, texts);
            if (!error.empty())
                return Failure(std::move(error));
            break;
        }
        case Keyword::Idle:
        case Keyword::Quiet:
        case Keyword::Exits:
        case Keyword::Cpu:
        case Keyword::Disk:
        case Keyword::Calm:
        case Keyword::Battery:
        case Keyword::OnBattery: {
            // A command waits for one thing only. The case of "/at" and "/in" makes the matching
            // test, so the conflict is found in either order.
            if (command.at || command.in || command.event)
                return Failure(texts(Text::OneTask));
            struct EventSwitch {
                Keyword keyword;
                EventKind kind;
                Text missing;
            };
            // Gives each event switch its kind and the message for a missing value.
            static constexpr EventSwitch kEvents[] = {
                {Keyword::Idle, EventKind::NoInput, Text::IdleNeedsCount},
                {Keyword::Quiet, EventKind::NetworkQuiet, Text::QuietNeedsCount},
                {Keyword::Exits, EventKind::ProgramExits, Text::ExitsNeedsProgram},
                {Keyword::Cpu, EventKind::ProcessorQuiet, Text::CpuNeedsCount},
                {Keyword::Disk, EventKind::DiskQuiet, Text::DiskNeedsCount},
                {Keyword::Calm, EventKind::ProgramQuiet, Text::CalmNeedsProgram},
                {Keyword::Battery, EventKind::BatteryBelow, Text::BatteryNeedsPercent},
                {Keyword::OnBattery, EventKind::OnBattery, Text::OnBatteryNeedsCount},
            };
            // The result is dereferenced without a test, so every case label above must have a row
            // in kEvents.
            const auto& e = *std::ranges::find(kEvents, s->keyword, &EventSwitch::keyword);
            if (!HasValue(arguments, i))
                return Failure(texts(e.missing));
            EventCommand event{.request = {.kind = e.kind}};
            const std::wstring& value = arguments[++i];
            std::wstring error;
            // The kind decides how the first value is read: as a program, as a percent, or else as
            // a span of time.
            if (EventWatchesProgram(e.kind))
                error = ReadProgram(value, event, texts);
            else if (e.kind == EventKind::BatteryBelow)
                error = ReadPercent(value, event.request.batteryPercent, texts);
            else
                error = ReadEventSpan(value, event.request, texts);
            // "/calm" takes the span after the program.
            if (error.empty() && e.kind == EventKind::ProgramQuiet)
                error = HasValue(arguments, i) ? ReadEventSpan(arguments[++i], event.request, texts)
                                               : texts(Text::CalmNeedsCount);
            if (!error.empty())
                return Failure(std::move(error));
            command.event = std::move(event);
            break;
        }
        case Keyword::Below: {
            if (below)
                return Failure(texts(Text::OneBelow));
            if (!HasValue(arguments, i))
                return Failure(texts(Text::BelowNeedsPercent));
            // The emplace makes an empty text for ReadPercent to fill. From then on below has a
            // value, and a second "/below" is caught.
            std::wstring error = ReadPercent(arguments[++i], below.emplace(), texts);
            if (!error.empty())
                return Failure(std::move(error));
            break;
        }
        case Keyword::Rate: {
            if (rate)
                return Failure(texts(Text::OneRate));
            if (!HasValue(arguments, i))
                return Failure(texts(Text::RateNeedsValue));
            std::wstring error = ReadRate(arguments[++i], rate, texts);
            if (!error.empty())
                return Failure(std::move(error));
            break;
        }
        case Keyword::At:
        case Keyword::In: {
            // Two messages for two mistakes: a time beside an event mixes two tasks, while two
            // times, in any mix of "/at" and "/in", are one task timed twice.
            if (command.event)
                return Failure(texts(Text::OneTask));
            if (command.at || command.in)
                return Failure(texts(Text::OneTime));
            const bool isIn = s->keyword == Keyword::In;
            if (!HasValue(arguments, i))
                return Failure(texts(isIn ? Text::InNeedsCount : Text::AtNeedsTime));
            const std::wstring& value = arguments[++i];
            std::wstring error = isIn ? ReadCountdown(value, command.in, texts)
                                      : ReadTimeOfDay(value, command.at, texts);
            if (!error.empty())
                return Failure(std::move(error));
            break;
        }
        // Never reached, since "/?" was answered before the loop. The case keeps the switch
        // complete.
        case Keyword::Usage:
            break;
        }
    }
    // "/on" without "/add" is reported first. What remains for the next test is an "/add" that
    // lacks its time or its days.
    if (command.on && !command.add)
        return Failure(texts(Text::OnNeedsAdd));
    if (command.add && (!command.at || !command.on))
        return Failure(texts(Text::AddNeedsAtAndOn));
    // A countdown ends once; only a time of day comes round again.
    if (command.every && !command.at)
        return Failure(texts(Text::EveryNeedsAt));
    // The event is known only now, so "/rate 50 /quiet 10" and "/quiet 10 /rate 50" give the same
    // command. Without an event of the network or the disk the rate has nothing to apply to.
    if (rate) {
        if (!command.event || (command.event->request.kind != EventKind::NetworkQuiet &&
                               command.event->request.kind != EventKind::DiskQuiet))
            return Failure(texts(Text::RateWithQuiet));
        command.event->rateKBs = rate;
    }
    if (below) {
        if (!command.event || command.event->request.kind != EventKind::ProcessorQuiet)
            return Failure(texts(Text::BelowWithCpu));
        // Replaces the percent the event request starts with, which stays in force when "/below"
        // is not given.
        command.event->request.processorPercent = *below;
    }
    // An event has no moment known beforehand to wake the computer for.
    if (command.wake && command.event)
        return Failure(texts(Text::WakeNeedsTime));
    return result;
}

// Turns a pid, a full path or a file name into the path of one program. Either the path or the
// refusal is filled, never both. An empty optional for running means the processes could not be
// listed, which is reported apart from a program that is not running.
WatchedProgram ProgramToWatch(const EventCommand& request, const std::optional<ProcessList>& running,
                              const TextCatalogue& texts)
{
    const std::wstring pid = request.pid ? std::to_wstring(*request.pid) : std::wstring();
    if (!running) {
        return {{},
                request.pid ? texts(Text::ProcessUnlisted, {{L"pid", pid}})
                            : texts(Text::CannotList, {{L"program", request.program}})};
    }
    if (request.pid) {
        // From here on the pid no longer counts: the result names the program it belongs to. The
        // session is passed along to the lookup.
        if (auto path = ProgramOfProcess(running->processes, *request.pid, running->session))
            return {std::move(*path), {}};
        return {{}, texts(Text::NoSuchProcess, {{L"pid", pid}})};
    }
    // A full path needs no search, but at least one process of the session must be running it. It
    // is returned as the user typed it.
    if (IsFullPath(request.program)) {
        if (ProcessesOfProgram(running->processes, request.program, running->session).empty())
            return {{}, texts(Text::NotRunning, {{L"program", request.program}})};
        return {request.program, {}};
    }
    // By its name: every process of the session that runs a file of that name,
    // which must all be one program for the name to say which.
    std::wstring found;
    // Processes of other sessions and those without a known path are passed over. Two processes of
    // "C:\a\x.exe" count as one program; with "D:\b\x.exe" beside them, "x.exe" is ambiguous and
    // refused.
    for (const ProcessEntry& process : running->processes) {
        if (process.session != running->session || process.path.empty() ||
            !SameProgramPath(ProgramFileName(process.path), request.program))
            continue;
        if (found.empty())
            found = process.path;
        else if (!SameProgramPath(found, process.path))
            return {{}, texts(Text::SeveralPrograms, {{L"program", request.program}})};
    }
    if (found.empty())
        return {{}, texts(Text::NotRunning, {{L"program", request.program}})};
    return {std::move(found), {}};
}

// Checks a well-formed command against the computer and the clock as they are now. Returns the
// first reason it cannot be carried out, or an empty text if there is none.
std::wstring RefusalOf(const CommandLine& command, DateTime now, const std::function<bool(PowerOperation)>& offered,
                       const ProcessLister& running, const TextCatalogue& texts)
{
    if (command.event && EventWatchesProgram(command.event->request.kind)) {
        // An empty lister is treated like a list that could not be had. Processes are listed only
        // for events that watch a program.
        std::wstring refusal = ProgramToWatch(*command.event, running ? running() : std::nullopt, texts).refusal;
        if (!refusal.empty())
            return refusal;
    }
    // False as well when no operation was given. Only hibernation and sleep are asked about.
    if (command.operation == PowerOperation::Hibernation && !offered(PowerOperation::Hibernation))
        return texts(Text::NoHibernation);
    if (command.operation == PowerOperation::Sleep && !offered(PowerOperation::Sleep))
        return texts(Text::NoSleep);
    if (command.in) {
        // Indexed by the value of CountdownUnit, so the order here must follow that enumeration.
        static constexpr Text kUnitNames[] = {Text::Minutes, Text::Hours,  Text::Seconds, Text::Days,
                                              Text::Weeks,   Text::Months, Text::Years};
        try {
            // Called only to see whether it throws: the target itself is dropped. An AppError is
            // taken to mean that the countdown runs too far.
            CountdownTarget(now, command.in->count, command.in->unit);
        } catch (const AppError&) {
            return texts(Text::CountdownTooLong, {{L"count", command.in->count},
                                                  {L"unit", texts(kUnitNames[static_cast<int>(command.in->unit)])}});
        }
    }
    // A minute below ten gets a leading zero in the message, so 7 and 5 read "7:05".
    if (command.at && !NextOccurrenceOf(*command.at, now))
        return texts(Text::TimeTooLate,
                     {{L"time", std::to_wstring(command.at->hour) + (command.at->minute < 10 ? L":0" : L":") +
                                    std::to_wstring(command.at->minute)}});
    return {};
}

// Puts the error, if there is one, above the syntax with a blank line between them.
std::wstring UsageText(std::wstring_view error, const TextCatalogue& texts)
{
    std::wstring text;
    if (!error.empty()) {
        text = error;
        text += L"\n\n";
    }
    // The figures come from the constants and the default request, so the text follows when they
    // change. Rates are kept in bytes and shown in KB, divided by 1024 and cut to a whole number.
    return text + texts(Text::UsageSyntax) + L"\n" +
           texts(Text::UsageSwitches,
                 {{L"rate", std::to_wstring(static_cast<int>(kDefaultQuietBytesPerSecond / 1024))}}) +
           L"\n\n" +
           texts(Text::UsageEvents,
                 {{L"below", EventRequest{}.processorPercent},
                  {L"diskRate", std::to_wstring(static_cast<int>(kDefaultDiskBytesPerSecond / 1024))},
                  {L"programPercent", std::to_wstring(static_cast<int>(kProgramQuietPercent))},
                  {L"programRate", std::to_wstring(static_cast<int>(kProgramQuietBytesPerSecond / 1024))}});
}

// Today if the time is still to come, otherwise tomorrow. Nothing is returned for an invalid time,
// a now outside the calendar, or a day past its end.
std::optional<NextOccurrence> NextOccurrenceOf(TimeOfDay time, DateTime now)
{
    const auto timeOfDay = EncodeTime(time.hour, time.minute, 0, 0);
    if (!timeOfDay || !IsWithinCalendar(now))
        return std::nullopt;
    const CivilDate today = DecodeDate(now);
    const CivilTime clock = DecodeTime(now);
    // Compared as clock readings: before 1899-12-30 a later time of day is a smaller value.
    const bool stillAhead = time.hour > clock.hour || (time.hour == clock.hour && time.minute > clock.minute);
    const DateTime day = *EncodeDate(today.year, today.month, today.day) + (stillAhead ? 0 : 1);
    // Tomorrow may lie beyond the last day the calendar can hold, even though now is within it.
    if (day > kLastDay)
        return std::nullopt;
    return NextOccurrence{DecodeDate(day), ComposeDateTime(day, *timeOfDay)};
}

// Each argument as its length in decimal, a colon, then its characters: nothing
// inside an argument needs escaping.
std::wstring JoinArguments(const std::vector<std::wstring>& arguments)
{
    // "/in" and "30" become "3:/in2:30". An empty argument becomes "0:" and so survives the trip,
    // while an empty list gives an empty text.
    std::wstring text;
    for (const std::wstring& argument : arguments) {
        text += std::to_wstring(argument.size());
        text += L':';
        text += argument;
    }
    return text;
}

// The reverse of JoinArguments. An empty text is a valid empty list; anything malformed gives
// nullopt, and no part of the list is returned.
std::optional<std::vector<std::wstring>> SplitArguments(std::wstring_view text)
{
    std::vector<std::wstring> arguments;
    while (!text.empty()) {
        const std::size_t colon = text.find(L':');
        const std::wstring_view length = text.substr(0, std::min(colon, text.size()));
        // Nine digits at most, so the largest length is 999999999, which fits in 32 bits and gives
        // ParseDigits a value to dereference.
        if (colon == std::wstring_view::npos || length.empty() || length.size() > 9 || !AllDigits(length))
            return std::nullopt;
        const std::size_t size = static_cast<std::size_t>(*ParseDigits(length));
        text.remove_prefix(colon + 1);
        // Compared after the length and its colon are cut off, so it measures only what is left to
        // read. "5:abc" is refused here.
        if (size > text.size())
            return std::nullopt;
        arguments.emplace_back(text.substr(0, size));
        // Moves by the stated length and not to the next colon, so an argument may itself contain
        // colons, as "22:30" does.
        text.remove_prefix(size);
    }
    return arguments;
}

}  // namespace morvane
