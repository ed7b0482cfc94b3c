#pragma once
// The warning window FWarn: a small topmost window in the bottom-right corner
// of the desktop that counts down to an armed task and offers to postpone it,
// cancel it or run it at once. Made hidden at the first warning and owned by
// the main window. It never takes the keyboard focus or the foreground from what
// the user is working in: it shows without activation, and its buttons answer
// the mouse without focusing themselves.

#include <functional>
#include <string>

#include "win32/controls/button.h"
#include "win32/controls/label.h"
#include "win32/form.h"
#include "win32/handles.h"

class WarningWindow : public ui::Form {
public:
    WarningWindow(ui::Application& app, const ui::Platform& platform, HWND owner);

    // "<operation> in <n> seconds" ("now" at 0), and after a line break what
    // else the user should know of it, in a line of its own under it. Shows the
    // window in the corner when it is hidden; when it already shows, only the
    // text changes, so it stays where the user may have moved it.
    void ShowCountdown(const std::wstring& text);
    // Why an answer could not be carried out, shown in place of the countdown
    // until the window goes or the notice is cleared (an empty text).
    void SetNotice(std::wstring text);
    void Dismiss();

    // Each button's callback acts first; the window then goes at the loop's next
    // turn, unless the callback left a notice to read. Hiding can hold the
    // thread (under Wine with no window manager, for two seconds), and an answer
    // must not wait for it.
    std::function<void()> onPostpone;
    std::function<void()> onCancel;
    std::function<void()> onDoItNow;
    // The close box hides the window; the task still fires at its time.
    std::function<void()> onClosed;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void RescaleOwnResources() override;
    void TextsTranslated() override;

private:
    static constexpr UINT kHideMessage = WM_APP + 1;

    void PlaceInCorner();
    void Answer(const std::function<void()>& callback);

    ui::UniqueFont messageFont_;
    ui::Label* message_;
    ui::Label* more_;
    std::wstring notice_;
    // An answer is being carried out: a dismissal waits until it is done.
    bool answering_ = false;
    // Answered, and gone at the loop's next turn (or at once, when no answer
    // is being carried out); further clicks queued behind are not answers.
    bool hidePending_ = false;
};
