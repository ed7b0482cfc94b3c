// Days of a computer's life, simulated: the task's real flow (the runner, the
// event watch, the fields, the tray, a second start's hand-over, the settings
// file across restarts) and the standing schedule's beside it, driven through
// long random sequences of what happens to a computer left alone (sleep and
// slow wakes, a clock set or a time zone changed, the user's Start, Stop,
// Postpone and Do It Now, entries added, edited, switched, skipped and
// removed, programs that start and end, a program that refuses the session's
// end, restarts) while an oracle of its own checks, after every step,
// what must always hold. A broken run is shrunk to the fewest steps that still break it, and printed with its seed.
//
// MORVANE_SIMULATION_RUNS=n runs n more seeds, from MORVANE_SIMULATION_SEED
// (the time by default); MORVANE_SIMULATION_STEPS sets a run's length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/single_instance.h"
#include "common/int_text.h"
#include "schedule/command_line.h"
#include "schedule/remaining_text.h"
#include "schedule/standing_schedule.h"
#include "schedule/wake_rules.h"
#include "sim/sim_program.h"

namespace {

using morvane::DateTime;
using morvane::DaySet;
using morvane::EventKind;
using morvane::PowerOperation;
using morvane::Repeat;
using morvane::ScheduleMode;
using morvane::TimeOfDay;
using sim::kHour;
using sim::kMinute;
using sim::Zone;

constexpr double kSecond = 1000;
constexpr double kDay = 24.0 * kHour;
constexpr double kCatchUpMs = morvane::TaskSchedule::kCatchUpSeconds * 1000;

// ---- Steps ------------------------------------------------------------------

// Marks each text of the language the simulation picks besides English.
constexpr std::wstring_view kLanguageMark = L"\u00BB ";

enum class Act {
    Pass,         // time passes, awake: ms
    Sleep,        // asleep for ms unless the task's alarm wakes it, ms3 ahead of its time; the resume takes
                  // ms2; a: 1 the user woke it, 2 the user sends it straight back to sleep
    HeldUp,       // the loop is held up for ms (a modal loop of the system), then catches up
    SetClock,     // the clock set by ms; a: without the system's message
    SetZone,      // a: the zone
    Show,         // the window shown for ms, then hidden again
    Mode,         // a: 0 none, 1 timing, 2 countdown, 3 event
    Timing,       // a: days from today, b: hour, c: minute
    Countdown,    // a: the count, b: the unit's index
    Event,        // a: the kind, b: the count, c: the unit's index
    PickProgram,  // a: the row
    Operation,    // a: the operation, or -1 for none
    RepeatDays,   // a: the Repeat value
    Warn,         // a: on or off
    Wake,         // a: on or off
    SaveFirst,    // "Let Programs Save First", a: on or off
    Language,     // a: the marked language (1) or English picked
    Unsaved,      // a: a program with unsaved work refuses the session's end (1) or not; b: the session's
                  // end called off is told with WM_ENDSESSION(FALSE) (1) or not at all; c: the user
                  // answers an offer to force it with Yes (1)
    Start,
    Stop,
    Postpone,
    Cancel,
    DoItNow,
    CloseWarning,
    HandOver,        // args: the command line
    Restart,         // the program ends, and starts again ms later
    Refuse,          // a: Windows refuses shutdown, restart and log-off (1) or not; b: sleep and hibernation
    Input,           // the user touches the mouse
    Display,         // a: a program holds the display on (1) or lets it go
    Traffic,         // a: bytes a second; b: the counters cannot be read (1)
    ProcessStart,    // a: the program's index, b: its pid
    ProcessEnd,      // a: its pid
    Listing,         // a: the process list cannot be read (1); b: a pid that cannot be opened, or 0; c: a pid
                     // listed that has ended by the time it is opened, or 0
    AddEntry,        // the schedule gains entry
    EditEntry,       // a: the row, given entry
    SwitchEntry,     // a: the row, b: on (1) or off
    SkipEntry,       // a: the row, b: Skip Next (1) or its undo
    RemoveEntry,     // a: the row
    ScheduleAnswer,  // the schedule's warning answered, a: 0 Postpone, 1 Cancel, 2 Do It Now, 3 closed
};

struct Step {
    Act act = Act::Pass;
    double ms = 0;
    double ms2 = 0;
    double ms3 = 0;
    int a = 0;
    int b = 0;
    int c = 0;
    std::vector<std::wstring> args;
    morvane::ScheduleEntry entry;
};

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::string Describe(const Step& s)
{
    std::ostringstream out;
    switch (s.act) {
    case Act::Pass:
        out << "time passes " << s.ms / 1000 << " s";
        break;
    case Act::Sleep:
        out << "sleeps " << s.ms / 1000 << " s, resumes in " << s.ms2 / 1000 << " s";
        if (s.ms3 > 0)
            out << ", an alarm wakes it " << s.ms3 / 1000 << " s early";
        if (s.a == 1)
            out << ", woken by the user";
        if (s.a == 2)
            out << ", sent straight back to sleep";
        break;
    case Act::HeldUp:
        out << "the loop is held up " << s.ms / 1000 << " s";
        break;
    case Act::SetClock:
        out << "the clock is set by " << s.ms / 1000 << " s" << (s.a ? " unannounced" : "");
        break;
    case Act::SetZone:
        out << "the time zone becomes " << Narrow(sim::ZoneName(sim::kZones[s.a]));
        break;
    case Act::Show:
        out << "the window shows for " << s.ms / 1000 << " s";
        break;
    case Act::Mode:
        out << "mode " << s.a;
        break;
    case Act::Timing:
        out << "timing fields: today+" << s.a << " " << s.b << ":" << s.c;
        break;
    case Act::Countdown:
        out << "countdown fields: " << s.a << " unit " << s.b;
        break;
    case Act::Event:
        out << "event fields: kind " << s.a << " count " << s.b << " unit " << s.c;
        break;
    case Act::PickProgram:
        out << "picks program row " << s.a;
        break;
    case Act::Operation:
        out << "operation " << s.a;
        break;
    case Act::RepeatDays:
        out << "repeat " << s.a;
        break;
    case Act::Warn:
        out << "warn " << s.a;
        break;
    case Act::Wake:
        out << "wake " << s.a;
        break;
    case Act::SaveFirst:
        out << "let programs save first " << s.a;
        break;
    case Act::Language:
        out << (s.a ? "the marked language" : "English") << " picked";
        break;
    case Act::Unsaved:
        out << "a program refuses the session's end " << s.a << ", told " << s.b << ", force " << s.c;
        break;
    case Act::Start:
        out << "Start";
        break;
    case Act::Stop:
        out << "Stop";
        break;
    case Act::Postpone:
        out << "Postpone";
        break;
    case Act::Cancel:
        out << "Cancel";
        break;
    case Act::DoItNow:
        out << "Do It Now";
        break;
    case Act::CloseWarning:
        out << "closes the warning";
        break;
    case Act::HandOver:
        out << "a second start:";
        for (const auto& arg : s.args)
            out << " " << Narrow(arg);
        break;
    case Act::Restart:
        out << "the program ends and starts again " << s.ms / 1000 << " s later";
        break;
    case Act::Refuse:
        out << "Windows refuses: exit " << s.a << ", suspend " << s.b;
        break;
    case Act::Input:
        out << "input";
        break;
    case Act::Display:
        out << "display held " << s.a;
        break;
    case Act::Traffic:
        out << "traffic " << s.a << " B/s" << (s.b ? ", unreadable" : "");
        break;
    case Act::ProcessStart:
        out << "process " << s.b << " of program " << s.a << " starts";
        break;
    case Act::ProcessEnd:
        out << "process " << s.a << " ends";
        break;
    case Act::Listing:
        out << "process list " << (s.a ? "unreadable" : "readable") << ", refused pid " << s.b << ", gone pid " << s.c;
        break;
    case Act::AddEntry:
        out << "adds the entry " << Narrow(morvane::EntryLine(s.entry));
        break;
    case Act::EditEntry:
        out << "edits entry " << s.a << " to " << Narrow(morvane::EntryLine(s.entry));
        break;
    case Act::SwitchEntry:
        out << "switches entry " << s.a << (s.b ? " on" : " off");
        break;
    case Act::SkipEntry:
        out << (s.b ? "skips the next occurrence of entry " : "undoes the skip of entry ") << s.a;
        break;
    case Act::RemoveEntry:
        out << "removes entry " << s.a;
        break;
    case Act::ScheduleAnswer: {
        static const char* const kAnswers[] = {"Postpone", "Cancel", "Do It Now", "closes"};
        out << "the schedule's warning: " << kAnswers[std::clamp(s.a, 0, 3)];
        break;
    }
    }
    return out.str();
}

// Programs a user may wait for: two alike but for their folder, and names
// outside any one code page.
const wchar_t* const kPrograms[] = {
    L"C:\\Tools\\encoder.exe",
    L"C:\\Other\\encoder.exe",
    L"C:\\Users\\\x141ukasz\\render.exe",
    L"D:\\\x6E32\x67D3\\\x6E32\x67D3.exe",
};
constexpr int kProgramCount = 4;

// ---- What must hold ---------------------------------------------------------

struct Broken {
    std::string what;
};

[[noreturn]] void Fail(const std::string& what) { throw Broken{what}; }

std::string UtcText(double utc)
{
    const DateTime value = utc / static_cast<double>(sim::kMsPerDay);
    return Narrow(morvane::SecondKey(value)) + " UTC";
}

// The moments a local day's time of day lies at, first pass first; for one the
// clocks skip, the moment they jump past it. Worked out from the zone's rules
// alone, by another way than the program's.
std::vector<double> Passes(Zone zone, std::int64_t day, TimeOfDay time)
{
    const std::int64_t local = day * sim::kMsPerDay + (time.hour * 60 + time.minute) * kMinute;
    std::vector<double> passes;
    for (const std::int64_t offset : {sim::StandardOffset(zone), sim::StandardOffset(zone) + kHour}) {
        const std::int64_t utc = local - offset;
        if (sim::LocalAt(zone, utc) == local &&
            std::find(passes.begin(), passes.end(), static_cast<double>(utc)) == passes.end())
            passes.push_back(static_cast<double>(utc));
    }
    std::sort(passes.begin(), passes.end());
    if (passes.empty()) {
        const int year = morvane::DecodeDate(static_cast<double>(day)).year;
        passes.push_back(static_cast<double>(sim::SummerOf(zone, year)->first));
    }
    return passes;
}

// Sunday is 0, as the program counts; day 0 was a Saturday.
int WeekdayOf(std::int64_t day) { return static_cast<int>(((day + 6) % 7 + 7) % 7); }

// The days a routine comes round on, as a set of weekdays (bit 0 Sunday).
DaySet DaysOfRepeat(Repeat repeat)
{
    switch (repeat) {
    case Repeat::EveryDay:
        return 0x7F;
    case Repeat::Weekdays:
        return 0x3E;
    case Repeat::Weekend:
        return 0x41;
    case Repeat::Once:
        break;
    }
    return 0;
}

bool OnDays(DaySet days, std::int64_t day) { return ((days >> WeekdayOf(day)) & 1) != 0; }

struct Occurrence {
    DateTime local = 0;
    double utc = 0;
    bool secondPass = false;
};

// Where an occurrence's local time lies now, in the zone in force: its pass,
// or the only one there is.
double UtcOf(Zone zone, DateTime local, bool secondPass)
{
    const auto day = static_cast<std::int64_t>(std::floor(local));
    const auto minutes = static_cast<int>(std::llround((local - static_cast<double>(day)) * 1440));
    const std::vector<double> passes = Passes(zone, day, {minutes / 60, minutes % 60});
    return secondPass ? passes.back() : passes.front();
}

// The first occurrence after a moment on one of the days, passing over the
// day set aside: by the first showing of the time on the clock, or by each
// day's first pass only.
std::optional<Occurrence> NextAfter(Zone zone, DaySet days, TimeOfDay time, double afterUtc, bool firstShowing,
                                    std::optional<std::int64_t> skippedDay = std::nullopt)
{
    const auto firstDay = static_cast<std::int64_t>(
        std::floor(static_cast<double>(sim::LocalAt(zone, static_cast<std::int64_t>(std::floor(afterUtc)))) /
                   static_cast<double>(sim::kMsPerDay)));
    for (std::int64_t day = firstDay - 1; day <= firstDay + 16; ++day) {
        if (!OnDays(days, day) || day == skippedDay)
            continue;
        const std::vector<double> passes = Passes(zone, day, time);
        for (size_t i = 0; i < passes.size() && (firstShowing || i == 0); ++i)
            if (passes[i] > afterUtc)
                return Occurrence{static_cast<double>(day) + (time.hour * 60 + time.minute) / 1440.0, passes[i], i > 0};
    }
    return std::nullopt;
}

std::optional<Occurrence> NextAfter(Zone zone, Repeat repeat, TimeOfDay time, double afterUtc, bool firstShowing)
{
    return NextAfter(zone, DaysOfRepeat(repeat), time, afterUtc, firstShowing);
}

// What a power request asked for, read from the call that made it.
std::optional<PowerOperation> OperationOf(const std::wstring& request)
{
    if (request.rfind(L"ExitWindowsEx ", 0) == 0) {
        const auto flags = std::wcstoul(request.c_str() + std::wcslen(L"ExitWindowsEx "), nullptr, 16);
        return (flags & EWX_SHUTDOWN) ? PowerOperation::Shutdown
               : (flags & EWX_REBOOT) ? PowerOperation::Restart
                                      : PowerOperation::LogOff;
    }
    if (request == L"LockWorkStation")
        return PowerOperation::Lock;
    if (request.rfind(L"SetSuspendState ", 0) == 0)
        return request.size() > 16 && request[16] == L'1' ? PowerOperation::Hibernation : PowerOperation::Sleep;
    if (request.rfind(L"SendMessage", 0) == 0)
        return PowerOperation::CloseMonitor;
    return std::nullopt;
}

// The order in which one operation wins over another due in the same second,
// strongest first: worked out here from the list, not asked of the program.
int Strength(PowerOperation operation)
{
    static constexpr PowerOperation kOrder[] = {
        PowerOperation::Shutdown, PowerOperation::Restart, PowerOperation::Hibernation, PowerOperation::Sleep,
        PowerOperation::LogOff,   PowerOperation::Lock,    PowerOperation::CloseMonitor};
    return static_cast<int>(std::find(std::begin(kOrder), std::end(kOrder), operation) - std::begin(kOrder));
}

std::string OperationName(PowerOperation operation)
{
    static const char* const kNames[] = {"Shutdown", "Restart",       "Log Off", "Hibernation",
                                         "Lock",     "Close Monitor", "Sleep"};
    return kNames[static_cast<int>(operation)];
}

// ---- The simulation ---------------------------------------------------------

// What the oracle expects to be armed.
struct Expect {
    enum class Kind { None, Clock, Routine, Event } kind = Kind::None;
    // A routine: its days and time, and the occurrence armed (a time on the
    // clock, which follows the clock), postponed so many times.
    Repeat repeat = Repeat::Once;
    TimeOfDay time;
    std::optional<Occurrence> occurrence;
    int postpones = 0;
    // An event, and when it was armed.
    EventKind event = EventKind::NoInput;
    double countMs = 0;
    std::wstring path;
    double armedReal = 0;
};

// What the oracle expects of one entry of the standing schedule, in the list's order.
struct EntryExpect {
    // As the user set it; what Skip Next set aside is the oracle's own, below.
    morvane::ScheduleEntry entry;
    // The day whose occurrence is set aside, until that is over.
    std::optional<std::int64_t> skippedDay;
    // While on: the occurrence it comes round for, and where the warning's
    // Postpone moved it.
    std::optional<Occurrence> occurrence;
    std::optional<Occurrence> moved;
    // The clock, or the zone, moved past the occurrence: it may go unfired.
    bool passedOver = false;
};

// A span of real time in which the program could not act on a second: the
// computer asleep, the program not running, or its loop held up.
struct Blocked {
    enum class Kind { Asleep, Off, HeldUp };
    double from = 0;
    double to = 0;
    Kind kind = Kind::Asleep;
};

class Simulation {
public:
    explicit Simulation(std::uint64_t seed) : rng_(seed), side_(seed ^ 0x5e55'10a5'0000'0000ull)
    {
        // A box goes into the log of requests where it comes among them; the
        // user answers an offer to force a session's end as the step said.
        world_.dialogs.whileBoxOpen = [this] {
            const std::wstring& text = world_.dialogs.boxes.back().text;
            world_.power.calls.push_back(L"Box " + text);
            if (text.find(L"Force it now?") != std::wstring::npos && unsaved_.c == 1)
                world_.dialogs.answers.push_front(IDYES);
        };
        // A start near the nights the clocks change, east and west of UTC, or on an ordinary day.
        static constexpr struct {
            int year, month, day, hour;
            Zone zone;
        } kStarts[] = {
            {2026, 3, 28, 21, Zone::Berlin},   {2026, 10, 24, 22, Zone::Berlin},  {2026, 3, 7, 23, Zone::NewYork},
            {2026, 10, 31, 23, Zone::NewYork}, {2026, 12, 15, 11, Zone::Kolkata}, {2026, 12, 18, 20, Zone::Utc},
        };
        const auto& start = kStarts[Pick(std::size(kStarts))];
        world_.time.startUtc = static_cast<double>(sim::DayNumber(start.year, start.month, start.day) * sim::kMsPerDay +
                                                   start.hour * kHour) +
                               static_cast<double>(Pick(3600)) * 1000.0 + static_cast<double>(Pick(1000));
        world_.time.zone = start.zone;
        world_.SyncTick();
        world_.network.trafficTotal = 0;
        // Every program a user may pick has a window.
        for (int i = 0; i < kProgramCount; ++i)
            world_.programs.programWindows.push_back({static_cast<DWORD>(200 + i), kPrograms[i], L"Working"});
    }

    // Runs steps made up as it goes, noted in steps; the first invariant
    // broken, or none.
    std::optional<std::string> RunRandom(int count, std::vector<Step>& steps)
    {
        return Guard([&] {
            Begin();
            for (int i = 0; i < count; ++i) {
                for (const Step& step : Invent()) {
                    steps.push_back(step);
                    Do(step);
                }
            }
        });
    }

    // Runs the steps given, from this world's first state.
    std::optional<std::string> Replay(const std::vector<Step>& steps)
    {
        return Guard([&] {
            Begin();
            for (const Step& step : steps)
                Do(step);
        });
    }

private:
    // ---- Running ----------------------------------------------------------

    std::optional<std::string> Guard(const std::function<void()>& run)
    {
        try {
            run();
        } catch (const Broken& broken) {
            return broken.what;
        }
        return std::nullopt;
    }

    void Begin()
    {
        program_ = std::make_unique<sim::Program>(world_);
        AfterStart();
        Check();
    }

    sim::Program& P() const { return *program_; }
    TaskRunner& R() const { return *program_->runner; }
    double Now() const { return world_.time.SystemUtc(); }
    double Real() const { return world_.time.real; }

    size_t Pick(size_t n) { return static_cast<size_t>(rng_() % n); }
    bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }
    // Drawn apart from the rest: the steps these add leave the days the
    // others make as they were.
    bool SideChance(int percent) { return static_cast<int>(side_() % 100) < percent; }

    // The user's hand on a field, as its own change notification brings it.
    static void Edit(ui::ComboBox& box, const std::wstring& text)
    {
        box.SetText(text);
        if (box.OnChange)
            box.OnChange();
    }
    static void Choose(ui::ComboBox& box, int index)
    {
        box.SetItemIndex(index);
        if (box.OnChange)
            box.OnChange();
    }

    void Guarded(const std::function<void()>& action) { P().host.Report().Guarded(action); }
    size_t Boxes() const { return world_.dialogs.boxes.size(); }

    void Do(const Step& s)
    {
        doItNow_ = false;
        scheduleDoItNow_ = false;
        earlyRing_ = s.c == 1 &&
                     (s.act == Act::Pass || s.act == Act::Sleep || s.act == Act::HeldUp || s.act == Act::Show);
        switch (s.act) {
        case Act::Pass:
            RunFor(s.ms);
            break;
        case Act::Sleep:
            SleepFor(s.ms, s.ms2, s.a != 0, s.b != 0, s.ms3, s.a == 2);
            break;
        case Act::HeldUp:
            blocked_.push_back({Real(), Real() + s.ms, Blocked::Kind::HeldUp});
            MoveTime(s.ms);
            RunDue();
            break;
        case Act::SetClock: {
            const auto before = EntrySeconds();
            const double was = Now();
            world_.time.setBy += s.ms;
            PassedOver(before, was);
            if (!s.a) {
                Guarded([&] { R().ClockChanged(); });
                ScheduleCall([&] { S().ClockChanged(); });
                WarningLooked();
            }
            Observe();
            RunDue();
            break;
        }
        case Act::SetZone: {
            const auto before = EntrySeconds();
            world_.time.zone = sim::kZones[s.a];
            PassedOver(before, Now());
            Guarded([&] { R().ClockChanged(); });
            ScheduleCall([&] { S().ClockChanged(); });
            WarningLooked();
            Observe();
            RunDue();
            break;
        }
        case Act::Show:
            // A user looks in, and closes it again: left alone, the window is hidden.
            P().windowShown = true;
            Guarded([&] { R().WindowChanged(true); });
            RunFor(s.ms);
            P().windowShown = false;
            Guarded([&] { R().WindowChanged(false); });
            break;
        case Act::Mode:
            P().choices.SelectMode(static_cast<ScheduleMode>(s.a));
            break;
        case Act::Timing:
            TimingEdited(s);
            break;
        case Act::Countdown:
            CountdownEdited(s);
            break;
        case Act::Event:
        case Act::PickProgram:
            EventEdited(s);
            break;
        case Act::Operation:
            P().choices.operation.Set(s.a < 0 ? std::nullopt : std::optional(morvane::kAllPowerOperations[s.a]));
            break;
        case Act::RepeatDays:
            RepeatPicked(static_cast<Repeat>(s.a));
            break;
        case Act::Warn:
            P().choices.warnBeforeFiring.SetOn(s.a != 0);
            Guarded([&] { R().WarningSwitched(); });
            ScheduleCall([&] { S().WarningSwitched(); });
            break;
        case Act::SaveFirst:
            P().choices.letProgramsSave.SetOn(s.a != 0);
            letSave_ = s.a != 0;
            break;
        case Act::Language:
            // Every text of the marked language is the English one behind a mark.
            P().texts.Reset();
            if (s.a)
                for (std::size_t i = 0; i < morvane::TextCatalogue::Count(); ++i) {
                    const morvane::Text text = morvane::TextCatalogue::At(i);
                    P().texts.Take(morvane::TextCatalogue::KeyOf(text),
                                   std::wstring(kLanguageMark) + std::wstring(morvane::TextCatalogue::EnglishOf(text)));
                }
            marked_ = s.a != 0;
            Guarded([&] { R().LanguageChanged(); });
            ScheduleCall([&] { S().LanguageChanged(); });
            break;
        case Act::Unsaved:
            unsaved_ = s;
            break;
        case Act::Wake:
            P().choices.wake.SetOn(s.a != 0);
            break;
        case Act::Start:
            StartPressed();
            break;
        case Act::Stop:
            Guarded([&] { R().Stop(); });
            expect_ = {};
            break;
        case Act::Postpone:
            if (P().warning.showing)
                Postponed();
            break;
        case Act::Cancel:
            if (P().warning.showing) {
                Guarded([&] { P().warning.Press(P().warning.onCancel); });
                expect_ = {};
            }
            break;
        case Act::DoItNow:
            if (P().warning.showing) {
                doItNow_ = true;
                Guarded([&] { P().warning.Press(P().warning.onDoItNow); });
            }
            break;
        case Act::CloseWarning:
            if (P().warning.showing) {
                P().warning.showing = false;
                Guarded([&] { P().warning.onClosed(); });
            }
            break;
        case Act::HandOver:
            HandedOver(s.args);
            break;
        case Act::Restart:
            Restart(s.ms);
            break;
        case Act::Refuse:
            world_.power.exitWindowsAccepted = s.a == 0;
            world_.power.suspendAccepted = s.b == 0;
            break;
        case Act::Input:
            world_.input.InputNow();
            lastInputReal_ = Real();
            break;
        case Act::Display:
            if (world_.input.displayHeld && !s.a)
                displayReleasedReal_ = Real();
            world_.input.displayHeld = s.a != 0;
            break;
        case Act::Traffic:
            if (s.b)
                unreadable_ = true;
            else if (unreadable_) {
                unreadable_ = false;
                readableAgainReal_ = Real();
            }
            if (trafficRate_ > QuietRate() && s.a <= QuietRate())
                busyEndReal_ = Real();
            trafficRate_ = s.a;
            world_.network.trafficTotal = unreadable_ ? std::nullopt : std::optional<ULONG64>(traffic_);
            break;
        case Act::ProcessStart:
            if (!ProcessRuns(static_cast<DWORD>(s.b)))
                world_.programs.StartProcess(static_cast<DWORD>(s.b), kPrograms[s.a]);
            break;
        case Act::ProcessEnd:
            for (const ui::ProcessInfo& process : world_.programs.processes)
                if (process.pid == static_cast<DWORD>(s.a))
                    endedAt_.push_back({process.path, Real()});
            world_.programs.EndProcess(static_cast<DWORD>(s.a));
            break;
        case Act::Listing:
            world_.programs.listingFails = s.a != 0;
            world_.programs.openErrors.clear();
            if (s.b)
                world_.programs.openErrors[static_cast<DWORD>(s.b)] = ERROR_ACCESS_DENIED;
            // Ended, and still in the list the system gives, as between a
            // reading of the list and the opening of the process.
            if (s.c && ProcessRuns(static_cast<DWORD>(s.c))) {
                const auto pid = static_cast<DWORD>(s.c);
                std::wstring path;
                for (const ui::ProcessInfo& process : world_.programs.processes)
                    if (process.pid == pid)
                        path = process.path;
                endedAt_.push_back({path, Real()});
                world_.programs.EndProcess(pid);
                world_.programs.StartProcess(pid, path);
                world_.programs.openErrors[pid] = ERROR_INVALID_PARAMETER;
            }
            listingTroubleReal_ = Real();
            break;
        case Act::AddEntry:
        case Act::EditEntry:
        case Act::SwitchEntry:
        case Act::SkipEntry:
        case Act::RemoveEntry:
        case Act::ScheduleAnswer:
            ScheduleEdited(s);
            break;
        }
        if (Looks(s))
            lastLookUtc_ = Now();
        RunLoop();
        Observe();
        Check();
        if (std::exchange(calledOff_, false)) {
            P().sessionEnd->SessionGoesOn();
            RunFor(10);
        }
    }

    // Whether a step brings the task a look at the clock, through a call that
    // reschedules it.
    static bool Looks(const Step& s)
    {
        switch (s.act) {
        case Act::SetClock:
            return s.a == 0;
        case Act::Mode:
        case Act::Operation:
        case Act::Wake:
        case Act::SaveFirst:
        case Act::Language:
        case Act::Unsaved:
        case Act::Refuse:
        case Act::Input:
        case Act::Display:
        case Act::Traffic:
        case Act::ProcessStart:
        case Act::ProcessEnd:
        case Act::Listing:
        case Act::AddEntry:
        case Act::EditEntry:
        case Act::SwitchEntry:
        case Act::SkipEntry:
        case Act::RemoveEntry:
        case Act::ScheduleAnswer:
            return false;
        default:
            return true;
        }
    }

    // The loop's turn: the waits that came due, as the message loop runs them.
    void RunLoop()
    {
        if (!P().loop.RunSignalled())
            Fail("a wait on a process that has ended is never taken away");
    }

    // Moves time on with nothing run meanwhile.
    void MoveTime(double ms)
    {
        world_.time.real += ms;
        world_.SyncTick();
        if (!unreadable_) {
            traffic_ += static_cast<ULONG64>(trafficRate_ * ms / 1000.0);
            world_.network.trafficTotal = traffic_;
        }
    }

    // The real moment the alarm rings, a hair early when the step says so: the
    // last wait is bounded on the performance counter, which need not agree
    // with the clock.
    double AlarmReal(const sim::Alarm& alarm) const
    {
        return world_.time.RealAt(alarm.DueUtc()) - (earlyRing_ ? 0.4 : 0);
    }
    bool Rings(const sim::Alarm& alarm) const { return alarm.IsSet() && AlarmReal(alarm) <= Real(); }
    bool Due(const sim::Timer& timer) const { return timer.IsEnabled() && timer.DueReal() <= Real(); }

    std::optional<double> NextDue() const
    {
        std::optional<double> next;
        const auto take = [&next](double due) { next = next ? std::min(*next, due) : due; };
        for (const sim::Timer* timer : {&P().timer, &P().scheduleTimer, &P().saveTimer, &P().sessionTimer})
            if (timer->IsEnabled())
                take(timer->DueReal());
        for (const sim::Alarm* alarm : {&P().alarm, &P().scheduleAlarm})
            if (alarm->IsSet())
                take(AlarmReal(*alarm));
        return next;
    }

    // Time passes awake, each timer and alarm coming due in its turn.
    void RunFor(double ms)
    {
        const double start = Real();
        const double end = start + ms;
        constexpr int kBeats = 200000;
        bool reachedEnd = false;
        for (int guard = 0; guard < kBeats && !reachedEnd; ++guard) {
            const auto due = NextDue();
            reachedEnd = !due || *due > end;
            if (!reachedEnd) {
                MoveTime(std::max(0.0, *due - Real()));
                RunDue();
            }
        }
        // Beats every second for weeks cost a run too much: the rest of the
        // span goes by as if the loop were held up, which it excuses. Beats
        // far closer than that are a timer that spins, which it must not hide.
        if (!reachedEnd) {
            if (Real() - start < kBeats * 500.0)
                Fail("the loop beats " + std::to_string(kBeats) + " times in " +
                     std::to_string(static_cast<long long>((Real() - start) / 1000)) + " s");
            blocked_.push_back({Real(), end, Blocked::Kind::HeldUp});
        }
        MoveTime(std::max(0.0, end - Real()));
        RunDue();
    }

    // Whatever is due now, the alarms first, as the loop takes waitables
    // first; of the task's and the schedule's timers, the one due first.
    void RunDue()
    {
        for (int guard = 0; guard < 1000; ++guard) {
            const bool scheduleFirst = Due(P().scheduleTimer) &&
                                       (!Due(P().timer) || P().scheduleTimer.DueReal() < P().timer.DueReal());
            if (Rings(P().alarm)) {
                P().alarm.Ring();
            } else if (Rings(P().scheduleAlarm) || scheduleFirst) {
                // The schedule looks: the task gets none.
                ScheduleCall([&] {
                    if (Rings(P().scheduleAlarm))
                        P().scheduleAlarm.Ring();
                    else
                        P().scheduleTimer.Fire();
                });
                ScheduleLooked();
                RunLoop();
                Observe();
                Check();
                continue;
            } else if (Due(P().timer)) {
                Guarded([&] { P().timer.Fire(); });
            } else if (Due(P().saveTimer)) {
                // The settings are written: the task gets no look.
                P().saveTimer.Fire();
                StoredLinesAgree("after a save");
                continue;
            } else if (P().sessionTimer.IsEnabled() && P().sessionTimer.DueReal() <= Real()) {
                // The box, and a forced request the user asks for in it.
                P().sessionTimer.Fire();
            } else {
                return;
            }
            lastLookUtc_ = Now();
            RunLoop();
            Observe();
            Check();
        }
        Fail("timers keep coming due without time passing");
    }

    void SleepFor(double ms, double resumeMs, bool userThere, bool resumeFirst, double wakesEarlyMs = 0,
                  bool backToSleep = false)
    {
        Guarded([&] { R().Suspending(); });
        Observe();
        ScheduleCall([&] { S().Suspending(); });
        scheduleSleeping_ = true;
        EntriesSleptThrough();
        WakeArmedForEntries();
        const double asleepAt = Real();
        double wakeAt = Real() + ms;
        // The task's alarm and the schedule's wake the computer where they
        // were set to and may, or a little early, as a system may. A resume
        // within the lead after a second counts as its wake, whatever began
        // it: the program cannot tell, and takes it so.
        wokeForUtc_.reset();
        entryWokeForUtc_.reset();
        bool byAlarm = false;
        const auto wakes = [&](const sim::Alarm& alarm, std::optional<double>& wokeFor) {
            if (!alarm.IsSet() || !alarm.Wakes() || !world_.power.wakeTimersAllowed)
                return;
            wokeFor = alarm.DueUtc();
            const double alarmAt = world_.time.RealAt(alarm.DueUtc()) - wakesEarlyMs;
            if (alarmAt < wakeAt) {
                wakeAt = std::max(alarmAt, Real());
                byAlarm = true;
            }
        };
        wakes(P().alarm, wokeForUtc_);
        wakes(P().scheduleAlarm, entryWokeForUtc_);
        const double resumedAt = wakeAt + resumeMs;
        blocked_.push_back({asleepAt, resumedAt, Blocked::Kind::Asleep});
        MoveTime(resumedAt - Real());
        lastResumeReal_ = Real();
        resumedAtUtc_ = Now();
        lastLookUtc_ = Now();
        // The resume, and what came due while asleep, in either order.
        const auto resumed = [&] {
            Guarded([&] { R().Resumed(); });
            Observe();
            ScheduleCall([&] { S().Resumed(); });
            ScheduleLooked();
        };
        if (resumeFirst) {
            resumed();
            RunLoop();
            Observe();
            Check();
            RunDue();
        } else {
            RunDue();
            resumed();
            RunLoop();
            Observe();
            Check();
        }
        // The user closes the lid at once: a hold on sleep keeps away only the
        // sleep of a computer left alone. Put to sleep so, it sleeps through
        // the task's second, woken by its alarm but resuming as slowly as from
        // hibernation, past the lead: whatever the program held for that
        // second must be let go.
        if (backToSleep) {
            SleepFor(ms, morvane::kWakeLeadMs + 30 * kSecond, true, resumeFirst);
            return;
        }
        // Unattended, Windows lets the computer fall asleep again after two
        // minutes unless a program holds it awake.
        if (byAlarm && !userThere && nested_ < 3) {
            RunFor(120 * kSecond);
            if (!KeptAwake()) {
                ++nested_;
                SleepFor(6 * kHour, 2 * kSecond, false, true);
                --nested_;
            }
        }
    }

    // ---- The user ----------------------------------------------------------

    void StartPressed()
    {
        const size_t boxes = Boxes();
        const Expect planned = Planned();
        Guarded([&] { R().Start(); });
        // Refused: a task armed before goes on.
        if (Boxes() != boxes || P().choices.SelectedMode() == ScheduleMode::None)
            return;
        expect_ = planned;
        Armed();
    }

    // What Start arms, from the fields and choices as the user left them.
    Expect Planned()
    {
        Expect e;
        switch (P().choices.SelectedMode()) {
        case ScheduleMode::None:
            break;
        case ScheduleMode::Timing: {
            const Repeat repeat = P().choices.SelectedRepeat();
            const auto time = FieldTime();
            e.kind = Expect::Kind::Clock;
            if (repeat != Repeat::Once && time) {
                e.kind = Expect::Kind::Routine;
                e.repeat = repeat;
                e.time = *time;
                e.occurrence = NextAfter(world_.time.zone, repeat, *time, Now(), true);
            }
            break;
        }
        case ScheduleMode::Countdown:
            e.kind = Expect::Kind::Clock;
            break;
        case ScheduleMode::Event: {
            const morvane::EventRequest request = P().fields->Event();
            e.kind = Expect::Kind::Event;
            e.event = request.kind;
            e.countMs = static_cast<double>(morvane::EventLimitMs(request.count, request.unit).value_or(0));
            e.path = pickedRow_;
            e.armedReal = Real();
            break;
        }
        }
        return e;
    }

    std::optional<TimeOfDay> FieldTime() const
    {
        const auto hour = morvane::ParseInt32(P().controls.hourBox->Text());
        const auto minute = morvane::ParseInt32(P().controls.minuteBox->Text());
        if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
            return std::nullopt;
        return TimeOfDay{*hour, *minute};
    }

    // A task just armed: the program watched is the row the user picked.
    void Armed()
    {
        firedOnce_.clear();
        if (expect_.kind == Expect::Kind::Event && expect_.event == EventKind::ProgramExits &&
            R().Watch().ProgramPath() != expect_.path)
            Fail("the program watched is " + Narrow(R().Watch().ProgramPath()) + ", the row picked " +
                 Narrow(expect_.path));
    }

    void TimingEdited(const Step& s)
    {
        const DateTime today = std::floor(world_.clock.Now());
        const bool routine = R().RoutineArmed();
        Guarded([&] {
            P().controls.datePicker->SetDate(morvane::DecodeDate(today + s.a));
            if (P().controls.datePicker->OnChange)
                P().controls.datePicker->OnChange();
            Edit(*P().controls.hourBox, std::to_wstring(s.b));
            Edit(*P().controls.minuteBox, std::to_wstring(s.c));
        });
        // A routine takes a whole time of day the fields come to hold, from now.
        const auto time = FieldTime();
        if (routine && expect_.kind == Expect::Kind::Routine && time && !(*time == expect_.time)) {
            expect_.time = *time;
            expect_.occurrence = NextAfter(world_.time.zone, expect_.repeat, *time, Now(), true);
            expect_.postpones = 0;
        }
        ClockTaskEdited(routine);
    }

    // While the tick runs, an edit gives the task its target, also between a
    // firing and the tick that returns to idle.
    void ClockTaskEdited(bool routine)
    {
        if (!routine && expect_.kind == Expect::Kind::None && R().Schedule().IsRunning() &&
            R().Schedule().Target() != 0)
            expect_.kind = Expect::Kind::Clock;
    }

    void CountdownEdited(const Step& s)
    {
        Guarded([&] {
            Edit(*P().controls.countBox, std::to_wstring(s.a));
            Choose(*P().controls.unitBox, s.b);
        });
        // A task armed takes the countdown's target: a routine ends there.
        if (expect_.kind == Expect::Kind::Routine && R().Schedule().IsRunning())
            expect_.kind = Expect::Kind::Clock;
        ClockTaskEdited(false);
    }

    void EventEdited(const Step& s)
    {
        const size_t boxes = Boxes();
        const bool armed = R().EventArmed();
        Guarded([&] {
            if (s.act == Act::Event) {
                Choose(*P().controls.eventBox, s.a);
                Edit(*P().controls.eventCountBox, std::to_wstring(s.b));
                Choose(*P().controls.eventUnitBox, s.c);
                return;
            }
            P().fields->RefreshPrograms();
            const std::vector<std::wstring> rows = RowPaths();
            if (s.a < static_cast<int>(rows.size())) {
                pickedRow_ = rows[static_cast<size_t>(s.a)];
                Choose(*P().controls.programBox, s.a);
            }
        });
        if (!armed || expect_.kind != Expect::Kind::Event)
            return;
        // An armed event is armed afresh by a complete edit, or stopped by a refused one.
        if (Boxes() != boxes) {
            expect_ = {};
            return;
        }
        if (R().EventArmed()) {
            const morvane::EventRequest request = P().fields->Event();
            const bool complete = request.kind == EventKind::ProgramExits ? !request.programPath.empty()
                                                                          : !request.count.empty();
            if (complete) {
                expect_ = Planned();
                Armed();
            }
        }
    }

    void Postponed()
    {
        const bool armed = R().Schedule().IsRunning() && R().Schedule().Target() != 0;
        Guarded([&] { P().warning.Press(P().warning.onPostpone); });
        if (armed && expect_.kind == Expect::Kind::Routine)
            ++expect_.postpones;
    }

    void RepeatPicked(Repeat repeat)
    {
        const bool routine = R().RoutineArmed();
        P().choices.repeat.Set(repeat);
        if (!routine || expect_.kind != Expect::Kind::Routine || expect_.repeat == repeat)
            return;
        if (repeat == Repeat::Once) {
            expect_.kind = Expect::Kind::Clock;
            return;
        }
        expect_.repeat = repeat;
        expect_.occurrence = NextAfter(world_.time.zone, repeat, expect_.time, Now(), true);
        expect_.postpones = 0;
    }

    // ---- A second start ----------------------------------------------------

    struct Snapshot {
        std::optional<PowerOperation> operation;
        std::optional<ScheduleMode> mode;
        Repeat repeat;
        bool wake;
        double quiet;
        DateTime target;
        bool running;
        bool event;
        morvane::EventRequest fields;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Snap() const
    {
        return {P().choices.operation.Value(),
                P().choices.mode.Value(),
                P().choices.SelectedRepeat(),
                P().choices.wake.IsOn(),
                P().choices.quietBytesPerSecond,
                R().Schedule().Target(),
                R().Schedule().IsRunning(),
                R().EventArmed(),
                P().fields->Event()};
    }

    void HandedOver(const std::vector<std::wstring>& args)
    {
        const morvane::ParsedCommandLine parsed = morvane::ParseCommandLine(args);
        if (!parsed.error.empty())
            return;
        const Snapshot before = Snap();
        const std::wstring text = SingleInstance::HandOverText(args, ::GetTickCount64() + 60000);
        COPYDATASTRUCT data{SingleInstance::kHandOverTag, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
                            const_cast<wchar_t*>(text.c_str())};
        const size_t boxes = Boxes();
        const morvane::CommandLine& c = parsed.command;
        // "/add" and "/skip" are the schedule's, and leave the task and the choices alone.
        const bool forSchedule = c.add || c.skip;
        const std::vector<std::wstring> linesBefore = EntryLines();
        LRESULT reply = 0;
        if (forSchedule)
            ScheduleCall([&] { reply = P().handOver->Received(data, false); });
        else
            Guarded([&] { reply = P().handOver->Received(data, false); });
        if (reply == SingleInstance::kReplyRefused) {
            if (!(Snap() == before))
                Fail("a refused hand-over changed what was chosen or armed");
            if (Boxes() != boxes + 1)
                Fail("a refused hand-over did not say why once");
            if (EntryLines() != linesBefore)
                Fail("a refused hand-over changed the schedule");
            if (c.skip && EarliestEntrySecond())
                Fail("/skip was refused with an entry on");
            return;
        }
        if (reply != SingleInstance::kReplyDone)
            Fail("a hand-over was answered neither done nor refused");
        if (Boxes() != boxes)
            Fail("a hand-over answered done showed " + Narrow(world_.dialogs.boxes.back().text));
        if (forSchedule) {
            if (!(Snap() == before))
                Fail("a hand-over of the schedule's changed the task or the choices");
            if (c.skip) {
                EntriesSkipped();
                return;
            }
            // A new entry: the operation chosen unless the command names one.
            EntryExpect entry;
            entry.entry.days = *c.on;
            entry.entry.time = *c.at;
            entry.entry.operation = c.operation.value_or(
                P().choices.operation.Value().value_or(PowerOperation::Shutdown));
            entry.entry.wake = c.wake;
            EntryFromNow(entry);
            entries_.push_back(entry);
            return;
        }
        if (c.cancel) {
            expect_ = {};
            return;
        }
        if (!c.in && !c.at && !c.event)
            return;  // an operation alone arms nothing
        expect_ = {};
        if (c.in) {
            expect_.kind = Expect::Kind::Clock;
        } else if (c.at) {
            expect_.kind = Expect::Kind::Clock;
            if (P().choices.SelectedRepeat() != Repeat::Once) {
                expect_.kind = Expect::Kind::Routine;
                expect_.repeat = P().choices.SelectedRepeat();
                expect_.time = *c.at;
                expect_.occurrence = NextAfter(world_.time.zone, expect_.repeat, *c.at, Now(), true);
            }
        } else {
            expect_.kind = Expect::Kind::Event;
            expect_.event = c.event->request.kind;
            expect_.armedReal = Real();
            expect_.countMs = static_cast<double>(
                morvane::EventLimitMs(c.event->request.count, c.event->request.unit).value_or(0));
            if (c.event->request.kind == EventKind::ProgramExits) {
                // Done: the program runs, in this very session, and is watched.
                const std::wstring watched = R().Watch().ProgramPath();
                if (!R().EventArmed() || R().Watch().WaitedPids().empty())
                    Fail("a hand-over of /exits answered done, and nothing is watched");
                if (!morvane::SameProgramPath(watched, c.event->program))
                    Fail("a hand-over of /exits watches " + Narrow(watched));
                expect_.path = pickedRow_ = watched;
            }
        }
        if (!R().Schedule().IsRunning() && !R().EventArmed())
            Fail("a hand-over answered done, and nothing is armed");
        Armed();
    }

    // ---- Restarts ----------------------------------------------------------

    // A restart the program's exit saw through, or not: a forced shutdown
    // may end it without running its end, and the next start then reads what
    // was written before the request.
    void Restart(double offMs, bool exitSaves = true)
    {
        const bool routine = R().RoutineArmed();
        const auto operation = P().choices.operation.Value();
        // The event's fields are kept while their mode is chosen.
        const bool eventMode = P().choices.SelectedMode() == ScheduleMode::Event;
        const morvane::EventRequest event = P().fields->Event();
        if (exitSaves) {
            P().saver->Now();
            StoredLinesAgree("at the program's end");
        }
        program_.reset();
        blocked_.push_back({Real(), Real() + offMs, Blocked::Kind::Off});
        MoveTime(offMs);
        program_ = std::make_unique<sim::Program>(world_);
        // The simulated program has no language files: it starts in English.
        marked_ = false;
        goingOn_.reset();
        calledOff_ = false;
        forceFlags_.reset();
        // What the next start reads is what was armed and chosen.
        if (P().choices.operation.Value() != operation)
            Fail("the operation did not come back over a restart");
        if (P().choices.letProgramsSave.IsOn() != letSave_)
            Fail("Let Programs Save First did not come back over a restart");
        const morvane::EventRequest back = P().fields->Event();
        if (eventMode && back.programPath != event.programPath)
            Fail("the program to wait for came back as " + Narrow(back.programPath) + ", saved as " +
                 Narrow(event.programPath));
        if (!morvane::EventLimitMs(back.count, back.unit))
            Fail("an event count came back that no Start takes: " + Narrow(back.count));
        if (routine && expect_.kind == Expect::Kind::Routine) {
            expect_.occurrence = NextAfter(world_.time.zone, expect_.repeat, expect_.time, Now(), false);
            expect_.postpones = 0;
        } else {
            if (R().Schedule().IsRunning() || R().EventArmed())
                Fail("a task that was not a routine came back armed after a restart");
            expect_ = {};
        }
        // The program the list shows picked is the one read back: the event's
        // fields are kept only while their mode is chosen.
        pickedRow_ = back.programPath;
        firedOnce_.clear();
        // Every entry came back; each on is armed for its next occurrence
        // still ahead, as each day's first pass counts it, never for one
        // that passed while the program was not running.
        for (EntryExpect& entry : entries_)
            EntryComesRound(entry, Now());
        AfterStart();
    }

    void AfterStart()
    {
        callsSeen_ = world_.power.calls.size();
        notificationsSeen_ = world_.shell.notifications.size();
        // The execution state of the program that ended went with it.
        keptAwake_ = false;
        scheduleSleeping_ = false;
        if (world_.requests.held)
            Fail("the program ended and left the system held up");
        systemHeld_ = false;
        RunLoop();
        Observe();
    }

    // ---- The standing schedule ----------------------------------------------

    ScheduleRunner& S() const { return *program_->schedule; }

    // A call into the schedule: what it asks for and tells is its own, and
    // what came before it the task's.
    void ScheduleCall(const std::function<void()>& call)
    {
        Observe();
        actor_ = Actor::Schedule;
        Guarded(call);
        Observe();
        actor_ = Actor::Task;
    }
    // The schedule looked at the clock: a tick, its alarm, a resume, a clock
    // changed. Any of them tells it that it is awake again.
    void ScheduleLooked()
    {
        lastScheduleLookUtc_ = Now();
        scheduleSleeping_ = false;
        WarningLooked();
    }
    // The schedule set its warning as the clock reads now: at a look, or
    // when told the clock or the zone changed.
    void WarningLooked()
    {
        warningLookedReal_ = Real();
        warningLookedOffset_ = Now() - Real();
    }

    // Where an entry's occurrence lies now, as the zone in force places it:
    // where Postpone moved it, or its own; none while off.
    std::optional<Occurrence> Placed(const EntryExpect& e) const
    {
        if (!e.entry.on)
            return std::nullopt;
        std::optional<Occurrence> o = e.moved ? e.moved : e.occurrence;
        if (o)
            o->utc = UtcOf(world_.time.zone, o->local, o->secondPass);
        return o;
    }
    std::optional<std::int64_t> DueSecond(const EntryExpect& e) const
    {
        const auto o = Placed(e);
        return o ? std::optional(static_cast<std::int64_t>(o->utc)) : std::nullopt;
    }
    std::optional<std::int64_t> EarliestEntrySecond() const
    {
        std::optional<std::int64_t> earliest;
        for (const EntryExpect& e : entries_)
            if (const auto second = DueSecond(e); second && (!earliest || *second < *earliest))
                earliest = second;
        return earliest;
    }
    std::vector<std::optional<std::int64_t>> EntrySeconds() const
    {
        std::vector<std::optional<std::int64_t>> seconds;
        for (const EntryExpect& e : entries_)
            seconds.push_back(DueSecond(e));
        return seconds;
    }

    // An entry added, edited, switched or its skip undone: armed from now, at
    // the first showing of its time on the clock.
    void EntryFromNow(EntryExpect& e) const
    {
        SkipLapses(e);
        e.moved.reset();
        e.passedOver = false;
        e.occurrence.reset();
        if (e.entry.on)
            e.occurrence = NextAfter(world_.time.zone, e.entry.days, e.entry.time, Now(), true, e.skippedDay);
    }
    // Its occurrence done with, carried out or not: the next after it, by
    // each day's first pass.
    void EntryComesRound(EntryExpect& e, double afterUtc) const
    {
        SkipLapses(e);
        e.moved.reset();
        e.passedOver = false;
        e.occurrence.reset();
        if (e.entry.on)
            e.occurrence = NextAfter(world_.time.zone, e.entry.days, e.entry.time, afterUtc, false, e.skippedDay);
    }
    // Skip Next sets aside the one occurrence the entry would fire at next,
    // wherever Postpone moved it, and nothing else: the entry's occurrence on
    // that day, which an edit before it comes moves; once it is over, at its
    // last pass, the skip is done with.
    void EntrySkipped(EntryExpect& e) const
    {
        if (Placed(e) && e.occurrence)
            e.skippedDay = static_cast<std::int64_t>(std::floor(e.occurrence->local));
        EntryFromNow(e);
    }
    void SkipLapses(EntryExpect& e) const
    {
        if (e.skippedDay && Now() >= Passes(world_.time.zone, *e.skippedDay, e.entry.time).back() + 1000)
            e.skippedDay.reset();
    }
    // "/skip": the next occurrence of all, of every entry due in it.
    void EntriesSkipped()
    {
        const auto earliest = EarliestEntrySecond();
        for (EntryExpect& e : entries_)
            if (earliest && DueSecond(e) == earliest)
                EntrySkipped(e);
    }
    // Postpone: ten minutes on, at the pass the clock shows it first from now.
    Occurrence Postponed(const Occurrence& o) const
    {
        Occurrence moved{o.local + 10.0 / 1440, 0, false};
        const auto day = static_cast<std::int64_t>(std::floor(moved.local));
        const auto minutes = static_cast<int>(std::llround((moved.local - static_cast<double>(day)) * 1440));
        const std::vector<double> passes = Passes(world_.time.zone, day, {minutes / 60, minutes % 60});
        moved.secondPass = passes.size() > 1 && passes.front() + 1000 <= std::round(Now());
        moved.utc = moved.secondPass ? passes.back() : passes.front();
        return moved;
    }

    // The clock or the zone moved: an occurrence it jumped past was never
    // lived through, and may go unfired.
    void PassedOver(const std::vector<std::optional<std::int64_t>>& before, double was)
    {
        for (std::size_t i = 0; i < entries_.size() && i < before.size(); ++i) {
            const auto after = DueSecond(entries_[i]);
            if (!before[i] || !after)
                continue;
            const bool jumped = static_cast<double>(*after) <= Now() &&
                                (static_cast<double>(*before[i]) > was || static_cast<double>(*after) > was);
            if (jumped)
                entries_[i].passedOver = true;
        }
    }

    void ScheduleEdited(const Step& s)
    {
        const auto row = static_cast<std::size_t>(std::max(s.a, 0));
        const bool exists = row < entries_.size();
        switch (s.act) {
        case Act::AddEntry: {
            ScheduleCall([&] { S().Add(s.entry); });
            EntryExpect entry;
            entry.entry = s.entry;
            entry.entry.skipped.reset();
            EntryFromNow(entry);
            entries_.push_back(entry);
            break;
        }
        case Act::EditEntry: {
            if (!exists)
                break;
            // The window edits an entry as its row shows it: on or off, and its skip, stay.
            morvane::ScheduleEntry edited = s.entry;
            const auto rows = S().Rows();
            edited.skipped = row < rows.size() ? rows[row].entry.skipped : std::nullopt;
            edited.on = entries_[row].entry.on;
            ScheduleCall([&] { S().Replace(row, edited); });
            SkipLapses(entries_[row]);
            edited.skipped.reset();
            entries_[row].entry = edited;
            EntryFromNow(entries_[row]);
            break;
        }
        case Act::SwitchEntry:
            if (!exists)
                break;
            ScheduleCall([&] { S().SwitchOn(row, s.b != 0); });
            entries_[row].entry.on = s.b != 0;
            EntryFromNow(entries_[row]);
            break;
        case Act::SkipEntry:
            if (!exists)
                break;
            ScheduleCall([&] { S().Skip(row, s.b != 0); });
            if (s.b) {
                EntrySkipped(entries_[row]);
            } else {
                entries_[row].skippedDay.reset();
                EntryFromNow(entries_[row]);
            }
            break;
        case Act::RemoveEntry:
            if (!exists)
                break;
            ScheduleCall([&] { S().Remove(row); });
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(row));
            break;
        case Act::ScheduleAnswer: {
            sim::Warning& warning = P().scheduleWarning;
            if (!warning.showing)
                break;
            const auto earliest = EarliestEntrySecond();
            const auto each = [&](const std::function<void(EntryExpect&)>& change) {
                for (EntryExpect& e : entries_)
                    if (earliest && DueSecond(e) == earliest)
                        change(e);
            };
            switch (s.a) {
            case 0:
                // This occurrence only, of every entry due in it.
                each([&](EntryExpect& e) { e.moved = Postponed(*Placed(e)); });
                ScheduleCall([&] { warning.Press(warning.onPostpone); });
                break;
            case 1:
                // Counts as done, unfired.
                each([&](EntryExpect& e) {
                    EntryComesRound(e, std::max(Now(), static_cast<double>(earliest.value_or(0))));
                });
                ScheduleCall([&] { warning.Press(warning.onCancel); });
                break;
            case 2:
                scheduleDoItNow_ = true;
                ScheduleCall([&] { warning.Press(warning.onDoItNow); });
                break;
            default:
                warning.showing = false;
                ScheduleCall([&] { warning.onClosed(); });
                break;
            }
            break;
        }
        default:
            break;
        }
    }

    // The second of the entries a request of the schedule carries out: one
    // begun at most the catch-up ago, one the computer woke for, or with Do It
    // Now the next held.
    std::optional<std::int64_t> EntryFiringSecond(double t) const
    {
        if (scheduleDoItNow_)
            return EarliestEntrySecond();
        std::optional<std::int64_t> found;
        for (const EntryExpect& e : entries_) {
            const auto second = DueSecond(e);
            if (!second)
                continue;
            const auto at = static_cast<double>(*second);
            const bool inTime = t >= at - 1 && t <= at + kCatchUpMs + 60;
            if ((inTime || EntryWokenFor(at, t)) && (!found || *second < *found))
                found = second;
        }
        return found;
    }

    bool EntryWokenFor(double second, double t) const { return WokeForEntry(second) && t - resumedAtUtc_ < 200; }
    // The schedule's alarm was set to wake the computer for the second, and
    // the resume came within the lead after it began.
    bool WokeForEntry(double second) const
    {
        return entryWokeForUtc_ && std::fabs(*entryWokeForUtc_ - second) < 1 && resumedAtUtc_ >= second &&
               resumedAtUtc_ < second + morvane::kWakeLeadMs;
    }

    // An occurrence of an entry on that must have been carried out: woken
    // for, or lived through awake with the loop running by the end of its
    // catch-up. One begun while the computer was asleep or the program not
    // running, or whose catch-up the loop was held up through, or that the
    // clock jumped past, need not be.
    bool MustFire(const EntryExpect& e, double second) const
    {
        if (WokeForEntry(second))
            return true;
        if (e.passedOver)
            return false;
        const double real = world_.time.RealAt(second);
        for (const Blocked& b : blocked_) {
            const bool excuses = b.kind == Blocked::Kind::HeldUp ? b.from <= real + 1 && b.to > real + kCatchUpMs - 200
                                                                 : b.from <= real + 1 && b.to > real;
            if (excuses)
                return false;
        }
        return true;
    }

    // Each occurrence over that the program came round from unfired: it was
    // not due to fire, and the entry comes round as the program came round.
    void SettleEntries()
    {
        const auto rows = S().Rows();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            EntryExpect& e = entries_[i];
            const auto placed = Placed(e);
            if (!placed || Now() < placed->utc + 1000)
                continue;
            const bool cameRound = i < rows.size() && rows[i].next &&
                                   std::fabs(rows[i].next->moment - placed->local) > 1e-7;
            const bool overdue = placed->utc < lastScheduleLookUtc_ - kCatchUpMs - 100 &&
                                 !EntryWokenFor(placed->utc, Now() - kCatchUpMs);
            if (!cameRound && !overdue)
                continue;
            const std::string what = "entry " + std::to_string(i) + " (" + Narrow(morvane::EntryLine(e.entry)) +
                                     ")'s occurrence of " + UtcText(placed->utc);
            if (!cameRound)
                Fail(what + " went by and it did not come round (now " + UtcText(Now()) + ")");
            if (MustFire(e, placed->utc))
                Fail(what + " was never carried out; it came round at " + UtcText(Now()) +
                     (WokeForEntry(placed->utc) ? ", though its alarm woke the computer for it" : ""));
            EntryComesRound(e, Now());
        }
    }

    // A balloon of the schedule's tells of a missed occurrence: one went by.
    void EntryMissedTold() const
    {
        for (const EntryExpect& e : entries_)
            if (const auto placed = Placed(e); placed && Now() >= placed->utc + 1000)
                return;
        Fail("the schedule told of a missed occurrence at " + UtcText(Now()) + " with none gone by");
    }

    // Going to sleep, an occurrence of an entry that wakes the computer that
    // has already begun is slept through, though it was woken for and its
    // loop never came round to fire it: the user put the computer back to
    // sleep first. It comes round now, so that its next occurrence wakes it.
    void EntriesSleptThrough()
    {
        for (EntryExpect& e : entries_)
            if (const auto second = DueSecond(e); second && e.entry.wake && static_cast<double>(*second) <= Now())
                EntryComesRound(e, Now());
    }

    // Going to sleep, the schedule's alarm wakes the computer for the first
    // occurrence ahead of an entry that wakes it, and for no other.
    void WakeArmedForEntries() const
    {
        std::optional<std::int64_t> first;
        for (const EntryExpect& e : entries_)
            if (const auto second = DueSecond(e);
                second && e.entry.wake && static_cast<double>(*second) > Now() && (!first || *second < *first))
                first = second;
        const sim::Alarm& alarm = P().scheduleAlarm;
        const bool wakes = alarm.IsSet() && alarm.Wakes();
        if (!first && wakes)
            Fail("going to sleep, the schedule's alarm wakes the computer at " + UtcText(alarm.DueUtc()) +
                 " with no entry that wakes it ahead");
        if (first && (!wakes || std::fabs(alarm.DueUtc() - static_cast<double>(*first)) >= 1))
            Fail("going to sleep, the schedule's alarm does not wake the computer for " +
                 UtcText(static_cast<double>(*first)) +
                 (alarm.IsSet() ? ", it is set for " + UtcText(alarm.DueUtc()) : std::string(", it is not set")));
    }

    std::vector<std::wstring> EntryLines() const
    {
        std::vector<std::wstring> lines;
        for (const auto& [key, text] : S().Lines())
            lines.push_back(key + L"=" + text);
        return lines;
    }

    // What set.ini keeps of the schedule is what the runner holds.
    void StoredLinesAgree(const std::string& when)
    {
        const auto stored = P().preferences.ReadStored().schedule.value_or(
            std::vector<std::pair<std::wstring, std::wstring>>{});
        const auto held = S().Lines();
        if (stored == held)
            return;
        std::ostringstream out;
        out << "set.ini's schedule " << when << " is [";
        for (const auto& [key, line] : stored)
            out << " " << Narrow(key) << "=" << Narrow(line);
        out << " ], the runner's [";
        for (const auto& [key, line] : held)
            out << " " << Narrow(key) << "=" << Narrow(line);
        out << " ]";
        Fail(out.str());
    }

    void CheckSchedule()
    {
        SettleEntries();
        const auto rows = S().Rows();
        if (rows.size() != entries_.size())
            Fail("the schedule has " + std::to_string(rows.size()) + " entries, the user made " +
                 std::to_string(entries_.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const morvane::ScheduleEntry& held = rows[i].entry;
            const EntryExpect& e = entries_[i];
            const std::string what = "entry " + std::to_string(i) + " (" + Narrow(morvane::EntryLine(e.entry)) + ")";
            if (held.on != e.entry.on || held.days != e.entry.days || !(held.time == e.entry.time) ||
                held.operation != e.entry.operation || held.wake != e.entry.wake)
                Fail(what + " is held as " + Narrow(morvane::EntryLine(held)));
            const auto placed = Placed(e);
            if (!placed) {
                if (rows[i].next)
                    Fail(what + " is off and armed for " + Narrow(morvane::SecondKey(rows[i].next->moment)));
                continue;
            }
            if (!rows[i].next)
                Fail(what + " is on and not armed; its next occurrence is " + UtcText(placed->utc));
            if (std::fabs(rows[i].next->moment - placed->local) > 1e-7)
                Fail(what + " is armed for " + Narrow(morvane::SecondKey(rows[i].next->moment)) +
                     ", its occurrence is " + Narrow(morvane::SecondKey(placed->local)) +
                     (e.moved ? " (postponed)" : "") +
                     (e.skippedDay
                          ? " with " + Narrow(morvane::SecondKey(static_cast<double>(*e.skippedDay))) + " set aside"
                          : std::string()));
        }
        // The one second held is the earliest of them, at its pass; between
        // the suspend and the first look after the resume, only one that
        // wakes the computer is.
        if (scheduleSleeping_)
            return;
        const auto earliest = EarliestEntrySecond();
        const auto held = S().NextSecond();
        if (held != earliest)
            Fail("the schedule holds " + (held ? UtcText(static_cast<double>(*held)) : std::string("no second")) +
                 ", the earliest occurrence is " +
                 (earliest ? UtcText(static_cast<double>(*earliest)) : std::string("none")));
        // Something will look at it.
        if (held && !P().scheduleTimer.IsEnabled() && !P().scheduleAlarm.IsSet())
            Fail("an entry is armed for " + UtcText(static_cast<double>(*held)) +
                 " and neither the schedule's timer nor its alarm is set");
        // Its warning shows only in the minute before the occurrence, once the
        // schedule looked: a moment ago on the real time line, and with the
        // clock as it read then, since a clock set untold goes unseen until
        // the next look.
        const bool justLooked = warningLookedReal_ >= Real() - 1 &&
                                std::fabs(warningLookedOffset_ - (Now() - Real())) < 1;
        if (P().scheduleWarning.showing && P().scheduleWarning.notice.empty() && justLooked &&
            (!held || static_cast<double>(*held) - Now() > 60000 + 100 || Now() - static_cast<double>(*held) > 1100))
            Fail("the schedule's warning shows at " + UtcText(Now()) + " with " +
                 (held ? "the next occurrence at " + UtcText(static_cast<double>(*held)) : std::string("none due")));
    }

    // ---- Watching what the program does ------------------------------------

    bool KeptAwake() const { return keptAwake_; }

    // The routine's occurrence armed, as the clock now places it.
    std::optional<Occurrence> Expected() const
    {
        if (expect_.kind != Expect::Kind::Routine || !expect_.occurrence)
            return std::nullopt;
        Occurrence o = *expect_.occurrence;
        o.utc = UtcOf(world_.time.zone, o.local, o.secondPass);
        return o;
    }

    // New requests and balloons since the last look: each must have its reason.
    void Observe()
    {
        // Read from where the last look ended: the logs only grow.
        const auto& calls = world_.power.calls;
        for (; callsSeen_ < calls.size(); ++callsSeen_) {
            const std::wstring& call = calls[callsSeen_];
            if (call == L"KeepSystemAwake on" || call == L"KeepSystemAwake off")
                keptAwake_ = call == L"KeepSystemAwake on";
            else if (call.rfind(L"HoldSystem ", 0) == 0 || call == L"ReleaseSystem")
                systemHeld_ = call != L"ReleaseSystem";
            else if (call.rfind(L"Box ", 0) == 0)
                Told(call.substr(4));
            else if (call.rfind(L"ExitWindowsEx", 0) == 0 && forceFlags_)
                ForcedAgain(call);
            else if (call.rfind(L"ExitWindowsEx", 0) == 0 || call == L"LockWorkStation" ||
                     call.rfind(L"SetSuspendState", 0) == 0 || call.rfind(L"SendMessage", 0) == 0) {
                // A request held for the event could keep the operation from
                // happening; the schedule's request leaves an event task waiting.
                if (systemHeld_ && actor_ == Actor::Task)
                    Fail("the system was still held up for the event when its operation was asked for");
                Fired(call);
            }
        }
        const auto& notifications = world_.shell.notifications;
        for (; notificationsSeen_ < notifications.size(); ++notificationsSeen_) {
            const RecordedNotify& n = notifications[notificationsSeen_];
            if ((n.flags & NIF_INFO) && n.info.find(L"was missed") != std::wstring::npos) {
                if (actor_ == Actor::Schedule)
                    EntryMissedTold();
                else
                    Missed();
            }
        }
        // An event task that became a countdown to its operation.
        if (expect_.kind == Expect::Kind::Event && !R().EventArmed() && R().Schedule().IsRunning() &&
            R().Schedule().Target() != 0) {
            HoldCheck();
            expect_.kind = Expect::Kind::Clock;
        }
        if (R().Schedule().IsRunning() && R().Schedule().Target() != 0)
            lastSecond_ = R().Schedule().TargetSecondStartUtc(world_.clock);
    }

    // The event held: never before it could have, as the oracle sees it.
    void HoldCheck() const
    {
        const auto earliest = EarliestHold();
        if (!earliest || Real() + 1 < *earliest)
            Fail("the event task went off at " + std::to_string(Real() / 1000) + " s, before its event held (" +
                 (earliest ? std::to_string(*earliest / 1000) + " s" : std::string("not yet")) + ")");
    }

    // The second the task's clock occurrence starts in, as the oracle has it.
    std::optional<double> TaskSecond() const
    {
        std::optional<double> second;
        if (lastSecond_)
            second = static_cast<double>(*lastSecond_);
        if (expect_.kind == Expect::Kind::Routine && expect_.postpones == 0)
            if (const auto expected = Expected())
                second = expected->utc;
        return second;
    }

    // The task's clock occurrence of that second done with, fired by itself or with the schedule.
    void TaskFired(double second, double t)
    {
        if (firedOnce_.count(second))
            Fail("the occurrence of " + UtcText(second) + " fired twice, again at " + UtcText(t));
        firedOnce_.insert(second);
        if (expect_.kind == Expect::Kind::Routine) {
            expect_.occurrence = NextAfter(world_.time.zone, expect_.repeat, expect_.time, std::max(t, second), false);
            expect_.postpones = 0;
        } else {
            expect_ = {};
        }
    }

    // A power request: the task's or the schedule's, with whatever else was
    // due in its second, carried out as the strongest of them once.
    void Fired(const std::wstring& request)
    {
        const double t = Now();
        const auto operation = OperationOf(request);
        // What the request stands for: its operations, and the second whose
        // entries of the schedule it carries out too.
        std::vector<PowerOperation> due;
        std::optional<std::int64_t> second;
        bool taskToo = false;
        if (actor_ == Actor::Schedule) {
            second = EntryFiringSecond(t);
            if (!second) {
                const auto next = EarliestEntrySecond();
                Fail("the schedule asked for " + Narrow(request) + " at " + UtcText(t) + " with no entry due (" +
                     (next ? "the next at " + UtcText(static_cast<double>(*next)) : std::string("none on")) + ")");
            }
            // The task's own second, if the same, counts as done and weighs in.
            const auto taskSecond = TaskSecond();
            taskToo = (expect_.kind == Expect::Kind::Clock || expect_.kind == Expect::Kind::Routine) && taskSecond &&
                      static_cast<std::int64_t>(*taskSecond) == *second && !R().EventArmed() &&
                      P().choices.operation.Value();
            if (taskToo) {
                due.push_back(*P().choices.operation.Value());
                TaskFired(*taskSecond, t);
            }
        } else {
            if (const auto chosen = P().choices.operation.Value())
                due.push_back(*chosen);
            switch (expect_.kind) {
            case Expect::Kind::None:
                Fail("a power request with nothing armed: " + Narrow(request));
            case Expect::Kind::Event:
                if (!doItNow_)
                    HoldCheck();
                expect_ = {};
                break;
            case Expect::Kind::Clock:
            case Expect::Kind::Routine: {
                const auto taskSecond = TaskSecond();
                if (!taskSecond)
                    Fail("a power request for a task with no second");
                if (!doItNow_) {
                    const bool early = t < *taskSecond - 1;
                    const bool inTime = !early && t <= *taskSecond + kCatchUpMs + 60;
                    if (!inTime && !WokenFor(*taskSecond, t))
                        Fail(std::string(early ? "early" : "late") + ": the occurrence of " + UtcText(*taskSecond) +
                             " fired at " + UtcText(t));
                }
                TaskFired(*taskSecond, t);
                // The schedule's entries of that very second go with it,
                // when they are the next it holds; Do It Now carries out no
                // entry held behind an earlier one.
                const auto at = static_cast<std::int64_t>(*taskSecond);
                if (!doItNow_ || EarliestEntrySecond() == at)
                    second = at;
                break;
            }
            }
        }
        if (second)
            for (EntryExpect& entry : entries_)
                if (DueSecond(entry) == second) {
                    due.push_back(entry.entry.operation);
                    EntryComesRound(entry, std::max(t, static_cast<double>(*second)));
                }
        if (!due.empty()) {
            const PowerOperation strongest = *std::min_element(
                due.begin(), due.end(), [](PowerOperation a, PowerOperation b) { return Strength(a) < Strength(b); });
            if (operation != strongest)
                Fail(Narrow(request) + " was asked for at " + UtcText(t) + "; of the " + std::to_string(due.size()) +
                     " operations due in its second the strongest is " + OperationName(strongest) +
                     (taskToo ? " (the task's among them)" : ""));
        }
        // A shutdown, restart or log-off Windows carried out ends the session,
        // unless a program refuses one that is not forced; a sleep or
        // hibernation puts the computer to sleep.
        if (request.rfind(L"ExitWindowsEx", 0) == 0)
            AskedToEnd(FlagsOf(request));
        if (request.rfind(L"SetSuspendState", 0) == 0 && world_.power.suspendAccepted)
            suspends_ = true;
    }

    static unsigned FlagsOf(const std::wstring& request)
    {
        return static_cast<unsigned>(std::wcstoul(request.c_str() + std::wcslen(L"ExitWindowsEx "), nullptr, 16));
    }

    // A task's shutdown, restart or log-off: forced unless programs are let
    // save first, then asking them with only a hung one ended; a log-off never
    // forced.
    void AskedToEnd(unsigned flags)
    {
        const unsigned expected = (flags & EWX_SHUTDOWN) ? (letSave_ ? 0x19u : 0x0Du)
                                  : (flags & EWX_REBOOT) ? (letSave_ ? 0x12u : 0x06u)
                                                         : 0u;
        if (flags != expected)
            Fail("a session's end asked with flags " + std::to_string(flags) + " while programs are " +
                 (letSave_ ? "" : "not ") + "let save first");
        if (!world_.power.exitWindowsAccepted)
            return;
        if (unsaved_.a == 1 && !(flags & EWX_FORCE)) {
            goingOn_ = GoingOn{Real(), flags & (EWX_SHUTDOWN | EWX_REBOOT), letSave_};
            calledOff_ = unsaved_.b == 1;
        } else {
            sessionEnds_ = true;
        }
    }

    // A box: one that says a session's end did not happen comes once for
    // each that went on, and offers to force it where programs were let save.
    void Told(const std::wstring& text)
    {
        if (text.find(L"did not happen") == std::wstring::npos)
            return;
        if (!goingOn_)
            Fail("told that a session's end did not happen, with none going on: " + Narrow(text));
        const bool offered = text.find(L"Force it now?") != std::wstring::npos;
        if (offered != goingOn_->letSave)
            Fail(offered ? "offered to force a session's end that was forced"
                         : "no offer to force a session's end that let programs save first");
        if (offered && unsaved_.c == 1)
            forceFlags_ = goingOn_->kind == EWX_SHUTDOWN ? 0x0Du : goingOn_->kind == EWX_REBOOT ? 0x06u : 0x04u;
        goingOn_.reset();
    }

    // The user's Yes: the same operation, forced, which no program refuses.
    void ForcedAgain(const std::wstring& request)
    {
        const unsigned flags = FlagsOf(request);
        if (flags != *forceFlags_)
            Fail("forced as asked with flags " + std::to_string(flags) + ", not " + std::to_string(*forceFlags_));
        forceFlags_.reset();
        if (world_.power.exitWindowsAccepted)
            sessionEnds_ = true;
    }

    // The task's own alarm woke the computer for the second, and the resume
    // came within the lead after it began: it fires at once, however late.
    bool WokenFor(double second, double t) const
    {
        return wokeForUtc_ && std::fabs(*wokeForUtc_ - second) < 1 && resumedAtUtc_ >= second &&
               resumedAtUtc_ < second + morvane::kWakeLeadMs && t - resumedAtUtc_ < 200;
    }

    void Missed()
    {
        if (expect_.kind != Expect::Kind::Routine)
            Fail("a missed occurrence told of a task that is no routine");
        const double t = Now();
        double after = t;
        if (const auto expected = Expected(); expected && expect_.postpones == 0) {
            const double second = expected->utc;
            if (t < second + 1000)
                Fail("the occurrence of " + UtcText(second) + " was told missed at " + UtcText(t));
            if (WokenFor(second, t) && P().choices.operation.Value())
                Fail("the occurrence of " + UtcText(second) + " the computer woke for was told missed");
            after = std::max(t, second);
        }
        expect_.occurrence = NextAfter(world_.time.zone, expect_.repeat, expect_.time, after, false);
        expect_.postpones = 0;
    }

    std::optional<double> EarliestHold() const
    {
        switch (expect_.event) {
        case EventKind::NoInput: {
            if (world_.input.displayHeld)
                return std::nullopt;
            return std::max({expect_.armedReal, lastInputReal_, lastResumeReal_, displayReleasedReal_}) +
                   expect_.countMs;
        }
        case EventKind::NetworkQuiet:
            // A burst shorter than a sample may go unseen: only arming and a
            // resume bound it from below.
            return std::max(expect_.armedReal, lastResumeReal_) + expect_.countMs;
        case EventKind::ProgramExits: {
            double last = expect_.armedReal;
            for (const ui::ProcessInfo& process : world_.programs.processes)
                if (morvane::SameProgramPath(process.path, expect_.path) && process.session == 1 && !Gone(process.pid))
                    return std::nullopt;
            for (const auto& [path, at] : endedAt_)
                if (morvane::SameProgramPath(path, expect_.path))
                    last = std::max(last, at);
            return last;
        }
        case EventKind::ProcessorQuiet:
        case EventKind::DiskQuiet:
        case EventKind::ProgramQuiet:
        case EventKind::BatteryBelow:
        case EventKind::OnBattery:
            break;
        }
        return std::nullopt;
    }

    // When the event must have set the task off by; none while it cannot be told.
    std::optional<double> LatestHold() const
    {
        double base = 0;
        double slack = 200;
        switch (expect_.event) {
        case EventKind::NoInput: {
            const auto earliest = EarliestHold();
            if (!earliest)
                return std::nullopt;
            base = *earliest;
            if (displayReleasedReal_ > expect_.armedReal)
                slack += morvane::kHeldLookMs;
            break;
        }
        case EventKind::NetworkQuiet:
            if (trafficRate_ > QuietRate() || unreadable_)
                return std::nullopt;
            base = std::max({expect_.armedReal, busyEndReal_, readableAgainReal_, lastResumeReal_}) + expect_.countMs;
            slack += 2 * morvane::kQuietSampleMs;
            break;
        case EventKind::ProgramExits: {
            const auto earliest = EarliestHold();
            if (!earliest || world_.programs.listingFails)
                return std::nullopt;
            base = std::max(*earliest, listingTroubleReal_);
            slack += 2 * kSecond;
            break;
        }
        case EventKind::ProcessorQuiet:
        case EventKind::DiskQuiet:
        case EventKind::ProgramQuiet:
        case EventKind::BatteryBelow:
        case EventKind::OnBattery:
            return std::nullopt;
        }
        return base + slack;
    }

    double QuietRate() const { return P().choices.quietBytesPerSecond; }
    // Listed, but ended by the time it is opened.
    bool Gone(DWORD pid) const
    {
        const auto error = world_.programs.openErrors.find(pid);
        return error != world_.programs.openErrors.end() && error->second == ERROR_INVALID_PARAMETER;
    }
    bool ProcessRuns(DWORD pid) const
    {
        return std::any_of(world_.programs.processes.begin(), world_.programs.processes.end(),
                           [pid](const ui::ProcessInfo& p) { return p.pid == pid; });
    }

    // The program list's rows as a user sees them: each program with a window
    // once, in the order listed, and the one picked before kept at the end.
    std::vector<std::wstring> RowPaths() const
    {
        std::vector<std::wstring> rows;
        const auto listed = [&rows](const std::wstring& path) {
            return std::any_of(rows.begin(), rows.end(),
                               [&](const std::wstring& row) { return morvane::SameProgramPath(row, path); });
        };
        for (const ui::ProgramWindow& window : world_.programs.programWindows)
            if (!listed(window.path))
                rows.push_back(window.path);
        if (!pickedRow_.empty() && !listed(pickedRow_))
            rows.push_back(pickedRow_);
        return rows;
    }

    // ---- What must always hold ----------------------------------------------

    void Check()
    {
        // The session a request ended, or the sleep it began, comes first.
        if (sessionEnds_) {
            sessionEnds_ = false;
            Restart(3 * kHour, false);
        }
        // Until it is told, a session's end that went on is watched, to be
        // told no later than the wait after the request (time asleep aside).
        if (goingOn_ && !(P().sessionTimer.IsEnabled() &&
                          P().sessionTimer.DueReal() <= goingOn_->real + SessionEndWatch::kWaitMs + kSecond))
            Fail("a session's end asked at " + std::to_string(goingOn_->real / 1000) +
                 " s did not happen, and nothing will tell the user");
        if (suspends_) {
            suspends_ = false;
            SleepFor(2 * kHour, 3 * kSecond, false, true);
        }
        const morvane::TaskSchedule& schedule = R().Schedule();
        const double now = Now();

        // The system is kept awake exactly while the task or the schedule
        // holds it, and each holds it only for its armed second ahead within
        // the lead.
        if (KeptAwake() != (R().HoldsAwake() || S().HoldsAwake()))
            Fail(std::string("the system is ") + (KeptAwake() ? "" : "not ") + "kept awake while the task " +
                 (R().HoldsAwake() ? "holds" : "does not hold") + " it and the schedule " +
                 (S().HoldsAwake() ? "holds" : "does not hold") + " it");
        // A second woken for, which fires at the next beat however late, may
        // be held for too: the other's alarm may have brought the resume.
        const auto withinLead = [now](std::optional<std::int64_t> second, bool wokenFor) {
            return second && static_cast<double>(*second) - now <= morvane::kWakeLeadMs + 1 &&
                   (static_cast<double>(*second) - now >= -kCatchUpMs - 100 || wokenFor);
        };
        const auto taskSecond = schedule.IsRunning() && schedule.Target() != 0
                                    ? schedule.TargetSecondStartUtc(world_.clock)
                                    : std::nullopt;
        if (R().HoldsAwake() &&
            !withinLead(taskSecond, taskSecond && WokenFor(static_cast<double>(*taskSecond), now - kCatchUpMs)))
            Fail("the system is held awake with no second armed within two minutes");
        // (The schedule learns of a resume at its first look after it.)
        const auto entrySecond = S().NextSecond();
        if (S().HoldsAwake() && !scheduleSleeping_ &&
            !withinLead(entrySecond, entrySecond && EntryWokenFor(static_cast<double>(*entrySecond), now - kCatchUpMs)))
            Fail("the schedule holds the system awake with no occurrence within two minutes");

        // The system is held up exactly while an event task waits, and after
        // it only until its operation goes.
        const bool held = world_.requests.held.has_value();
        if (R().EventArmed() && !held)
            Fail("an event task waits and the computer may fall asleep under it");
        if (held && ((!schedule.IsRunning() && !R().EventArmed()) || R().RoutineArmed()))
            Fail("the system is held up for " + Narrow(*world_.requests.held) + " with no event task armed");

        // The marks, the tray and the status agree.
        const auto& running = P().choices.lastStartOrStop.Value();
        if (P().startItem->IsChecked() != (running == RunMark::Started) ||
            P().stopItem->IsChecked() != (running == RunMark::Stopped))
            Fail("the tray's marks differ from the running mark");
        const bool armed = schedule.IsRunning() || R().EventArmed();
        if (running == RunMark::Started && !armed)
            Fail("marked started with nothing armed");
        if (running == RunMark::Stopped && armed)
            Fail("marked stopped with a task armed");
        if (running == RunMark::Stopped && P().Status() != P().texts(morvane::Text::Ready))
            Fail("stopped, and the status reads " + Narrow(P().Status()));
        // What shows speaks the language picked last: the status, and the warning's countdown.
        const auto speaks = [&](const std::wstring& text) { return text.starts_with(kLanguageMark) == marked_; };
        if (!P().Status().empty() && !speaks(P().Status()))
            Fail("the status reads " + Narrow(P().Status()) + (marked_ ? " in English" : " in the marked language"));
        if (P().warning.showing && P().warning.notice.empty() && !speaks(P().warning.text))
            Fail("the warning reads " + Narrow(P().warning.text) +
                 (marked_ ? " in English" : " in the marked language"));
        if (P().scheduleWarning.showing && P().scheduleWarning.notice.empty() && !speaks(P().scheduleWarning.text))
            Fail("the schedule's warning reads " + Narrow(P().scheduleWarning.text) +
                 (marked_ ? " in English" : " in the marked language"));

        CheckSchedule();

        // A routine is armed for its next occurrence unless it was stopped.
        const auto expected = Expected();
        if (R().RoutineArmed() != expected.has_value())
            Fail(expected
                     ? "a routine is no longer armed; its next occurrence is " + UtcText(expected->utc)
                     : "a routine is armed where none should be: " + Narrow(morvane::SecondKey(schedule.Target())));
        if (expected) {
            const double target = schedule.Target();
            const double wanted = expected->local + expect_.postpones * 10 / 1440.0;
            if (std::fabs(target - wanted) > 1e-7)
                Fail("the routine is armed for " + Narrow(morvane::SecondKey(target)) + ", its occurrence is " +
                     Narrow(morvane::SecondKey(wanted)));
            const auto second = schedule.TargetSecondStartUtc(world_.clock);
            if (expect_.postpones == 0 && second != static_cast<std::int64_t>(expected->utc))
                Fail("the routine is armed for the other pass of " + Narrow(morvane::SecondKey(target)));
            // Its status counts down, never up, once the program has looked at
            // the clock since the second went by; a second woken for fires at
            // the beat after the resume.
            if (second && static_cast<double>(*second) < lastLookUtc_ - kCatchUpMs - 100 &&
                !WokenFor(static_cast<double>(*second), now - kCatchUpMs))
                Fail("the routine's occurrence of " + UtcText(static_cast<double>(*second)) +
                     " went by and it did not come round (now " + UtcText(now) + "): " + Narrow(P().Status()));
        }

        // An event that held set the task off.
        if (expect_.kind == Expect::Kind::Event && R().EventArmed()) {
            const auto latest = LatestHold();
            if (latest && Real() > *latest)
                Fail("the event held at " + std::to_string((*latest - 200) / 1000) +
                     " s and the task has not gone off (" + std::to_string(Real() / 1000) + " s)");
        }

        // No process is waited on twice.
        const auto pids = R().Watch().WaitedPids();
        if (std::set<std::uint32_t>(pids.begin(), pids.end()).size() != pids.size())
            Fail("a process is waited on twice");
    }

    // ---- Making up what happens ---------------------------------------------

    std::vector<Step> Invent()
    {
        std::vector<Step> steps;
        const auto add = [&](Step s) { steps.push_back(std::move(s)); };
        if (SideChance(3))
            add({.act = Act::SaveFirst, .a = SideChance(50)});
        if (SideChance(3))
            add({.act = Act::Language, .a = SideChance(50)});
        if (SideChance(3))
            add({.act = Act::Unsaved, .a = SideChance(50), .b = SideChance(50), .c = SideChance(50)});
        const int early = Chance(10) ? 1 : 0;
        static constexpr Act kAnswers[] = {Act::Postpone, Act::Cancel, Act::DoItNow, Act::CloseWarning};
        // An answer to the warning; a task postponed is often left to run
        // past its new second, so that what comes after it is seen.
        const auto answer = [&](Act act) {
            add({.act = act});
            if (act == Act::Postpone && Chance(50))
                add({.act = Act::Pass, .ms = 11 * kMinute + static_cast<double>(Pick(60000))});
        };
        // A user at the computer answers the warning as often as not: its
        // answers meet a routine, a sleep and a restart only if they come.
        if (P().warning.showing && Chance(40)) {
            answer(kAnswers[Pick(std::size(kAnswers))]);
            return steps;
        }
        // The schedule's warning, alike.
        if (P().scheduleWarning.showing && Chance(40)) {
            const int choice = static_cast<int>(Pick(4));
            add({.act = Act::ScheduleAnswer, .a = choice});
            if (choice == 0 && Chance(50))
                add({.act = Act::Pass, .ms = 11 * kMinute + static_cast<double>(Pick(60000))});
            return steps;
        }
        if (Chance(20)) {
            InventForSchedule(steps);
            return steps;
        }
        const int roll = static_cast<int>(Pick(100));
        if (roll < 22) {
            if (const auto back = ClocksGoBackSoon(); back && Chance(30)) {
                ArmInRepeatedHour(steps, *back);
                return steps;
            }
            // Time passes: a moment, minutes, hours, a day, or a month untouched.
            static constexpr double kSpans[] = {300, 4000, 50000, 10 * 60000.0, 3 * 3600000.0, 26 * 3600000.0};
            double ms = kSpans[Pick(std::size(kSpans))] * (0.2 + static_cast<double>(Pick(1000)) / 1000.0);
            if (Chance(3))
                ms = 25.5 * kDay;
            // Towards the task's armed second or the schedule's next, often:
            // the moments that matter are near them.
            std::vector<std::int64_t> aims;
            if (R().Schedule().IsRunning() && R().Schedule().Target() != 0)
                if (const auto second = R().Schedule().TargetSecondStartUtc(world_.clock))
                    aims.push_back(*second);
            if (const auto second = EarliestEntrySecond())
                aims.push_back(*second);
            if (!aims.empty() && Chance(50)) {
                const auto second = aims[Pick(aims.size())];
                if (static_cast<double>(second) > Now()) {
                    ms = static_cast<double>(second) - Now() + static_cast<double>(Pick(9000)) - 4000;
                    // Or into the warning's minute, to be answered.
                    if (P().choices.warnBeforeFiring.IsOn() && Chance(40))
                        ms = static_cast<double>(second) - Now() - 1000 - static_cast<double>(Pick(55000));
                }
            }
            // A quiet network is sampled every few seconds while armed: days of
            // it cost a run much and show nothing minutes do not.
            if (R().EventArmed() && P().fields->Event().kind == EventKind::NetworkQuiet)
                ms = std::min(ms, 20 * 60000.0);
            add({.act = Act::Pass, .ms = std::max(1.0, ms), .c = early});
        } else if (roll < 31) {
            static constexpr double kSleeps[] = {30000, 10 * 60000.0, 3 * 3600000.0, 14 * 3600000.0};
            static constexpr double kResumes[] = {800, 2500, 12000, 60000, 115000, 150000};
            Step sleep{.act = Act::Sleep,
                       .ms = kSleeps[Pick(std::size(kSleeps))],
                       .ms2 = kResumes[Pick(std::size(kResumes))],
                       .a = Chance(30),
                       .b = Chance(50),
                       .c = early};
            // Often, where the task's alarm or the schedule's would wake it:
            // woken by it a little ahead of the second, inside the lead, and
            // held awake for it; left alone, or sent straight back to sleep by
            // the user.
            std::vector<double> wakes;
            if (P().alarm.IsSet() && P().alarm.Wakes() && P().alarm.DueUtc() > Now())
                wakes.push_back(P().alarm.DueUtc());
            if (const auto second = FirstWakingEntry())
                wakes.push_back(static_cast<double>(*second));
            if (!wakes.empty() && Chance(50)) {
                sleep.ms = std::max(14 * 3600000.0, wakes[Pick(wakes.size())] - Now() + kHour);
                sleep.ms2 = kResumes[Pick(3)];
                sleep.ms3 = sleep.ms2 + 1000 + static_cast<double>(Pick(100000));
                sleep.a = Chance(60) ? 2 : 0;
            }
            add(std::move(sleep));
        } else if (roll < 33) {
            add({.act = Act::HeldUp, .ms = Chance(50) ? 2000.0 : 9000.0, .c = early});
        } else if (roll < 37) {
            static constexpr double kSteps[] = {-3600000, -480000, -3000, 2500, 484000, 3600000, 86400000};
            add({.act = Act::SetClock, .ms = kSteps[Pick(std::size(kSteps))], .a = Chance(30)});
        } else if (roll < 39) {
            add({.act = Act::SetZone, .a = static_cast<int>(Pick(std::size(sim::kZones)))});
        } else if (roll < 41) {
            add({.act = Act::Show, .ms = static_cast<double>(Pick(120)) * 1000.0 + 500, .c = early});
        } else if (roll < 55) {
            ComposeStart(steps);
        } else if (roll < 57) {
            add({.act = Act::Stop});
        } else if (roll < 64) {
            if (P().warning.showing)
                answer(Chance(30) ? Act::Postpone : kAnswers[Pick(std::size(kAnswers))]);
            else
                add({.act = Act::Pass, .ms = 1000, .c = early});
        } else if (roll < 67) {
            add({.act = Act::Operation, .a = Chance(10) ? -1 : static_cast<int>(Pick(morvane::kPowerOperationCount))});
        } else if (roll < 69) {
            add({.act = Act::RepeatDays, .a = static_cast<int>(Pick(4))});
        } else if (roll < 71) {
            add({.act = Act::Warn, .a = Chance(50)});
        } else if (roll < 73) {
            add({.act = Act::Wake, .a = Chance(60)});
        } else if (roll < 75) {
            const TimeOfDay soon = NearTime();
            add({.act = Act::Timing, .a = 0, .b = Chance(90) ? soon.hour : 25, .c = soon.minute});
        } else if (roll < 76) {
            add({.act = Act::Countdown, .a = static_cast<int>(Pick(30)), .b = static_cast<int>(Pick(3))});
        } else if (roll < 82) {
            add({.act = Act::HandOver, .args = InventCommand()});
        } else if (roll < 85) {
            add({.act = Act::Restart, .ms = static_cast<double>(Pick(600)) * 1000.0 + 1000});
        } else if (roll < 87) {
            add({.act = Act::Refuse, .a = Chance(30), .b = Chance(30)});
        } else if (roll < 90) {
            add({.act = Act::Input});
        } else if (roll < 91) {
            add({.act = Act::Display, .a = Chance(50)});
        } else if (roll < 93) {
            static constexpr int kRates[] = {0, 2000, 200000};
            add({.act = Act::Traffic, .a = kRates[Pick(3)], .b = Chance(10)});
        } else if (roll < 96) {
            add({.act = Act::ProcessStart,
                 .a = static_cast<int>(Pick(kProgramCount)),
                 .b = 100 + static_cast<int>(Pick(12))});
        } else if (roll < 99) {
            add({.act = Act::ProcessEnd, .a = 100 + static_cast<int>(Pick(12))});
        } else {
            add({.act = Act::Listing,
                 .a = Chance(40),
                 .b = Chance(50) ? 100 + static_cast<int>(Pick(12)) : 0,
                 .c = Chance(50) ? 100 + static_cast<int>(Pick(12)) : 0});
        }
        return steps;
    }

    // The first occurrence ahead of an entry that wakes the computer.
    std::optional<std::int64_t> FirstWakingEntry() const
    {
        std::optional<std::int64_t> first;
        for (const EntryExpect& e : entries_)
            if (const auto second = DueSecond(e);
                second && e.entry.wake && static_cast<double>(*second) > Now() && (!first || *second < *first))
                first = second;
        return first;
    }

    // The user at the schedule: entries made, edited, switched, skipped and
    // removed, some for the second of another or of the task, and a second
    // start's "/add" and "/skip".
    void InventForSchedule(std::vector<Step>& steps)
    {
        const int count = static_cast<int>(entries_.size());
        const int row = static_cast<int>(Pick(static_cast<size_t>(std::max(count, 1))));
        const int roll = static_cast<int>(Pick(100));
        if (count > 6 && Chance(40)) {
            steps.push_back({.act = Act::RemoveEntry, .a = row});
        } else if (count == 0 || roll < 25) {
            if (const auto back = ClocksGoBackSoon(); back && Chance(25)) {
                AddInRepeatedHour(steps, *back);
                return;
            }
            steps.push_back({.act = Act::AddEntry, .entry = InventEntry()});
        } else if (roll < 40) {
            SameSecond(steps);
        } else if (roll < 48) {
            steps.push_back({.act = Act::EditEntry, .a = row, .entry = InventEntry()});
        } else if (roll < 57) {
            steps.push_back(
                {.act = Act::SwitchEntry, .a = row, .b = entries_[static_cast<size_t>(row)].entry.on ? 0 : 1});
        } else if (roll < 69) {
            steps.push_back({.act = Act::SkipEntry, .a = row, .b = Chance(75)});
        } else if (roll < 74) {
            steps.push_back({.act = Act::RemoveEntry, .a = row});
        } else if (roll < 88) {
            steps.push_back({.act = Act::HandOver, .args = InventAddCommand()});
        } else {
            steps.push_back({.act = Act::HandOver, .args = {L"/skip"}});
        }
    }

    // Days worth trying: the usual sets, today alone, tomorrow alone, two
    // days apart, and every day but today.
    DaySet InventDays()
    {
        const int today = WeekdayOf(static_cast<std::int64_t>(std::floor(world_.clock.Now())));
        const DaySet kSets[] = {0x7F,
                                0x3E,
                                0x41,
                                DaySet{1} << today,
                                DaySet{1} << ((today + 1) % 7),
                                (DaySet{1} << today) | (DaySet{1} << ((today + 3) % 7)),
                                0x7F & ~(DaySet{1} << today)};
        return kSets[Pick(std::size(kSets))];
    }

    morvane::ScheduleEntry InventEntry()
    {
        morvane::ScheduleEntry entry;
        entry.days = InventDays();
        entry.time = NearTime();
        entry.operation = morvane::kAllPowerOperations[Pick(morvane::kPowerOperationCount)];
        entry.wake = Chance(35);
        return entry;
    }

    // An entry for the very second of another entry's next occurrence or of
    // the task's, or the task started for an entry's.
    void SameSecond(std::vector<Step>& steps)
    {
        std::vector<DateTime> entryMoments;
        for (const EntryExpect& e : entries_)
            if (const auto placed = Placed(e))
                entryMoments.push_back(placed->local);
        std::optional<DateTime> taskMoment;
        if (const auto expected = Expected(); expected && expect_.postpones == 0)
            taskMoment = expected->local;
        else if (expect_.kind == Expect::Kind::Clock && R().Schedule().IsRunning() && R().Schedule().Target() != 0)
            taskMoment = R().Schedule().Target();
        const bool forTask = taskMoment && Chance(50);
        if (entryMoments.empty() && !forTask) {
            steps.push_back({.act = Act::AddEntry, .entry = InventEntry()});
            return;
        }
        const DateTime moment = forTask ? *taskMoment : entryMoments[Pick(entryMoments.size())];
        const auto day = static_cast<std::int64_t>(std::floor(moment));
        const double minutes = (moment - static_cast<double>(day)) * 1440;
        if (std::fabs(minutes - std::round(minutes)) > 1e-4) {
            steps.push_back({.act = Act::AddEntry, .entry = InventEntry()});  // a countdown's odd second
            return;
        }
        const int whole = static_cast<int>(std::lround(minutes));
        const TimeOfDay time{whole / 60, whole % 60};
        if (!forTask && Chance(35)) {
            // The task started for the entry's occurrence, once or every day.
            steps.push_back({.act = Act::Mode, .a = 1});
            if (Chance(60))
                steps.push_back({.act = Act::Operation, .a = static_cast<int>(Pick(morvane::kPowerOperationCount))});
            steps.push_back({.act = Act::RepeatDays, .a = Chance(50) ? 0 : 1});
            const auto today = static_cast<std::int64_t>(std::floor(world_.clock.Now()));
            steps.push_back({.act = Act::Timing, .a = static_cast<int>(day - today), .b = time.hour, .c = time.minute});
            steps.push_back({.act = Act::Start});
            return;
        }
        morvane::ScheduleEntry entry = InventEntry();
        entry.days = DaySet{1} << WeekdayOf(day);
        entry.time = time;
        steps.push_back({.act = Act::AddEntry, .entry = entry});
    }

    // Time passes into the second pass of the hour that comes twice, and an
    // entry is added for a time minutes on: its first showing is today, in
    // this very pass.
    void AddInRepeatedHour(std::vector<Step>& steps, double back)
    {
        const double at = back + static_cast<double>(Pick(40)) * kMinute + static_cast<double>(Pick(60000));
        steps.push_back({.act = Act::Pass, .ms = at - Now()});
        const std::int64_t local = sim::LocalAt(world_.time.zone, static_cast<std::int64_t>(at));
        const auto minutes = static_cast<int>(local % sim::kMsPerDay / kMinute) + 1 + static_cast<int>(Pick(12));
        morvane::ScheduleEntry entry = InventEntry();
        entry.days = Chance(50) ? 0x7F : 0x41;
        entry.time = {minutes / 60 % 24, minutes % 60};
        steps.push_back({.act = Act::AddEntry, .entry = entry});
    }

    std::vector<std::wstring> InventAddCommand()
    {
        static const wchar_t* const kOperations[] = {L"/shutdown", L"/restart",    L"/logoff", L"/hibernate",
                                                     L"/lock",     L"/monitoroff", L"/sleep"};
        static const wchar_t* const kDays[] = {L"daily",   L"weekdays", L"weekend", L"mon,wed,fri",
                                               L"fri-mon", L"sun",      L"tue,thu"};
        const TimeOfDay time = NearTime();
        std::vector<std::wstring> args = {
            L"/at", std::to_wstring(time.hour) + L":" + (time.minute < 10 ? L"0" : L"") + std::to_wstring(time.minute),
            L"/on", kDays[Pick(std::size(kDays))]};
        if (Chance(60))
            args.push_back(kOperations[Pick(std::size(kOperations))]);
        if (Chance(35))
            args.push_back(L"/wake");
        args.push_back(L"/add");
        return args;
    }

    // When the clocks next go back, if within a day and a half: the UTC moment
    // the hour before it starts to come round again.
    std::optional<double> ClocksGoBackSoon() const
    {
        const int year = morvane::DecodeDate(std::floor(Now() / static_cast<double>(sim::kMsPerDay))).year;
        const auto summer = sim::SummerOf(world_.time.zone, year);
        if (!summer || static_cast<double>(summer->second) <= Now() ||
            static_cast<double>(summer->second) - Now() > 36 * kHour)
            return std::nullopt;
        return static_cast<double>(summer->second);
    }

    // Time passes into the second pass of the hour that comes twice, and a
    // user arms a routine there for a time of day minutes on: its first
    // showing is today, in this very pass.
    void ArmInRepeatedHour(std::vector<Step>& steps, double back)
    {
        const double at = back + static_cast<double>(Pick(40)) * kMinute + static_cast<double>(Pick(60000));
        steps.push_back({.act = Act::Pass, .ms = at - Now()});
        const std::int64_t local = sim::LocalAt(world_.time.zone, static_cast<std::int64_t>(at));
        const auto minutes = static_cast<int>(local % sim::kMsPerDay / kMinute) + 1 + static_cast<int>(Pick(12));
        steps.push_back({.act = Act::Mode, .a = 1});
        steps.push_back(
            {.act = Act::RepeatDays, .a = static_cast<int>(Chance(50) ? Repeat::EveryDay : Repeat::Weekend)});
        steps.push_back({.act = Act::Timing, .a = 0, .b = minutes / 60 % 24, .c = minutes % 60});
        steps.push_back({.act = Act::Start});
    }

    // A time of day a few minutes on, or in the hours the clocks change.
    TimeOfDay NearTime()
    {
        if (Chance(35)) {
            static constexpr TimeOfDay kNightly[] = {{1, 30}, {2, 0}, {2, 30}, {3, 0}, {2, 59}};
            return kNightly[Pick(std::size(kNightly))];
        }
        const DateTime now = world_.clock.Now();
        const int minutes = static_cast<int>(std::fmod(now, 1.0) * 1440) + 1 + static_cast<int>(Pick(12));
        return {minutes / 60 % 24, minutes % 60};
    }

    void ComposeStart(std::vector<Step>& steps)
    {
        const int mode = 1 + static_cast<int>(Pick(3));
        steps.push_back({.act = Act::Mode, .a = mode});
        if (Chance(40))
            steps.push_back({.act = Act::Operation, .a = static_cast<int>(Pick(morvane::kPowerOperationCount))});
        if (Chance(25))
            steps.push_back({.act = Act::Warn, .a = Chance(60)});
        if (Chance(20))
            steps.push_back({.act = Act::Wake, .a = Chance(70)});
        if (mode == 1) {
            steps.push_back({.act = Act::RepeatDays, .a = Chance(35) ? 0 : 1 + static_cast<int>(Pick(3))});
            const TimeOfDay time = NearTime();
            steps.push_back({.act = Act::Timing, .a = static_cast<int>(Pick(2)), .b = time.hour, .c = time.minute});
        } else if (mode == 2) {
            static constexpr int kCounts[] = {0, 1, 3, 20, 90};
            steps.push_back({.act = Act::Countdown, .a = kCounts[Pick(5)], .b = static_cast<int>(Pick(3))});
        } else {
            const int kind = static_cast<int>(Pick(3));
            static constexpr int kCounts[] = {1, 2, 10, 30, 1000, 40000};
            steps.push_back({.act = Act::Event, .a = kind, .b = kCounts[Pick(std::size(kCounts))], .c = Chance(20)});
            if (kind == 2) {
                const int program = static_cast<int>(Pick(kProgramCount));
                const int first = 100 + static_cast<int>(Pick(12));
                steps.push_back({.act = Act::ProcessStart, .a = program, .b = first});
                steps.push_back({.act = Act::PickProgram, .a = Chance(80) ? program : static_cast<int>(Pick(4))});
                steps.push_back({.act = Act::Start});
                // Sometimes, once it is watched, two more of its processes start,
                // one elevated, which cannot be opened, and the first ends: the
                // watch waits on the one it can open and looks again for the other.
                if (Chance(35)) {
                    const int open = 100 + (first - 100 + 1 + static_cast<int>(Pick(5))) % 12;
                    const int elevated = 100 + (first - 100 + 6 + static_cast<int>(Pick(6))) % 12;
                    steps.push_back({.act = Act::Listing, .b = elevated});
                    steps.push_back({.act = Act::ProcessStart, .a = program, .b = elevated});
                    steps.push_back({.act = Act::ProcessStart, .a = program, .b = open});
                    steps.push_back({.act = Act::ProcessEnd, .a = first});
                }
                return;
            }
        }
        steps.push_back({.act = Act::Start});
    }

    std::vector<std::wstring> InventCommand()
    {
        static const wchar_t* const kOperations[] = {L"/shutdown", L"/restart",    L"/logoff", L"/hibernate",
                                                     L"/lock",     L"/monitoroff", L"/sleep"};
        std::vector<std::wstring> args;
        switch (Pick(6)) {
        case 0: {
            const TimeOfDay time = NearTime();
            args = {L"/at",
                    std::to_wstring(time.hour) + L":" + (time.minute < 10 ? L"0" : L"") + std::to_wstring(time.minute)};
            if (Chance(60)) {
                static const wchar_t* const kDays[] = {L"day", L"weekdays", L"weekend"};
                args.insert(args.end(), {L"/every", kDays[Pick(3)]});
            }
            if (Chance(30))
                args.push_back(L"/wake");
            break;
        }
        case 1:
            args = {L"/in", std::to_wstring(Pick(5)) + (Chance(50) ? L"m" : L"s")};
            break;
        case 2:
            args = {L"/idle", Chance(20) ? L"34560m" : L"2"};
            break;
        case 3: {
            const int program = static_cast<int>(Pick(kProgramCount + 1));
            args = {L"/exits",
                    program == kProgramCount ? std::wstring(L"nothere.exe") : std::wstring(kPrograms[program])};
            break;
        }
        case 4:
            args = {L"/cancel"};
            break;
        default:
            args = {L"/quiet", L"1"};
            break;
        }
        if (Chance(40) && args.front() != L"/cancel")
            args.push_back(kOperations[Pick(std::size(kOperations))]);
        return args;
    }

    sim::World world_;
    std::unique_ptr<sim::Program> program_;
    std::mt19937_64 rng_;
    std::mt19937_64 side_;
    Expect expect_;
    std::set<double> firedOnce_;
    std::optional<std::int64_t> lastSecond_;
    std::vector<Blocked> blocked_;
    size_t callsSeen_ = 0;
    size_t notificationsSeen_ = 0;
    bool keptAwake_ = false;
    bool systemHeld_ = false;
    bool doItNow_ = false;
    bool earlyRing_ = false;
    bool sessionEnds_ = false;
    bool suspends_ = false;
    // A session's end asked for that a program refused: when, of what kind
    // (EWX_SHUTDOWN, EWX_REBOOT or 0 for a log-off), whether programs were let
    // save first; until the program tells it.
    struct GoingOn {
        double real;
        unsigned kind;
        bool letSave;
    };
    std::optional<GoingOn> goingOn_;
    // Windows tells the program that the session goes on, after the step.
    bool calledOff_ = false;
    // The forced request the user's Yes brings, with its flags.
    std::optional<unsigned> forceFlags_;
    bool letSave_ = false;
    // The marked language is on show, not English.
    bool marked_ = false;
    Step unsaved_{.act = Act::Unsaved};
    int nested_ = 0;
    std::optional<double> wokeForUtc_;
    // The standing schedule as the user made it, who acts as a request
    // leaves, and what its alarm woke the computer for.
    std::vector<EntryExpect> entries_;
    enum class Actor { Task, Schedule } actor_ = Actor::Task;
    bool scheduleDoItNow_ = false;
    std::optional<double> entryWokeForUtc_;
    double lastScheduleLookUtc_ = -1e18;
    double warningLookedReal_ = -1e18;
    double warningLookedOffset_ = 0;
    bool scheduleSleeping_ = false;
    double lastLookUtc_ = -1e18;
    double resumedAtUtc_ = -1e18;
    double lastResumeReal_ = -1e18;
    double lastInputReal_ = -1e18;
    double displayReleasedReal_ = -1e18;
    double trafficRate_ = 0;
    ULONG64 traffic_ = 0;
    double busyEndReal_ = -1e18;
    bool unreadable_ = false;
    double readableAgainReal_ = -1e18;
    std::vector<std::pair<std::wstring, double>> endedAt_;
    double listingTroubleReal_ = -1e18;
    std::wstring pickedRow_;
};

// ---- Running and shrinking -------------------------------------------------

struct Outcome {
    std::uint64_t seed;
    std::vector<Step> steps;
    std::string broken;
};

std::optional<Outcome> RunSeed(std::uint64_t seed, int stepCount)
{
    std::vector<Step> steps;
    const auto broken = Simulation(seed).RunRandom(stepCount, steps);
    if (!broken)
        return std::nullopt;
    return Outcome{seed, steps, *broken};
}

// The fewest steps that still break the run: chunks left out while it stays broken.
Outcome Shrink(Outcome outcome)
{
    for (size_t chunk = std::max<size_t>(outcome.steps.size() / 2, 1); chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at < outcome.steps.size();) {
            std::vector<Step> fewer = outcome.steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(at),
                        fewer.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, fewer.size())));
            if (const auto broken = Simulation(outcome.seed).Replay(fewer)) {
                outcome.steps = std::move(fewer);
                outcome.broken = *broken;
            } else {
                at += chunk;
            }
        }
        if (chunk == 1)
            break;
    }
    return outcome;
}

std::string Report(const Outcome& outcome)
{
    std::ostringstream out;
    out << "seed " << outcome.seed << ": " << outcome.broken << "\nafter " << outcome.steps.size() << " steps:\n";
    for (size_t i = 0; i < outcome.steps.size(); ++i)
        out << "  " << i + 1 << ". " << Describe(outcome.steps[i]) << "\n";
    return out.str();
}

int EnvInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

void RunSeeds(std::uint64_t first, int count, int stepCount)
{
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = first + static_cast<std::uint64_t>(i);
        if (auto outcome = RunSeed(seed, stepCount)) {
            ADD_FAILURE() << Report(Shrink(*outcome));
            return;
        }
    }
}

}  // namespace

TEST(SimulationTest, DaysOfAComputersLifeKeepEveryInvariant)
{
    RunSeeds(1, EnvInt("MORVANE_SIMULATION_FIXED", 24), EnvInt("MORVANE_SIMULATION_STEPS", 250));
}

TEST(SimulationTest, MoreSeedsWhenAsked)
{
    const int runs = EnvInt("MORVANE_SIMULATION_RUNS", 0);
    if (runs <= 0)
        GTEST_SKIP() << "MORVANE_SIMULATION_RUNS=n runs n more seeds";
    const auto first = static_cast<std::uint64_t>(
        EnvInt("MORVANE_SIMULATION_SEED", static_cast<int>(std::time(nullptr))));
    std::printf("simulation seeds %llu to %llu\n", static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(first + static_cast<std::uint64_t>(runs) - 1));
    RunSeeds(first, runs, EnvInt("MORVANE_SIMULATION_STEPS", 250));
}
