// Tests of reading the program's arguments, the next time of day, and the hand-over encoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/date_time.h"
#include "schedule/command_line.h"

namespace morvane {
namespace {

using Args = std::vector<std::wstring>;

// One line per command line, so that a table row names the whole outcome.
std::wstring Summary(const ParsedCommandLine& parsed)
{
    // An error hides whatever the command holds, so a row that expects an error proves nothing
    // about the fields. The tests of errors therefore look at the command once more in a loop of
    // their own.
    if (!parsed.error.empty())
        return L"error: " + parsed.error;
    // Indexed by the integer value of the unit, so the words must stand in the order of the
    // enumerators, which starts with Minute and not with Second. A new unit needs its word at the
    // same place, or a row would show the wrong unit or read past the end of the table.
    static const wchar_t* const kUnits[] = {L"Minute", L"Hour", L"Second", L"Day", L"Week", L"Month", L"Year"};
    // Indexed by the operation's value in the same way. These are the names the expected texts
    // use, not the switches: /hibernate shows as Hibernation and /monitoroff as CloseMonitor.
    static const wchar_t* const kOperations[] = {L"Shutdown", L"Restart",      L"LogOff", L"Hibernation",
                                                 L"Lock",     L"CloseMonitor", L"Sleep"};
    // No row expects "once", yet it must keep index 0 so that day, weekdays and weekend fall on 1,
    // 2 and 3.
    static const wchar_t* const kRepeats[] = {L"once", L"day", L"weekdays", L"weekend"};
    const CommandLine& c = parsed.command;
    // Each part brings its own leading space, and the parts follow the order of the code below,
    // not that of the arguments: /in 2H -s gives " hidden in 2 Hour", from which the last line
    // cuts the first space. Expected texts must be written in this order.
    std::wstring text;
    if (c.startHidden)
        text += L" hidden";
    if (c.usage)
        text += L" usage";
    if (c.cancel)
        text += L" cancel";
    // The count is text and is shown as the parser left it, so a row also checks how it was
    // tidied: 007m must arrive as "7" and 000h as "0".
    if (c.in)
        text += L" in " + c.in->count + L" " + kUnits[static_cast<int>(c.in->unit)];
    // Hour and minute are numbers here and are shown without padding, so both 7:05 and 07:5 read
    // "7:5".
    if (c.at)
        text += L" at " + std::to_wstring(c.at->hour) + L":" + std::to_wstring(c.at->minute);
    if (c.every)
        text += std::wstring(L" every ") + kRepeats[static_cast<int>(*c.every)];
    if (c.wake)
        text += L" wake";
    // DaysWord writes the days in one settled form, so different spellings of the same days give
    // the same text: weekdays on the command line shows as mon-fri.
    if (c.on)
        text += L" on " + DaysWord(*c.on);
    if (c.add)
        text += L" add";
    if (c.skip)
        text += L" skip";
    if (c.operation)
        text += std::wstring(L" ") + kOperations[static_cast<int>(*c.operation)];
    if (c.event) {
        static const wchar_t* const kKinds[] = {L"idle", L"quiet", L"exits",   L"cpu",
                                                L"disk", L"calm",  L"battery", L"onbattery"};
        const EventRequest& request = c.event->request;
        text += std::wstring(L" ") + kKinds[static_cast<int>(request.kind)];
        // The kinds exits and battery have no time to wait, so their rows show no count: "exits
        // pid 1234", "battery at 15". Without this test they would show a count and unit that
        // nobody gave.
        if (EventHasCount(request.kind))
            text += L" " + request.count + L" " + kUnits[static_cast<int>(request.unit)];
        // Shown for each processor event, whether or not /below was given. That is how the row for
        // /cpu 10 fixes the default: it expects "below 10", where the first 10 is minutes and the
        // second the percentage.
        if (request.kind == EventKind::ProcessorQuiet)
            text += L" below " + request.processorPercent;
        if (request.kind == EventKind::BatteryBelow)
            text += L" at " + request.batteryPercent;
        // Unlike the percentage, a rate is shown just when one was given: /quiet 10 expects no
        // rate at all, so the parser must leave it unset and not fill in a default.
        if (c.event->rateKBs)
            text += L" rate " + std::to_wstring(*c.event->rateKBs);
        if (c.event->pid)
            text += L" pid " + std::to_wstring(*c.event->pid);
        // The brackets mark where the program's name begins and ends, which matters for names with
        // spaces such as [my tool.exe]. A process id fills pid instead and leaves the program
        // empty.
        if (!c.event->program.empty())
            text += L" [" + c.event->program + L"]";
    }
    // An empty text means that no field was set. It gets a word of its own, since substr(1) would
    // throw on an empty string.
    return text.empty() ? L"nothing" : text.substr(1);
}

// One row of a table: the arguments without the program's own name, and the whole text Summary
// must give for them. A row for a faulty command line expects "error: " followed by the full
// message, so changing the wording of a message means changing its rows too.
struct ParseCase {
    Args arguments;
    std::wstring expected;
};

void ExpectSummaries(const std::vector<ParseCase>& cases)
{
    for (const auto& c : cases) {
        // Brackets keep the arguments apart in the failure message. Without them {"/in 90m"},
        // which is an unknown switch, would look the same as {"/in", "90m"}, which is a good
        // request, and an empty argument would not show at all.
        std::wstring shown;
        for (const auto& a : c.arguments)
            shown += L"[" + a + L"]";
        EXPECT_EQ(Summary(ParseCommandLine(c.arguments)), c.expected) << shown;
    }
}

// These rows hold no switch but -s, and then stray words are passed over without an error. -s
// hides the window just when it is the very first argument: even an empty argument before it is
// enough to make it count for nothing. Once another switch is present the parser is stricter, and
// {"foo", "/restart"} is an error.
TEST(CommandLineTest, AmongPlainWordsOnlyAFirstExactDashSCounts)
{
    ExpectSummaries({
        {{}, L"nothing"},
        {{L"-s"}, L"hidden"},
        {{L"-s", L"foo"}, L"hidden"},
        {{L"-s", L"90m", L"-s"}, L"hidden"},
        {{L"foo", L"-s"}, L"nothing"},
        {{L"", L"-s"}, L"nothing"},
        {{L"in", L"90m"}, L"nothing"},
        {{L"cancel"}, L"nothing"},
    });
}

// Switches may start with '/' or '-', come in either case and stand in any order among these rows,
// and a second -s or /wake changes nothing. A count without a unit means minutes. Case does not
// tell minutes from months: 5M is five minutes, and it takes the two letters of 1Mo to mean a
// month. The count 2147483647 is the largest accepted, and zero passes here although the events
// refuse it.
TEST(CommandLineTest, WellFormedRequests)
{
    ExpectSummaries({
        {{L"/in", L"90m"}, L"in 90 Minute"},
        {{L"/in", L"45"}, L"in 45 Minute"},
        {{L"-IN", L"2H", L"-s"}, L"hidden in 2 Hour"},
        {{L"/in", L"30S"}, L"in 30 Second"},
        {{L"/in", L"5M"}, L"in 5 Minute"},
        {{L"/in", L"3d"}, L"in 3 Day"},
        {{L"/in", L"2w"}, L"in 2 Week"},
        {{L"/in", L"1mo"}, L"in 1 Month"},
        {{L"/in", L"1Mo"}, L"in 1 Month"},
        {{L"/in", L"1y"}, L"in 1 Year"},
        {{L"/in", L"007m"}, L"in 7 Minute"},
        {{L"/in", L"000h"}, L"in 0 Hour"},
        {{L"/in", L"2147483647s"}, L"in 2147483647 Second"},
        {{L"/in", L"1000000000"}, L"in 1000000000 Minute"},
        {{L"/at", L"7:05", L"/restart"}, L"at 7:5 Restart"},
        {{L"/at", L"07:5"}, L"at 7:5"},
        {{L"-At", L"0:0"}, L"at 0:0"},
        {{L"/at", L"23:59"}, L"at 23:59"},
        {{L"/shutdown", L"-s", L"/in", L"5"}, L"hidden in 5 Minute Shutdown"},
        {{L"-RESTART"}, L"Restart"},
        {{L"/LogOff"}, L"LogOff"},
        {{L"-hibernate"}, L"Hibernation"},
        {{L"-s", L"/lock"}, L"hidden Lock"},
        {{L"/MonitorOff", L"-s", L"-s"}, L"hidden CloseMonitor"},
        {{L"/Cancel"}, L"cancel"},
        {{L"-cancel"}, L"cancel"},
        {{L"/sleep"}, L"Sleep"},
        {{L"/in", L"10", L"-SLEEP"}, L"in 10 Minute Sleep"},
        {{L"/at", L"23:00", L"/every", L"day", L"/shutdown"}, L"at 23:0 every day Shutdown"},
        {{L"/every", L"Weekdays", L"/at", L"7:30"}, L"at 7:30 every weekdays"},
        {{L"-EVERY", L"weekend", L"-s", L"/at", L"9:00"}, L"hidden at 9:0 every weekend"},
        {{L"/at", L"6:00", L"/every", L"day", L"/wake", L"/monitoroff"}, L"at 6:0 every day wake CloseMonitor"},
        {{L"/in", L"2h", L"/wake"}, L"in 2 Hour wake"},
        {{L"/wake", L"/wake"}, L"wake"},
    });
}

// A standing schedule is /add with both /at and /on. The days are read as a set: fri-mon runs over
// the end of the week and comes back as mon,fri,sat,sun, listed from Monday. The words weekdays,
// weekend and daily give the same sets as the days written out. /skip is a request of its own that
// goes with -s before or after it.
TEST(CommandLineTest, StandingScheduleRequests)
{
    ExpectSummaries({
        {{L"/at", L"23:00", L"/on", L"mon-fri", L"/shutdown", L"/wake", L"/add"},
         L"at 23:0 wake on mon-fri add Shutdown"},
        // Without an operation the running program takes the one selected.
        {{L"/add", L"/on", L"Mon,Wed,Fri", L"-AT", L"7:30"}, L"at 7:30 on mon,wed,fri add"},
        {{L"-s", L"/at", L"9:00", L"/on", L"weekdays", L"/add", L"/sleep"}, L"hidden at 9:0 on mon-fri add Sleep"},
        {{L"/at", L"9:00", L"/on", L"weekend", L"/add"}, L"at 9:0 on weekend add"},
        {{L"/at", L"9:00", L"/on", L"DAILY", L"/add"}, L"at 9:0 on daily add"},
        {{L"/at", L"9:00", L"/on", L"fri-mon", L"/add"}, L"at 9:0 on mon,fri,sat,sun add"},
        {{L"/skip"}, L"skip"},
        {{L"-SKIP", L"-s"}, L"hidden skip"},
        {{L"-s", L"/skip", L"-s"}, L"hidden skip"},
    });
}

// Some rows break more than one rule and so fix which message wins. /idle 5 /add lacks a time and
// days, yet the clash with the event is named and not what is missing. A /cancel anywhere outranks
// the clash with /add and the rule for /skip. /on followed by another switch has no days, so the
// switch is not taken for a misspelt day.
TEST(CommandLineTest, StandingScheduleErrors)
{
    const wchar_t* const kAddAlone =
        L"error: '/add' does not go with /in, /every, an event such as /idle or /cpu, /cancel or /skip";
    // Used whichever half is missing, the time, the days or both, so the same text serves three
    // rows.
    const wchar_t* const kNeeds = L"error: '/add' needs a time and days: /at HH:MM /on <days>";
    const std::vector<ParseCase> cases = {
        {{L"/at", L"23:00", L"/on", L"mon-fri"}, L"error: '/on' goes with /add"},
        {{L"/on", L"mon"}, L"error: '/on' goes with /add"},
        {{L"/add"}, kNeeds},
        {{L"/at", L"7:00", L"/add"}, kNeeds},
        {{L"/on", L"mon", L"/add"}, kNeeds},
        {{L"/at", L"7:00", L"/on", L"/add"}, L"error: '/on' needs days such as mon-fri"},
        {{L"/at", L"7:00", L"/add", L"/on"}, L"error: '/on' needs days such as mon-fri"},
        {{L"/at", L"7:00", L"/on", L"mon", L"/on", L"fri", L"/add"}, L"error: Only one /on may be given"},
        {{L"/at", L"7:00", L"/on", L"monday", L"/add"},
         L"error: 'monday' is not days such as mon,wed,fri, mon-fri, weekdays, weekend or daily"},
        {{L"/at", L"7:00", L"/on", L"mon,", L"/add"},
         L"error: 'mon,' is not days such as mon,wed,fri, mon-fri, weekdays, weekend or daily"},
        {{L"/at", L"7:00", L"/on", L"mon", L"fri", L"/add"}, L"error: Unexpected argument: 'fri'"},
        {{L"/at", L"7:00", L"/on", L"mon", L"/add", L"/in", L"5"}, kAddAlone},
        {{L"/in", L"5", L"/on", L"mon", L"/add"}, kAddAlone},
        {{L"/at", L"7:00", L"/every", L"day", L"/on", L"mon", L"/add"}, kAddAlone},
        {{L"/idle", L"5", L"/add"}, kAddAlone},
        {{L"/quiet", L"5", L"/add"}, kAddAlone},
        {{L"/add", L"/exits", L"x.exe"}, kAddAlone},
        {{L"/at", L"7:00", L"/on", L"mon", L"/add", L"/skip"}, kAddAlone},
        {{L"/at", L"7:00", L"/on", L"mon", L"/add", L"/cancel"}, L"error: /cancel stands alone"},
        {{L"/at", L"7:00", L"/on", L"mon", L"/add", L"/restart", L"/lock"}, L"error: Only one operation may be given"},
        {{L"/skip", L"/restart"}, L"error: /skip goes with nothing but -s"},
        {{L"/skip", L"/wake"}, L"error: /skip goes with nothing but -s"},
        {{L"/in", L"5", L"/skip"}, L"error: /skip goes with nothing but -s"},
        {{L"/skip", L"/skip"}, L"error: /skip goes with nothing but -s"},
        {{L"/skip", L"now"}, L"error: /skip goes with nothing but -s"},
        {{L"/skip", L"/cancel"}, L"error: /cancel stands alone"},
    };
    ExpectSummaries(cases);
    // Summary stops at the error and never looks at the command, so this loop checks the other
    // half of the promise: with an error the command asks for nothing and does not even hide the
    // window. A caller that acted on the command by mistake would then have nothing to do.
    for (const auto& c : cases) {
        const CommandLine command = ParseCommandLine(c.arguments).command;
        EXPECT_FALSE(command.HasRequest() || command.startHidden) << c.expected;
    }
    // Anything it asks for is a request for the running instance.
    EXPECT_TRUE(CommandLine{.skip = true}.HasRequest());
    EXPECT_TRUE(CommandLine{.add = true}.HasRequest());
    // Days by themselves count as a request, although the parser refuses /on without /add.
    // HasRequest looks at the single fields and does not judge whether they make a complete
    // schedule.
    EXPECT_TRUE(CommandLine{.on = kMondayToFriday}.HasRequest());
}

// The wait may be at most 24 days, and both ways of writing it are tried: 24 * 24 = 576 hours and
// 24 * 1440 = 34560 minutes. Digits alone after /exits or /calm are a process id; anything else
// must be an .exe file name or a full path, which is kept as typed, slashes and case included.
// /below and /rate may come before the event they belong to, so they can be judged only after all
// arguments have been read.
TEST(CommandLineTest, EventRequests)
{
    ExpectSummaries({
        {{L"/idle", L"30"}, L"idle 30 Minute"},
        {{L"-IDLE", L"30M", L"/monitoroff", L"-s"}, L"hidden CloseMonitor idle 30 Minute"},
        {{L"/idle", L"2h"}, L"idle 2 Hour"},
        {{L"/idle", L"34560m"}, L"idle 34560 Minute"},
        {{L"/idle", L"576H"}, L"idle 576 Hour"},
        {{L"/idle", L"0001"}, L"idle 1 Minute"},
        {{L"/quiet", L"10"}, L"quiet 10 Minute"},
        {{L"/quiet", L"1h", L"/rate", L"64"}, L"quiet 1 Hour rate 64"},
        // /rate may come first: it waits for the /quiet it goes with.
        {{L"/rate", L"1", L"/quiet", L"5m", L"/shutdown"}, L"Shutdown quiet 5 Minute rate 1"},
        {{L"/quiet", L"5", L"/rate", L"1000000"}, L"quiet 5 Minute rate 1000000"},
        {{L"/exits", L"1234"}, L"exits pid 1234"},
        {{L"/exits", L"encoder.exe", L"/hibernate"}, L"Hibernation exits [encoder.exe]"},
        {{L"/exits", L"ENCODER.EXE"}, L"exits [ENCODER.EXE]"},
        {{L"/exits", L"my tool.exe"}, L"exits [my tool.exe]"},
        {{L"/exits", L"C:\\Program Files\\HandBrake\\HandBrake.exe"},
         L"exits [C:\\Program Files\\HandBrake\\HandBrake.exe]"},
        {{L"/exits", L"d:/tools/x.exe"}, L"exits [d:/tools/x.exe]"},
        {{L"/exits", L"\\\\server\\share\\x.exe"}, L"exits [\\\\server\\share\\x.exe]"},
        {{L"/exits", L"//server/share/x.exe"}, L"exits [//server/share/x.exe]"},
        {{L"/cpu", L"10"}, L"cpu 10 Minute below 10"},
        {{L"/below", L"05", L"-CPU", L"1h"}, L"cpu 1 Hour below 5"},
        {{L"/cpu", L"30m", L"/below", L"99", L"/restart"}, L"Restart cpu 30 Minute below 99"},
        {{L"/disk", L"15"}, L"disk 15 Minute"},
        {{L"/disk", L"2h", L"/rate", L"4096"}, L"disk 2 Hour rate 4096"},
        {{L"/calm", L"render.exe", L"20m"}, L"calm 20 Minute [render.exe]"},
        {{L"/calm", L"4321", L"1h", L"/sleep"}, L"Sleep calm 1 Hour pid 4321"},
        {{L"/battery", L"15"}, L"battery at 15"},
        {{L"/battery", L"1", L"/hibernate"}, L"Hibernation battery at 1"},
        {{L"/onbattery", L"5"}, L"onbattery 5 Minute"},
    });
}

// The rows try the values just past each limit: 34561 minutes, 577 hours, 0 and 100 percent, 0 and
// 1000001 KB/s. The count 4294967297 is 2^32 + 1, which cut to 32 bits would pass as one minute.
// Events know just minutes and hours, so 5s and 1d fail here though /in takes both. /calm reads
// its program first, which is why a lone 10m is refused as a program and not as a count.
TEST(CommandLineTest, EventErrors)
{
    const wchar_t* const kRange = L"is out of range: wait 1m to 24 days (34560m or 576h)";
    // One rule covers plain times and events alike, and also the same switch given twice, as in
    // /idle 5 /idle 6. When both are plain times, /at and /in, the shorter message "Only one time
    // may be given" is used instead.
    const wchar_t* const kOneTask =
        L"Only one of /at, /in, /idle, /quiet, /exits, /cpu, /disk, /calm, /battery and /onbattery may be given";
    // Refused are a name without .exe, .exe with nothing before it, a wildcard, and paths that
    // depend on a current folder: tools\x.exe, and also C:x.exe, which on Windows means the
    // current folder of drive C.
    const wchar_t* const kNotAProgram =
        L"is not a program: give its file name (such as encoder.exe), its full path or a process id";
    const std::vector<ParseCase> cases = {
        {{L"/idle"}, L"error: '/idle' needs a count such as 30m"},
        {{L"/idle", L"/lock"}, L"error: '/idle' needs a count such as 30m"},
        {{L"/quiet", L"-s"}, L"error: '/quiet' needs a count such as 10m"},
        {{L"/exits"}, L"error: '/exits' needs a program such as encoder.exe, or a pid"},
        {{L"/idle", L"5s"}, L"error: '5s' has an unknown unit: use m or h"},
        {{L"/quiet", L"1d"}, L"error: '1d' has an unknown unit: use m or h"},
        {{L"/idle", L"1.5h"}, L"error: '1.5h' is not a whole number of minutes or hours"},
        {{L"/idle", L"-5"}, L"error: '-5' is not a whole number of minutes or hours"},
        {{L"/idle", L"h"}, L"error: 'h' is not a whole number of minutes or hours"},
        {{L"/idle", L"0"}, L"error: '0' " + std::wstring(kRange)},
        {{L"/idle", L"34561"}, L"error: '34561' " + std::wstring(kRange)},
        {{L"/idle", L"577h"}, L"error: '577h' " + std::wstring(kRange)},
        // Past 2^31 the count no longer fits, and must not wrap round into range.
        {{L"/quiet", L"4294967297m"}, L"error: '4294967297m' " + std::wstring(kRange)},
        {{L"/quiet", L"5", L"/rate"}, L"error: '/rate' needs a number of KB/s such as 16"},
        {{L"/quiet", L"5", L"/rate", L"0"}, L"error: '0' is not a rate of 1 to 1000000 KB/s"},
        {{L"/quiet", L"5", L"/rate", L"16KB"}, L"error: '16KB' is not a rate of 1 to 1000000 KB/s"},
        {{L"/quiet", L"5", L"/rate", L"1000001"}, L"error: '1000001' is not a rate of 1 to 1000000 KB/s"},
        {{L"/quiet", L"5", L"/rate", L"1", L"/rate", L"2"}, L"error: Only one /rate may be given"},
        {{L"/rate", L"16"}, L"error: '/rate' goes with /quiet or /disk"},
        {{L"/idle", L"5", L"/rate", L"16"}, L"error: '/rate' goes with /quiet or /disk"},
        {{L"/in", L"5", L"/rate", L"16"}, L"error: '/rate' goes with /quiet or /disk"},
        {{L"/exits", L"0"}, L"error: '0' is not a process id"},
        {{L"/exits", L"99999999999"}, L"error: '99999999999' is not a process id"},
        {{L"/exits", L"encoder"}, L"error: 'encoder' " + std::wstring(kNotAProgram)},
        {{L"/exits", L".exe"}, L"error: '.exe' " + std::wstring(kNotAProgram)},
        {{L"/exits", L"*.exe"}, L"error: '*.exe' " + std::wstring(kNotAProgram)},
        {{L"/exits", L"tools\\x.exe"}, L"error: 'tools\\x.exe' " + std::wstring(kNotAProgram)},
        {{L"/exits", L"C:x.exe"}, L"error: 'C:x.exe' " + std::wstring(kNotAProgram)},
        {{L"/exits", L"x.exe", L"y.exe"}, L"error: Unexpected argument: 'y.exe'"},
        {{L"/idle", L"5", L"/quiet", L"5"}, L"error: " + std::wstring(kOneTask)},
        {{L"/idle", L"5", L"/idle", L"6"}, L"error: " + std::wstring(kOneTask)},
        {{L"/at", L"7:00", L"/exits", L"x.exe"}, L"error: " + std::wstring(kOneTask)},
        {{L"/exits", L"x.exe", L"/in", L"5"}, L"error: " + std::wstring(kOneTask)},
        {{L"/in", L"5", L"/idle", L"5"}, L"error: " + std::wstring(kOneTask)},
        {{L"/idle", L"5", L"/every", L"day"}, L"error: '/every' needs a time of day: /at HH:MM"},
        {{L"/exits", L"x.exe", L"/wake"}, L"error: '/wake' needs a time: /at or /in"},
        {{L"/idle", L"5", L"/cancel"}, L"error: /cancel stands alone"},
        {{L"/cpu"}, L"error: '/cpu' needs a count such as 10m"},
        {{L"/cpu", L"0"}, L"error: '0' " + std::wstring(kRange)},
        {{L"/cpu", L"5", L"/below"}, L"error: '/below' needs a percentage such as 10"},
        {{L"/cpu", L"5", L"/below", L"0"}, L"error: '0' is not a whole percentage from 1 to 99"},
        {{L"/cpu", L"5", L"/below", L"100"}, L"error: '100' is not a whole percentage from 1 to 99"},
        {{L"/cpu", L"5", L"/below", L"10%"}, L"error: '10%' is not a whole percentage from 1 to 99"},
        {{L"/cpu", L"5", L"/below", L"5", L"/below", L"6"}, L"error: Only one /below may be given"},
        {{L"/disk", L"5", L"/below", L"5"}, L"error: '/below' goes with /cpu"},
        {{L"/cpu", L"5", L"/rate", L"5"}, L"error: '/rate' goes with /quiet or /disk"},
        {{L"/disk", L"1d"}, L"error: '1d' has an unknown unit: use m or h"},
        {{L"/calm", L"render.exe"}, L"error: '/calm' needs a count such as 10m after the program"},
        {{L"/calm", L"10m"}, L"error: '10m' " + std::wstring(kNotAProgram)},
        {{L"/calm", L"/lock"}, L"error: '/calm' needs a program such as render.exe, or a pid, and a count such as 10m"},
        {{L"/battery"}, L"error: '/battery' needs a percentage such as 20"},
        {{L"/battery", L"100"}, L"error: '100' is not a whole percentage from 1 to 99"},
        {{L"/battery", L"20", L"/wake"}, L"error: '/wake' needs a time: /at or /in"},
        {{L"/onbattery", L"5", L"/cpu", L"5"}, L"error: " + std::wstring(kOneTask)},
        {{L"/at", L"7:00", L"/on", L"daily", L"/add", L"/cpu", L"5"},
         L"error: '/add' does not go with /in, /every, an event such as /idle or /cpu, /cancel or /skip"},
    };
    ExpectSummaries(cases);
    // In many of these rows a good event has been read before the fault turns up, as in /idle 5
    // /cancel. The parser must drop what it has gathered by then, or the event would still count
    // as a request.
    for (const auto& c : cases) {
        const CommandLine command = ParseCommandLine(c.arguments).command;
        EXPECT_FALSE(command.HasRequest() || command.startHidden) << c.expected;
    }
}

// Asking for help wins over everything around it: two operations at once, junk words, even the
// missing count in {"/in", "/?"}. The -s is dropped as well, so the row expects "usage" and not
// "hidden usage", since help in a hidden window would help nobody.
TEST(CommandLineTest, UsageIgnoresEverythingElse)
{
    ExpectSummaries({
        {{L"/?"}, L"usage"},
        {{L"-?"}, L"usage"},
        {{L"-s", L"/?"}, L"usage"},
        {{L"/restart", L"/shutdown", L"/?"}, L"usage"},
        {{L"/?", L"/cancel", L"junk"}, L"usage"},
        {{L"/in", L"/?"}, L"usage"},
        {{L"/cancel", L"/?"}, L"usage"},
    });
}

// Again the rows settle which fault is named when there are several. 24:60 is blamed on the hour,
// and {"foo", "/cancel"} on /cancel and not on the stray word. Messages name a known switch in its
// '/' form, so a missing time after -at speaks of '/at', while an unknown switch is quoted as
// typed. -s must match exactly: both -S and /s are unknown, unlike the other switches, which take
// either prefix and either case.
TEST(CommandLineTest, ErrorsNameTheFaultAndLeaveNothingToDo)
{
    const std::vector<ParseCase> cases = {
        // A lone misspelt or run-together switch would otherwise do nothing at all.
        {{L"/cancle"}, L"error: Unknown switch: /cancle"},
        {{L"/stop"}, L"error: Unknown switch: /stop"},
        {{L"/in90m"}, L"error: Unknown switch: /in90m"},
        {{L"/in 90m"}, L"error: Unknown switch: /in 90m"},
        {{L"-S"}, L"error: Unknown switch: -S"},
        {{L"/s"}, L"error: Unknown switch: /s"},
        {{L"-"}, L"error: Unknown switch: -"},
        {{L"--in", L"5"}, L"error: Unknown switch: --in"},
        {{L"-s", L"/inn", L"5"}, L"error: Unknown switch: /inn"},
        {{L"-s", L"/restart2"}, L"error: Unknown switch: /restart2"},
        {{L"/restart", L"/foo"}, L"error: Unknown switch: /foo"},
        {{L"/restart", L"-S"}, L"error: Unknown switch: -S"},
        {{L"foo", L"/restart"}, L"error: Unexpected argument: 'foo'"},
        {{L"/restart", L""}, L"error: Unexpected argument: ''"},
        {{L"/in"}, L"error: '/in' needs a count such as 90m"},
        {{L"/in", L""}, L"error: '/in' needs a count such as 90m"},
        {{L"/in", L"/restart"}, L"error: '/in' needs a count such as 90m"},
        {{L"/in", L"-s"}, L"error: '/in' needs a count such as 90m"},
        {{L"/restart", L"-at"}, L"error: '/at' needs a time such as 22:30"},
        {{L"/in", L"2147483648"}, L"error: '2147483648' is too large: the count may be at most 2147483647"},
        // 2^32: read into 32 bits it would wrap round to a countdown of nothing.
        {{L"/in", L"4294967296s"}, L"error: '4294967296s' is too large: the count may be at most 2147483647"},
        {{L"/in", L"99999999999999999999h"},
         L"error: '99999999999999999999h' is too large: the count may be at most 2147483647"},
        {{L"/in", L"5x"}, L"error: '5x' has an unknown unit: use s, m, h, d, w, mo or y"},
        {{L"/in", L"5min"}, L"error: '5min' has an unknown unit: use s, m, h, d, w, mo or y"},
        {{L"/in", L"5ms"}, L"error: '5ms' has an unknown unit: use s, m, h, d, w, mo or y"},
        {{L"/at", L"24:00"}, L"error: The hour must be 0 to 23"},
        {{L"/at", L"24:60"}, L"error: The hour must be 0 to 23"},
        {{L"/at", L"7:60"}, L"error: The minute must be 0 to 59"},
        {{L"/at", L"1:00", L"/in", L"5"}, L"error: Only one time may be given"},
        {{L"/in", L"5", L"-AT", L"1:00"}, L"error: Only one time may be given"},
        {{L"/in", L"5", L"/in", L"6"}, L"error: Only one time may be given"},
        {{L"/restart", L"/shutdown"}, L"error: Only one operation may be given"},
        {{L"/lock", L"-LOCK"}, L"error: Only one operation may be given"},
        {{L"/cancel", L"-s"}, L"error: /cancel stands alone"},
        {{L"-s", L"/cancel"}, L"error: /cancel stands alone"},
        {{L"/cancel", L"/cancel"}, L"error: /cancel stands alone"},
        {{L"/restart", L"/cancel"}, L"error: /cancel stands alone"},
        {{L"foo", L"/cancel"}, L"error: /cancel stands alone"},
        {{L"/wake", L"/cancel"}, L"error: /cancel stands alone"},
        {{L"/sleep", L"/hibernate"}, L"error: Only one operation may be given"},
        // A countdown ends once; only a time of day comes round again.
        {{L"/every", L"day"}, L"error: '/every' needs a time of day: /at HH:MM"},
        {{L"/in", L"5", L"/every", L"day"}, L"error: '/every' needs a time of day: /at HH:MM"},
        {{L"/at", L"7:00", L"/every"}, L"error: '/every' needs day, weekdays or weekend"},
        {{L"/at", L"7:00", L"/every", L"/wake"}, L"error: '/every' needs day, weekdays or weekend"},
        {{L"/at", L"7:00", L"/every", L"days"}, L"error: 'days' is not day, weekdays or weekend"},
        {{L"/at", L"7:00", L"/every", L"monday"}, L"error: 'monday' is not day, weekdays or weekend"},
        {{L"/at", L"7:00", L"/every", L"day", L"/every", L"weekend"}, L"error: Only one /every may be given"},
        {{L"/at", L"7:00", L"/every", L"day", L"daily"}, L"error: Unexpected argument: 'daily'"},
    };
    ExpectSummaries(cases);
    // The count must be digits from its first character, with at most a unit after them. The usual
    // number functions of C skip leading spaces and accept a sign, so " 5" and "+5" would slip
    // through if the text were handed to one unchecked. "-5" begins like a switch but is reported
    // as a bad count, whereas -s in the same place means that the count is missing.
    for (const std::wstring count : {L"abc", L"-5", L"+5", L" 5", L"5 m", L"1.5h", L"m", L"5m "}) {
        EXPECT_EQ(
            Summary(ParseCommandLine({L"/in", count})),
            L"error: '" + count + L"' is not a whole number of seconds, minutes, hours, days, weeks, months or years");
    }
    // Hour and minute take one or two digits each, separated by a colon and with nothing before or
    // after. 123:00 and 7:005 therefore fail by their shape, before their value matters; 24:00 has
    // the right shape and gets the message about the hour instead.
    for (const std::wstring time :
         {L"7", L"7:", L":30", L"123:00", L"7:005", L"7.30", L"7:30:00", L"-1:30", L" 7:30", L"7:3a"}) {
        EXPECT_EQ(Summary(ParseCommandLine({L"/at", time})), L"error: '" + time + L"' is not a time such as 22:30");
    }

    // Goes over the rows of the table; the bad counts and times above are checked by their message
    // alone.
    for (const auto& c : cases) {
        const CommandLine command = ParseCommandLine(c.arguments).command;
        EXPECT_FALSE(command.HasRequest() || command.startHidden) << c.expected;
    }
}

// The usage text is what a user sees after a mistake, so the error comes first, then an empty
// line, then the complete help. A new switch should get an entry in the list below, since a switch
// missing from the help shows up here only if its name is searched for.
TEST(CommandLineTest, UsageTextPutsTheErrorFirstAndNamesEverySwitch)
{
    const std::wstring usage = UsageText();
    EXPECT_EQ(UsageText(L"Unknown switch: /foo"), L"Unknown switch: /foo\n\n" + usage);
    // The space in " mo" matters: it keeps the "mo" inside /monitoroff from being taken for the
    // unit of months.
    for (const wchar_t* name : {L"-s",
                                L"/at HH:MM",
                                L"/in <count>[unit]",
                                L"/shutdown",
                                L"/restart",
                                L"/logoff",
                                L"/hibernate",
                                L"/lock",
                                L"/monitoroff",
                                L"/sleep",
                                L"/every day|weekdays|weekend",
                                L"/wake",
                                L"/cancel",
                                L"/?",
                                L" mo",
                                L"/idle <count>[m|h]",
                                L"/quiet <count>[m|h]",
                                L"/rate <KB/s>",
                                L"/exits <program>",
                                L"/on <days>",
                                L"/add",
                                L"/skip"})
        EXPECT_NE(usage.find(name), std::wstring::npos) << name;
}

// Builds a moment for the tables, midnight if no time is given. Date and time are encoded apart
// and joined by ComposeDateTime rather than added, because the tables also hold days before
// 1899-12-30, where the time of day counts the other way.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return ComposeDateTime(EncodeDate(year, month, day).value(), EncodeTime(hour, minute, second, ms).value());
}

// Refusal is a second stage after parsing: these command lines are well formed, but the present
// moment or the computer rules them out. From 15 December 2026, 7973 years lead to 15 December
// 9999 and one more to the year 10000; 7973 * 12 = 95676 months lead to the same day and one more
// to January 10000. As seconds the largest count is some 68 years and fits, as hours it is far
// beyond the calendar.
TEST(RefusalTest, ATimeBeyondTheCalendarOrAnAbsentHibernationOrSleepIsRefusedBeforeAnythingChanges)
{
    const DateTime now = At(2026, 12, 15, 12);
    // Which of hibernation and sleep the system offers: it may offer one
    // without the other.
    struct Offers {
        bool hibernation, sleep;
    };
    constexpr Offers kBoth{true, true}, kNeither{false, false}, kOnlyHibernation{true, false}, kOnlySleep{false, true};
    const struct {
        Args arguments;
        DateTime now;
        Offers offers;
        // An empty text means that the command is accepted.
        const wchar_t* expected;
    } cases[] = {
        {{L"/in", L"9999999w"},
         now,
         kBoth,
         L"A countdown of 9999999 weeks would end after the year 9999: nothing was changed"},
        {{L"/in", L"8000y", L"/lock"},
         now,
         kBoth,
         L"A countdown of 8000 years would end after the year 9999: nothing was changed"},
        {{L"/in", L"7973y"}, now, kBoth, L""},
        {{L"/in", L"7974y"},
         now,
         kBoth,
         L"A countdown of 7974 years would end after the year 9999: nothing was changed"},
        {{L"/in", L"95676mo"}, now, kBoth, L""},
        {{L"/in", L"95677mo"},
         now,
         kBoth,
         L"A countdown of 95677 months would end after the year 9999: nothing was changed"},
        {{L"/in", L"2147483647s"}, now, kBoth, L""},
        {{L"/in", L"2147483647h"},
         now,
         kBoth,
         L"A countdown of 2147483647 hours would end after the year 9999: nothing was changed"},
        {{L"/in", L"1s"}, At(9999, 12, 31, 23, 59, 58), kBoth, L""},
        {{L"/in", L"2s"},
         At(9999, 12, 31, 23, 59, 59),
         kBoth,
         L"A countdown of 2 seconds would end after the year 9999: nothing was changed"},
        {{L"/at", L"23:30"}, At(9999, 12, 31, 22), kBoth, L""},
        {{L"/at", L"7:05"},
         At(9999, 12, 31, 22),
         kBoth,
         L"The next 7:05 would come after the year 9999: nothing was changed"},
        {{L"/hibernate"}, now, kNeither, L"Hibernation is not available on this computer: nothing was changed"},
        {{L"/in", L"5", L"/hibernate"},
         now,
         kNeither,
         L"Hibernation is not available on this computer: nothing was changed"},
        {{L"/in", L"5", L"/hibernate"}, now, kBoth, L""},
        {{L"/in", L"5", L"/restart"}, now, kNeither, L""},
        {{L"/sleep"}, now, kNeither, L"Sleep is not available on this computer: nothing was changed"},
        {{L"/at", L"7:00", L"/every", L"day", L"/sleep"},
         now,
         kNeither,
         L"Sleep is not available on this computer: nothing was changed"},
        {{L"/sleep"}, now, kBoth, L""},
        {{L"/hibernate"}, now, kOnlySleep, L"Hibernation is not available on this computer: nothing was changed"},
        {{L"/hibernate"}, now, kOnlyHibernation, L""},
        {{L"/sleep"}, now, kOnlyHibernation, L"Sleep is not available on this computer: nothing was changed"},
        {{L"/sleep"}, now, kOnlySleep, L""},
        {{L"/at", L"7:00", L"/on", L"mon", L"/hibernate", L"/add"},
         now,
         kOnlySleep,
         L"Hibernation is not available on this computer: nothing was changed"},
        {{L"/at", L"7:00", L"/on", L"mon", L"/sleep", L"/add"},
         now,
         kOnlyHibernation,
         L"Sleep is not available on this computer: nothing was changed"},
        {{L"/at", L"7:00", L"/on", L"mon", L"/sleep", L"/add"}, now, kOnlySleep, L""},
        {{L"/skip"}, now, kNeither, L""},
        {{L"/cancel"}, now, kNeither, L""},
        {{L"-s"}, now, kNeither, L""},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
        // Stops at a row that does not parse, since a command emptied by an error asks for
        // nothing, and an expected empty refusal would then prove nothing.
        ASSERT_EQ(parsed.error, L"") << c.expected;
        // Stands in for asking the system what it offers. It also checks that the question is put
        // just for hibernation and sleep: any other operation records a failure, so the row for
        // /restart with neither on offer shows that a restart is not asked about. Returning true
        // afterwards lets the row run to its end.
        const auto offered = [&](PowerOperation operation) {
            if (operation == PowerOperation::Hibernation)
                return c.offers.hibernation;
            if (operation == PowerOperation::Sleep)
                return c.offers.sleep;
            ADD_FAILURE() << "asked whether operation " << static_cast<int>(operation) << " is offered";
            return true;
        };
        EXPECT_EQ(RefusalOf(parsed.command, c.now, offered), c.expected);
    }
}

// A bare name is matched without regard to case and must lead to a single path, not a single
// process. encoder.exe runs twice in the session from the same path, so it is accepted, in the
// spelling of the first process listed; python.exe runs from two folders and is refused. A full
// path comes back as the user typed it, slashes and case included, once a process with that path
// is found.
TEST(ProgramToWatchTest, APidOrANameFindsTheProgramInTheUsersSessionOnly)
{
    // Each process has its id, its path and its session, and the 1 after the list is the session
    // of the user. Process 108 is in session 2 and so does not count, which also keeps encoder.exe
    // from being ambiguous. Process 120 has an empty path, as when the path cannot be read.
    const ProcessList running{{
                                  {100, L"C:\\Tools\\Encoder.exe", 1},
                                  {104, L"C:\\Tools\\encoder.exe", 1},
                                  {108, L"C:\\Other\\encoder.exe", 2},
                                  {112, L"C:\\Python\\python.exe", 1},
                                  {116, L"D:\\Venv\\python.exe", 1},
                                  {120, L"", 1},
                                  {124, L"\\\\server\\share\\x.exe", 1},
                              },
                              1};
    const struct {
        Args arguments;
        // One of path and refusal is filled in each row and the other is empty.
        const wchar_t* path;
        const wchar_t* refusal;
    } cases[] = {
        {{L"/exits", L"104"}, L"C:\\Tools\\encoder.exe", L""},
        {{L"/exits", L"ENCODER.exe"}, L"C:\\Tools\\Encoder.exe", L""},
        {{L"/exits", L"c:/tools/ENCODER.EXE"}, L"c:/tools/ENCODER.EXE", L""},
        {{L"/exits", L"C:\\Python\\python.exe"}, L"C:\\Python\\python.exe", L""},
        // A program run from another computer's share is watched in the process it runs in here.
        {{L"/exits", L"//server/share/X.exe"}, L"//server/share/X.exe", L""},
        // Another user's process cannot be watched, nor one whose path cannot be read.
        {{L"/exits", L"108"}, L"", L"No process 108 runs in this session: nothing was changed"},
        {{L"/exits", L"120"}, L"", L"No process 120 runs in this session: nothing was changed"},
        {{L"/exits", L"7"}, L"", L"No process 7 runs in this session: nothing was changed"},
        {{L"/exits", L"C:\\Other\\encoder.exe"}, L"", L"C:\\Other\\encoder.exe is not running: nothing was changed"},
        {{L"/exits", L"render.exe"}, L"", L"render.exe is not running: nothing was changed"},
        {{L"/exits", L"python.exe"},
         L"",
         L"More than one program named python.exe is running: give its full path or a process id. Nothing was "
         L"changed"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseCommandLine(c.arguments);
        // The next lines dereference the event, so a row without one must end the test here.
        ASSERT_TRUE(parsed.command.event) << c.arguments[1];
        const WatchedProgram watched = ProgramToWatch(*parsed.command.event, running);
        EXPECT_EQ(watched.path, c.path) << c.arguments[1];
        EXPECT_EQ(watched.refusal, c.refusal) << c.arguments[1];
        // The first start and the hand-over refuse it before anything changes.
        EXPECT_EQ(RefusalOf(
                      parsed.command, At(2026, 12, 15), [](PowerOperation) { return true; },
                      [&] { return std::optional(running); }),
                  c.refusal);
    }
    // An empty result from the lister means that the processes could not be listed, which differs
    // from an empty list: the message must not claim that x.exe is not running when nobody could
    // look.
    EXPECT_EQ(RefusalOf(
                  ParseCommandLine({L"/exits", L"x.exe"}).command, At(2026, 12, 15),
                  [](PowerOperation) { return true; }, [] { return std::optional<ProcessList>(); }),
              L"The running programs could not be listed to find x.exe: nothing was changed");
}

// Listing the processes is left to a callback so that it happens on demand. The counter shows that
// waiting for idle time or a quiet network, a countdown and a plain operation never call it, and
// that a program to watch calls it exactly once.
TEST(RefusalTest, OnlyAProgramToWatchListsTheProcesses)
{
    int listed = 0;
    const ProcessLister lister = [&] {
        ++listed;
        return std::optional(ProcessList{});
    };
    // Nothing here depends on which programs run, so the empty list that the lister would give
    // must not matter either.
    for (const Args& arguments : {Args{L"/idle", L"5"}, Args{L"/quiet", L"5"}, Args{L"/in", L"5"}, Args{L"/lock"}})
        EXPECT_EQ(
            RefusalOf(
                ParseCommandLine(arguments).command, At(2026, 12, 15), [](PowerOperation) { return true; }, lister),
            L"");
    EXPECT_EQ(listed, 0);
    // Two reasons to refuse meet here: process 5 is not in the empty list, and sleep is not on
    // offer. The message about the process comes first.
    EXPECT_EQ(RefusalOf(
                  ParseCommandLine({L"/exits", L"5", L"/sleep"}).command, At(2026, 12, 15),
                  [](PowerOperation) { return false; }, lister),
              L"No process 5 runs in this session: nothing was changed");
    EXPECT_EQ(listed, 1);
}

// The time must lie strictly ahead: one millisecond before 22:30 still gives today, and 22:30
// itself gives tomorrow, so a schedule that has just fired is not found again for the same moment.
// Tomorrow is a step of the calendar, over 29 February in 2024 and over the end of the year.
TEST(NextOccurrenceTest, TodayWhileStillAheadElseTomorrow)
{
    const struct {
        DateTime now;
        TimeOfDay time;
        const wchar_t* expected;
    } cases[] = {
        {At(2024, 3, 10, 10), {22, 30}, L"2024-3-10-22-30-0"},
        {At(2024, 3, 10, 22, 29, 59, 999), {22, 30}, L"2024-3-10-22-30-0"},
        {At(2024, 3, 10, 22, 30), {22, 30}, L"2024-3-11-22-30-0"},
        {At(2024, 3, 10, 22, 30, 30), {22, 30}, L"2024-3-11-22-30-0"},
        {At(2024, 3, 10, 23), {0, 0}, L"2024-3-11-0-0-0"},
        {At(2024, 2, 28, 12), {11, 0}, L"2024-2-29-11-0-0"},
        {At(2024, 12, 31, 23), {22, 0}, L"2025-1-1-22-0-0"},
        {At(9999, 12, 31, 22), {23, 0}, L"9999-12-31-23-0-0"},
        // Before 1899-12-30 a later time of day is a smaller value.
        {At(1850, 6, 1, 10), {12, 0}, L"1850-6-1-12-0-0"},
        {At(1850, 6, 1, 14), {12, 0}, L"1850-6-2-12-0-0"},
        {At(1899, 12, 29, 23), {6, 0}, L"1899-12-30-6-0-0"},
    };
    for (const auto& c : cases) {
        const auto next = NextOccurrenceOf(c.time, c.now);
        // The lines below dereference the result, so an empty one must end the test here.
        ASSERT_TRUE(next.has_value()) << c.expected;
        // Compared as year, month, day, hour, minute and second without padding, which checks to
        // the second and gives a failure message that can be read.
        EXPECT_EQ(SecondKey(next->moment), c.expected);
        // The date is handed back beside the moment and must agree with it, also when the
        // occurrence moved on to the next day.
        EXPECT_EQ(next->date, DecodeDate(next->moment)) << c.expected;
    }
}

TEST(NextOccurrenceTest, NothingBeyondTheCalendarOrForAnInvalidTime)
{
    // 22:00 has passed on the last day of the calendar, and there is no tomorrow to move it to.
    EXPECT_EQ(NextOccurrenceOf({22, 0}, At(9999, 12, 31, 23)), std::nullopt);
    EXPECT_EQ(NextOccurrenceOf({24, 0}, At(2024, 3, 10)), std::nullopt);
    EXPECT_EQ(NextOccurrenceOf({7, 60}, At(2024, 3, 10)), std::nullopt);
    // 7:00 is still ahead of this midnight, but the day itself lies past the last one, so there is
    // no occurrence either.
    EXPECT_EQ(NextOccurrenceOf({7, 0}, kLastDay + 1), std::nullopt);
}

// The arguments travel to the running instance as one text and must come back unchanged, whatever
// they contain. An empty list, one empty argument and two empty arguments are three different
// cases that have to stay apart. Arguments such as 12:3 and 0: look like the length marks of the
// joined text itself and must not be read as such.
TEST(ArgumentHandOverTest, AnyArgumentsRoundTrip)
{
    // The length 10 is given for the text with the null character, 3 + 1 + 6, because a string
    // built from the literal alone would end after "nul".
    const Args cases[] = {
        {},
        {L""},
        {L"", L""},
        {L"-s", L"/in", L"90m"},
        {L"a b", L"\"quoted\"", L"back\\slash\\", L"\\\"", L"12:3", L"1:", L"0:"},
        {std::wstring(L"nul\0inside", 10), L"\u00fcn\u00efcode", std::wstring(1000, L'x')},
    };
    for (const auto& arguments : cases) {
        const std::wstring joined = JoinArguments(arguments);
        EXPECT_EQ(SplitArguments(joined), arguments) << joined;
    }
}

// The text is rejected as a whole as soon as one part is wrong, with no partial list. 3:ab
// promises more than follows, 2 has no colon, 1:a2 and 1:a: have something left over after a good
// argument, and signs are not digits. 0000000001:a would fit by its value of 1 and fails for its
// ten digits alone, so the limit is on how the length is written.
TEST(ArgumentHandOverTest, TextsNotMadeByJoinAreRefused)
{
    // Ten digits of length: more than any argument a command line can carry.
    for (const wchar_t* text : {L"3:ab", L"x:a", L":a", L"2", L"-1:a", L"1:a2", L"1:a:", L"99999999999:a",
                                L"9999999999:a", L"0000000001:a", L"+1:a"})
        EXPECT_EQ(SplitArguments(text), std::nullopt) << text;
}

}  // namespace
}  // namespace morvane
