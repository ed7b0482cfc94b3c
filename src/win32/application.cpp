#include "win32/application.h"

#include "common/app_error.h"
#include "win32/form.h"
#include "win32/platform.h"

namespace ui {

Application& App()
{
    static Application app;
    return app;
}

void ReportErrors(Dialogs& dialogs, const std::function<void()>& action)
{
    try {
        action();
    } catch (const morvane::AppError& error) {
        ShowErrorBox(dialogs, error.Message());
    } catch (const std::exception& error) {
        const std::string what = error.what();
        ShowErrorBox(dialogs, std::wstring(what.begin(), what.end()));
    }
}

void ShowErrorBox(Dialogs& dialogs, const std::wstring& text)
{
    dialogs.ShowMessageBox(App().ModalOwner(), morvane::WithFullStop(text), App().Title(), MB_OK | MB_ICONERROR);
}

void ShowMessageBox(Dialogs& dialogs, const std::wstring& text)
{
    dialogs.ShowMessageBox(App().ModalOwner(), text, App().Title(), MB_OK);
}

HWND Application::ModalOwner() const
{
    // A command picked from the tray menu leaves the tray's hidden window active;
    // a box owned by it would leave a showing main window usable underneath.
    const HWND active = ::GetActiveWindow();
    for (const Form* form : forms_)
        if (form->Handle() == active && form->IsShowing())
            return active;
    if (mainForm_ && mainForm_->IsShowing())
        return mainForm_->Handle();
    if (active)
        return active;
    return mainForm_ ? mainForm_->Handle() : nullptr;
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

void Application::ProcessMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!HandleMessage(msg)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
    }
}

void Application::Terminate() { ::PostQuitMessage(0); }

int Application::Run(int showCommand)
{
    if (mainForm_ && !startMinimized_) {
        mainForm_->PlaceForFirstShow();
        ::ShowWindow(mainForm_->Handle(), showCommand);
        ::UpdateWindow(mainForm_->Handle());
    }
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
        HandleMessage(msg);
    return static_cast<int>(msg.wParam);
}

}  // namespace ui
