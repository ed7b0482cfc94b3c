#include "common/os_error_text.h"

namespace morvane {

std::wstring OsErrorText(unsigned long code, std::wstring description)
{
    if (code == 0)
        return L"A call to an OS function failed";
    // The system's texts end in a period and a line break of their own.
    while (!description.empty() && (description.back() <= L' ' || description.back() == L'.'))
        description.pop_back();
    return L"System Error.  Code: " + std::to_wstring(code) + L".\r\n" + description + L".";
}

}  // namespace morvane
