#pragma once
// The world a simulated computer lives in: one time that runs on whether the
// computer is awake or asleep (the tick count), a system clock that can be set
// apart from it and reads local time by a time zone's rules, daylight saving
// time included, and the fakes of every seam. Timers, the alarm and the loop's
// waits are the simulation's own: nothing here waits for real time, so a run is
// the same every time.

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "common/date_time.h"
#include "win/fakes/fake_appearance.h"
#include "win/fakes/fake_context_menus.h"
#include "win/fakes/fake_dialogs.h"
#include "win/fakes/fake_input.h"
#include "win/fakes/fake_load.h"
#include "win/fakes/fake_network.h"
#include "win/fakes/fake_power.h"
#include "win/fakes/fake_power_requests.h"
#include "win/fakes/fake_privileges.h"
#include "win/fakes/fake_process.h"
#include "win/fakes/fake_running_programs.h"
#include "win/fakes/fake_shell.h"
#include "win/fakes/fake_time.h"
#include "win/fakes/fake_window_messages.h"
#include "schedule/repeat_rules.h"
#include "win32/alarm.h"
#include "win32/application.h"
#include "win32/platform.h"
#include "win32/timer.h"

namespace sim {

using morvane::kMsPerDay;

// Zones east and west of UTC, with and without daylight saving time, by the
// rules in force today.
enum class Zone { Utc, Berlin, NewYork, Kolkata };
constexpr Zone kZones[] = {Zone::Utc, Zone::Berlin, Zone::NewYork, Zone::Kolkata};

inline const wchar_t* ZoneName(Zone zone)
{
    switch (zone) {
    case Zone::Utc:
        return L"UTC";
    case Zone::Berlin:
        return L"Berlin";
    case Zone::NewYork:
        return L"New York";
    case Zone::Kolkata:
        return L"Kolkata";
    }
    return L"?";
}

constexpr std::int64_t kMinute = 60000;
constexpr std::int64_t kHour = 60 * kMinute;

// The day number (days since 1899-12-30) of a date.
inline std::int64_t DayNumber(int year, int month, int day)
{
    return static_cast<std::int64_t>(*morvane::EncodeDate(year, month, day));
}

inline int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The nth Sunday (1-based; 0 for the last) of a month, as a day number.
inline std::int64_t SundayOf(int year, int month, int nth)
{
    if (nth == 0) {
        const std::int64_t last = DayNumber(year, month, DaysInMonth(year, month));
        return last - morvane::DayOfWeek(static_cast<double>(last));
    }
    const std::int64_t first = DayNumber(year, month, 1);
    const int toSunday = (7 - morvane::DayOfWeek(static_cast<double>(first))) % 7;
    return first + toSunday + 7 * (nth - 1);
}

// The span of daylight saving time of a year, on the UTC time line; none for
// a zone without it.
inline std::optional<std::pair<std::int64_t, std::int64_t>> SummerOf(Zone zone, int year)
{
    switch (zone) {
    case Zone::Berlin:
        return std::pair{SundayOf(year, 3, 0) * kMsPerDay + 1 * kHour, SundayOf(year, 10, 0) * kMsPerDay + 1 * kHour};
    case Zone::NewYork:
        return std::pair{SundayOf(year, 3, 2) * kMsPerDay + 7 * kHour, SundayOf(year, 11, 1) * kMsPerDay + 6 * kHour};
    default:
        return std::nullopt;
    }
}

inline std::int64_t StandardOffset(Zone zone)
{
    switch (zone) {
    case Zone::Berlin:
        return 1 * kHour;
    case Zone::NewYork:
        return -5 * kHour;
    case Zone::Kolkata:
        return 5 * kHour + 30 * kMinute;
    default:
        return 0;
    }
}

inline std::int64_t OffsetAt(Zone zone, std::int64_t utc)
{
    const int year = morvane::DecodeDate(static_cast<double>(utc / kMsPerDay)).year;
    const auto summer = SummerOf(zone, year);
    const bool inSummer = summer && utc >= summer->first && utc < summer->second;
    return StandardOffset(zone) + (inSummer ? kHour : 0);
}

inline std::int64_t LocalAt(Zone zone, std::int64_t utc) { return utc + OffsetAt(zone, utc); }

// Time as the simulated computer has it.
struct Time {
    // Milliseconds since the run began; runs on while asleep, as the tick count does.
    double real = 0;
    // The system clock's UTC reading at the run's start, and how far it has
    // been set since.
    double startUtc = 0;
    double setBy = 0;
    Zone zone = Zone::Utc;
    std::uint32_t tickBase = 3'000'000'000u;  // wraps within the run's first two months

    double SystemUtc() const { return startUtc + real + setBy; }
    std::uint32_t Tick() const { return tickBase + static_cast<std::uint32_t>(static_cast<std::int64_t>(real)); }
    // The real moment at which the system clock reads a UTC moment, as it is set now.
    double RealAt(double utc) const { return utc - startUtc - setBy; }
};

// The system clock in the time zone: the local time, where a local time lies on
// the UTC time line, and the UTC reading with its fraction.
class Clock : public morvane::Clock {
public:
    explicit Clock(const Time& time) : time_(time) {}
    morvane::DateTime Now() const override
    {
        const double utc = time_.SystemUtc();
        const double whole = std::floor(utc);
        return (static_cast<double>(LocalAt(time_.zone, static_cast<std::int64_t>(whole))) + (utc - whole)) /
               static_cast<double>(kMsPerDay);
    }
    double NowUtc() const override { return time_.SystemUtc(); }
    std::optional<morvane::UtcMoments> ToUtc(std::int64_t localMs) const override
    {
        const Zone zone = time_.zone;
        return morvane::LocalToUtc(localMs, [zone](std::int64_t utc) { return std::optional(LocalAt(zone, utc)); });
    }

private:
    const Time& time_;
};

// A window timer that keeps the simulation's time: due a while after it was
// set, again each interval until stopped or set anew.
class Timer : public ui::TickTimer {
public:
    explicit Timer(const Time& time) : time_(time) {}
    bool IsEnabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override
    {
        if (enabled)
            Arm();
        enabled_ = enabled;
    }
    void Schedule(UINT intervalMs) override
    {
        interval_ = intervalMs;
        Arm();
        enabled_ = true;
    }
    double DueReal() const { return due_; }
    // Rings it, as the loop does with a WM_TIMER; a timer not set anew meanwhile
    // comes again an interval later.
    void Fire()
    {
        const unsigned serial = serial_;
        if (OnTimer)
            OnTimer();
        if (enabled_ && serial == serial_)
            due_ = time_.real + interval_;
    }

private:
    void Arm()
    {
        due_ = time_.real + interval_;
        ++serial_;
    }
    const Time& time_;
    bool enabled_ = false;
    UINT interval_ = 50;
    double due_ = 0;
    unsigned serial_ = 0;
};

// The waitable timer's alarm on the system clock: it moves with the clock when
// that is set, and wakes a sleeping computer when asked to and able to.
class Alarm : public ui::WakeAlarm {
public:
    explicit Alarm(FakePower& power) : power_(power) {}
    void SetAt(double utc, const morvane::Clock&, bool wake) override
    {
        due_ = utc;
        set_ = true;
        wakes_ = wake && power_.resumeSupported;
        wakeRefused_ = wake && !power_.resumeSupported;
    }
    void Cancel() override { set_ = false; }
    bool Wakes() const override { return set_ && wakes_; }
    bool WakeRefused() const override { return set_ && wakeRefused_; }
    bool IsSet() const { return set_; }
    double DueUtc() const { return due_; }
    void Ring()
    {
        set_ = false;
        if (OnRing)
            OnRing();
    }

private:
    FakePower& power_;
    double due_ = 0;
    bool set_ = false;
    bool wakes_ = false;
    bool wakeRefused_ = false;
};

// The loop's waits on kernel objects, looked at when the simulation says so.
class Loop : public ui::Waitables {
public:
    void AddWaitable(HANDLE handle, std::function<void()> action) override
    {
        waits_.push_back({handle, std::move(action)});
    }
    void RemoveWaitable(HANDLE handle) override
    {
        std::erase_if(waits_, [handle](const auto& wait) { return wait.first == handle; });
    }
    // Runs the actions of the objects signalled, one at a time as the loop
    // would, until none is left; false when they never stop coming.
    bool RunSignalled()
    {
        for (int round = 0; round < 1000; ++round) {
            const auto signalled = std::find_if(waits_.begin(), waits_.end(), [](const auto& wait) {
                return ::WaitForSingleObject(wait.first, 0) == WAIT_OBJECT_0;
            });
            if (signalled == waits_.end())
                return true;
            const auto action = signalled->second;
            action();
        }
        return false;
    }
    size_t Count() const { return waits_.size(); }

private:
    std::vector<std::pair<HANDLE, std::function<void()>>> waits_;
};

// Every seam's fake, on the simulation's time.
struct World {
    Time time;
    FakeTime fakeTime;  // the tick the input fake reads, kept in step with time
    Clock clock{time};
    FakeDialogs dialogs;
    FakeContextMenus menus;
    FakeShell shell;
    FakePower power;
    FakePrivileges privileges{power};
    FakeWindowMessages messages{power.calls};
    FakePowerRequests requests{power.calls};
    FakeProcess process;
    FakeInput input{fakeTime};
    FakeNetwork network;
    FakeRunningPrograms programs;
    FakeLoad load{programs};
    FakeAppearance appearance;
    FakeBattery battery;
    ui::Application app;
    const ui::Platform platform{clock,   dialogs, menus,   shell,    power,      privileges, requests, messages,
                                process, input,   network, programs, appearance, load,       battery};

    void SyncTick() { fakeTime.tick = time.Tick(); }
};

}  // namespace sim
