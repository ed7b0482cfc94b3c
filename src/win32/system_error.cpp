#include "win32/system_error.h"

#include "common/os_error_text.h"

namespace ui {

std::wstring SystemErrorDescription(DWORD code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", buffer ? length : 0);
    ::LocalFree(buffer);
    return text;
}

std::wstring SystemErrorText(DWORD code)
{
    return morvane::OsErrorText(code, code ? SystemErrorDescription(code) : std::wstring());
}

}  // namespace ui
