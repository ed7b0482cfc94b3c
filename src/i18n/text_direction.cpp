#include "i18n/text_direction.h"

#include <cstddef>

namespace morvane {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

template <std::size_t N>
bool InAny(const Range (&ranges)[N], char32_t c)
{
    for (const Range& range : ranges)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

// The blocks whose letters are of the bidirectional classes R and AL.
constexpr Range kRightToLeftBlocks[] = {
    {0x0590, 0x08FF},    // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic, Arabic supplements
    {0xFB1D, 0xFDFF},    // Hebrew and Arabic presentation forms A
    {0xFE70, 0xFEFF},    // Arabic presentation forms B
    {0x10800, 0x10FFF},  // historic right-to-left scripts
    {0x1E800, 0x1EFFF},  // Mende Kikakui, Adlam, Arabic mathematical letters
};

// Inside those blocks: combining marks, digits and number signs, which have no
// direction of their own.
constexpr Range kWeakInRightToLeftBlocks[] = {
    {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0600, 0x061A},
    {0x064B, 0x066C}, {0x0670, 0x0670}, {0x06D6, 0x06ED}, {0x06F0, 0x06F9}, {0x0711, 0x0711}, {0x0730, 0x074A},
    {0x07A6, 0x07B0}, {0x07EB, 0x07F3}, {0x0816, 0x082D}, {0x0859, 0x085B}, {0x0890, 0x089F}, {0x08CA, 0x08FF},
    {0xFB1E, 0xFB1E}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
};

// Letters of left-to-right scripts, block by block; symbols and punctuation
// between them stay out.
constexpr Range kLeftToRightLetters[] = {
    {U'A', U'Z'},       {U'a', U'z'},       {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA},   {0x00C0, 0x00D6},
    {0x00D8, 0x00F6},   {0x00F8, 0x02B8},   {0x0370, 0x0373}, {0x0376, 0x037D}, {0x0386, 0x0386},   {0x0388, 0x0482},
    {0x048A, 0x058F},   {0x0900, 0x1FFF},   {0x2C00, 0x2DFF}, {0x3040, 0x9FFF}, {0xA000, 0xD7FF},   {0xF900, 0xFAFF},
    {0xFB00, 0xFB17},   {0xFF21, 0xFF3A},   {0xFF41, 0xFF5A}, {0xFF66, 0xFFDC}, {0x10000, 0x107FF}, {0x11000, 0x1E7FF},
    {0x1F000, 0x1F0FF}, {0x20000, 0x3FFFF},
};

}  // namespace

bool IsRightToLeftLetter(char32_t c) { return InAny(kRightToLeftBlocks, c) && !InAny(kWeakInRightToLeftBlocks, c); }

bool IsLeftToRightLetter(char32_t c) { return InAny(kLeftToRightLetters, c); }

bool ReadsRightToLeft(const std::vector<std::wstring>& texts)
{
    std::size_t rightToLeft = 0;
    std::size_t leftToRight = 0;
    for (const std::wstring& text : texts) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            // wchar_t is UTF-16 on Windows: a surrogate pair is one character.
            char32_t c = static_cast<char32_t>(text[i]);
            if constexpr (sizeof(wchar_t) == 2) {
                if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                    text[i + 1] <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
                    ++i;
                }
            }
            if (IsRightToLeftLetter(c))
                ++rightToLeft;
            else if (IsLeftToRightLetter(c))
                ++leftToRight;
        }
    }
    return rightToLeft > leftToRight;
}

}  // namespace morvane
