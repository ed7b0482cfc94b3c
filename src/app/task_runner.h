#pragma once
// The task's flow from Start to firing: the schedule, the tick and the alarm
// that wake it, what the status bar and the tray say of it, the warning before
// it fires, and the power operation it or a one-key command carries out. The
// task's target and a routine's days and time of day are held here as values:
// the fields and the warning show them, and report the user's edits and answers.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/event_watch.h"
#include "app/firing_warning.h"
#include "app/schedule_fields.h"
#include "app/task_choices.h"
#include "app/tray_binder.h"
#include "schedule/command_line.h"
#include "schedule/repeat_rules.h"
#include "schedule/task_schedule.h"
#include "settings/settings_file.h"
#include "win32/alarm.h"
#include "win32/controls/status_bar.h"
#include "win32/platform.h"
#include "win32/reporter.h"
#include "win32/timer.h"

class TaskRunner {
public:
    // The system as the task's flow reaches it.
    struct Seams {
        const morvane::Clock& clock;
        ui::Power& power;
        ui::Privileges& privileges;
        // Holds the computer up while an event task waits.
        ui::PowerRequests& requests;
        // The monitor's request is a message to the window.
        ui::WindowMessages& messages;
        ui::Reporter report;
        EventWatch::Seams watch;
    };
    // What shows the task, and the user's choices it reads.
    struct Views {
        TaskChoices& choices;
        ScheduleFields& fields;
        ui::StatusBar& statusBar;
        TrayBinder& tray;
        WarningView& warning;
        ui::TickTimer& tickTimer;
        ui::WakeAlarm& alarm;
        // The window that takes the monitor's request.
        std::function<HWND()> window;
        // Whether the status bar is on screen: the window shows and is not
        // minimized; showing, when given, is whether it is about to show.
        std::function<bool(std::optional<bool> showing)> statusShown;
        // What the settings keep of the task may have changed (a task armed
        // or ended, a routine come round, a field edited): they are written
        // soon. None: not told.
        std::function<void()> keptChanged;
        // Right before a power request leaves, which may end the session at
        // once: the settings are written first. None: not written.
        std::function<void()> beforeRequest;
        // Windows took a request to end the session, made as ending says;
        // the session may still go on. None: not told.
        std::function<void(morvane::PowerOperation, morvane::SessionEnding)> sessionEndAsked;
        // As the task fires in a second (on the UTC time line), the operation
        // of whatever else falls due in the same second, which then counts as
        // done: the stronger of the two is carried out once. None: nothing else.
        std::function<std::optional<morvane::PowerOperation>(std::int64_t second)> claimSameSecond;
        // Keeps the system awake for a second woken for, or lets it sleep; the
        // system is shared with the schedule. None: the power seam's own.
        std::function<void(bool)> keepAwake;
        // The words of the language on show.
        const morvane::TextCatalogue& texts = morvane::EnglishTexts();
    };
    TaskRunner(Seams seams, Views views);
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    morvane::TaskSchedule& Schedule() { return schedule_; }
    const morvane::TaskSchedule& Schedule() const { return schedule_; }

    // Start from the window or the tray: a refusal is told in a message, and
    // both running marks go.
    void Start();
    // The same, with the refusal given back instead; a refusal changes nothing.
    std::optional<std::wstring> TryStart();
    // An event task in two steps: checked first (for a program's exit, its
    // processes opened from the list running gives) with nothing changed,
    // then armed as checked. The plan's refusal says why it cannot be armed.
    // Windows told of the battery or the power source.
    void PowerSettingChanged(const GUID& setting, const void* data, DWORD size);
    EventWatch::Plan PrepareEvent(const morvane::EventRequest& event, double quietBytesPerSecond,
                                  const morvane::ProcessLister& running);
    void StartEvent(EventWatch::Plan plan);
    void Stop();
    void Tick();
    // While a task runs, an edit replaces its target; a routine's time of day
    // is the fields' once they hold a whole one. The settings keep the fields,
    // so every edit is told to keptChanged, with a task or without.
    void FieldEdited(bool timing);
    // While an event task waits, an edit of its fields arms it afresh; told to
    // keptChanged as any edit is.
    void EventEdited();
    // An event task waits for its event (not yet counting down to firing).
    bool EventArmed() const { return watch_.IsArmed(); }
    // A keyboard or mouse input came as raw input to the window.
    void KeyboardMouseInput() { watch_.KeyboardMouseInput(); }
    const EventWatch& Watch() const { return watch_; }
    const morvane::TextCatalogue& Texts() const { return v_.texts; }
    // Another language was picked: what the status and the warning say now
    // is said again in its words.
    void LanguageChanged();
    // Sets the tick and the alarm for the next moment the task needs a look;
    // whether the status bar is on screen, when the window knows it better.
    void Reschedule(std::optional<bool> statusShown = std::nullopt);
    // The window was shown, hidden, minimized or restored: the status text and
    // the ticks follow.
    void WindowChanged(std::optional<bool> shown = std::nullopt);
    // The clock was set or the time zone changed.
    void ClockChanged();
    // "Warn Before Firing" was switched from a menu.
    void WarningSwitched();
    // At once, after a question while Operation Hints is on.
    void OneKey(morvane::PowerOperation operation);
    // A shutdown, restart or log-off asked for again, forced, after the
    // session went on; the task is left alone.
    void ForceSessionEnd(morvane::PowerOperation operation);
    // Something else fires in the given second: a timing task due in that very
    // second counts as done (a routine comes round) and its operation is given
    // back, for the stronger of the two to be carried out once.
    std::optional<morvane::PowerOperation> ClaimSecond(std::int64_t second);
    // A power request made as "Let Programs Save First" says, through the one
    // path of every request.
    void CarryOut(morvane::PowerOperation operation) { Execute(operation); }

    // A repeating timing task is armed: it comes round again after it fires
    // or its occurrence is missed, and the settings keep it for the next start.
    bool RoutineArmed() const { return routine_.has_value() && schedule_.IsRunning(); }
    // What of the task the settings keep: an armed routine, with its time of day.
    void SaveInto(Settings& settings) const;
    // At start, a routine kept from the last run: armed for its next
    // occurrence still ahead, never for one that passed meanwhile.
    void Restore(const Settings& stored);
    // The computer is going to sleep.
    void Suspending();
    // The computer resumed from sleep or hibernation.
    void Resumed();
    // The alarm as set last asked the system to wake the computer for the
    // present target.
    bool AlarmWakes() const { return wakeFor_.has_value(); }
    // The system is held awake for a task it woke for.
    bool HoldsAwake() const { return keptAwake_; }

private:
    struct Routine {
        morvane::Repeat repeat;
        morvane::TimeOfDay time;
    };

    // The hour and minute fields as a time of day, when both are in range.
    std::optional<morvane::TimeOfDay> FieldTime() const;
    // The one path that arms a routine for an occurrence; the fields show its
    // date and, unless the user is typing it, its time of day.
    void ArmRoutine(Routine routine, const morvane::NextOccurrence& next, bool showTime = true);
    // Drops what may be armed besides the schedule's target: the event, the
    // routine and the wake. The hold goes as the task is shown armed or
    // rescheduled, so that an event armed afresh takes it over unbroken.
    void DropArmed();
    // The routine's next occurrence after afterUtc, armed quietly; a task
    // that is no routine is left alone.
    void ComeRoundAgain(double afterUtc);
    // A routine whose occurrence went by unfired comes round, and says so once.
    void ComeRoundAfterMiss();
    // After the clock moved or the computer woke: what the target's second
    // has become is acted on at once, but firing, which waits for a beat.
    void Settle();
    // The one path that fires the task, at its second or early from the
    // warning: the occurrence of the second given is the one carried out.
    void Fire(morvane::PowerOperation operation, std::optional<std::int64_t> second);
    // The computer slept through the target's second and was woken for it by
    // the task's own alarm a moment ago.
    bool WokenForTarget() const;
    // The first look after a sleep marks when the computer was awake again.
    void NoteAwake();
    // The hold on the system's sleep exists only while its second is armed and
    // ahead within the lead, or due.
    void UpdateKeepAwake();
    // The system is held up from the event task's arming until its operation
    // is carried out, the warning's minute included: a computer that sleeps
    // first never sees its download end or its idle time run out. The reason
    // is the event's, built as it is armed or edited; none lets the system go.
    // The system is asked only when the reason changes.
    void SetSystemHold(std::optional<std::wstring> reason);
    // A task no longer armed (stopped, or gone idle after firing) holds nothing.
    void UpdateSystemHold();
    void Postpone();
    void FireNow();
    void UpdateWarning();
    // What the user should know of a task just started, in one balloon.
    void ShowNotices();
    // hold: the reason of the event task shown, which holds the system up;
    // any other task lets it go.
    void ShowArmed(std::optional<std::wstring> hold = std::nullopt);
    void RefreshStatus();
    // Every power request, a task's and a one-key command's, made as "Let
    // Programs Save First" says.
    void Execute(morvane::PowerOperation operation);
    // The one path of every power request: the settings written first, and a
    // session end Windows took told.
    void Request(morvane::PowerOperation operation, morvane::SessionEnding ending);
    // What the settings keep of the task may have changed.
    void Kept();
    // The schedule runs, or an event task waits.
    bool Armed() const { return schedule_.IsRunning() || watch_.IsArmed(); }
    void LookAtEvent();
    // The traffic below which the event's network or disks count as quiet.
    double RateFor(morvane::EventKind kind) const;
    // The event happened: the operation now, or after the minute's warning.
    void EventHeld();
    // The user came back over the warning of a No Input task: it is armed
    // afresh, as a Start arms it, and counts from zero.
    void ComeBack();
    // The user chose another use for no input: a No Input task armed or
    // warning is armed afresh by it.
    void IdleUseChosen();
    // The user picked other days while a routine is armed.
    void RepeatPicked();

    Seams sys_;
    Views v_;
    morvane::TaskSchedule schedule_;
    EventWatch watch_;
    // The days and time of day of the routine armed; none for a one-off task.
    std::optional<Routine> routine_;
    bool routineNoticeShown_ = false;
    bool noticesPending_ = false;
    // The second (on the UTC time line) whose alarm was set to wake the computer.
    std::optional<std::int64_t> wakeFor_;
    // The second the system is held awake for, woken ahead of it.
    std::optional<std::int64_t> holdFor_;
    // When the computer was first seen awake after its last sleep.
    std::optional<double> awakeSince_;
    bool keptAwake_ = false;
    // The reason the system is held up for, by the event task's wait and its
    // warning; none while it is free to sleep.
    std::optional<std::wstring> systemHeldFor_;
};
