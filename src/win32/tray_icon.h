#pragma once
// The notification-area icon: the program's icon, its tip (the component's
// hint), its balloon, and the mouse and keyboard on it. It keeps a hidden window of its own for the shell's
// notifications, which come in the current protocol (version 4) wherever the
// shell speaks it, so that the icon can be reached from the keyboard.

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>

#include "win32/component.h"
#include "win32/handles.h"

namespace ui {

class PopupMenu;

class TrayIcon : public Component {
public:
    TrayIcon(Form* owner, std::wstring name, std::wstring tip);
    ~TrayIcon() override;

    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible);
    // Visible from the message loop's first turn on, so that a window shown at
    // start need not wait for the shell; a tip or balloon before then adds the
    // icon at once.
    void SetVisibleSoon();
    // The tip shown when the pointer rests on the icon.
    void SetHint(std::wstring hint) override;

    // Kept after a balloon is shown; whoever shows the next one sets all four.
    UINT balloonTimeout = 3000;
    std::wstring balloonTitle;
    DWORD balloonFlags = NIIF_NONE;
    std::wstring balloonHint;
    void ShowBalloonHint();

    PopupMenu* popupMenu = nullptr;
    // Opens popupMenu at the pointer, as a left click on a hidden window does.
    void ShowPopupMenu();
    std::function<void()> OnClick;
    // A double-click, and Enter or Space on the icon reached from the keyboard.
    std::function<void()> OnDblClick;
    std::function<void()> OnMouseMove;

    // The hidden window the shell talks to, made at its first need.
    HWND WindowHandle() const;
    // The shell's callback message, for tests that play the shell.
    static constexpr UINT kCallbackMessage = WM_APP + 1;
    // While the shell refuses the icon (at logon it may not be up yet), the
    // add is tried again at this interval until it is taken.
    static constexpr UINT_PTR kRetryTimer = 1;
    static constexpr UINT kRetryMs = 1000;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void HandleNotification(WPARAM wp, LPARAM lp);
    void ShowPopupMenuAt(POINT at);
    NOTIFYICONDATAW BaseData(UINT flags) const;
    // True once the shell has the icon; otherwise the retry timer runs.
    bool Add();
    // Adds an icon asked for with SetVisibleSoon that the shell has not got yet.
    void AddIfPending();
    // The picture at the small-icon size of a new DPI.
    void LoadPictureFor(int dpi);

    mutable UniqueWindow window_;
    // The picture the shell shows, kept until it has another.
    UniqueIcon icon_;
    bool visible_ = false;
    bool added_ = false;  // the shell took the icon
    // The shell took version 4: its notifications carry the event in the low
    // word and the anchor point in wParam, and the menu comes as WM_CONTEXTMENU.
    bool currentProtocol_ = false;
    bool leftDown_ = false;
};

}  // namespace ui
