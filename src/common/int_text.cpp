/*
 * Both parsers hand their digits to one accumulator that works in 64 bits, so the 32-bit limits
 * are checked only after the whole text has been read. ParseInt32 first strips blanks, a sign and
 * a hexadecimal prefix, in that order; ParseDigits passes its text on untouched. A text that fails
 * at any step yields nullopt, not the part read so far.
 */
#include "common/int_text.h"

#include <limits>

namespace morvane {

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// A digit too large for the base gives -1 too: 'a' is 10, which counts in base 16 but not in base
// 10.
int DigitValue(wchar_t c, int base)
{
    int value = -1;
    if (c >= L'0' && c <= L'9')
        value = c - L'0';
    else if (c >= L'a' && c <= L'f')
        value = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F')
        value = c - L'A' + 10;
    return value < base ? value : -1;
}

// The whole text as digits of the base, at least one; the magnitude is capped just
// above the 32-bit range so that long texts cannot overflow the accumulator.
std::optional<std::int64_t> ParseMagnitude(std::wstring_view digits, int base)
{
    if (digits.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (wchar_t c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // The loop runs on after capping, since a later bad character must still refuse the text.
        // 2147483648 itself stays uncapped because -2147483648 needs that magnitude.
        if (magnitude > kInt32Max + 1)
            magnitude = kInt32Max + 2;
    }
    return magnitude;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::wstring_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == L' ')
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) {
        negative = text[pos] == L'-';
        ++pos;
    }

    int base = 10;
    const std::wstring_view rest = text.substr(pos);
    if (rest.starts_with(L"0x") || rest.starts_with(L"0X")) {
        base = 16;
        pos += 2;
    } else if (!rest.empty() && (rest[0] == L'x' || rest[0] == L'X' || rest[0] == L'$')) {
        base = 16;
        pos += 1;
    }

    // A bare prefix such as "0x" leaves no digits here and is refused.
    const auto magnitude = ParseMagnitude(text.substr(pos), base);
    if (!magnitude)
        return std::nullopt;
    const std::int64_t value = negative ? -*magnitude : *magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > kInt32Max)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDigits(std::wstring_view text)
{
    const auto magnitude = ParseMagnitude(text, 10);
    if (!magnitude || *magnitude > kInt32Max)
        return std::nullopt;
    return static_cast<std::int32_t>(*magnitude);
}

}  // namespace morvane
