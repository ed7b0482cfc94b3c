#include "win32/tray_icon.h"

#include <windowsx.h>

#include <cwchar>

#include "win32/application.h"
#include "win32/dpi.h"
#include "win32/form.h"
#include "win32/menu.h"
#include "win32/platform.h"
#include "win32/program_icon.h"
#include "win32/system_error.h"
#include "win32/window_class.h"

namespace ui {

namespace {

constexpr wchar_t kTrayClass[] = L"MorvaneTrayWindow";
constexpr UINT kIconId = 1;

UINT TaskbarCreatedMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

template <size_t N>
void CopyTruncated(wchar_t (&target)[N], const std::wstring& text)
{
    const size_t count = text.size() < N - 1 ? text.size() : N - 1;
    std::wmemcpy(target, text.data(), count);
    target[count] = L'\0';
}

}  // namespace

TrayIcon::TrayIcon(Form* owner, std::wstring name, std::wstring tip)
    : Component(owner, std::move(name), Kind::TrayIcon), icon_(LoadProgramIcon(::GetSystemMetrics(SM_CXSMICON)))
{
    Component::SetHint(std::move(tip));
}

TrayIcon::~TrayIcon()
{
    SetVisible(false);
    if (window_)
        ::SetWindowLongPtrW(window_.Get(), GWLP_USERDATA, 0);
}

// Made when the icon first needs it, which is after the main window's first
// showing: a top-level window costs a start more than its share.
HWND TrayIcon::WindowHandle() const
{
    if (!window_) {
        RegisterWindowClass({.name = kTrayClass, .procedure = &TrayIcon::WindowProc});
        // A hidden top-level window, not a message-only one: only top-level
        // windows hear the "TaskbarCreated" broadcast.
        window_.Reset(Created(::CreateWindowExW(0, kTrayClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                                ::GetModuleHandleW(nullptr), nullptr)));
        ::SetWindowLongPtrW(window_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(const_cast<TrayIcon*>(this)));
    }
    return window_.Get();
}

NOTIFYICONDATAW TrayIcon::BaseData(UINT flags) const
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = WindowHandle();
    data.uID = kIconId;
    data.uFlags = flags;
    return data;
}

bool TrayIcon::Add()
{
    // Version 4 hides the standard tip unless it is asked for.
    auto data = BaseData(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = icon_.Get();
    CopyTruncated(data.szTip, Hint());
    Shell& shell = Owner()->Sys().shell;
    // A shell that timed out on an earlier add may have made the icon all the
    // same: then it takes a change, and adding again would fail for ever.
    added_ = shell.NotifyIcon(NIM_ADD, data) || shell.NotifyIcon(NIM_MODIFY, data);
    if (added_) {
        ::KillTimer(WindowHandle(), kRetryTimer);
        // Each add starts at the old protocol, a new taskbar's too. A shell
        // that refuses the version goes on with it, mouse paths and all.
        auto version = BaseData(0);
        version.uVersion = NOTIFYICON_VERSION_4;
        currentProtocol_ = shell.NotifyIcon(NIM_SETVERSION, version);
    } else
        ::SetTimer(WindowHandle(), kRetryTimer, kRetryMs, nullptr);
    return added_;
}

void TrayIcon::AddIfPending()
{
    if (visible_ && !added_)
        Add();
}

void TrayIcon::SetVisibleSoon()
{
    if (visible_)
        return;
    visible_ = true;
    Owner()->RunSoon([this] { AddIfPending(); });
}

void TrayIcon::SetVisible(bool visible)
{
    if (visible == visible_) {
        AddIfPending();
        return;
    }
    visible_ = visible;
    if (visible) {
        Add();
    } else {
        added_ = false;
        if (window_)
            ::KillTimer(window_.Get(), kRetryTimer);
        auto data = BaseData(0);
        Owner()->Sys().shell.NotifyIcon(NIM_DELETE, data);
    }
}

void TrayIcon::SetHint(std::wstring hint)
{
    Component::SetHint(std::move(hint));
    if (!visible_)
        return;
    if (!added_) {
        Add();  // with the new tip
        return;
    }
    auto data = BaseData(NIF_TIP | NIF_SHOWTIP);
    CopyTruncated(data.szTip, Hint());
    Owner()->Sys().shell.NotifyIcon(NIM_MODIFY, data);
}

void TrayIcon::ShowBalloonHint()
{
    AddIfPending();
    auto data = BaseData(NIF_INFO);
    data.uTimeout = balloonTimeout;
    data.dwInfoFlags = balloonFlags;
    CopyTruncated(data.szInfoTitle, balloonTitle);
    CopyTruncated(data.szInfo, balloonHint);
    Owner()->Sys().shell.NotifyIcon(NIM_MODIFY, data);
}

void TrayIcon::LoadPictureFor(int dpi)
{
    UniqueIcon picture(LoadProgramIcon(SmallIconSize(dpi)));
    // An add to come takes it; a shown icon changes now, and the old picture
    // may go once the shell has the new one.
    if (visible_ && added_) {
        auto data = BaseData(NIF_ICON);
        data.hIcon = picture.Get();
        Owner()->Sys().shell.NotifyIcon(NIM_MODIFY, data);
    }
    icon_ = std::move(picture);
}

void TrayIcon::ShowPopupMenu() { ShowPopupMenuAt(Owner()->Sys().menus.CursorPos()); }

void TrayIcon::ShowPopupMenuAt(POINT at)
{
    if (!popupMenu)
        return;
    // The menu only closes on a click elsewhere when its owner is in front.
    ::SetForegroundWindow(WindowHandle());
    Owner()->App().ProcessMessages();
    popupMenu->Popup(at, WindowHandle());
}

void TrayIcon::HandleNotification(WPARAM wp, LPARAM lp)
{
    // The old protocol has the event in all of lParam and no anchor; the current
    // one the event in the low word and the icon's id in the high word.
    switch (LOWORD(lp)) {
    case WM_LBUTTONDOWN:
        leftDown_ = true;
        break;
    case WM_LBUTTONUP:
        if (std::exchange(leftDown_, false) && OnClick)
            OnClick();
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // The button's release after a double-click is no click of its own.
        leftDown_ = false;
        if (OnDblClick)
            OnDblClick();
        break;
    case WM_RBUTTONUP:
        // The current protocol follows it with WM_CONTEXTMENU, which opens the menu.
        if (!currentProtocol_)
            ShowPopupMenu();
        break;
    case WM_CONTEXTMENU:
        // The right button's release, or the menu key or Shift+F10 on the
        // icon: at the point the shell anchors it to (the pointer, or the icon).
        ShowPopupMenuAt(POINT{GET_X_LPARAM(wp), GET_Y_LPARAM(wp)});
        break;
    case NIN_KEYSELECT:
        if (OnDblClick)
            OnDblClick();
        break;
    case WM_MOUSEMOVE:
        if (OnMouseMove)
            OnMouseMove();
        break;
    // NIN_SELECT follows a left button's release, which has done the click's work.
    default:
        break;
    }
}

LRESULT CALLBACK TrayIcon::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* self = reinterpret_cast<TrayIcon*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
        if (msg == kCallbackMessage) {
            self->Owner()->Guarded([&] { self->HandleNotification(wp, lp); });
            return 0;
        }
        if (msg == WM_DPICHANGED) {
            self->Owner()->Guarded([&] { self->LoadPictureFor(HIWORD(wp)); });
            return 0;
        }
        if (msg == WM_TIMER && wp == kRetryTimer) {
            self->AddIfPending();
            return 0;
        }
        if (msg == TaskbarCreatedMessage()) {
            if (self->visible_)
                self->Add();
            return 0;
        }
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace ui
