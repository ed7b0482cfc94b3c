/*
 * Wraps the system's date picker and keeps the colours of its drop-down calendar in step with high
 * contrast. The window holds the date: Date and SetDate ask and tell it by message, and DateText
 * formats what Date returns. The constructor saves the calendar's colours before it calls
 * OnThemeColorsChanged, which swaps between them and the system's. Notifications of a changed date
 * or a closed calendar reach OnNotify, which passes them to OnChange and OnCloseUp.
 */
#include "win32/controls/date_picker.h"

#include <commctrl.h>

#include <iterator>

#include "win32/form.h"
#include "win32/system_time.h"

namespace ui {

namespace {

SYSTEMTIME ToSystemTime(const morvane::CivilDate& date)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(date.year);
    st.wMonth = static_cast<WORD>(date.month);
    st.wDay = static_cast<WORD>(date.day);
    return st;
}

}  // namespace

DatePicker::DatePicker(Form* owner, std::wstring name, const CreateArgs& args)
    : Control(owner, std::move(name), Kind::DatePicker, args.parent, args.bounds)
{
    CreateWindowFor(DATETIMEPICK_CLASSW, L"", DTS_SHORTDATEFORMAT | WS_TABSTOP | WS_GROUP, 0, args.font);
    for (size_t i = 0; i < kCalendarColors.size(); ++i)
        ownCalendarColors_[i] = static_cast<COLORREF>(
            ::SendMessageW(Handle(), DTM_GETMCCOLOR, static_cast<WPARAM>(kCalendarColors[i].part), 0));
    // Only after the loop above: run earlier, this would have the high contrast colours saved as
    // the calendar's own.
    if (Owner()->HighContrast())
        OnThemeColorsChanged();
}

// The drop-down calendar keeps the colours it was made with; under high
// contrast it takes the theme's, and gets its own back when that goes off.
void DatePicker::OnThemeColorsChanged()
{
    const bool highContrast = Owner()->HighContrast();
    // Out of high contrast the calendar follows the system as it always did.
    if (!highContrast && !calendarInHighContrast_)
        return;
    // Off to on sets the system colours, on to on sets them again for a changed theme, and on to
    // off puts the saved ones back. The flag then makes the next call with high contrast off
    // return early.
    calendarInHighContrast_ = highContrast;
    for (size_t i = 0; i < kCalendarColors.size(); ++i) {
        const COLORREF color = highContrast ? ::GetSysColor(kCalendarColors[i].systemColor) : ownCalendarColors_[i];
        ::SendMessageW(Handle(), DTM_SETMCCOLOR, static_cast<WPARAM>(kCalendarColors[i].part), color);
    }
}

morvane::CivilDate DatePicker::Date() const
{
    SYSTEMTIME st{};
    ::SendMessageW(Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    return {st.wYear, st.wMonth, st.wDay};
}

void DatePicker::SetDate(const morvane::CivilDate& date)
{
    SYSTEMTIME st = ToSystemTime(date);
    ::SendMessageW(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

std::wstring DatePicker::DateText() const { return ShortDateText(Date()); }

LRESULT DatePicker::OnNotify(const NMHDR& header)
{
    switch (header.code) {
    case DTN_DATETIMECHANGE:
        if (OnChange)
            OnChange();
        break;
    case DTN_CLOSEUP:
        if (OnCloseUp)
            OnCloseUp();
        break;
    default:
        break;
    }
    return 0;
}

HBRUSH DatePicker::OnColor(UINT message, HDC dc)
{
    return message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? FieldColors(dc, Owner()->HighContrast())
                                                                       : nullptr;
}

}  // namespace ui
