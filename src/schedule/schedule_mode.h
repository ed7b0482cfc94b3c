#pragma once
// How the one task is scheduled: at a date and time, after a countdown, when an
// event happens, or not at all.

namespace morvane {

enum class ScheduleMode { None, Timing, Countdown, Event };

}  // namespace morvane
