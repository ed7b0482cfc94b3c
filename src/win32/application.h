#pragma once
// The application object: its title, its main window, the message loop, the
// owner of modal boxes and the top-level error handler. The program makes one
// in its entry point and hands it to each window it makes (a test makes its
// own), so nothing reaches for it as a global.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/app_error.h"
#include "win32/dpi.h"

namespace ui {

class Dialogs;
class Form;

// Kernel objects waited on beside the messages: the action runs on the loop's
// thread when its object is signalled. The application's loop, or a test's.
class Waitables {
public:
    virtual ~Waitables() = default;
    virtual void AddWaitable(HANDLE handle, std::function<void()> action) = 0;
    virtual void RemoveWaitable(HANDLE handle) = 0;
};

class Application : public Waitables {
public:
    const std::wstring& Title() const { return title_; }
    void SetTitle(std::wstring title) { title_ = std::move(title); }
    // An error as the user reads it, in the language on show; its English
    // message until a wording is given.
    std::wstring Wording(const morvane::AppError& error) const { return wording_ ? wording_(error) : error.Message(); }
    // Given by a window, and dropped when that window goes: another made
    // meanwhile keeps the wording it gave.
    void SetWording(const void* owner, std::function<std::wstring(const morvane::AppError&)> wording)
    {
        wordingOwner_ = owner;
        wording_ = std::move(wording);
    }
    void DropWording(const void* owner)
    {
        if (wordingOwner_ == owner)
            SetWording(nullptr, nullptr);
    }

    // The first open form that no window owns; the message loop shows it and
    // the quit request ends it. A main window made to replace another (a test's)
    // becomes the main one once the other is gone.
    Form* MainForm() const;
    // Set before Run to start with the main window not shown.
    void SetStartMinimized(bool minimized) { startMinimized_ = minimized; }

    // Shows the main window (centred, unless it is to start minimized) and
    // dispatches messages until a quit request. Returns the quit code.
    int Run(int showCommand);
    // Dispatches the messages waiting now, without waiting for more.
    void ProcessMessages();
    void Terminate();

    // The window that should own a modal box now: the active window of the
    // program, else the main window while it shows, else whatever is active.
    HWND ModalOwner() const;

    // The DPI a window that none of the program's windows owns is laid out for
    // when made (an owned one starts at its owner's); the primary display's.
    DpiScale StartDpi() const { return startDpi_; }
    void SetStartDpi(DpiScale dpi) { startDpi_ = dpi; }

    // Whether the program's windows are laid out right to left: the open ones
    // follow a change at once, and a window made while it is on starts so.
    bool IsRightToLeft() const { return rightToLeft_; }
    void SetRightToLeft(bool on);

    // The program's open windows, in creation order.
    const std::vector<Form*>& Forms() const { return forms_; }
    void AddForm(Form* form) { forms_.push_back(form); }
    void RemoveForm(Form* form) { std::erase(forms_, form); }

    // Handles one message for the loop (dialog keys first); false on WM_QUIT.
    bool HandleMessage(MSG& msg);
    // Dispatches messages and signalled waitables until the condition no longer
    // holds or a quit request comes (which is left for the outer loop).
    void RunWhile(const std::function<bool()>& condition);

    // The loop waits on these beside the messages.
    void AddWaitable(HANDLE handle, std::function<void()> action) override;
    void RemoveWaitable(HANDLE handle) override;

private:
    // Waits for a message or a waitable and handles the one that came; false
    // once WM_QUIT was taken.
    bool WaitAndDispatch(MSG& msg);
    std::vector<HANDLE> WaitHandles() const;
    // Runs the action of the waitable a wait's result names; false for any other result.
    bool RunIfSignalled(DWORD waitResult);

    struct Waitable {
        HANDLE handle;
        std::function<void()> action;
    };
    std::vector<Waitable> waitables_;
    std::wstring title_;
    std::function<std::wstring(const morvane::AppError&)> wording_;
    const void* wordingOwner_ = nullptr;
    DpiScale startDpi_;
    bool startMinimized_ = false;
    bool rightToLeft_ = false;
    std::vector<Form*> forms_;
};

// Runs a piece of an event handler; an error that leaves it is shown in the
// top-level error box and the program goes on.
void ReportErrors(const Application& app, Dialogs& dialogs, const std::function<void()>& action);
// The top-level error box: the error icon, one OK button, the title as caption.
void ShowErrorBox(const Application& app, Dialogs& dialogs, const std::wstring& text);
// A plain message: one OK button, no icon, the title as caption.
void ShowMessageBox(const Application& app, Dialogs& dialogs, const std::wstring& text);
// The warning icon and the buttons given, the title as caption; the button pressed.
int ShowWarningBox(const Application& app, Dialogs& dialogs, const std::wstring& text, UINT buttons);

}  // namespace ui
