#pragma once
// "Warn Before Firing" as the user sees it: a countdown over the last minute
// of a task and its three answers, postpone the task, cancel it or carry it
// out now. The view only reports the answers; whoever runs the task acts on
// them. FiringWarning shows it in the warning window, made the first time it
// is needed.

#include <functional>
#include <memory>
#include <string>

#include "app/warning_window.h"
#include "win32/application.h"
#include "win32/platform.h"

class WarningView {
public:
    virtual ~WarningView() = default;

    // "<operation> in <n> seconds" as the language says it; shows the warning
    // when it is not on screen.
    virtual void ShowCountdown(const std::wstring& text) = 0;
    // Why an answer could not be carried out, until the warning goes or the
    // notice is cleared (an empty text).
    virtual void SetNotice(const std::wstring& text) = 0;
    virtual void Dismiss() = 0;
    virtual bool IsShowing() const = 0;

    std::function<void()> onPostpone;
    std::function<void()> onCancel;
    std::function<void()> onDoItNow;
    // The close box hides the warning; the task still fires at its time.
    std::function<void()> onClosed;
};

class FiringWarning : public WarningView {
public:
    // The window is owned by the window owner gives at the moment it is made,
    // and translate gives it the language the other windows show.
    FiringWarning(ui::Application& app, const ui::Platform& platform, std::function<HWND()> owner,
                  std::function<void(ui::Form&)> translate);

    void ShowCountdown(const std::wstring& text) override;
    void SetNotice(const std::wstring& text) override;
    void Dismiss() override;
    bool IsShowing() const override;

private:
    WarningWindow& Window();

    ui::Application& app_;
    const ui::Platform& platform_;
    std::function<HWND()> owner_;
    std::function<void(ui::Form&)> translate_;
    std::unique_ptr<WarningWindow> window_;
};
