#pragma once
// A sunken rule along the top edge of its rectangle.

#include "win32/controls/control.h"

namespace ui {

class Bevel : public Control {
public:
    Bevel(Form* owner, std::wstring name, Control* parent, DesignRect bounds);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
};

}  // namespace ui
