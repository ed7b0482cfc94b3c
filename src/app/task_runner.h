#pragma once
// The task's flow from Start to firing: the schedule, the tick and the alarm
// that wake it, what the status bar and the tray say of it, the warning before
// it fires, and the power operation it or a one-key command carries out.

#include <optional>

#include "app/event_watch.h"
#include "app/firing_warning.h"
#include "app/preferences.h"
#include "app/schedule_fields.h"
#include "app/task_choices.h"
#include "app/tray_binder.h"
#include "schedule/repeat_rules.h"
#include "schedule/task_schedule.h"
#include "win32/alarm.h"
#include "win32/controls/status_bar.h"
#include "win32/form.h"
#include "win32/timer.h"

class TaskRunner {
public:
    struct Parts {
        ui::Form& window;
        TaskChoices& choices;
        ScheduleFields& fields;
        ui::StatusBar& statusBar;
        ui::Timer& tickTimer;
        TrayBinder& tray;
        const Preferences& preferences;
    };
    explicit TaskRunner(Parts parts);
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    morvane::TaskSchedule& Schedule() { return schedule_; }

    void Start();
    void Stop();
    void Tick();
    // While a task runs, an edit replaces its target.
    void FieldEdited(bool timing);
    // While an event task waits, an edit of its fields arms it afresh.
    void EventEdited();
    // An event task waits for its event (not yet counting down to firing).
    bool EventArmed() const { return watch_.IsArmed(); }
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

    // A repeating timing task is armed: it comes round again after it fires,
    // and the settings keep it for the next start.
    bool RoutineArmed() const { return routine_.has_value() && schedule_.IsRunning(); }
    // At start, a routine kept from the last run: armed for its next
    // occurrence still ahead, never for one that passed meanwhile.
    void RestoreRoutine(morvane::Repeat repeat);
    // The computer resumed from sleep or hibernation.
    void Resumed();
    // The alarm as set last asked the system to wake the computer for it.
    bool AlarmWakes() const { return wakeArmed_; }

private:
    // The hour and minute fields as a time of day, when both are in range.
    std::optional<morvane::TimeOfDay> FieldTime() const;
    // Shows the routine's next occurrence in the timing fields; false when
    // there is none to show.
    bool ShowNextOccurrence(morvane::Repeat repeat, bool atStart);
    // After a routine fired: the next occurrence, armed quietly.
    void ComeRoundAgain();
    void KeepAwake(bool on);
    // What the user should know of a task just started, in one balloon.
    void ShowNotices();
    void ShowArmed();
    void RefreshStatus();
    void Execute(morvane::PowerOperation operation);
    // The schedule runs, or an event task waits.
    bool Armed() const { return schedule_.IsRunning() || watch_.IsArmed(); }
    void StartEvent();
    // Arms the event the fields give; the text to tell the user when it cannot.
    std::optional<std::wstring> ArmEvent();
    void LookAtEvent();
    // The event happened: the operation now, or after the minute's warning.
    void EventHeld();

    Parts p_;
    morvane::TaskSchedule schedule_;
    // Rings at the start of the target's second, for firing on the dot.
    ui::Alarm alarm_;
    FiringWarning warning_;
    EventWatch watch_;
    // The days of the routine armed; none for a one-off task.
    std::optional<morvane::Repeat> routine_;
    bool routineNoticeShown_ = false;
    bool noticesPending_ = false;
    // The alarm of the present target was set to wake the computer.
    bool wakeArmed_ = false;
    // The system is kept awake for a task it woke for.
    bool keptAwake_ = false;
};

// The text of the status bar while no task runs.
inline constexpr wchar_t kIdleBanner[] = L"Ready";
