#include "win32/controls/date_picker.h"

#include <commctrl.h>

#include <iterator>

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

std::wstring DatePicker::DateText() const
{
    const SYSTEMTIME st = ToSystemTime(Date());
    wchar_t buffer[128] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer, static_cast<int>(std::size(buffer)));
    return buffer;
}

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
    return message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? FieldColors(dc) : nullptr;
}

}  // namespace ui
