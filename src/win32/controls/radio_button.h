#pragma once
// A radio button: a view of one value of a choice (see ChoiceBinding), which
// keeps the group's rule. Its check mark is set from outside and never by a
// click; OnClick tells of the user's click, or of the arrow keys moving onto it.
// A button is a tab stop only while it is checked.

#include <functional>

#include "win32/controls/control.h"

namespace ui {

class RadioButton : public Control {
public:
    struct CreateArgs {
        Control* parent = nullptr;
        DesignRect bounds;
        std::wstring caption;
        // The first button of a group: the arrow keys stop at it.
        bool firstOfGroup = false;
    };
    RadioButton(Form* owner, std::wstring name, const CreateArgs& args);

    bool IsChecked() const;
    // The mark only: no click, and the other buttons keep theirs.
    void SetIsChecked(bool checked);
    std::wstring Caption() const { return WindowText(); }
    void SetCaption(const std::wstring& caption) { SetWindowTextTo(caption); }

    std::function<void()> OnClick;

    void OnCommand(WORD code) override;

protected:
    std::wstring CaptionProperty() const override { return Caption(); }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }
};

}  // namespace ui
