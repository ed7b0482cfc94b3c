#pragma once
// How the one task is scheduled: at a date and time, after a countdown, or not at all.

namespace morvane {

enum class ScheduleMode { None, Timing, Countdown };

}  // namespace morvane
