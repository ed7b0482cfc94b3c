#pragma once
// A status bar in simple mode: one text across the whole bar.

#include "win32/controls/control.h"

namespace ui {

class StatusBar : public Control {
public:
    StatusBar(Form* owner, std::wstring name, Control* parent, DesignRect bounds);
    const std::wstring& SimpleText() const { return text_; }
    void SetSimpleText(std::wstring text);

protected:
    LONG SpokenRole() const override;
    std::wstring CaptionProperty() const override { return text_; }
    void SetCaptionProperty(const std::wstring& v) override { SetSimpleText(v); }

private:
    std::wstring text_;
};

}  // namespace ui
