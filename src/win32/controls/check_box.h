#pragma once
// A check box that keeps its own mark: a click or the Space key flips it, and
// whoever reads the box reads the mark.

#include <functional>

#include "win32/controls/control.h"

namespace ui {

class CheckBox : public Control {
public:
    CheckBox(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption);

    bool IsChecked() const;
    void SetChecked(bool checked);
    std::wstring Caption() const { return WindowText(); }
    void SetCaption(const std::wstring& caption) { SetWindowTextTo(caption); }

    // After the user's click has flipped the mark.
    std::function<void()> OnClick;
    void OnCommand(WORD code) override;

protected:
    std::wstring CaptionProperty() const override { return Caption(); }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }
};

}  // namespace ui
