#pragma once
// The calls a fake records, as text in the order made, so that a test compares
// a whole sequence at once.

#include <cwchar>
#include <string>
#include <vector>

using CallLog = std::vector<std::wstring>;

inline std::wstring Hex(unsigned long value)
{
    wchar_t text[16];
    swprintf(text, 16, L"0x%lx", value);
    return text;
}
