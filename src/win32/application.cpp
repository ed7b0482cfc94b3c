#include "win32/application.h"

#include "common/app_error.h"
#include "win32/form.h"
#include "win32/platform.h"

namespace ui {

void ReportErrors(const Application& app, Dialogs& dialogs, const std::function<void()>& action)
{
    try {
        action();
    } catch (const morvane::AppError& error) {
        ShowErrorBox(app, dialogs, app.Wording(error));
    } catch (const std::exception& error) {
        const std::string what = error.what();
        ShowErrorBox(app, dialogs, std::wstring(what.begin(), what.end()));
    }
}

namespace {

// A box raised while none of the program's windows shows (a refusal met by a
// tick in the tray) would sit behind whatever the user works in, a full-screen
// program included: it comes to the front and stays on top.
int ShowBox(const Application& app, Dialogs& dialogs, const std::wstring& text, UINT type)
{
    const HWND owner = app.ModalOwner();
    if (!owner || !::IsWindowVisible(owner))
        type |= MB_SETFOREGROUND | MB_TOPMOST;
    return dialogs.ShowMessageBox(owner, text, app.Title(), type);
}

}  // namespace

void ShowErrorBox(const Application& app, Dialogs& dialogs, const std::wstring& text)
{
    ShowBox(app, dialogs, morvane::WithFullStop(text), MB_OK | MB_ICONERROR);
}

void ShowMessageBox(const Application& app, Dialogs& dialogs, const std::wstring& text)
{
    ShowBox(app, dialogs, text, MB_OK);
}

int ShowWarningBox(const Application& app, Dialogs& dialogs, const std::wstring& text, UINT buttons)
{
    return ShowBox(app, dialogs, text, buttons | MB_ICONWARNING);
}

void Application::SetRightToLeft(bool on)
{
    rightToLeft_ = on;
    for (Form* form : forms_)
        form->SetRightToLeft(on);
}

Form* Application::MainForm() const
{
    for (Form* form : forms_)
        if (!::GetWindow(form->Handle(), GW_OWNER))
            return form;
    return nullptr;
}

HWND Application::ModalOwner() const
{
    // A command picked from the tray menu leaves the tray's hidden window active;
    // a box owned by it would leave a showing main window usable underneath.
    const HWND active = ::GetActiveWindow();
    for (const Form* form : forms_)
        if (form->Handle() == active && form->IsShowing())
            return active;
    const Form* mainForm = MainForm();
    if (mainForm && mainForm->IsShowing())
        return mainForm->Handle();
    if (active)
        return active;
    return mainForm ? mainForm->Handle() : nullptr;
}

bool Application::HandleMessage(MSG& msg)
{
    if (msg.message == WM_QUIT)
        return false;
    const HWND active = ::GetActiveWindow();
    if (active && ::IsDialogMessageW(active, &msg))
        return true;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    return true;
}

void Application::AddWaitable(HANDLE handle, std::function<void()> action)
{
    waitables_.push_back({handle, std::move(action)});
}

void Application::RemoveWaitable(HANDLE handle)
{
    std::erase_if(waitables_, [handle](const Waitable& waitable) { return waitable.handle == handle; });
}

std::vector<HANDLE> Application::WaitHandles() const
{
    std::vector<HANDLE> handles;
    for (const Waitable& waitable : waitables_)
        handles.push_back(waitable.handle);
    return handles;
}

bool Application::RunIfSignalled(DWORD waitResult)
{
    if (waitResult < WAIT_OBJECT_0 || waitResult >= WAIT_OBJECT_0 + waitables_.size())
        return false;
    // A copy: the action may add or remove waitables.
    const auto action = waitables_[waitResult - WAIT_OBJECT_0].action;
    action();
    return true;
}

bool Application::WaitAndDispatch(MSG& msg)
{
    for (;;) {
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            return HandleMessage(msg);
        const std::vector<HANDLE> handles = WaitHandles();
        const DWORD result = ::MsgWaitForMultipleObjectsEx(static_cast<DWORD>(handles.size()), handles.data(), INFINITE,
                                                           QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        // Back to the caller after a waitable's action too, which may have
        // changed what a modal loop waits for.
        if (RunIfSignalled(result)) {
            msg = MSG{};
            return true;
        }
        if (result == WAIT_FAILED) {
            // Nothing to wait on that the system accepts: wait for messages alone.
            if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
                msg.message = WM_QUIT;
                return false;
            }
            return HandleMessage(msg);
        }
    }
}

void Application::RunWhile(const std::function<bool()>& condition)
{
    MSG msg{};
    while (condition()) {
        if (!WaitAndDispatch(msg)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop to see
            return;
        }
    }
}

void Application::ProcessMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!HandleMessage(msg)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
    }
    // A waitable that came due meanwhile, as the loop would see it.
    if (const std::vector<HANDLE> handles = WaitHandles(); !handles.empty())
        RunIfSignalled(::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, 0));
}

void Application::Terminate() { ::PostQuitMessage(0); }

int Application::Run(int showCommand)
{
    Form* mainForm = MainForm();
    if (mainForm && !startMinimized_) {
        mainForm->PlaceForFirstShow();
        ::ShowWindow(mainForm->Handle(), showCommand);
        ::UpdateWindow(mainForm->Handle());
    }
    MSG msg{};
    while (WaitAndDispatch(msg)) {
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace ui
