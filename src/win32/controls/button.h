#pragma once
// A push button; neither the default nor the cancel button of its form.

#include <functional>

#include "win32/controls/control.h"

namespace ui {

class Button : public Control {
public:
    Button(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption);
    std::wstring Caption() const { return WindowText(); }
    void SetCaption(const std::wstring& caption) { SetWindowTextTo(caption); }
    // As a user's click: the button's OnClick runs.
    void Click();

    std::function<void()> OnClick;
    void OnCommand(WORD code) override;

protected:
    std::wstring CaptionProperty() const override { return Caption(); }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }
};

}  // namespace ui
