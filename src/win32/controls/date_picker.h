#pragma once
// A date picker showing the date in the user's short date format.

#include <functional>

#include "common/date_time.h"
#include "win32/controls/control.h"

namespace ui {

class DatePicker : public Control {
public:
    struct CreateArgs {
        Control* parent = nullptr;
        DesignRect bounds;
        // nullptr: the form's.
        HFONT font = nullptr;
    };
    DatePicker(Form* owner, std::wstring name, const CreateArgs& args);

    morvane::CivilDate Date() const;
    void SetDate(const morvane::CivilDate& date);
    // The date as the picker shows it: the user's short date format.
    std::wstring DateText() const;

    std::function<void()> OnChange;
    std::function<void()> OnCloseUp;

    LRESULT OnNotify(const NMHDR& header) override;
    HBRUSH OnColor(UINT message, HDC dc) override;
};

}  // namespace ui
