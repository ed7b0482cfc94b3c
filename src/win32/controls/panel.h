#pragma once
// A container that groups controls (and radio buttons) and draws a raised frame.

#include "win32/controls/control.h"

namespace ui {

class Panel : public Control {
public:
    Panel(Form* owner, std::wstring name, Control* parent, DesignRect bounds);
    // Held as the window text, which the painter draws.
    std::wstring Caption() const { return WindowText(); }
    void SetCaption(const std::wstring& caption);

protected:
    std::wstring CaptionProperty() const override { return Caption(); }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
};

}  // namespace ui
