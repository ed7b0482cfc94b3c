#pragma once
// The status bar text of an armed task: "Only: D day - M minute - S second".

#include <cstdint>
#include <functional>
#include <string>

#include "common/date_time.h"
#include "i18n/text_catalogue.h"

namespace morvane {

// D, M and S are totals of the span between the clock and the target (whole days,
// whole minutes, whole seconds), never negative; each reads the clock afresh.
// Never fails, whatever the target.
std::wstring RemainingText(DateTime target, const std::function<DateTime()>& clock,
                           const TextCatalogue& texts = EnglishTexts());

// "M minute - S second", the numbers as given: the wording every status text
// shares.
std::wstring MinuteSecondText(std::int64_t minutes, std::int64_t seconds, const TextCatalogue& texts = EnglishTexts());

}  // namespace morvane
