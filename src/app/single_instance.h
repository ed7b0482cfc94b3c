#pragma once
// One running copy per settings folder and user session. A second start hands
// its arguments to the running copy's main window and ends with what that copy
// answers; when the running copy is on its way out, the second start waits for
// it to go and becomes the running copy itself. Copies that keep their settings
// apart (a renamed exe) run side by side.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/text_catalogue.h"
#include "win32/handles.h"
#include "win32/mapped_view.h"
#include "win32/platform.h"

class SingleInstance {
public:
    // Copies with one key are one program: KeyOf gives it.
    explicit SingleInstance(const std::wstring& key);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // What decides the settings folder: copies of one name started from two
    // folders share it, and so must not run side by side; a copy that keeps
    // its settings beside it is one program with any copy started from there.
    static std::wstring KeyOf(ui::Shell& shell);
    // The name of the guard's kernel object for a key.
    static std::wstring GuardName(const std::wstring& key);

    enum class Role {
        First,    // no other copy runs
        Second,   // another copy runs and may be handed the command
        ShutOut,  // another copy runs with rights (an elevated one) that keep this one out
    };
    Role GetRole() const { return role_; }

    // Tells later starts where the main window is.
    void Publish(HWND mainWindow);
    // The message loop has ended: later starts wait for this copy to go.
    void MarkEnding();

    // How long a second start waits for a copy that is starting, one that is
    // ending, and an answer.
    struct Patience {
        DWORD startingMs = 10000;
        DWORD endingMs = 30000;
        DWORD answerMs = 10000;
    };
    enum class HandOverStatus {
        Answered,  // the running copy took the command; its reply says how it went
        TookOver,  // the running copy went away meanwhile: this one is the first now
        Hung,      // it did not answer
        Filtered,  // the system kept the command from it (it runs elevated)
        Starting,  // it did not get as far as its window
        Ending,    // it is on its way out and did not go
    };
    struct HandOverResult {
        HandOverStatus status;
        LRESULT reply = 0;
    };
    // Sends the arguments to the running copy's main window. Only for Role::Second.
    HandOverResult HandOver(const std::vector<std::wstring>& arguments, const Patience& patience);
    HandOverResult HandOver(const std::vector<std::wstring>& arguments) { return HandOver(arguments, Patience{}); }

    // How a second start ends after a hand-over that did not take it over: the
    // exit code, and the message to show (empty for none).
    struct SecondStartEnd {
        int exitCode;
        std::wstring message;
    };
    static SecondStartEnd EndOf(const HandOverResult& result,
                                const morvane::TextCatalogue& texts = morvane::EnglishTexts());

    // A hand-over's text: the arguments, after the tick count (GetTickCount64)
    // by which the second start must have its answer.
    static std::wstring HandOverText(const std::vector<std::wstring>& arguments, ULONGLONG answerBy);
    // The arguments of a hand-over's text; nullopt for a text that is not one,
    // and for one that comes after its second start gave up waiting and told
    // the user that nothing was done.
    static std::optional<std::vector<std::wstring>> ArgumentsOf(std::wstring_view text, ULONGLONG now);

    // The WM_COPYDATA tag of a hand-over.
    static constexpr ULONG_PTR kHandOverTag = 0x4D6F7276;  // "Morv"
    // What the running copy's main window answers a hand-over with.
    static constexpr LRESULT kReplyIgnored = 0;  // not a hand-over it could read
    static constexpr LRESULT kReplyDone = 1;
    static constexpr LRESULT kReplyRefused = 2;  // read, but it could not be carried out
    static constexpr LRESULT kReplyEnding = 3;   // too late: the copy is ending

private:
    struct Shared;
    void BecomeFirst();
    // Waits up to the time given for the running copy to let go of the guard.
    bool TakeOver(DWORD waitMs);
    HWND PublishedWindow(bool& ending) const;

    // What the running copy tells later starts; null when it has no view of it.
    Shared* Words() const;

    ui::UniqueHandle mutex_;
    ui::UniqueHandle mapping_;
    ui::UniqueView view_;
    bool owned_ = false;
    Role role_ = Role::First;
    std::wstring name_;
};
