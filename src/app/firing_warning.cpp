// The warning before firing in its own window.

#include "app/firing_warning.h"

#include <utility>

#include "win32/reporter.h"

FiringWarning::FiringWarning(ui::Application& app, const ui::Platform& platform, std::function<HWND()> owner,
                             std::function<void(ui::Form&)> translate)
    : app_(app), platform_(platform), owner_(std::move(owner)), translate_(std::move(translate))
{
}

// Made the first time it is needed, in the language the windows show by then:
// most runs never warn, and each window made at start delays the first showing.
WarningWindow& FiringWarning::Window()
{
    if (window_)
        return *window_;
    window_ = std::make_unique<WarningWindow>(app_, platform_, owner_());
    // The buttons answer from the window's own messages: an error is shown there.
    const auto report = [this](const std::function<void()>& answer) {
        return [this, &answer] {
            if (answer)
                ui::Reporter(app_, platform_.dialogs).Guarded(answer);
        };
    };
    window_->onPostpone = report(onPostpone);
    window_->onCancel = report(onCancel);
    window_->onDoItNow = report(onDoItNow);
    window_->onClosed = [this] {
        if (onClosed)
            onClosed();
    };
    if (translate_)
        translate_(*window_);
    return *window_;
}

void FiringWarning::ShowCountdown(const std::wstring& text) { Window().ShowCountdown(text); }

void FiringWarning::SetNotice(const std::wstring& text) { Window().SetNotice(text); }

void FiringWarning::Dismiss()
{
    if (window_)
        window_->Dismiss();
}

bool FiringWarning::IsShowing() const { return window_ && window_->IsShowing(); }
