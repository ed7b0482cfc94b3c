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
#include <vector>

#include "schedule/event_rules.h"
#include "win32/form.h"
#include "win32/handles.h"
#include "win32/platform.h"

// The running processes as the rules take them; none when the system cannot list them.
std::optional<morvane::ProcessList> ReadProcessList(ui::RunningPrograms& programs);

class EventWatch {
public:
    // Called from the message loop when a watched program's last process has
    // ended; the tick reaches the other two through Look.
    std::function<void()> onHeld;
    // A program's processes could not all be waited on just now: the tick
    // should come back for another look, and the task be told the new plan.
    std::function<void()> onLookAgain;

    explicit EventWatch(ui::Form& window) : window_(window) {}
    ~EventWatch();
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

    // Arms the event; limitMs is the count for no input and network quiet.
    // Returns why it cannot be armed, in the words shown to the user, and then
    // nothing is armed (a watch armed before is gone either way).
    std::optional<std::wstring> Arm(const morvane::EventRequest& event, std::int64_t limitMs,
                                    double quietBytesPerSecond);
    void Disarm();
    bool IsArmed() const { return kind_.has_value(); }

    // One look at the event at the tick; true when it holds.
    bool Look();
    // Milliseconds to the next look; none when only the processes' end is waited for.
    std::optional<double> NextLookMs(bool statusShown) const;
    // The computer resumed from sleep: the input tick and the counters did not
    // run while it slept.
    void Resumed();
    std::wstring StatusText() const;

private:
    // The program's processes afresh: waits on those running; true when none is left.
    bool WaitForProgram();
    // The same, from processes already listed.
    bool WaitForProcesses(const morvane::ProcessList& listed);
    void ProcessEnded(HANDLE handle);
    void StopWaiting();
    // Milliseconds of a clock that only runs forward, from the 32-bit tick.
    std::int64_t MonotonicMs();

    ui::Form& window_;
    std::optional<morvane::EventKind> kind_;
    std::optional<morvane::IdleCount> idle_;
    morvane::IdleDecision idleDecision_;
    std::optional<morvane::QuietCount> quiet_;
    morvane::QuietDecision quietDecision_;
    std::int64_t limitMs_ = 0;
    double quietBytesPerSecond_ = 0;
    std::int64_t lastSampleMs_ = 0;
    std::uint32_t lastTick_ = 0;
    std::int64_t monotonicMs_ = 0;
    std::wstring programPath_;
    std::vector<ui::UniqueHandle> waits_;
    // The processes could not all be waited on: look again at the tick.
    bool retry_ = false;
};
