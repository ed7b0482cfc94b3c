// The rules of the tasks that wait for an event: no input, a quiet network, a
// program's exit, and what the status bar says of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "schedule/event_rules.h"

namespace morvane {
namespace {

// Unsigned 32-bit like the ticks, so sums and differences in the tables wrap round at 2^32 ms,
// about 49.7 days, with defined results.
constexpr std::uint32_t kS = 1000;
constexpr std::uint32_t kMin = 60 * kS;

// A look at the idle count and what it must decide.
struct Look {
    // In order: the tick of the look, the tick of the last input from any device, whether the
    // display is held on, and optionally the tick of the last keyboard or mouse input.
    IdleReading reading;
    bool fire;
    // The time left on the count and the wait until the next look. They are equal except while a
    // held display counts as use: then the count stays full but the next look comes after
    // kHeldLookMs.
    std::uint32_t remaining, nextLook;
};

// The looks run in order on one count, because a look can move its start and the next one depends
// on that. Failures are reported from in here, so callers name the case with SCOPED_TRACE.
void ExpectLooks(IdleCount& count, const std::vector<Look>& looks)
{
    for (const Look& look : looks) {
        const IdleDecision decision = count.Look(look.reading);
        EXPECT_EQ(decision.fire, look.fire);
        EXPECT_EQ(decision.remainingMs, look.remaining);
        EXPECT_EQ(decision.nextLookMs, look.nextLook);
    }
}

TEST(EventRulesTest, NoInputCountsFromTheLaterOfInputArmingResumeAndTheDisplaysRelease)
{
    constexpr std::uint32_t kLimit = 10 * kMin;
    constexpr std::uint32_t kArmed = 1'000'000;
    // Ten minutes counted from here pass through tick 0, so comparing ticks by size would go wrong
    // where their wrapped difference does not.
    constexpr std::uint32_t kNearWrap = 0xFFFFFFFFu - 2 * kMin;  // 2 minutes before the tick wraps
    // Half the tick's range is about 24.86 days, so an input 24.9 days back looks like a future
    // one to a signed difference. One 40 days back equals 9.7 days ahead after the wrap, yet an
    // input a minute ahead must still count as now.
    constexpr std::uint32_t kDay = 24 * 60 * kMin;
    // The count starts at the latest of the events. With an input 3 minutes after arming, a look
    // at 4 minutes leaves 9 of the 10, and the count fires at 13. An input 15 ms ahead of the
    // look's tick must give an idle time of nothing: the plain unsigned difference would be nearly
    // 49.7 days and fire at once. After a held display the start is the first look that finds it
    // released, so a release seen at 21 minutes fires at 31.
    const struct {
        const char* name;
        std::uint32_t armed;
        // Here the input tick is eight hours old while the count is one second past the resume.
        // Without Resumed the first look after waking would fire.
        std::optional<std::uint32_t> resumed;  // before the looks
        std::vector<Look> looks;
    } cases[] = {
        {"idle for the whole count since arming",
         kArmed,
         {},
         {{{kArmed + kLimit - 1, kArmed - 5 * kS, false}, false, 1, 1},
          {{kArmed + kLimit, kArmed - 5 * kS, false}, true, 0, 0}}},
        {"a long absence before arming does not fire at once",
         kArmed,
         {},
         {{{kArmed + kS, 0, false}, false, kLimit - kS, kLimit - kS}}},
        {"an input restarts the count",
         kArmed,
         {},
         {{{kArmed + 4 * kMin, kArmed + 3 * kMin, false}, false, 9 * kMin, 9 * kMin},
          {{kArmed + 13 * kMin, kArmed + 3 * kMin, false}, true, 0, 0}}},
        {"the count runs across the wrap of the tick",
         kNearWrap,
         {},
         {{{kNearWrap + 9 * kMin, kNearWrap, false}, false, kMin, kMin},
          {{kNearWrap + 10 * kMin, kNearWrap - kS, false}, true, 0, 0}}},
        {"an input just after the wrap",
         kNearWrap,
         {},
         {{{kNearWrap + 5 * kMin, kNearWrap + 4 * kMin, false}, false, 9 * kMin, 9 * kMin}}},
        {"an input read a moment after the tick counts as now",
         kArmed - kLimit,
         {},
         {{{kArmed, kArmed + 15, false}, false, kLimit, kLimit}}},
        {"an input read a minute after the tick still counts as now",
         kArmed - kLimit,
         {},
         {{{kArmed, kArmed + kMin, false}, false, kLimit, kLimit}}},
        // An unattended machine: its last input long before the task was armed,
        // further back than half the tick's range, never reads as a future one.
        {"an input 24.9 days before arming",
         kArmed,
         {},
         {{{kArmed + kS, kArmed - 24 * kDay - 9 * kDay / 10, false}, false, kLimit - kS, kLimit - kS},
          {{kArmed + kLimit, kArmed - 24 * kDay - 9 * kDay / 10, false}, true, 0, 0}}},
        {"an input 25 days before arming",
         kArmed,
         {},
         {{{kArmed + kS, kArmed - 25 * kDay, false}, false, kLimit - kS, kLimit - kS},
          {{kArmed + kLimit, kArmed - 25 * kDay, false}, true, 0, 0}}},
        {"an input 40 days before arming",
         kArmed,
         {},
         {{{kArmed + kS, kArmed - 40 * kDay, false}, false, kLimit - kS, kLimit - kS},
          {{kArmed + kLimit, kArmed - 40 * kDay, false}, true, 0, 0}}},
        {"a held display keeps the count at nothing, looking each minute; the first look after it is let go "
         "starts the count, not the last that saw it held",
         kArmed,
         {},
         {{{kArmed + 20 * kMin, kArmed, true}, false, kLimit, kMin},
          {{kArmed + 21 * kMin, kArmed, false}, false, kLimit, kLimit},
          {{kArmed + 31 * kMin - 1, kArmed, false}, false, 1, 1},
          {{kArmed + 31 * kMin, kArmed, false}, true, 0, 0}}},
        {"held at the moment the count would have run out",
         kArmed,
         {},
         {{{kArmed + kLimit, kArmed, true}, false, kLimit, kHeldLookMs}}},
        {"a resume restarts the count: the input tick stood still while asleep",
         kArmed,
         kArmed + 8 * 3600 * kS,
         {{{kArmed + 8 * 3600 * kS + kS, kArmed, false}, false, kLimit - kS, kLimit - kS}}},
        {"looks far apart: the old start never reads as a future one",
         kArmed,
         {},
         {{{kArmed + 20 * 86400 * kS, kArmed + 20 * 86400 * kS - kS, false}, false, kLimit - kS, kLimit - kS},
          {{kArmed + 40 * 86400 * kS, kArmed + 20 * 86400 * kS, false}, true, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new count for each case, since earlier looks leave their start behind in it.
        IdleCount count(kLimit, c.armed);
        if (c.resumed)
            count.Resumed(*c.resumed);
        ExpectLooks(count, c.looks);
    }
}

// What counts as use is the user's choice: a film playing, and input from
// devices other than the keyboard and the mouse.
TEST(EventRulesTest, NoInputCountsOnlyTheUseChosen)
{
    constexpr std::uint32_t kLimit = 10 * kMin;
    constexpr std::uint32_t kArmed = 1'000'000;
    // Members not named keep their defaults, under which a held display and input from any device
    // are both use. Each constant therefore changes one choice only.
    constexpr IdleUse kNoFilm{.filmIsUse = false};
    constexpr IdleUse kKeysOnly{.onlyKeyboardMouse = true};
    // With only keyboard and mouse counting, the fourth member of the reading replaces the general
    // input tick: a key at 3 minutes leaves 3 of 10 at the tenth, though another device was used a
    // second ago. When that member is empty the general tick is used instead, which can only delay
    // the firing. A display hold that does not count is ignored for the remaining time and for the
    // next look alike.
    const struct {
        const char* name;
        IdleUse use;
        std::vector<Look> looks;
    } cases[] = {
        {"a film that does not count: the count runs through it and fires",
         kNoFilm,
         {{{kArmed + 5 * kMin, kArmed, true}, false, 5 * kMin, 5 * kMin},
          {{kArmed + kLimit, kArmed, true}, true, 0, 0}}},
        {"a film that does not count, an input during it still does",
         kNoFilm,
         {{{kArmed + kLimit, kArmed + 4 * kMin, true}, false, 4 * kMin, 4 * kMin}}},
        {"only keyboard and mouse: another device's input does not restart the count",
         kKeysOnly,
         {{{kArmed + kLimit, kArmed + kLimit - kS, false, kArmed}, true, 0, 0}}},
        {"only keyboard and mouse: a key restarts it",
         kKeysOnly,
         {{{kArmed + kLimit, kArmed + kLimit - kS, false, kArmed + 3 * kMin}, false, 3 * kMin, 3 * kMin}}},
        {"only keyboard and mouse, but no raw tick read: every device's input counts",
         kKeysOnly,
         {{{kArmed + kLimit, kArmed + kLimit - kS, false, std::nullopt}, false, kLimit - kS, kLimit - kS}}},
        {"only keyboard and mouse: a film still counts",
         kKeysOnly,
         {{{kArmed + kLimit, kArmed - kS, true, kArmed}, false, kLimit, kHeldLookMs}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IdleCount count(kLimit, kArmed, c.use);
        ExpectLooks(count, c.looks);
    }
}

// Over the warning's minute the user is back at the first use the count would
// have seen, and only then.
TEST(EventRulesTest, TheWarningSeesUseSinceItBeganAsTheCountWouldSeeIt)
{
    constexpr std::uint32_t kBegan = 5'000'000;
    constexpr std::uint32_t kNow = kBegan + 30 * kS;
    constexpr std::uint32_t kLongAgo = kBegan - 20 * kMin;
    // The warning begins 10 seconds before the wrap, so an input 20 seconds later has a smaller
    // tick than the beginning and must still count as later.
    constexpr std::uint32_t kNearWrap = 0xFFFFFFFFu - 10 * kS;
    constexpr IdleUse kKeysOnly{.onlyKeyboardMouse = true};
    // Only use strictly after the beginning counts, so an input at that very tick gives false. An
    // input slightly ahead of the reading's own tick is taken as now and gives true.
    const struct {
        const char* name;
        IdleUse use;
        std::uint32_t began;
        IdleReading reading;
        bool used;
    } cases[] = {
        {"no input since", {}, kBegan, {kNow, kLongAgo, false}, false},
        {"an input since", {}, kBegan, {kNow, kBegan + 12 * kS, false}, true},
        {"an input at the very tick it began is before it", {}, kBegan, {kNow, kBegan, false}, false},
        {"an input read a moment after the tick", {}, kBegan, {kNow, kNow + 15, false}, true},
        {"a film begun since", {}, kBegan, {kNow, kLongAgo, true}, true},
        {"a film, while a film does not count", {.filmIsUse = false}, kBegan, {kNow, kLongAgo, true}, false},
        {"another device's input, only keyboard and mouse counting",
         kKeysOnly,
         kBegan,
         {kNow, kBegan + 20 * kS, false, kLongAgo},
         false},
        {"a key, only keyboard and mouse counting", kKeysOnly, kBegan, {kNow, kLongAgo, false, kBegan + 20 * kS}, true},
        {"an input across the wrap of the tick",
         {},
         kNearWrap,
         {kNearWrap + 30 * kS, kNearWrap + 20 * kS, false},
         true},
        {"no input across the wrap of the tick",
         {},
         kNearWrap,
         {kNearWrap + 30 * kS, kNearWrap - 5 * kMin, false},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Armed ten minutes before the warning, so the count's full limit has just passed when the
        // warning begins. The count is const: asking about use must not move its start.
        const IdleCount count(10 * kMin, c.began - 10 * kMin, c.use);
        EXPECT_EQ(count.UsedSince(c.reading, c.began), c.used);
    }
}

TEST(EventRulesTest, NetworkQuietRestartsAboveTheRateAndTrustsNoRateItCannotTell)
{
    constexpr std::int64_t kLimit = 60 * kS;
    constexpr double kRate = kDefaultQuietBytesPerSecond;
    // Totals of this size also show a sample being cut to 32 bits on the way.
    constexpr std::uint64_t kBase = 5'000'000'000ull;  // beyond 32 bits
    // Matches the default rate of 16 KB/s, which the table relies on: if that default changes,
    // this number must change with it. Five more bytes over 5 seconds are then exactly one byte a
    // second too many.
    constexpr std::uint64_t kAtRate = 5 * 16 * 1024;   // 5 s at the rate
    struct Step {
        // The moment in milliseconds, then the running total of bytes. Rates come from the
        // difference between two samples.
        TrafficSample sample;
        bool fire;
        std::int64_t quiet;
        // Empty when no rate can be told: at the first sample, after a resume, when the total or
        // the clock went back, or when no time passed.
        std::optional<double> rate;
    };
    // A quiet interval counts from its start, not from the sample that reveals it: after a busy
    // sample at 5 s, one at 64 s already gives 59 s and one at 65 s fires. The sample in the same
    // millisecond is not taken as the new base, so its 100 million bytes appear in the next rate,
    // 20 million a second over 5 s, and are not lost. The largest total needs the factor 1000
    // applied in floating point, as an integer product would overflow.
    const struct {
        const char* name;
        // Calls Resumed just before the last step. That sample then serves as a first one, without
        // a rate, so eight hours asleep add nothing to the quiet time.
        bool resumeBeforeLast;
        std::vector<Step> steps;
    } cases[] = {
        {"quiet from the first sample to the limit",
         false,
         {{{0, kBase}, false, 0, std::nullopt},
          {{5 * kS, kBase + 1024}, false, 5 * kS, 1024.0 / 5},
          {{60 * kS, kBase + 2048}, true, 60 * kS, 1024.0 / 55}}},
        {"exactly at the rate is quiet, a byte a second over it restarts",
         false,
         {{{0, kBase}, false, 0, std::nullopt},
          {{5 * kS, kBase + kAtRate}, false, 5 * kS, kRate},
          {{10 * kS, kBase + 2 * kAtRate + 5}, false, 0, kRate + 1},
          {{70 * kS, kBase + 2 * kAtRate + 5}, true, 60 * kS, 0.0}}},
        {"a download ends: the quiet time starts at the first quiet sample's start",
         false,
         {{{0, kBase}, false, 0, std::nullopt},
          {{5 * kS, kBase + 50'000'000}, false, 0, 10'000'000.0},
          {{64 * kS, kBase + 50'000'000}, false, 59 * kS, 0.0},
          {{65 * kS, kBase + 50'000'000}, true, 60 * kS, 0.0}}},
        {"a total going down (an interface gone) restarts without a rate",
         false,
         {{{0, kBase}, false, 0, std::nullopt},
          {{50 * kS, kBase}, false, 50 * kS, 0.0},
          {{55 * kS, 1000}, false, 0, std::nullopt},
          {{60 * kS, 1000}, false, 5 * kS, 0.0}}},
        {"a clock going back restarts without a rate",
         false,
         {{{100 * kS, kBase}, false, 0, std::nullopt},
          {{40 * kS, kBase}, false, 0, std::nullopt},
          {{45 * kS, kBase}, false, 5 * kS, 0.0}}},
        {"a sample in the same millisecond gives no rate and changes nothing",
         false,
         {{{0, kBase}, false, 0, std::nullopt},
          {{0, kBase + 100'000'000}, false, 0, std::nullopt},
          {{5 * kS, kBase + 100'000'000}, false, 0, 20'000'000.0}}},
        {"a resume restarts the count: the night asleep was not quiet traffic",
         true,
         {{{0, kBase}, false, 0, std::nullopt}, {{8 * 3600 * kS, kBase}, false, 0, std::nullopt}}},
        {"the largest totals give a finite rate",
         false,
         {{{0, 0}, false, 0, std::nullopt},
          {{1, std::numeric_limits<std::uint64_t>::max()},
           false,
           0,
           static_cast<double>(std::numeric_limits<std::uint64_t>::max()) * 1000.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuietCount count(kLimit, kRate);
        // Steps are indexed and not ranged over, since the resume belongs before the last one and
        // the trace shows the index.
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            if (c.resumeBeforeLast && i + 1 == c.steps.size())
                count.Resumed();
            const QuietDecision decision = count.Sample(c.steps[i].sample);
            EXPECT_EQ(decision.fire, c.steps[i].fire);
            EXPECT_EQ(decision.quietMs, c.steps[i].quiet);
            // Both sides must agree on having a rate before either is dereferenced, so a mismatch
            // has to end the test here.
            ASSERT_EQ(decision.bytesPerSecond.has_value(), c.steps[i].rate.has_value());
            if (decision.bytesPerSecond) {
                EXPECT_TRUE(std::isfinite(*decision.bytesPerSecond));
                EXPECT_DOUBLE_EQ(*decision.bytesPerSecond, *c.steps[i].rate);
            }
        }
    }
}

TEST(EventRulesTest, AProgramHasEndedWhenNoProcessOfItIsLeftInTheSession)
{
    const std::wstring encoder = L"C:\\Program Files\\Enc\\encoder.exe";
    // Each entry is a process id, the path of its program and the session it runs in. The third
    // path differs from the first encoder's in case and slashes only, and must still match.
    const std::vector<ProcessEntry> two = {{10, L"C:\\Windows\\explorer.exe", 1},
                                           {20, encoder, 1},
                                           {21, L"c:/program files/ENC/Encoder.EXE", 1}};
    // Matches go by path and session and never by remembered id, so a reused id running another
    // program does not prolong the wait, while a fresh copy started before the old one ends does.
    // An empty result means the program has ended. The ids come back in the order of the list.
    const struct {
        const char* name;
        std::vector<ProcessEntry> processes;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"several processes, case and slashes aside", two, {20, 21}},
        {"one of them exits", {{10, L"C:\\Windows\\explorer.exe", 1}, {21, encoder, 1}}, {21}},
        {"a new one starts while another runs", {{21, encoder, 1}, {35, encoder, 1}}, {21, 35}},
        {"the last one has exited", {{10, L"C:\\Windows\\explorer.exe", 1}}, {}},
        {"another user's copy does not hold it", {{20, encoder, 2}}, {}},
        {"the same name elsewhere is another program", {{20, L"D:\\Enc\\encoder.exe", 1}}, {}},
        {"a longer or shorter path is another program",
         {{20, encoder + L"x", 1}, {21, L"C:\\Program Files\\Enc\\encoder.ex", 1}},
         {}},
        {"a reused pid running something else", {{20, L"C:\\Windows\\notepad.exe", 1}}, {}},
        {"an unreadable path matches nothing", {{20, L"", 1}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProcessesOfProgram(c.processes, encoder, 1), c.expected);
    }
    EXPECT_TRUE(ProcessesOfProgram(two, L"", 1).empty());
}

TEST(EventRulesTest, PathsCompareAsWindowsComparesThemInTheProgramsScripts)
{
    // Shifting letters by a fixed 0x20 is not enough. ÿ (U+00FF) pairs with Ÿ (U+0178), Ё and ё
    // lie 0x50 apart, Œ and œ are neighbours, and the final ς must equal Σ. In the other
    // direction, ÷ and × do lie 0x20 apart but are signs, not two cases of a letter, so they must
    // stay different.
    const struct {
        const wchar_t *a, *b;
        bool same;
    } cases[] = {
        {L"C:\\Tools\\Ärger.exe", L"c:\\tools\\ärger.EXE", true},
        {L"C:\\Łódź\\Żółw.exe", L"c:\\łÓDŹ\\żÓŁW.exe", true},
        {L"C:\\Программы\\Кодер.exe", L"c:\\программы\\кОДЕР.exe", true},
        {L"C:\\Ёлка\\x.exe", L"c:\\ёлка\\x.exe", true},
        {L"C:\\Πρόγραμμα\\ς.exe", L"C:\\ΠΡΌΓΡΑΜΜΑ\\Σ.exe", true},
        {L"C:\\άέήίύώ.exe", L"C:\\ΆΈΉΊΎΏ.exe", true},
        {L"C:\\a\\b.exe", L"C:\\a\\c.exe", false},
        {L"C:\\ÿ.exe", L"C:\\Ÿ.exe", true},
        {L"C:\\Œuvres\\Šárka.exe", L"c:\\œuvres\\šárka.exe", true},
        {L"C:\\Προϊόν\\Ϋ.exe", L"c:\\ΠΡΟΪΌΝ\\ϋ.exe", true},
        {L"C:\\÷.exe", L"C:\\×.exe", false},
    };
    for (const auto& c : cases) {
        // The row's position comes from its address, which works because c is a reference into the
        // array. With a copy the subtraction would be meaningless.
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        EXPECT_EQ(SameProgramPath(c.a, c.b), c.same);
    }
}

TEST(EventRulesTest, AProcessGivenByPidIsWatchedThroughItsProgram)
{
    const std::vector<ProcessEntry> processes = {{20, L"C:\\Enc\\encoder.exe", 1},
                                                 {30, L"C:\\Enc\\encoder.exe", 2},
                                                 {40, L"", 1}};
    // The answer is a path, not the id, so the wait can then go through ProcessesOfProgram and
    // outlast this one process. An id in another session or with no readable path gives nothing,
    // since nothing could be matched later.
    const struct {
        std::uint32_t pid;
        std::optional<std::wstring> program;
    } cases[] = {
        {20, L"C:\\Enc\\encoder.exe"},
        {30, std::nullopt},  // another session's
        {40, std::nullopt},  // its path could not be read
        {50, std::nullopt},  // not running
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pid);
        EXPECT_EQ(ProgramOfProcess(processes, c.pid, 1), c.program);
    }
}

TEST(EventRulesTest, TheCountIsAWholeNumberFromOneUpToTwentyFourDays)
{
    // The ceiling is 24 days: 576 hours or 34560 minutes, 2,073,600,000 ms. That fits a signed
    // 32-bit number and stays under half the tick's range. One hour or one minute more is refused,
    // not cut down to the limit. Digits alone are accepted, leading zeros included, and a number
    // too long for 32 bits must be refused and not wrap into a small one.
    const struct {
        const wchar_t* count;
        EventUnit unit;
        std::optional<std::int64_t> limitMs;
    } cases[] = {
        {L"1", EventUnit::Minute, 60000},
        {L"90", EventUnit::Hour, 90LL * 3600000},
        {L"007", EventUnit::Minute, 7 * 60000},
        {L"576", EventUnit::Hour, kLongestEventMs},
        {L"577", EventUnit::Hour, std::nullopt},
        {L"34561", EventUnit::Minute, std::nullopt},
        {L"0", EventUnit::Minute, std::nullopt},
        {L"", EventUnit::Minute, std::nullopt},
        {L"-5", EventUnit::Minute, std::nullopt},
        {L"1e3", EventUnit::Minute, std::nullopt},
        {L"99999999999", EventUnit::Minute, std::nullopt},
    };
    // Copying wide characters one by one into a narrow string suffices for the message, because
    // the counts in the table are plain ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(EventLimitMs(c.count, c.unit), c.limitMs) << std::string(c.count, c.count + wcslen(c.count));
}

TEST(EventRulesTest, StatusTextsSayWhatTheTaskWaitsFor)
{
    // Figures are cut, not rounded: 999 ms over 30 s still shows 30, and 3.99% shows 3%. Rounding
    // up could show 10% next to "below 10%". Negative times show as zero, and a rate that is no
    // number or far too large is settled before it becomes an integer, since that conversion is
    // undefined out of range. A missing reading drops its figure but keeps the threshold.
    const struct {
        // Two ways of writing time occur. The older events spell out minutes and seconds and never
        // turn minutes into hours, so 120 minutes stays as it is. The measured ones use a clock
        // that gains an hour part when needed: 65 minutes 9 seconds is 1:05:09. Rows showing 1024
        // KB/s, 2% or 16 KB/s rest on default thresholds and change with them.
        std::wstring text, expected;
    } cases[] = {
        {IdleStatusText(12 * kMin + 30 * kS + 999), L"No input: 12 minute - 30 second left"},
        {IdleStatusText(0), L"No input: 0 minute - 0 second left"},
        {IdleStatusText(std::numeric_limits<std::uint32_t>::max()), L"No input: 71582 minute - 47 second left"},
        {QuietStatusText(3 * kMin + 5 * kS, 10 * kMin, 2.9 * 1024),
         L"Network quiet: 3 minute - 5 second of 10 minute (2 KB/s)"},
        {QuietStatusText(0, 120 * kMin, std::nullopt), L"Network quiet: 0 minute - 0 second of 120 minute"},
        {QuietStatusText(-5, 90 * kS, 500.0), L"Network quiet: 0 minute - 0 second of 1 minute - 30 second (0 KB/s)"},
        {QuietStatusText(0, kMin, std::nan("")), L"Network quiet: 0 minute - 0 second of 1 minute (0 KB/s)"},
        {QuietStatusText(0, kMin, 1e300), L"Network quiet: 0 minute - 0 second of 1 minute (1000000000000000 KB/s)"},
        {ProgramStatusText(L"C:\\Program Files\\Enc\\encoder.exe"), L"Waiting for encoder.exe to exit"},
        {ProgramStatusText(L"D:/tools/x264.exe"), L"Waiting for x264.exe to exit"},
        {ProgramStatusText(L"encoder.exe"), L"Waiting for encoder.exe to exit"},
        {HoldReasonText({.kind = EventKind::ProgramExits, .programPath = L"C:\\Enc\\encoder.exe"}),
         L"Morvane: waiting for encoder.exe to exit"},
        {HoldReasonText({.kind = EventKind::NoInput, .count = L"30", .unit = EventUnit::Minute}),
         L"Morvane: waiting for 30 minutes without input"},
        {HoldReasonText({.kind = EventKind::NetworkQuiet, .count = L"1", .unit = EventUnit::Hour}),
         L"Morvane: waiting for 1 hour of a quiet network"},
        {HoldReasonText({.kind = EventKind::ProgramQuiet, .programPath = L"C:\\R\\render.exe"}),
         L"Morvane: waiting for render.exe to go quiet"},
        {HoldReasonText({.kind = EventKind::OnBattery}), L"Morvane: waiting for the battery"},
        {ProcessorStatusText(3.99, 10, 4 * kMin + 10 * kS, 10 * kMin), L"Processor 3% (below 10%) for 4:10 of 10:00"},
        {ProcessorStatusText(std::nullopt, 25, 0, 2 * 3600 * kS), L"Processor (below 25%) for 0:00 of 2:00:00"},
        {DiskStatusText(12.5 * 1024, kDefaultDiskBytesPerSecond, 65 * kMin + 9 * kS, 90 * kMin),
         L"Disk 12 KB/s (below 1024 KB/s) for 1:05:09 of 1:30:00"},
        {DiskStatusText(std::nullopt, 2048, -7, kMin), L"Disk (below 2 KB/s) for 0:00 of 1:00"},
        {ProgramQuietStatusText(L"C:\\R\\render.exe", ProgramUse{1.5, 900}, 9 * kS, 10 * kMin),
         L"render.exe 1% 0 KB/s (below 2% and 16 KB/s) for 0:09 of 10:00"},
        {ProgramQuietStatusText(L"render.exe", std::nullopt, 0, kMin),
         L"render.exe (below 2% and 16 KB/s) for 0:00 of 1:00"},
        {BatteryStatusText(54, PowerSource::Battery, 20), L"Battery 54% (below 20%)"},
        {BatteryStatusText(15, PowerSource::Mains, 20), L"Battery 15% on mains power (below 20% on battery)"},
        {BatteryStatusText(std::nullopt, PowerSource::Unknown, 20), L"Battery (below 20%)"},
        {OnBatteryStatusText(PowerSource::Battery, 70 * kS, 5 * kMin), L"On battery for 1:10 of 5:00"},
        {OnBatteryStatusText(PowerSource::Mains, 0, 5 * kMin), L"On mains power (on battery for 5:00)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(EventRulesTest, ALevelIsAWholePercentFromOneToNinetyNine)
{
    // Zero is refused because a charge or load below 0% cannot occur, so such a task would wait
    // for ever. Leading zeros are accepted, a sign or a percent sign is not.
    const struct {
        const wchar_t* text;
        std::optional<int> level;
    } cases[] = {{L"1", 1}, {L"10", 10}, {L"099", 99}, {L"0", {}},          {L"100", {}},
                 {L"", {}}, {L"5%", {}}, {L"-5", {}},  {L"99999999999", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(PercentLevel(c.text), c.level) << c.text;
}

TEST(EventRulesTest, TheProcessorsUseComesFromTheDifferenceOfTwoReadings)
{
    // Idle, kernel and user time, all running totals, so only differences between two readings
    // mean anything.
    const ProcessorTimes start{1000, 2000, 500};  // kernel includes idle
    // Use is the part of kernel plus user time that was not idle. In the first case 800 + 200
    // passed and 750 of it was idle, which leaves 250 of 1000, or 25%. Idle time above kernel time
    // must end at 0 and not wrap below it. If even one total went back there is no answer,
    // although the other two grew.
    const struct {
        const char* name;
        ProcessorTimes after;
        std::optional<double> use;
    } cases[] = {
        {"a quarter busy", {1000 + 750, 2000 + 800, 500 + 200}, 25.0},
        {"all idle", {1000 + 400, 2000 + 400, 500}, 0.0},
        {"all busy in user time", {1000, 2000, 500 + 300}, 100.0},
        {"more idle than kernel time reads as idle", {1000 + 900, 2000 + 400, 500}, 0.0},
        {"no time passed", start, std::nullopt},
        {"a total went back", {999, 2500, 600}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProcessorUse(start, c.after), c.use) << c.name;
}

TEST(EventRulesTest, AProgramsUseSumsItsProcessesAndCountsANewOneWhole)
{
    // One second of processor time. Over the 5 second interval used below, a fifth of it is 4%,
    // measured against a single processor.
    constexpr std::uint64_t kSecond = 10'000'000;  // in 100 ns
    // Process id, processor time used so far, bytes transferred so far.
    const std::vector<ProcessUse> before{{10, 5 * kSecond, 1'000'000}, {11, kSecond, 0}};
    // Processes are paired by id and their growth is added up: a tenth of a second each from two
    // makes 4%, and 5120 bytes over 5 s make 1024 a second. An id whose totals fell has been taken
    // by a new process, so its new totals count whole; subtracting the old ones would wrap round.
    // An ended process is simply left out.
    const struct {
        const char* name;
        std::vector<ProcessUse> after;
        double percent, bytesPerSecond;
    } cases[] = {
        {"both still running",
         {{10, 5 * kSecond + kSecond / 10, 1'000'000 + 5120}, {11, kSecond + kSecond / 10, 0}},
         4.0,
         1024},
        {"one ended: it counts no more", {{11, kSecond, 0}}, 0.0, 0},
        {"a new process: all it used",
         {{10, 5 * kSecond, 1'000'000}, {11, kSecond, 0}, {12, kSecond / 5, 10240}},
         4.0,
         2048},
        {"a pid taken again: its totals are its own", {{10, kSecond / 5, 0}, {11, kSecond, 0}}, 4.0, 0},
        {"no process left: the end is quiet", {}, 0.0, 0},
    };
    for (const auto& c : cases) {
        const auto use = ProgramUseBetween(before, c.after, 5000);
        // The result is dereferenced below, so an empty one must stop the test. Having no process
        // left is still a result, with zero use, and not a missing one.
        ASSERT_TRUE(use) << c.name;
        EXPECT_DOUBLE_EQ(use->processorPercent, c.percent) << c.name;
        EXPECT_DOUBLE_EQ(use->bytesPerSecond, c.bytesPerSecond) << c.name;
    }
    // Without elapsed time there is nothing to divide by, so no result is given, not even zero
    // use.
    EXPECT_FALSE(ProgramUseBetween(before, before, 0));
    EXPECT_EQ(RateBetween(1000, 6000, 5000), 1000.0);
    EXPECT_EQ(RateBetween(6000, 1000, 5000), std::nullopt);  // a counter reset or a disk gone
    EXPECT_EQ(RateBetween(1000, 1000, 0), std::nullopt);
}

TEST(EventRulesTest, AQuietSpanCountsQuietIntervalsWholeAndRestartsAtABusyOrMissingOne)
{
    constexpr std::int64_t kLimit = 20'000;
    struct Step {
        // The interval the reading covers, in milliseconds. An empty quiet means that it could not
        // be measured.
        std::int64_t from, to;
        std::optional<bool> quiet;
        std::int64_t quietMs;
        bool fire;
    };
    // A quiet interval adds its whole length, so the first one already gives 5000. A busy, missing
    // or backward interval drops the count to nothing, and the next quiet one starts again from
    // its own beginning. Reaching the limit exactly is enough to fire.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"quiet from the first reading on",
         {{0, 5000, true, 5000, false}, {5000, 15000, true, 15000, false}, {15000, 20000, true, 20000, true}}},
        {"a busy interval restarts the count at its end",
         {{0, 5000, true, 5000, false}, {5000, 10000, false, 0, false}, {10000, 15000, true, 5000, false}}},
        {"a missing reading restarts it from the next",
         {{0, 5000, true, 5000, false}, {5000, 10000, {}, 0, false}, {10000, 15000, true, 5000, false}}},
        {"a moment that went back tells nothing", {{0, 5000, true, 5000, false}, {5000, 4000, true, 0, false}}},
    };
    for (const auto& c : cases) {
        // The span carries its start from one step to the next, so each case needs its own.
        QuietSpan span(kLimit);
        for (const Step& step : c.steps) {
            const SpanDecision decision = span.Interval(step.from, step.to, step.quiet);
            EXPECT_EQ(decision.quietMs, step.quietMs) << c.name << " at " << step.to;
            EXPECT_EQ(decision.fire, step.fire) << c.name << " at " << step.to;
        }
    }
}

TEST(EventRulesTest, BatteryEventsFollowWhatWindowsPushes)
{
    // The charge runs low only on battery: one being charged is not running low.
    EXPECT_TRUE(BatteryRunsLow(19, PowerSource::Battery, 20));
    EXPECT_FALSE(BatteryRunsLow(5, PowerSource::Unknown, 20));  // told the charge, not yet the source
    // The level itself is not yet low: the charge must be strictly below it.
    EXPECT_FALSE(BatteryRunsLow(20, PowerSource::Battery, 20));
    EXPECT_FALSE(BatteryRunsLow(5, PowerSource::Mains, 20));
    EXPECT_FALSE(BatteryRunsLow(std::nullopt, PowerSource::Battery, 20));

    OnBatteryCount count(5 * kMin);
    EXPECT_EQ(count.RemainingMs(0), std::nullopt);  // nothing to wait for before Windows tells
    count.Source(PowerSource::Battery, 1000);
    count.Source(PowerSource::Battery, 2000);  // told again: the count runs on
    // Had the repeated report at 2000 restarted the count, 4 minutes and 1 second would be left
    // here.
    EXPECT_EQ(count.RemainingMs(1000 + kMin), 4 * kMin);
    count.Source(PowerSource::Mains, 1000 + 2 * kMin);  // power came back
    // Nine minutes after the first report is well past the limit, so only the change to mains
    // power keeps this from firing.
    EXPECT_FALSE(count.Look(1000 + 9 * kMin).fire);
    // The count begins anew here, with nothing carried over from the two minutes on battery
    // before.
    count.Source(PowerSource::Battery, 10 * kMin);
    count.Resumed(12 * kMin);  // the sleep is not vouched for
    // Six minutes on battery but only four since the resume, so the limit is not reached until
    // minute 17.
    EXPECT_FALSE(count.Look(16 * kMin).fire);
    const SpanDecision done = count.Look(17 * kMin);
    EXPECT_TRUE(done.fire);
    EXPECT_EQ(done.quietMs, 5 * kMin);
    // A minute past the limit the remaining time is held at zero and does not go negative.
    EXPECT_EQ(count.RemainingMs(18 * kMin), 0);
}

}  // namespace
}  // namespace morvane
