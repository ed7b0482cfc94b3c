#pragma once
// A radio button. The buttons of one parent form one group: checking one clears
// the others. OnClick runs only when a button goes from unchecked to checked,
// whether the user or the code checked it. A button is a tab stop only while it
// is checked.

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
    void SetIsChecked(bool checked);
    std::wstring Caption() const { return WindowText(); }
    void SetCaption(const std::wstring& caption) { SetWindowTextTo(caption); }

    std::function<void()> OnClick;

    void OnCommand(WORD code) override;

protected:
    std::wstring CaptionProperty() const override { return Caption(); }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }

private:
    void SetCheckState(bool checked);
};

}  // namespace ui
