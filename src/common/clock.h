#pragma once
// The local wall clock, as the task rules read it; tests hand in one that moves
// only when told.

#include "common/date_time.h"

namespace morvane {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};

}  // namespace morvane
