#pragma once
// The main window's life in the notification area: the icon's clicks, its
// balloons and its hint, hiding the window there and bringing it back, and the
// tray menu's marks of whether a task was started or stopped last.

#include <string>

#include "app/task_choices.h"
#include "i18n/text_catalogue.h"
#include "win32/form.h"
#include "win32/menu.h"
#include "win32/tray_icon.h"

class TrayBinder {
public:
    TrayBinder(ui::Form& window, const morvane::TextCatalogue& texts, ui::TrayIcon& icon,
               morvane::Choice<RunMark>& running, ui::MenuItem& startItem, ui::MenuItem& stopItem);

    void ShowBalloon(UINT timeoutMs, const std::wstring& title, const std::wstring& text);
    void HideWindow();
    // The window's first showing comes up minimized, as a taskbar button.
    void StartMinimized() { minimizedStart_ = true; }
    // "Restore" brings a minimized start back minimized, as a taskbar button;
    // with restore the window comes back restored and in front.
    void ShowWindow(bool restore = false);
    // The balloon and the hint that tell a task was armed or stopped.
    void TellStarted();
    void TellStopped();
    void RemoveIcon() { icon_.SetVisible(false); }
    // What the schedule fires next, for the hint while no task is armed; empty
    // when nothing is scheduled.
    void SetScheduleTip(std::wstring tip);

private:
    void Clicked();
    void ShowHint();

    ui::Form& window_;
    const morvane::TextCatalogue& texts_;
    ui::TrayIcon& icon_;
    morvane::Choice<RunMark>& running_;
    bool minimizedStart_ = false;
    std::wstring scheduleTip_;
};
