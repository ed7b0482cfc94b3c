#pragma once
// A date picker showing the date in the user's short date format.

#include <windows.h>
#include <commctrl.h>

#include <array>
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
    void OnThemeColorsChanged() override;

private:
    // Each part of the drop-down calendar and the system colour it takes under high contrast.
    struct CalendarColor {
        int part;
        int systemColor;
    };
    static constexpr std::array<CalendarColor, 6> kCalendarColors{{
        {MCSC_BACKGROUND, COLOR_WINDOW},
        {MCSC_TEXT, COLOR_WINDOWTEXT},
        {MCSC_TITLEBK, COLOR_ACTIVECAPTION},
        {MCSC_TITLETEXT, COLOR_CAPTIONTEXT},
        {MCSC_MONTHBK, COLOR_WINDOW},
        {MCSC_TRAILINGTEXT, COLOR_GRAYTEXT},
    }};
    std::array<COLORREF, kCalendarColors.size()> ownCalendarColors_{};
    bool calendarInHighContrast_ = false;
};

}  // namespace ui
