/*
 * Passes every request on with the stored application and dialogs, keeping no other state. Ask
 * alone goes straight to the dialogs, and it fetches the owner at each call because the window in
 * use can change.
 */
#include "win32/reporter.h"

#include "win32/application.h"
#include "win32/platform.h"

namespace ui {

void Reporter::ShowMessage(const std::wstring& text) const { ShowMessageBox(*app_, *dialogs_, text); }

std::wstring Reporter::Wording(const morvane::AppError& error) const { return app_->Wording(error); }

void Reporter::ShowError(const std::wstring& text) const { ShowErrorBox(*app_, *dialogs_, text); }

void Reporter::Guarded(const std::function<void()>& action) const { ReportErrors(*app_, *dialogs_, action); }

int Reporter::Warn(const std::wstring& text, UINT buttons) const
{
    return ShowWarningBox(*app_, *dialogs_, text, buttons);
}

int Reporter::Ask(const std::wstring& text, const std::wstring& caption, UINT type) const
{
    return dialogs_->ShowMessageBox(app_->ModalOwner(), text, caption, type);
}

}  // namespace ui
