#pragma once
// How a part of the program with no window of its own speaks to the user: a
// plain message, an error box, a question, and the top-level handler around a
// callback from the system. The application lends its title and the box's
// owner; the dialogs seam shows the box.

#include <windows.h>

#include <functional>
#include <string>

namespace morvane {
class AppError;
}

namespace ui {

class Application;
class Dialogs;

class Reporter {
public:
    // Both must outlive the reporter.
    Reporter(const Application& app, Dialogs& dialogs) : app_(&app), dialogs_(&dialogs) {}

    // One OK button, no icon.
    void ShowMessage(const std::wstring& text) const;
    // The error icon and one OK button.
    void ShowError(const std::wstring& text) const;
    // An error's message as the user reads it, in the language on show.
    std::wstring Wording(const morvane::AppError& error) const;
    // An error that leaves the action is shown in the error box, and the program goes on.
    void Guarded(const std::function<void()>& action) const;
    // The warning icon, the title as caption, and the buttons given; brought
    // to the front while no window of the program shows. The button pressed.
    int Warn(const std::wstring& text, UINT buttons) const;
    // A task-modal question owned by the window the user works in; the button pressed.
    int Ask(const std::wstring& text, const std::wstring& caption, UINT type) const;

private:
    const Application* app_;
    Dialogs* dialogs_;
};

}  // namespace ui
