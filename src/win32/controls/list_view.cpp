/*
 * Runs a report list whose check marks change only from code. SetRows fills it, reusing the rows
 * already there, and raises settingRows_ so that OnNotify lets those changes through in silence.
 * With the flag down, OnNotify refuses a change of mark and passes the row to OnCheckRequest; a
 * double-click goes to OnOpen, and both go through Report, which defers the call. KeyProc, hooked
 * in by the constructor, sees keys before the list does and turns Space, Enter and Delete into
 * calls for the selected row. widths_ holds the unscaled column widths and also gives the number
 * of columns.
 */
#include "win32/controls/list_view.h"

#include <commctrl.h>

#include <iterator>

#include "common/scoped_value.h"
#include "win32/form.h"

namespace ui {

namespace {

// A row's state image: 1 unmarked, 2 marked.
constexpr UINT MarkState(bool checked) { return INDEXTOSTATEIMAGEMASK(checked ? 2u : 1u); }

}  // namespace

ListView::ListView(Form* owner, std::wstring name, Control* parent, DesignRect bounds,
                   const std::vector<Column>& columns)
    : Control(owner, std::move(name), Kind::ListView, parent, bounds)
{
    // Registered with the first list, not at the program's start, which has none.
    static const bool listClasses = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
        return ::InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)listClasses;
    CreateWindowFor(WC_LISTVIEWW, L"",
                    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP | WS_GROUP,
                    WS_EX_CLIENTEDGE);
    const DWORD extended = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT;
    ::SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    for (const Column& column : columns) {
        LVCOLUMNW lvc{};
        lvc.mask = LVCF_TEXT | LVCF_WIDTH;
        lvc.pszText = const_cast<wchar_t*>(column.text.c_str());
        lvc.cx = Owner()->Scale(column.width);
        ::SendMessageW(Handle(), LVM_INSERTCOLUMNW, widths_.size(), reinterpret_cast<LPARAM>(&lvc));
        // Pushed after the insert, which uses the size as the new column's index. Kept unscaled,
        // so that SetWidths can scale afresh: 100 gives 150 at 144 dpi.
        widths_.push_back(column.width);
    }
    HookWindow(Handle(), &ListView::KeyProc, this);
}

std::wstring ListView::ColumnText(int column) const
{
    wchar_t text[256] = {};
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_TEXT;
    lvc.pszText = text;
    lvc.cchTextMax = static_cast<int>(std::size(text));
    ::SendMessageW(Handle(), LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&lvc));
    return text;
}

void ListView::SetColumnText(int column, const std::wstring& text)
{
    if (ColumnText(column) == text)
        return;
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_TEXT;
    lvc.pszText = const_cast<wchar_t*>(text.c_str());
    ::SendMessageW(Handle(), LVM_SETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&lvc));
}

void ListView::SetWidths() const
{
    for (size_t i = 0; i < widths_.size(); ++i)
        ::SendMessageW(Handle(), LVM_SETCOLUMNWIDTH, i, MAKELPARAM(Owner()->Scale(widths_[i]), 0));
}

void ListView::ApplyLayout()
{
    Control::ApplyLayout();
    SetWidths();
}

// Call with settingRows_ raised, or OnNotify takes the change for a click and refuses it.
void ListView::SetMark(int row, bool checked) const
{
    LVITEMW item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = MarkState(checked);
    ::SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void ListView::SetRows(const std::vector<Row>& rows, int selected)
{
    const morvane::ScopedValue setting(settingRows_, true);
    ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    // Rows kept where there are as many: the list keeps its place and scroll.
    const int count = RowCount();
    // From the end, so that the indices still to be deleted do not shift: from five rows to three,
    // 4 goes, then 3. count keeps the old number, and the loop below inserts only from there on.
    for (int i = count - 1; i >= static_cast<int>(rows.size()); --i)
        ::SendMessageW(Handle(), LVM_DELETEITEM, static_cast<WPARAM>(i), 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        if (row >= count) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.pszText = const_cast<wchar_t*>(L"");
            ::SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        for (size_t column = 0; column < widths_.size(); ++column) {
            // A row with too few cells gets empty text in the rest, which also clears what a
            // reused row showed there.
            const std::wstring text = column < rows[i].cells.size() ? rows[i].cells[column] : L"";
            // Cell reads at most 511 characters, so a longer text never matches and is written
            // each time.
            if (row < count && Cell(row, static_cast<int>(column)) == text)
                continue;
            LVITEMW item{};
            item.iSubItem = static_cast<int>(column);
            item.pszText = const_cast<wchar_t*>(text.c_str());
            ::SendMessageW(Handle(), LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        }
        SetMark(row, rows[i].checked);
    }
    SetSelected(selected);
    ::SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

int ListView::RowCount() const { return static_cast<int>(::SendMessageW(Handle(), LVM_GETITEMCOUNT, 0, 0)); }

std::wstring ListView::Cell(int row, int column) const
{
    wchar_t text[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    ::SendMessageW(Handle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

bool ListView::IsChecked(int row) const
{
    const auto state = static_cast<UINT>(
        ::SendMessageW(Handle(), LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
    return state == MarkState(true);
}

int ListView::Selected() const
{
    return static_cast<int>(::SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListView::SetSelected(int row)
{
    const morvane::ScopedValue setting(settingRows_, true);
    LVITEMW none{};
    // Index -1 addresses every row, and a zero state under this mask clears the selection. A row
    // out of range thus leaves none selected.
    none.stateMask = LVIS_SELECTED;
    ::SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    if (row < 0 || row >= RowCount())
        return;
    LVITEMW item{};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    ::SendMessageW(Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// Told after the list is done with the message that brought it: a callback
// may set the rows again, which the list must not see in the middle of its own
// change.
void ListView::Report(const std::function<void(int)>& callback, int row) const
{
    // The lambda holds copies of the callback and the row, as it runs after this call has
    // returned. A double-click below the last row brings -1 and is dropped.
    if (callback && row >= 0)
        Owner()->RunSoon([callback, row] { callback(row); });
}

LRESULT ListView::OnNotify(const NMHDR& header)
{
    switch (header.code) {
    case LVN_ITEMCHANGING: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // State images 1 and 2 sit in the mask as 0x1000 and 0x2000: a change between them leaves
        // 0x3000 after the XOR, a mere selection leaves 0.
        const bool markChanges = (change.uChanged & LVIF_STATE) &&
                                 ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK);
        if (!markChanges || settingRows_)
            return FALSE;
        // A click on the row's box: asked for, not made.
        Report(OnCheckRequest, change.iItem);
        return TRUE;
    }
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // Moving the selection from one row to another brings a notice for each, so OnSelect can
        // run twice and may find no row selected. It runs at once, inside the list's own change,
        // unlike the callbacks sent through Report.
        if (!settingRows_ && (change.uChanged & LVIF_STATE) &&
            ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) && OnSelect)
            OnSelect();
        return 0;
    }
    case NM_DBLCLK:
        Report(OnOpen, reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
        return 0;
    default:
        return 0;
    }
}

LRESULT ListView::KeyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, void* context, const NextProc& next)
{
    auto* self = static_cast<ListView*>(context);
    switch (msg) {
    case WM_GETDLGCODE: {
        // Enter and Delete are the list's, not the window's default button.
        const auto* asked = reinterpret_cast<const MSG*>(lp);
        // lp is null when the question is not about one message; the list's own answer then
        // stands.
        if (asked && asked->message == WM_KEYDOWN && (asked->wParam == VK_RETURN || asked->wParam == VK_DELETE))
            return next(hwnd, msg, wp, lp) | DLGC_WANTMESSAGE;
        break;
    }
    case WM_KEYDOWN: {
        // The key ends here even with no row selected or no callback set; passed on, Space would
        // make the list try to toggle the mark itself.
        const auto run = [self](const std::function<void(int)>& callback) {
            const int row = self->Selected();
            if (callback && row >= 0)
                self->Owner()->Guarded([&] { callback(row); });
            return 0;
        };
        if (wp == VK_SPACE)
            return run(self->OnCheckRequest);
        if (wp == VK_RETURN)
            return run(self->OnOpen);
        if (wp == VK_DELETE)
            return run(self->OnDeleteKey);
        break;
    }
    // A WM_CHAR is posted apart from its WM_KEYDOWN, so swallowing the key does not stop it.
    case WM_CHAR:
        // Handled as keys above: no search for a row that starts with them.
        if (wp == L' ' || wp == L'\r')
            return 0;
        break;
    default:
        break;
    }
    return next(hwnd, msg, wp, lp);
}

}  // namespace ui
