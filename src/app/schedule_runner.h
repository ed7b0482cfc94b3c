#pragma once
// The standing schedule at work: its entries as set.ini keeps them, each on
// armed for its next occurrence, one alarm for the earliest of them, the
// warning before it fires, and what the tray says of it. It owns the list the
// Schedule window shows; the window reports the user's edits here.
//
// The earliest occurrence is held as a one-off task of its own
// (morvane::TaskSchedule), which fires it in its second or within the
// catch-up, never late: one slept through comes round for the next.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/firing_warning.h"
#include "app/schedule_book.h"
#include "app/task_choices.h"
#include "app/tray_binder.h"
#include "schedule/standing_schedule.h"
#include "schedule/task_schedule.h"
#include "win32/alarm.h"
#include "win32/platform.h"
#include "win32/reporter.h"
#include "win32/timer.h"

class ScheduleRunner : public ScheduleBook {
public:
    struct Seams {
        const morvane::Clock& clock;
        ui::Power& power;
        ui::Reporter report;
    };
    struct Views {
        // "Warn Before Firing", Auto Run and the operation a new entry starts from.
        TaskChoices& choices;
        TrayBinder& tray;
        WarningView& warning;
        ui::TickTimer& tickTimer;
        ui::WakeAlarm& alarm;
        // Carries out the operation of the entries due in the given second (on
        // the UTC time line), with whatever else falls due in it.
        std::function<void(morvane::PowerOperation, std::int64_t second)> fire;
        // What the settings keep of the schedule changed: they are written soon.
        std::function<void()> keptChanged;
        // Keeps the system awake for a second woken for, or lets it sleep.
        std::function<void(bool)> keepAwake;
        // The main window's time of day, when it holds a whole one.
        std::function<std::optional<morvane::TimeOfDay>()> fieldTime;
        // Why an operation cannot be carried out on this computer; none when it can.
        std::function<std::optional<std::wstring>(morvane::PowerOperation)> unavailable;
        const morvane::TextCatalogue& texts = morvane::EnglishTexts();
    };
    ScheduleRunner(Seams seams, Views views);
    ScheduleRunner(const ScheduleRunner&) = delete;
    ScheduleRunner& operator=(const ScheduleRunner&) = delete;

    // ScheduleBook: the window's view of the list.
    std::vector<Row> Rows() const override;
    void Add(const morvane::ScheduleEntry& entry) override;
    void Replace(std::size_t index, const morvane::ScheduleEntry& entry) override;
    void Remove(std::size_t index) override;
    void SwitchOn(std::size_t index, bool on) override;
    void Skip(std::size_t index, bool skip) override;
    morvane::ScheduleEntry NewEntry() const override;
    std::optional<std::wstring> Unavailable(morvane::PowerOperation operation) const override;

    // "/skip": the next occurrence of all, of every entry due in it. False
    // when no entry is on.
    bool SkipNext();

    // set.ini's lines of the schedule, under their keys: each entry on is armed
    // for its next occurrence still ahead, never for one that passed meanwhile.
    // Lines that cannot be read are kept as they are and named in one message.
    void Restore(const std::vector<std::pair<std::wstring, std::wstring>>& lines);
    std::vector<std::pair<std::wstring, std::wstring>> Lines() const;

    // The second an entry fires in next, on the UTC time line; none while no
    // entry is on.
    std::optional<std::int64_t> NextSecond() const;
    // Something else fires in the given second: the entries due in it count
    // as done and come round; the strongest of their operations is given back.
    std::optional<morvane::PowerOperation> ClaimSecond(std::int64_t second);

    void Tick();
    void Suspending();
    void Resumed();
    void ClockChanged();
    void WarningSwitched();
    void LanguageChanged();
    bool HoldsAwake() const { return keptAwake_; }
    bool AlarmWakes() const { return wakeFor_.has_value(); }

private:
    struct Line {
        std::wstring key;
        // The value as stored: a readable entry's own line, or what could not be read.
        std::wstring text;
        std::optional<morvane::ScheduleEntry> entry;
        // While on: the occurrence it comes round for next, and when the
        // clock read so.
        std::optional<morvane::NextOccurrence> next;
        morvane::DateTime since = 0;
        // The warning's Postpone moved this occurrence to here.
        std::optional<morvane::DateTime> postponed;
        // When the occurrence was found or moved, on the UTC time line: in
        // the hour the clocks go back, which pass of it counts.
        double foundUtc = 0;
    };

    // The lines of the readable entries, in list order.
    std::vector<std::size_t> Readable() const;
    std::size_t LineOf(std::size_t index) const;
    // The line's entry as edited: stored, armed for its next occurrence from
    // now, as a one-off task armed now would take it.
    void Changed(std::size_t line);
    std::optional<morvane::DateTime> Moment(const Line& line) const;
    std::optional<std::int64_t> SecondOf(morvane::DateTime moment) const;
    // Where the line's occurrence starts: in the hour the clocks go back, at
    // the second pass when the first was over by the time it was found, as a
    // one-off task set then takes it.
    std::optional<std::int64_t> SecondOf(const Line& line) const;
    // The line's next occurrence after afterUtc, as known from now on.
    void FindNext(Line& line, double afterUtc, morvane::RepeatedHour repeatedHour = morvane::RepeatedHour::FirstPass);
    // A skip whose occurrence went by is done with.
    void DropPassedSkip(Line& line);
    // The earliest occurrence of the entries on is the one held; the entries
    // due in it are noted. While the computer goes to sleep only entries that
    // wake it count: the others cannot fire before it wakes anyway.
    void Arm();
    // The entries of the occurrence held come round for their next one after afterUtc.
    void ComeRound(double afterUtc);
    // Entries left out while the computer went to sleep, whose occurrence
    // went by meanwhile, come round for their next.
    void ComeRoundSlept();
    // Occurrences gone by unfired (slept through, the clock moved past) come
    // round, and say so once.
    void Settle();
    void Fire(morvane::PowerOperation operation, std::optional<std::int64_t> second);
    std::optional<morvane::PowerOperation> DueOperation() const;
    bool DueWakes() const;
    bool WokenForTarget() const;
    void UpdateKeepAwake();
    void UpdateWarning();
    void Reschedule();
    void Postpone();
    void CancelOccurrence();
    void FireNow();
    void ShowTip();
    void Kept();

    Seams sys_;
    Views v_;
    std::vector<Line> lines_;
    morvane::TaskSchedule pending_;
    // The lines whose occurrence pending_ holds.
    std::vector<std::size_t> due_;
    bool goingToSleep_ = false;
    bool autoRunNoticeShown_ = false;
    std::optional<std::int64_t> wakeFor_;
    std::optional<std::int64_t> holdFor_;
    std::optional<double> awakeSince_;
    bool keptAwake_ = false;
};
