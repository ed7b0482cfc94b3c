#pragma once
// An event task while it waits: no input read from the Input seam at the
// moments the count could run out, the network's traffic sampled while armed
// and never otherwise, or a program's processes waited on in the message loop
// with no polling at all. It says when the event holds; what then happens is
// the task's.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "schedule/command_line.h"
#include "schedule/event_rules.h"
#include "win32/application.h"
#include "win32/handles.h"
#include "win32/platform.h"
#include "win32/reporter.h"

// The running processes as the rules take them; none when the system cannot list them.
std::optional<morvane::ProcessList> ReadProcessList(ui::RunningPrograms& programs);
// The same as the command line's rules ask for them, afresh at each call.
morvane::ProcessLister ProcessListerOf(ui::RunningPrograms& programs);
// The same, read at the first call and kept: what a command is checked
// against is what it is carried out with.
morvane::ProcessLister ProcessSnapshotOf(ui::RunningPrograms& programs);

class EventWatch {
public:
    // The system as the watch reads it.
    struct Seams {
        ui::Input& input;
        ui::Network& network;
        ui::RunningPrograms& programs;
        ui::Load& load;
        ui::Battery& battery;
        // The window Windows tells of the battery and the power source, and
        // the keyboards' and mice's raw input is sent to while it is listened
        // for; none: it is not, and every device's input counts.
        std::function<HWND()> window;
        // Waits on the processes beside the messages.
        ui::Waitables& loop;
        // Reports an error of a wait's end, which comes from the loop itself.
        ui::Reporter report;
    };

    // A process of the watched program, opened to be waited on.
    struct ProcessWait {
        std::uint32_t pid = 0;
        ui::UniqueHandle handle;
    };

    // An event checked and ready to be watched; for a program's exit, its
    // processes opened for waiting. Arming it cannot fail.
    struct Plan {
        morvane::EventRequest event;
        std::int64_t limitMs = 0;
        double quietBytesPerSecond = 0;
        std::vector<ProcessWait> waits;
        // Why the event cannot be watched, in the words shown to the user; empty when it can.
        std::wstring refusal;
        // What counts as use for no input.
        morvane::IdleUse use;
    };

    // Called from the message loop when a watched program's last process has
    // ended; the tick reaches the other two through Look.
    std::function<void()> onHeld;
    // A program's processes could not all be waited on just now: the tick
    // should come back for another look, and the task be told the new plan.
    std::function<void()> onLookAgain;

    explicit EventWatch(Seams seams) : sys_(std::move(seams)) {}
    ~EventWatch();
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

    // Checks the event and, for a program's exit, opens its processes from
    // the list running gives (read once); limitMs is the count for no input and
    // network quiet. Nothing armed changes, whatever comes of it.
    Plan Prepare(const morvane::EventRequest& event, std::int64_t limitMs, double quietBytesPerSecond,
                 const morvane::ProcessLister& running, const morvane::TextCatalogue& texts);
    // Watches a plan that Prepare let through, in place of what was watched before.
    void Arm(Plan plan);
    // Nothing is watched any more, the user's return included.
    void Disarm();
    bool IsArmed() const { return kind_.has_value(); }
    // The No Input event held and its warning counts down: no longer armed,
    // the watch stays to see the user come back, by the use the count took
    // (raw input still listened for, where it was). Any other event is disarmed.
    void WatchReturn();
    bool WatchesReturn() const { return returnSince_.has_value(); }
    // Use seen since the warning began: the user is back.
    bool CameBack();
    // The No Input event armed or watched for the user's return, as a plan to
    // arm it afresh with the use given.
    std::optional<Plan> IdlePlan(morvane::IdleUse use) const;
    // A keyboard or mouse input came as raw input (WM_INPUT).
    void KeyboardMouseInput();
    // Raw keyboard and mouse input is listened for.
    bool ListensToKeyboardMouse() const { return listening_; }

    // One look at the event at the tick; true when it holds.
    bool Look();
    // Windows told of a power setting (PBT_POWERSETTINGCHANGE): true when the
    // event holds now.
    bool PowerSettingChanged(const GUID& setting, const void* data, DWORD size);
    // Milliseconds to the next look; none when only the processes' end is waited for.
    std::optional<double> NextLookMs(bool statusShown) const;
    // The computer is going to sleep: the counts start again at its wake,
    // whichever comes first then, the system's word of the resume or a look.
    void Suspending() { asleep_ = true; }
    // The computer resumed from sleep: the input tick and the counters did not
    // run while it slept.
    void Resumed();
    std::wstring StatusText(const morvane::TextCatalogue& texts) const;
    // The program whose exit is waited for, while one is.
    const std::wstring& ProgramPath() const { return programPath_; }
    // The pids waited on now, one each.
    std::vector<std::uint32_t> WaitedPids() const;

private:
    // The program's processes afresh: waits on those running; true when none is left.
    bool WaitForProgram();
    // Adds to waits the processes of the program at path in the list that
    // are in neither waited nor waits; false when one could not be opened,
    // and may still run.
    bool OpenWaits(const std::wstring& path, const morvane::ProcessList& listed, const std::vector<ProcessWait>& waited,
                   std::vector<ProcessWait>& waits) const;
    void StartWaiting(ProcessWait wait);
    void ProcessEnded(HANDLE handle);
    void StopWaiting();
    // Milliseconds of a clock that only runs forward, from the 32-bit tick;
    // the second only reads it.
    std::int64_t MonotonicMs();
    std::int64_t MonotonicNowMs() const;
    // One reading of the processor, the disks or the program's processes.
    void SampleLoad(std::int64_t nowMs);
    std::optional<std::vector<morvane::ProcessUse>> ReadProgramUse();
    void Unsubscribe();
    // The system as the idle count reads it, under the use it was armed with.
    morvane::IdleReading ReadIdle();
    // Raw input is asked for, or let go, only when that changes.
    void ListenToKeyboardMouse(bool listen);

    Seams sys_;
    std::optional<morvane::EventKind> kind_;
    std::optional<morvane::IdleCount> idle_;
    morvane::IdleDecision idleDecision_;
    std::optional<morvane::QuietCount> quiet_;
    morvane::QuietDecision quietDecision_;
    std::int64_t limitMs_ = 0;
    std::int64_t lastSampleMs_ = 0;
    // The processor, the disks and one program: the last reading, and what the
    // readings have come to.
    std::optional<morvane::QuietSpan> span_;
    morvane::SpanDecision spanDecision_;
    std::optional<ui::ProcessorTotals> lastTimes_;
    std::optional<ULONG64> lastDiskBytes_;
    std::optional<std::vector<morvane::ProcessUse>> lastProgramUse_;
    std::optional<double> reading_;
    std::optional<morvane::ProgramUse> programUse_;
    double level_ = 0;  // percent of the processors, or bytes a second of the disks
    // The battery and the power source, as Windows last told them.
    std::optional<int> charge_;
    morvane::PowerSource source_ = morvane::PowerSource::Unknown;
    std::optional<morvane::OnBatteryCount> onBattery_;
    std::vector<HPOWERNOTIFY> subscriptions_;
    std::uint32_t lastTick_ = 0;
    std::int64_t monotonicMs_ = 0;
    std::wstring programPath_;
    std::vector<ProcessWait> waits_;
    // The processes could not all be waited on: look again at the tick.
    bool retry_ = false;
    // Gone to sleep, and no look or resume since.
    bool asleep_ = false;
    // The No Input event armed, or watched for the user's return.
    morvane::EventRequest idleEvent_;
    // The tick of the last keyboard or mouse input heard as raw input, while
    // it is listened for; the arming's until one comes.
    bool listening_ = false;
    std::uint32_t keyboardMouseTick_ = 0;
    // The tick the warning began at, while the user's return is watched.
    std::optional<std::uint32_t> returnSince_;
};
