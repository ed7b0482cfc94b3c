// The standing schedule's entries armed, fired, come round and kept.

#include "app/schedule_runner.h"

#include <algorithm>
#include <cmath>

#include "app/operation_texts.h"
#include "common/int_text.h"
#include "schedule/wake_rules.h"

using morvane::Text;

namespace {

constexpr int kPostponeMinutes = 10;
constexpr UINT kQuickBeatMs = 50;

std::wstring TwoDigits(int value) { return (value < 10 ? L"0" : L"") + std::to_wstring(value); }

}  // namespace

ScheduleRunner::ScheduleRunner(Seams seams, Views views) : sys_(seams), v_(std::move(views)), pending_(v_.texts)
{
    v_.tickTimer.OnTimer = [this] { Tick(); };
    // The alarm rings from the message loop itself, outside any window
    // procedure: its errors are reported here, or they would end the program.
    v_.alarm.OnRing = [this] { sys_.report.Guarded([this] { Tick(); }); };
    v_.warning.onPostpone = [this] { Postpone(); };
    v_.warning.onCancel = [this] { CancelOccurrence(); };
    v_.warning.onDoItNow = [this] { FireNow(); };
    v_.warning.onClosed = [this] {
        pending_.DismissWarning();
        Reschedule();
    };
}

std::vector<std::size_t> ScheduleRunner::Readable() const
{
    std::vector<std::size_t> readable;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].entry)
            readable.push_back(i);
    return readable;
}

std::size_t ScheduleRunner::LineOf(std::size_t index) const
{
    const auto readable = Readable();
    if (index >= readable.size())
        throw std::out_of_range("no such schedule entry");
    return readable[index];
}

std::vector<ScheduleBook::Row> ScheduleRunner::Rows() const
{
    std::vector<Row> rows;
    for (const std::size_t i : Readable()) {
        const Line& line = lines_[i];
        Row row{*line.entry, std::nullopt};
        if (line.entry->on && line.next) {
            row.next = *line.next;
            if (line.postponed)
                row.next = morvane::NextOccurrence{morvane::DecodeDate(*line.postponed), *line.postponed};
        }
        rows.push_back(row);
    }
    return rows;
}

void ScheduleRunner::Add(const morvane::ScheduleEntry& entry)
{
    int last = 0;
    for (const Line& line : lines_)
        if (const auto key = morvane::ParseInt32(line.key))
            last = std::max(last, *key);
    lines_.push_back({std::to_wstring(last + 1), {}, entry, std::nullopt, 0, std::nullopt});
    Changed(lines_.size() - 1);
    std::wstring notices;
    const auto add = [&](Text notice) { notices += (notices.empty() ? L"" : L"\n") + v_.texts(notice); };
    if (!v_.choices.autoRun.IsOn() && !std::exchange(autoRunNoticeShown_, true))
        add(Text::NoAutoRun);
    if (entry.wake && !sys_.power.WakeTimersAllowed())
        add(Text::NoWakeTimers);
    if (!notices.empty())
        v_.tray.ShowBalloon(3000, L"Morvane", notices);
}

void ScheduleRunner::Replace(std::size_t index, const morvane::ScheduleEntry& entry)
{
    const std::size_t line = LineOf(index);
    // A skip whose occurrence went by is done with before the edit, whenever
    // the entry last came round: the row it was edited from does not bring it back.
    const auto skipped = lines_[line].entry->skipped;
    DropPassedSkip(lines_[line]);
    morvane::ScheduleEntry edited = entry;
    if (skipped && !lines_[line].entry->skipped && edited.skipped == skipped)
        edited.skipped.reset();
    lines_[line].entry = edited;
    Changed(line);
}

void ScheduleRunner::Remove(std::size_t index)
{
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(LineOf(index)));
    Arm();
    Kept();
}

void ScheduleRunner::SwitchOn(std::size_t index, bool on)
{
    const std::size_t line = LineOf(index);
    lines_[line].entry->on = on;
    Changed(line);
}

void ScheduleRunner::Skip(std::size_t index, bool skip)
{
    const std::size_t i = LineOf(index);
    Line& line = lines_[i];
    if (!skip) {
        line.entry->skipped.reset();
    } else {
        // The occurrence it would fire at next, a postponed one included.
        const auto moment = line.entry->on ? Moment(line) : std::nullopt;
        if (moment)
            line.entry->skipped = morvane::DecodeDate(*moment);
    }
    Changed(i);
}

bool ScheduleRunner::SkipNext()
{
    if (due_.empty())
        return false;
    for (const std::size_t i : due_)
        if (const auto moment = Moment(lines_[i]))
            lines_[i].entry->skipped = morvane::DecodeDate(*moment);
    for (const std::size_t i : std::vector(due_))
        Changed(i);
    return true;
}

morvane::ScheduleEntry ScheduleRunner::NewEntry() const
{
    morvane::ScheduleEntry entry;
    if (v_.fieldTime)
        if (const auto time = v_.fieldTime())
            entry.time = *time;
    entry.operation = v_.choices.operation.Value().value_or(morvane::PowerOperation::Shutdown);
    return entry;
}

std::optional<std::wstring> ScheduleRunner::Unavailable(morvane::PowerOperation operation) const
{
    return v_.unavailable ? v_.unavailable(operation) : std::nullopt;
}

void ScheduleRunner::Changed(std::size_t i)
{
    Line& line = lines_[i];
    DropPassedSkip(line);
    line.text = morvane::EntryLine(*line.entry);
    line.postponed.reset();
    line.next.reset();
    if (line.entry->on)
        FindNext(line, sys_.clock.NowUtc(), morvane::RepeatedHour::FirstShowing);
    Arm();
    Kept();
}

void ScheduleRunner::Restore(const std::vector<std::pair<std::wstring, std::wstring>>& lines)
{
    lines_.clear();
    std::wstring unread;
    const morvane::Clock& clock = sys_.clock;
    for (const auto& [key, text] : lines) {
        Line line{key, text, morvane::ParseEntryLine(text), std::nullopt, 0, std::nullopt};
        if (!line.entry)
            unread.append(L"\n").append(key).append(L"=").append(text);
        else if (line.entry->on)
            FindNext(line, clock.NowUtc());
        lines_.push_back(std::move(line));
    }
    for (Line& line : lines_)
        DropPassedSkip(line);
    Arm();
    if (!unread.empty())
        sys_.report.ShowMessage(v_.texts(Text::ScheduleUnread, {{L"lines", unread.substr(1)}}));
}

std::vector<std::pair<std::wstring, std::wstring>> ScheduleRunner::Lines() const
{
    std::vector<std::pair<std::wstring, std::wstring>> lines;
    for (const Line& line : lines_)
        lines.emplace_back(line.key, line.text);
    return lines;
}

std::optional<morvane::DateTime> ScheduleRunner::Moment(const Line& line) const
{
    if (line.postponed)
        return line.postponed;
    if (line.next)
        return line.next->moment;
    return std::nullopt;
}

void ScheduleRunner::FindNext(Line& line, double afterUtc, morvane::RepeatedHour repeatedHour)
{
    const morvane::Clock& clock = sys_.clock;
    line.since = clock.Now();
    line.foundUtc = clock.NowUtc();
    line.next = morvane::NextEntryOccurrence(*line.entry, line.since, afterUtc, clock, repeatedHour);
}

std::optional<std::int64_t> ScheduleRunner::SecondOf(morvane::DateTime moment) const
{
    const auto local = morvane::WallClockMilliseconds(moment);
    const auto utc = local ? sys_.clock.ToUtc(*local) : std::nullopt;
    if (!utc)
        return std::nullopt;
    return utc->first;
}

std::optional<std::int64_t> ScheduleRunner::SecondOf(const Line& line) const
{
    const auto moment = Moment(line);
    const auto local = moment ? morvane::WallClockMilliseconds(*moment) : std::nullopt;
    const auto utc = local ? sys_.clock.ToUtc(*local) : std::nullopt;
    if (!utc)
        return std::nullopt;
    const bool secondPass = utc->first != utc->last &&
                            static_cast<double>(utc->first) + 1000 <= std::round(line.foundUtc);
    return secondPass ? utc->last : utc->first;
}

void ScheduleRunner::DropPassedSkip(Line& line)
{
    if (!line.entry || !line.entry->skipped)
        return;
    const morvane::CivilDate& day = *line.entry->skipped;
    const auto date = morvane::EncodeDate(day.year, day.month, day.day);
    const auto time = morvane::EncodeTime(line.entry->time.hour, line.entry->time.minute, 0, 0);
    const auto local = date && time ? morvane::WallClockMilliseconds(morvane::ComposeDateTime(*date, *time))
                                    : std::nullopt;
    const auto utc = local ? sys_.clock.ToUtc(*local) : std::nullopt;
    // Its second is over at its last showing; a date that never had one is gone too.
    if (utc && static_cast<double>(utc->last) + 1000 > sys_.clock.NowUtc())
        return;
    line.entry->skipped.reset();
    line.text = morvane::EntryLine(*line.entry);
    Kept();
}

void ScheduleRunner::Arm()
{
    std::optional<std::int64_t> earliest;
    morvane::DateTime moment = 0;
    morvane::DateTime since = 0;
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (!line.entry || !line.entry->on || (goingToSleep_ && !line.entry->wake))
            continue;
        const auto at = Moment(line);
        const auto second = SecondOf(line);
        if (!second)
            continue;
        if (!earliest || *second < *earliest) {
            earliest = second;
            moment = *at;
            since = line.since;
            due.assign(1, i);
        } else if (*second == *earliest) {
            due.push_back(i);
        }
    }
    due_ = std::move(due);
    if (!earliest) {
        pending_.Stop();
    } else if (!pending_.IsRunning() || pending_.Target() != moment) {
        // The same occurrence held on keeps what it knows: a closed warning, a
        // sleep. Another was known since its entry last came round: reached
        // late by a loop held up, it is still caught up on.
        pending_.ArmAt(moment, std::min(since, sys_.clock.Now()), sys_.clock);
    }
    UpdateWarning();
    Reschedule();
    ShowTip();
    if (onChanged)
        onChanged();
}

void ScheduleRunner::ComeRound(double afterUtc)
{
    for (const std::size_t i : due_) {
        Line& line = lines_[i];
        line.postponed.reset();
        DropPassedSkip(line);
        FindNext(line, afterUtc);
    }
    Arm();
}

void ScheduleRunner::Settle()
{
    const morvane::Clock& clock = sys_.clock;
    std::optional<std::pair<morvane::PowerOperation, morvane::DateTime>> missed;
    // Each round moves an entry on by an occurrence at least; a computer off
    // for a year has few more than a day's worth per entry.
    for (std::size_t round = 0; round < 8 * lines_.size() + 8; ++round) {
        if (!pending_.IsRunning() || pending_.Target() == 0 ||
            pending_.StateOfSecond(clock, WokenForTarget()) != morvane::SecondState::Missed)
            break;
        if (!missed)
            missed.emplace(DueOperation().value_or(morvane::PowerOperation::Shutdown), pending_.Target());
        const auto second = pending_.TargetSecondStartUtc(clock);
        ComeRound(std::max(clock.NowUtc(), second ? static_cast<double>(*second) : 0.0));
    }
    if (!missed)
        return;
    Kept();
    if (!pending_.IsRunning())
        return;
    v_.tray.ShowBalloon(3000, L"Morvane",
                        v_.texts(Text::Missed, {{L"operation", NameOf(missed->first, v_.texts)},
                                                {L"missed", MomentText(missed->second, v_.texts)},
                                                {L"next", MomentText(pending_.Target(), v_.texts)}}));
}

std::optional<morvane::PowerOperation> ScheduleRunner::DueOperation() const
{
    std::optional<morvane::PowerOperation> strongest;
    for (const std::size_t i : due_) {
        const morvane::PowerOperation operation = lines_[i].entry->operation;
        strongest = strongest ? morvane::Stronger(*strongest, operation) : operation;
    }
    return strongest;
}

bool ScheduleRunner::DueWakes() const
{
    return std::any_of(due_.begin(), due_.end(), [this](std::size_t i) { return lines_[i].entry->wake; });
}

std::optional<std::int64_t> ScheduleRunner::NextSecond() const
{
    if (!pending_.IsRunning() || pending_.Target() == 0)
        return std::nullopt;
    return pending_.TargetSecondStartUtc(sys_.clock);
}

std::optional<morvane::PowerOperation> ScheduleRunner::ClaimSecond(std::int64_t second)
{
    if (NextSecond() != second)
        return std::nullopt;
    const auto operation = DueOperation();
    pending_.MarkFired();
    wakeFor_.reset();
    holdFor_.reset();
    UpdateKeepAwake();
    ComeRound(std::max(sys_.clock.NowUtc(), static_cast<double>(second)));
    Kept();
    return operation;
}

void ScheduleRunner::Tick()
{
    // The sleep never came, or the resume is told after this beat, which its
    // alarm may bring: the entries left out for the sleep that went by come
    // round first, or the earliest of them would take the place of the one
    // held, and with it what the runner knows of the sleep and the wake.
    if (std::exchange(goingToSleep_, false)) {
        ComeRoundSlept();
        Arm();
    }
    if (!awakeSince_)
        awakeSince_ = sys_.clock.NowUtc();
    if (!pending_.IsRunning()) {
        Reschedule();
        return;
    }
    const morvane::Clock& clock = sys_.clock;
    const auto second = pending_.Target() != 0 ? pending_.TargetSecondStartUtc(clock) : std::nullopt;
    const auto outcome = pending_.Tick(
        clock, [this] { return DueOperation(); }, WokenForTarget());
    if (outcome.fire) {
        Fire(*outcome.fire, second);
        return;
    }
    if (outcome.missed)
        Settle();
    else if (outcome.idle)
        Arm();
    UpdateWarning();
    Reschedule();
}

// The request leaves on the dot; the entries come round for the occurrence
// after the one carried out, however early that was.
void ScheduleRunner::Fire(morvane::PowerOperation operation, std::optional<std::int64_t> second)
{
    const double after = std::max(sys_.clock.NowUtc(), second ? static_cast<double>(*second) : 0.0);
    pending_.MarkFired();
    wakeFor_.reset();
    holdFor_.reset();
    UpdateKeepAwake();
    const auto comeRound = [&] {
        ComeRound(after);
        Kept();
    };
    try {
        if (second)
            v_.fire(operation, *second);
    } catch (...) {
        comeRound();
        throw;
    }
    comeRound();
}

void ScheduleRunner::FireNow()
{
    if (!pending_.IsRunning() || pending_.Target() == 0)
        return;
    if (const auto operation = DueOperation())
        Fire(*operation, pending_.TargetSecondStartUtc(sys_.clock));
}

// This occurrence only: the entries keep their days and time of day.
void ScheduleRunner::Postpone()
{
    if (!pending_.IsRunning() || pending_.Target() == 0)
        return;
    pending_.Postpone(kPostponeMinutes, sys_.clock);
    for (const std::size_t i : due_) {
        lines_[i].postponed = pending_.Target();
        lines_[i].foundUtc = sys_.clock.NowUtc();
    }
    Arm();
}

// The occurrence counts as done unfired; the entries stand.
void ScheduleRunner::CancelOccurrence()
{
    const auto second = NextSecond();
    if (!second)
        return;
    pending_.MarkFired();
    ComeRound(std::max(sys_.clock.NowUtc(), static_cast<double>(*second)));
    Kept();
}

void ScheduleRunner::Suspending()
{
    awakeSince_.reset();
    // Of the entries, only one that wakes the computer can fire before the
    // user wakes it: the alarm is set for that one.
    goingToSleep_ = true;
    Arm();
    // One already begun, in its second or caught up on, is slept through and
    // cannot wake it: its entries come round now, or the alarm would be set
    // for no occurrence at all and the next that wakes the computer would not.
    const auto state = pending_.StateOfSecond(sys_.clock);
    if (state == morvane::SecondState::Due || state == morvane::SecondState::Missed) {
        ComeRound(sys_.clock.NowUtc());
        Kept();
    }
    pending_.NoteSleep();
}

void ScheduleRunner::Resumed()
{
    goingToSleep_ = false;
    if (!awakeSince_)
        awakeSince_ = sys_.clock.NowUtc();
    const morvane::Clock& clock = sys_.clock;
    const auto second = NextSecond();
    const auto decision = morvane::DecideOnResume(second && second == wakeFor_,
                                                  second ? std::optional(static_cast<double>(*second)) : std::nullopt,
                                                  clock.NowUtc());
    if (decision.holdAwake)
        holdFor_ = second;
    ComeRoundSlept();
    Arm();
    Settle();
    UpdateWarning();
    Reschedule();
}

// What passed while asleep comes round; the occurrence held, which the
// computer may have been woken for, stays.
void ScheduleRunner::ComeRoundSlept()
{
    const morvane::Clock& clock = sys_.clock;
    for (Line& line : lines_) {
        if (!line.entry || !line.entry->on)
            continue;
        const auto moment = Moment(line);
        // The one held is known by its moment: in the hour the clocks go back,
        // its second may be the second pass, where SecondOf gives the first.
        if (!moment || (pending_.IsRunning() && *moment == pending_.Target()))
            continue;
        const std::optional<std::int64_t> at = SecondOf(line);
        if (!at || static_cast<double>(*at) + 1000 > clock.NowUtc())
            continue;
        line.postponed.reset();
        DropPassedSkip(line);
        FindNext(line, clock.NowUtc());
    }
}

void ScheduleRunner::ClockChanged()
{
    // A time-zone change moves every occurrence's moment on the time line.
    Arm();
    Settle();
    UpdateWarning();
    Reschedule();
}

void ScheduleRunner::WarningSwitched()
{
    UpdateWarning();
    Reschedule();
}

void ScheduleRunner::LanguageChanged()
{
    UpdateWarning();
    ShowTip();
    if (onChanged)
        onChanged();
}

bool ScheduleRunner::WokenForTarget() const
{
    if (!wakeFor_ || !pending_.Slept() || !awakeSince_)
        return false;
    const auto second = NextSecond();
    return second == wakeFor_ &&
           morvane::DecideOnResume(true, static_cast<double>(*second), *awakeSince_).fireDespiteSleep &&
           sys_.clock.NowUtc() - *awakeSince_ <= morvane::TaskSchedule::kCatchUpSeconds * 1000;
}

void ScheduleRunner::UpdateKeepAwake()
{
    bool keep = false;
    if (holdFor_ && NextSecond() == holdFor_) {
        const auto state = pending_.StateOfSecond(sys_.clock, WokenForTarget());
        keep = state == morvane::SecondState::Due ||
               (state == morvane::SecondState::Ahead &&
                static_cast<double>(*holdFor_) - sys_.clock.NowUtc() <= morvane::kWakeLeadMs);
    }
    if (!keep)
        holdFor_.reset();
    if (std::exchange(keptAwake_, keep) != keep && v_.keepAwake)
        v_.keepAwake(keep);
}

void ScheduleRunner::UpdateWarning()
{
    const auto seconds = v_.choices.warnBeforeFiring.IsOn() && !due_.empty() ? pending_.WarningSecondsLeft(sys_.clock)
                                                                             : std::optional<int>();
    if (seconds) {
        const morvane::ScheduleEntry& entry = *lines_[due_.front()].entry;
        const std::wstring name = v_.texts(
            Text::ScheduleWarning, {{L"operation", NameOf(DueOperation(), v_.texts)},
                                    {L"time", TwoDigits(entry.time.hour) + L":" + TwoDigits(entry.time.minute)}});
        v_.warning.ShowCountdown(WarningText(name, *seconds, v_.texts));
    } else if (v_.warning.IsShowing()) {
        v_.warning.Dismiss();
    }
}

void ScheduleRunner::Reschedule()
{
    const morvane::Clock& clock = sys_.clock;
    if (!pending_.IsRunning()) {
        v_.tickTimer.SetEnabled(false);
        v_.alarm.Cancel();
        wakeFor_.reset();
        UpdateKeepAwake();
        return;
    }
    // Never shown in a status bar: between the warning's seconds the schedule
    // sleeps until its alarm. The window timer stays a fallback for a modal
    // loop, which does not wait on the alarm; it holds at most 24 days.
    const morvane::WakePlan plan = pending_.PlanWake(clock, {false, v_.choices.warnBeforeFiring.IsOn(), true});
    constexpr double kLongestTimerMs = 0x7FFFFFF0;
    UINT tickInMs = static_cast<UINT>(std::ceil(std::min(plan.tickInMs, kLongestTimerMs))) + 1;
    if (pending_.StateOfSecond(clock, WokenForTarget()) == morvane::SecondState::Due)
        tickInMs = std::min(tickInMs, kQuickBeatMs);
    v_.tickTimer.Schedule(tickInMs);
    if (plan.alarmAtUtc) {
        v_.alarm.SetAt(*plan.alarmAtUtc, clock, DueWakes());
        wakeFor_.reset();
        if (v_.alarm.Wakes() && sys_.power.WakeTimersAllowed())
            wakeFor_ = NextSecond();
    } else {
        v_.alarm.Cancel();
    }
    UpdateKeepAwake();
}

void ScheduleRunner::ShowTip()
{
    std::wstring tip;
    if (const auto operation = DueOperation(); operation && pending_.IsRunning() && pending_.Target() != 0)
        tip = v_.texts(Text::ScheduleTip, {{L"operation", NameOf(*operation, v_.texts)},
                                           {L"moment", MomentText(pending_.Target(), v_.texts)}});
    v_.tray.SetScheduleTip(tip);
}

void ScheduleRunner::Kept()
{
    if (v_.keptChanged)
        v_.keptChanged();
}
