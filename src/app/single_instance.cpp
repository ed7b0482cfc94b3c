#include "app/single_instance.h"

#include <cstdint>
#include <cwchar>
#include <optional>

#include "schedule/command_line.h"
#include "settings/program_folders.h"

// What the running copy tells later starts, in a small mapping beside the guard.
// The window travels as 64 bits, which a window handle's value always fits.
struct SingleInstance::Shared {
    std::uint64_t window;  // 0 until the main window is made
    std::uint32_t ending;  // its message loop has ended
};

namespace {

// How often a waiting start looks again.
constexpr DWORD kLookEveryMs = 100;

HWND AsWindow(std::uint64_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }

}  // namespace

std::wstring SingleInstance::KeyOf(ui::Shell& shell)
{
    const ProgramFolders folders(shell);
    return folders.SettingsKey(folders.KeepsSettingsBeside());
}

// Kernel object names may not hold backslashes: the key goes in as a hash, of
// its lower case, as the file system compares folder names.
std::wstring SingleInstance::GuardName(const std::wstring& key)
{
    std::wstring lowered = key;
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

SingleInstance::SingleInstance(const std::wstring& key) : name_(GuardName(key))
{
    // Owned for as long as this copy runs, so that a later start can wait for it to go.
    mutex_.Reset(::CreateMutexW(nullptr, TRUE, name_.c_str()));
    const DWORD error = ::GetLastError();
    if (!mutex_ && error == ERROR_ACCESS_DENIED) {
        // Made by a copy with rights this one lacks: it runs, out of this one's reach.
        role_ = Role::ShutOut;
        return;
    }
    if (mutex_ && error == ERROR_ALREADY_EXISTS) {
        role_ = Role::Second;
        return;
    }
    // Any other failure leaves no guard: the program runs as if it were alone.
    owned_ = static_cast<bool>(mutex_);
    BecomeFirst();
}

SingleInstance::~SingleInstance()
{
    if (Shared* shared = Words()) {
        shared->window = 0;
        shared->ending = 1;
    }
    view_.Reset();
    // Last of all, once the settings are written: a start waiting for this copy to go
    // reads them next.
    if (owned_)
        ::ReleaseMutex(mutex_.Get());
}

SingleInstance::Shared* SingleInstance::Words() const { return static_cast<Shared*>(view_.Get()); }

void SingleInstance::BecomeFirst()
{
    role_ = Role::First;
    mapping_.Reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Shared),
                                        (name_ + L"-window").c_str()));
    if (mapping_)
        view_.Reset(::MapViewOfFile(mapping_.Get(), FILE_MAP_WRITE, 0, 0, sizeof(Shared)));
    // A copy that went before may have left its words here, kept by a start that
    // was reading them.
    if (Shared* shared = Words())
        *shared = Shared{};
}

void SingleInstance::Publish(HWND mainWindow)
{
    if (Shared* shared = Words())
        shared->window = reinterpret_cast<std::uintptr_t>(mainWindow);
}

void SingleInstance::MarkEnding()
{
    if (Shared* shared = Words())
        shared->ending = 1;
}

bool SingleInstance::TakeOver(DWORD waitMs)
{
    // Abandoned: the copy ended without letting go (killed, or the session's end).
    const DWORD result = ::WaitForSingleObject(mutex_.Get(), waitMs);
    if (result != WAIT_OBJECT_0 && result != WAIT_ABANDONED)
        return false;
    owned_ = true;
    BecomeFirst();
    return true;
}

HWND SingleInstance::PublishedWindow(bool& ending) const
{
    ui::UniqueHandle mapping(::OpenFileMappingW(FILE_MAP_READ, FALSE, (name_ + L"-window").c_str()));
    ending = false;
    if (!mapping)
        return nullptr;
    const ui::UniqueView view(::MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, sizeof(Shared)));
    if (!view)
        return nullptr;
    const auto* words = static_cast<const Shared*>(view.Get());
    ending = words->ending != 0;
    return AsWindow(words->window);
}

SingleInstance::HandOverResult SingleInstance::HandOver(const std::vector<std::wstring>& arguments,
                                                        const Patience& patience)
{
    const ULONGLONG begun = ::GetTickCount64();
    std::optional<ULONGLONG> endingSince;
    // The first look does not wait: most running copies answer at once.
    for (DWORD wait = 0;; wait = kLookEveryMs) {
        if (TakeOver(wait))
            return {HandOverStatus::TookOver};
        const ULONGLONG now = ::GetTickCount64();
        bool ending = false;
        const HWND window = PublishedWindow(ending);
        // A window that went is a copy on its way out, too.
        ending = ending || (window && !::IsWindow(window));
        if (window && !ending) {
            // The running copy may bring its window forward for this start.
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            ::AllowSetForegroundWindow(process);
            // A sent message outlives its timeout: the running copy might take it
            // up after this start has said that nothing was done, were it not
            // told when to stop. The last quarter of the wait is left for its
            // work and its answer.
            const std::wstring text = HandOverText(arguments,
                                                   ::GetTickCount64() + patience.answerMs - patience.answerMs / 4);
            COPYDATASTRUCT data{kHandOverTag, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
                                const_cast<wchar_t*>(text.c_str())};
            DWORD_PTR reply = 0;
            ::SetLastError(ERROR_SUCCESS);
            if (::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                      patience.answerMs, &reply)) {
                if (static_cast<LRESULT>(reply) != kReplyEnding)
                    return {HandOverStatus::Answered, static_cast<LRESULT>(reply)};
                ending = true;
            } else if (::GetLastError() == ERROR_ACCESS_DENIED) {
                // The message filter drops it from a lower integrity level.
                return {HandOverStatus::Filtered};
            } else {
                // Busy going, not hung, when it has said so meanwhile or its window went.
                bool saidEnding = false;
                PublishedWindow(saidEnding);
                if (!saidEnding && ::IsWindow(window))
                    return {HandOverStatus::Hung};
                ending = true;
            }
        }
        if (ending) {
            if (!endingSince)
                endingSince = now;
            if (now - *endingSince >= patience.endingMs)
                return {HandOverStatus::Ending};
        } else if (now - begun >= patience.startingMs) {
            return {HandOverStatus::Starting};
        }
    }
}

std::wstring SingleInstance::HandOverText(const std::vector<std::wstring>& arguments, ULONGLONG answerBy)
{
    std::vector<std::wstring> fields{std::to_wstring(answerBy)};
    fields.insert(fields.end(), arguments.begin(), arguments.end());
    return morvane::JoinArguments(fields);
}

std::optional<std::vector<std::wstring>> SingleInstance::ArgumentsOf(std::wstring_view text, ULONGLONG now)
{
    auto fields = morvane::SplitArguments(text);
    if (!fields || fields->empty())
        return std::nullopt;
    const std::wstring& answerBy = fields->front();
    wchar_t* end = nullptr;
    const unsigned long long deadline = std::wcstoull(answerBy.c_str(), &end, 10);
    if (answerBy.empty() || answerBy[0] < L'0' || answerBy[0] > L'9' || *end != L'\0' || now > deadline)
        return std::nullopt;
    fields->erase(fields->begin());
    return fields;
}

SingleInstance::SecondStartEnd SingleInstance::EndOf(const HandOverResult& result, const morvane::TextCatalogue& texts)
{
    using morvane::kExitDone, morvane::kExitNotReached, morvane::kExitRefused;
    using morvane::Text;
    switch (result.status) {
    case HandOverStatus::Answered:
        if (result.reply == kReplyDone)
            return {kExitDone, {}};
        // The running copy has told the user why.
        if (result.reply == kReplyRefused)
            return {kExitRefused, {}};
        return {kExitNotReached, texts(Text::NotTaken)};
    case HandOverStatus::TookOver:
        return {kExitDone, {}};
    case HandOverStatus::Hung:
        return {kExitNotReached, texts(Text::NoAnswer)};
    case HandOverStatus::Filtered:
        return {kExitNotReached, texts(Text::ShutOut)};
    case HandOverStatus::Starting:
        return {kExitNotReached, texts(Text::NotStarted)};
    case HandOverStatus::Ending:
        return {kExitNotReached, texts(Text::Closing)};
    }
    return {kExitNotReached, {}};
}
