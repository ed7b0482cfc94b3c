#pragma once
// A check box. By itself it keeps its own mark: a click or the Space key flips
// it, and whoever reads the box reads the mark. As the view of a choice its
// mark is set from outside and never by a click, which is only reported.

#include <functional>

#include "win32/controls/control.h"

namespace ui {

struct CheckBoxOptions {
    // Made without a window, which waits for the first showing; the caption
    // and mark set meanwhile are given to it then.
    bool hidden = false;
    // A view of a choice: the mark is the choice's alone.
    bool markedFromOutside = false;
};

class CheckBox : public Control {
public:
    using Options = CheckBoxOptions;
    CheckBox(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption,
             Options options = {});

    bool IsChecked() const;
    void SetChecked(bool checked);
    std::wstring Caption() const { return Handle() ? WindowText() : caption_; }
    void SetCaption(const std::wstring& caption);

    // After the user's click (which has flipped the mark, unless it is set from outside).
    std::function<void()> OnClick;
    void OnCommand(WORD code) override;

protected:
    std::wstring CaptionProperty() const override { return Caption(); }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }
    void CreateWindowNow() override;

private:
    std::wstring caption_;
    bool checked_ = false;
    bool markedFromOutside_;
};

}  // namespace ui
