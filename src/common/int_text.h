#pragma once
// Integer texts as the program reads them from fields and from the settings file.

#include <cstdint>
#include <optional>
#include <string_view>

namespace morvane {

// Leading blanks, then an optional sign, then decimal digits, or hexadecimal
// digits after "0x", "0X", "x", "X" or "$". Nothing may follow the digits.
// Values outside the signed 32-bit range, and every other text, give nullopt.
std::optional<std::int32_t> ParseInt32(std::wstring_view text);

// Only decimal digits (leading zeros welcome); nullopt for anything else,
// including the empty text and values beyond the signed 32-bit range.
std::optional<std::int32_t> ParseDigits(std::wstring_view text);

}  // namespace morvane
