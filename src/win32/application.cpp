#include "win32/application.h"

#include "common/app_error.h"
#include "win32/form.h"
#include "win32/world.h"

namespace ui {

Application& App()
{
    static Application app;
    return app;
}

void Guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const morvane::AppError& error) {
        App().ShowError(error.Message());
    } catch (const std::exception& error) {
        const std::string what = error.what();
        App().ShowError(std::wstring(what.begin(), what.end()));
    }
}

HWND Application::ModalOwner() const
{
    const HWND active = ::GetActiveWindow();
    if (active)
        return active;
    return mainForm_ ? mainForm_->Handle() : nullptr;
}

void Application::ShowMessage(const std::wstring& text)
{
    TheWorld().ShowMessageBox(ModalOwner(), text, title_, MB_OK);
}

void Application::ShowError(const std::wstring& text)
{
    TheWorld().ShowMessageBox(ModalOwner(), morvane::WithFullStop(text), title_, MB_OK | MB_ICONERROR);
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
        mainForm_->CenterOnDesktop();
        ::ShowWindow(mainForm_->Handle(), showCommand);
        ::UpdateWindow(mainForm_->Handle());
    }
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
        HandleMessage(msg);
    return static_cast<int>(msg.wParam);
}

}  // namespace ui
