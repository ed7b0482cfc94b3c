#pragma once
// The status bar text of an armed task: "Only: D day - M minute - S second".

#include <functional>
#include <string>

#include "common/date_time.h"

namespace morvane {

// D, M and S are totals of the span between the clock and the target (whole days,
// whole minutes, whole seconds), never negative; each reads the clock afresh.
// Never fails, whatever the target.
std::wstring RemainingText(DateTime target, const std::function<DateTime()>& clock);

}  // namespace morvane
