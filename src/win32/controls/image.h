#pragma once
// An icon at its real size; the icon stays its giver's.

#include "win32/controls/control.h"

namespace ui {

class Image : public Control {
public:
    Image(Form* owner, std::wstring name, Control* parent, DesignRect bounds, HICON icon);
};

}  // namespace ui
