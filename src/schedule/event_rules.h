#pragma once
// The rules of a task that waits for something to happen rather than for a
// moment: no input for a while, a quiet network, a program's exit. Each is fed
// plain readings of the system and says whether the event holds, how far it
// has come and when it is worth looking again; the window does the reading.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/text_catalogue.h"

namespace morvane {

// ---- The task the user sets up -------------------------------------------

// What the task waits for, in the order of the event list in the window.
enum class EventKind {
    NoInput,
    NetworkQuiet,
    ProgramExits,
    ProcessorQuiet,
    DiskQuiet,
    ProgramQuiet,
    BatteryBelow,
    OnBattery
};
constexpr int kEventKindCount = 8;

// Which fields an event takes: a count and its unit, a program, a level.
constexpr bool EventHasCount(EventKind kind)
{
    return kind != EventKind::ProgramExits && kind != EventKind::BatteryBelow;
}
constexpr bool EventWatchesProgram(EventKind kind)
{
    return kind == EventKind::ProgramExits || kind == EventKind::ProgramQuiet;
}
// The events that only a computer with a battery (or a UPS it is told of) can wait for.
constexpr bool EventNeedsBattery(EventKind kind)
{
    return kind == EventKind::BatteryBelow || kind == EventKind::OnBattery;
}
// The unit of a count of no input or of quiet, in the order of its list.
enum class EventUnit { Minute, Hour };
constexpr int kEventUnitCount = 2;

// What an event task waits for, as its fields show it and a command line gives
// it: the count and unit for no input and network quiet, the program's full
// path for a program's exit.
struct EventRequest {
    EventKind kind = EventKind::NoInput;
    std::wstring count = L"10";  // decimal digits, as the count field holds them
    EventUnit unit = EventUnit::Minute;
    std::wstring programPath;
    // The processor's use below which it counts as quiet, in percent of all
    // its cores; the battery's charge below which the task fires.
    std::wstring processorPercent = L"10";
    std::wstring batteryPercent = L"20";
    friend bool operator==(const EventRequest&, const EventRequest&) = default;
};

// A level as its field holds it, from 1 to 99 percent: none at or above 100
// (always below) or at 0 (never below).
std::optional<int> PercentLevel(std::wstring_view percent);

// The longest count the rules take: the idle count's tick arithmetic holds 24 days.
constexpr std::int64_t kLongestEventMs = 24LL * 24 * 3600 * 1000;

// The count in milliseconds; none for a count that is not a whole number from
// 1, or that comes to more than kLongestEventMs.
std::optional<std::int64_t> EventLimitMs(std::wstring_view count, EventUnit unit);

// ---- No input for a while ------------------------------------------------

// How often to look while a program holds the display on: its end cannot be
// foreseen, and a look a minute keeps a hidden program nearly asleep.
constexpr std::uint32_t kHeldLookMs = 60000;

// What counts as use while the count runs, as the user chose it.
struct IdleUse {
    // A program holding the display on (a film playing) counts as use. Off, the
    // count runs on through the film: someone asleep in front of it is away.
    bool filmIsUse = true;
    // Only the keyboard and the mouse count: another device's input (a pen
    // tool, a game controller's driver) moves the system's last input tick,
    // and would keep the task from ever firing.
    bool onlyKeyboardMouse = false;
    friend bool operator==(const IdleUse&, const IdleUse&) = default;
};

// One reading of the system, in the 32-bit milliseconds of GetTickCount: the
// tick now, the tick of the last input of any device, whether a program holds
// the display on, and the tick of the last keyboard or mouse input seen as raw
// input (the arming's until one comes), none while it is not listened for.
struct IdleReading {
    std::uint32_t nowTick = 0;
    std::uint32_t lastInputTick = 0;
    bool displayHeld = false;
    std::optional<std::uint32_t> keyboardMouseTick;
};

struct IdleDecision {
    bool fire = false;
    std::uint32_t idleMs = 0;       // how long the count has run
    std::uint32_t remainingMs = 0;  // until it runs out; 0 once it has
    // When to look again: when the count could have run out at the earliest
    // (only an input or a held display can push that back, never bring it
    // forward), or kHeldLookMs while the display is held.
    std::uint32_t nextLookMs = 0;
};

// The count of time without input. It starts when the task is armed (arming is
// use: a task armed after a long absence must not fire at once), restarts with
// every input, after every resume from sleep (the input tick does not move
// while asleep) and at the first look after a program let the display go.
// Tick differences are taken modulo 2^32, so the wrap after 49.7 days costs
// nothing; an input tick up to a minute after the reading of the tick counts
// as input now, and any other as long ago as it reads, weeks back on a machine
// left alone. Limits up to 24 days. What counts as input and as a held display
// is as use says; with only the keyboard and mouse counting but no raw tick
// read (the system would not send it), every device's input counts: a task
// must never fire under a user it cannot hear.
class IdleCount {
public:
    IdleCount(std::uint32_t limitMs, std::uint32_t armedTick, IdleUse use = {})
        : limitMs_(limitMs), startTick_(armedTick), use_(use)
    {
    }

    void Resumed(std::uint32_t tick) { startTick_ = tick; }
    IdleDecision Look(const IdleReading& reading);
    // Whether the reading shows use since the tick given: an input read after
    // it, or a film held on while a film counts as use. The warning before
    // firing asks this of every look over its minute.
    bool UsedSince(const IdleReading& reading, std::uint32_t sinceTick) const;
    const IdleUse& Use() const { return use_; }

private:
    std::uint32_t InputTick(const IdleReading& reading) const;
    bool Held(const IdleReading& reading) const { return use_.filmIsUse && reading.displayHeld; }

    std::uint32_t limitMs_;
    std::uint32_t startTick_;
    IdleUse use_;
    bool heldAtLastLook_ = false;
};

// ---- Network quiet for a while -------------------------------------------

// Below this the network counts as quiet unless the user sets another rate:
// well above what an idle computer exchanges (updates, name lookups, keep-alive),
// well below any download worth waiting for.
constexpr double kDefaultQuietBytesPerSecond = 16.0 * 1024.0;

// How often the traffic is sampled while such a task is armed (and never
// otherwise): often enough that the end of a download is seen within seconds.
constexpr std::int64_t kQuietSampleMs = 5000;

// The traffic so far (bytes received plus sent over the connected interfaces
// but loopback) at a moment in milliseconds of a clock that only runs forward.
struct TrafficSample {
    std::int64_t momentMs = 0;
    std::uint64_t totalBytes = 0;
};

struct QuietDecision {
    bool fire = false;
    std::int64_t quietMs = 0;  // how long the traffic has stayed at or below the rate
    // Bytes a second between the last two samples; none before the second
    // sample, or when the interval between them cannot be told.
    std::optional<double> bytesPerSecond;
};

// The quiet time. It starts with the first sample and restarts at a sample
// whose rate since the one before is above the rate. A total that went down
// (an interface went away, a counter wrapped) or a moment that did not move
// on says nothing about the traffic between: the quiet time restarts there
// rather than trust a rate made up of it. A resume from sleep restarts it too,
// as the counters may have been reset while asleep.
class QuietCount {
public:
    QuietCount(std::int64_t limitMs, double quietBytesPerSecond)
        : limitMs_(limitMs), quietBytesPerSecond_(quietBytesPerSecond)
    {
    }

    QuietDecision Sample(const TrafficSample& sample);
    void Resumed() { last_.reset(); }

private:
    std::int64_t limitMs_;
    double quietBytesPerSecond_;
    std::optional<TrafficSample> last_;
    std::int64_t quietSinceMs_ = 0;
};

// ---- Quiet for a while: the processor, the disks, one program --------------

// Below this the disks count as quiet unless the user sets another rate: more
// than an idle system's logs and indexing, less than any copy worth waiting for.
constexpr double kDefaultDiskBytesPerSecond = 1024.0 * 1024.0;
// A program counts as quiet below both of these: a render or an updater at
// rest uses next to nothing, at work far more.
constexpr double kProgramQuietPercent = 2.0;  // of one processor
constexpr double kProgramQuietBytesPerSecond = 16.0 * 1024.0;

// GetSystemTimes's totals, in 100 ns: the kernel's includes the idle time.
struct ProcessorTimes {
    std::uint64_t idle = 0;
    std::uint64_t kernel = 0;
    std::uint64_t user = 0;
};

// The whole system's processor use between two readings in percent; none when
// no time passed between them or a total went back.
std::optional<double> ProcessorUse(const ProcessorTimes& before, const ProcessorTimes& after);

// Bytes a second between two totals ms apart; none when the total went back
// (a counter reset or wrapped, a disk went away) or no time passed.
std::optional<double> RateBetween(std::uint64_t before, std::uint64_t after, std::int64_t ms);

// One process of a watched program: its processor time (kernel plus user, in
// 100 ns) and bytes read and written, both since it started.
struct ProcessUse {
    std::uint32_t pid = 0;
    std::uint64_t processorTime = 0;
    std::uint64_t ioBytes = 0;
};

struct ProgramUse {
    double processorPercent = 0;  // of one processor
    double bytesPerSecond = 0;
};

// What a program's processes used between two readings ms apart. A process in
// the later reading only started since the earlier (or its pid was taken
// again, its totals lower): all it used counts. One that ended counts no more.
// No processes left is no use at all: the program's end is quiet too.
std::optional<ProgramUse> ProgramUseBetween(const std::vector<ProcessUse>& before, const std::vector<ProcessUse>& after,
                                            std::int64_t ms);

struct SpanDecision {
    bool fire = false;
    std::int64_t quietMs = 0;
};

// How long readings taken over intervals have been quiet. An interval found
// quiet counts from its start, as its reading covers it all; a busy one
// restarts the count at its end; a missing reading (and a resume, after which
// the totals may have been reset) restarts it from the next reading on.
class QuietSpan {
public:
    explicit QuietSpan(std::int64_t limitMs) : limitMs_(limitMs) {}

    // An interval from fromMs to toMs of a clock that only runs forward; none
    // when there was no reading to tell.
    SpanDecision Interval(std::int64_t fromMs, std::int64_t toMs, std::optional<bool> quiet);
    void Restart() { since_.reset(); }

private:
    std::int64_t limitMs_;
    std::optional<std::int64_t> since_;
};

// ---- The battery and mains power -----------------------------------------

// Where the computer draws its power from, as Windows tells it.
enum class PowerSource { Unknown, Mains, Battery };

// The battery's charge falls below the level while the computer runs on it: a
// battery being charged on mains power is not running low. Windows tells the
// charge and the source one at a time, the charge first as they are subscribed
// to: until the source is told, a low charge may be one being charged.
constexpr bool BatteryRunsLow(std::optional<int> charge, PowerSource source, int level)
{
    return charge && *charge < level && source == PowerSource::Battery;
}

// How long the computer has run on battery, from what Windows pushes: mains
// power coming back, or a resume (the sleep is no time on battery that can be
// vouched for), restarts the count.
class OnBatteryCount {
public:
    explicit OnBatteryCount(std::int64_t limitMs) : limitMs_(limitMs) {}

    void Source(PowerSource source, std::int64_t nowMs);
    void Resumed(std::int64_t nowMs);
    SpanDecision Look(std::int64_t nowMs) const;
    // Milliseconds until the count runs out; none on mains power.
    std::optional<std::int64_t> RemainingMs(std::int64_t nowMs) const;

private:
    std::int64_t limitMs_;
    std::optional<std::int64_t> since_;
};

// ---- A program's exit ----------------------------------------------------

// A process as the system lists it; an empty path where it could not be read.
struct ProcessEntry {
    std::uint32_t pid = 0;
    std::wstring path;
    std::uint32_t session = 0;
};

// The processes running, and the session of the user's own.
struct ProcessList {
    std::vector<ProcessEntry> processes;
    std::uint32_t session = 0;
};

// Whether two executable paths name the same file as Windows sees them: case
// does not matter (in the Latin, Greek and Cyrillic letters), nor does a
// forward slash for a backslash.
bool SameProgramPath(std::wstring_view a, std::wstring_view b);

// The pids of the program at path in the given session: the processes the
// event waits for. The event holds when this comes back empty; a process of the
// program started while others ran is found by the next call.
std::vector<std::uint32_t> ProcessesOfProgram(const std::vector<ProcessEntry>& processes, std::wstring_view path,
                                              std::uint32_t session);

// The program a process runs, when watching it was asked by pid: none when the
// pid is not listed, runs in another session or its path could not be read.
std::optional<std::wstring> ProgramOfProcess(const std::vector<ProcessEntry>& processes, std::uint32_t pid,
                                             std::uint32_t session);

// The file name at the end of a path, as the status and the messages name it.
std::wstring ProgramFileName(std::wstring_view path);

// ---- What the status bar says --------------------------------------------

// "No input: 12 minute - 30 second left"
std::wstring IdleStatusText(std::uint32_t remainingMs, const TextCatalogue& texts = EnglishTexts());
// "Network quiet: 3 minute - 5 second of 10 minute (2 KB/s)"; the rate is left
// out while there is none.
std::wstring QuietStatusText(std::int64_t quietMs, std::int64_t limitMs, std::optional<double> bytesPerSecond,
                             const TextCatalogue& texts = EnglishTexts());
// "Waiting for encoder.exe to exit"
std::wstring ProgramStatusText(std::wstring_view path, const TextCatalogue& texts = EnglishTexts());
// "Processor 3% (below 10%) for 4:10 of 10:00"; the use is left out while there is none.
std::wstring ProcessorStatusText(std::optional<double> percent, int below, std::int64_t quietMs, std::int64_t limitMs,
                                 const TextCatalogue& texts = EnglishTexts());
// "Disk 12 KB/s (below 1024 KB/s) for 4:10 of 10:00"
std::wstring DiskStatusText(std::optional<double> bytesPerSecond, double belowBytesPerSecond, std::int64_t quietMs,
                            std::int64_t limitMs, const TextCatalogue& texts = EnglishTexts());
// "render.exe 1% 0 KB/s (quiet below 2% and 16 KB/s) for 4:10 of 10:00"
std::wstring ProgramQuietStatusText(std::wstring_view path, std::optional<ProgramUse> use, std::int64_t quietMs,
                                    std::int64_t limitMs, const TextCatalogue& texts = EnglishTexts());
// "Battery 54% (below 20%)", "... on mains power"
std::wstring BatteryStatusText(std::optional<int> charge, PowerSource source, int below,
                               const TextCatalogue& texts = EnglishTexts());
// "On battery for 4:10 of 10:00", or mains power while it is on it.
std::wstring OnBatteryStatusText(PowerSource source, std::int64_t onBatteryMs, std::int64_t limitMs,
                                 const TextCatalogue& texts = EnglishTexts());
// A span as a clock shows it: "4:10", "1:04:10".
std::wstring ClockSpanText(std::int64_t ms);
// Why the computer is held up while the task waits, as Windows lists it beside
// the program's name ("powercfg /requests").
std::wstring HoldReasonText(const EventRequest& event, const TextCatalogue& texts = EnglishTexts());

}  // namespace morvane
