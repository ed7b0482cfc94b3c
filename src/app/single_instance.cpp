#include "app/single_instance.h"

#include <cstdint>
#include <cwchar>

#include "schedule/command_line.h"

namespace {

// Kernel object names may not hold backslashes: the path goes in as a hash.
std::wstring NameFor(const std::wstring& executablePath)
{
    std::wstring lowered = executablePath;
    ::CharLowerBuffW(lowered.data(), static_cast<DWORD>(lowered.size()));
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (wchar_t ch : lowered) {
        hash ^= static_cast<std::uint16_t>(ch);
        hash *= 1099511628211ull;
    }
    wchar_t text[17];
    std::swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(hash));
    // Local: one guard per user session.
    return std::wstring(L"Local\\Morvane-") + text;
}

}  // namespace

SingleInstance::SingleInstance(const std::wstring& executablePath) : name_(NameFor(executablePath))
{
    mutex_.Reset(::CreateMutexW(nullptr, FALSE, name_.c_str()));
    // Without a guard (the call failed) the program runs as if it were alone.
    first_ = !mutex_ || ::GetLastError() != ERROR_ALREADY_EXISTS;
    if (!first_)
        return;
    mapping_.Reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(std::uint64_t),
                                        (name_ + L"-window").c_str()));
    if (mapping_)
        published_ = static_cast<HWND*>(::MapViewOfFile(mapping_.Get(), FILE_MAP_WRITE, 0, 0, sizeof(HWND)));
}

SingleInstance::~SingleInstance()
{
    if (published_) {
        *published_ = nullptr;
        ::UnmapViewOfFile(published_);
    }
}

void SingleInstance::Publish(HWND mainWindow)
{
    if (published_)
        *published_ = mainWindow;
}

bool SingleInstance::HandOver(const std::vector<std::wstring>& arguments) const
{
    const std::wstring payload = morvane::JoinArguments(arguments);
    COPYDATASTRUCT data{kHandOverTag, static_cast<DWORD>((payload.size() + 1) * sizeof(wchar_t)),
                        const_cast<wchar_t*>(payload.c_str())};
    // The running copy may still be starting: its window comes a moment later.
    for (int attempt = 0; attempt < 100; ++attempt) {
        ui::UniqueHandle mapping(::OpenFileMappingW(FILE_MAP_READ, FALSE, (name_ + L"-window").c_str()));
        HWND window = nullptr;
        if (mapping) {
            if (auto* view = static_cast<HWND*>(::MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, sizeof(HWND)))) {
                window = *view;
                ::UnmapViewOfFile(view);
            }
        }
        if (window && ::IsWindow(window)) {
            // The running copy may bring its window forward for this start.
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            ::AllowSetForegroundWindow(process);
            DWORD_PTR result = 0;
            return ::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                         10000, &result) != 0;
        }
        ::Sleep(100);
    }
    return false;
}
