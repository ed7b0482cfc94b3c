/*
 * Turns a Windows error code into text and then into an error to raise. SystemError takes the
 * description back out of the finished text, so it depends on that text's layout.
 */
#include "win32/system_error.h"

#include "common/os_error_text.h"

namespace ui {

std::wstring SystemErrorDescription(DWORD code)
{
    wchar_t* buffer = nullptr;
    // Without IGNORE_INSERTS a message holding %1 would look for arguments, and none are passed.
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

morvane::AppError SystemError(DWORD code)
{
    if (!code)
        return morvane::AppError(SystemErrorText(code), L"CallFailed", {});
    const std::wstring text = SystemErrorText(code);
    // The description as the text holds it: between the first line break and the closing full stop.
    const size_t start = text.find(L"\r\n");
    // The 3 is the line break and the full stop: a break at 22 in 30 characters gives 5 from 24.
    const std::wstring description = start == std::wstring::npos ? L""
                                                                 : text.substr(start + 2, text.size() - start - 3);
    return morvane::AppError(text, L"SystemError", {{L"code", std::to_wstring(code)}, {L"description", description}});
}

}  // namespace ui
