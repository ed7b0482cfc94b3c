#include "win32/controls/combo_box.h"

#include <oleacc.h>

#include <algorithm>
#include <utility>

#include "common/scoped_value.h"
#include "win32/clipboard.h"
#include "win32/form.h"

namespace ui {

namespace {
constexpr int kDropDownHeight = 200;
}  // namespace

ComboBox::ComboBox(Form* owner, std::wstring name, CreateArgs args)
    : Control(owner, std::move(name), Kind::ComboBox, args.parent, args.bounds),
      list_(args.list),
      itemHeight_(args.itemHeight),
      font_(args.font)
{
    // The list is filled when first needed: sixty numbers each for three boxes
    // took a tenth of the program's start.
    pendingItems_ = std::move(args.items);
    // Each box costs the start a window of its own for its list; one that
    // starts hidden waits for its first showing.
    if (args.hidden)
        MarkHidden();
    else
        CreateWindowNow();
}

void ComboBox::CreateWindowNow()
{
    const DWORD kind = list_ ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL;
    CreateWindowFor(L"COMBOBOX", L"", kind | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0, font_);
    FitHeights();

    COMBOBOXINFO info{sizeof info};
    if (::GetComboBoxInfo(Handle(), &info)) {
        edit_ = list_ ? nullptr : info.hwndItem;
        // The list asks the form for its colours through the box.
        if (info.hwndList)
            Owner()->MapWindow(info.hwndList, this);
    }
    if (edit_) {
        HookWindow(edit_, &ComboBox::EditProc, this);
        AttachWindow(edit_);
        NarrowEditMargins();
    }
    // What was set while there was no window.
    const std::wstring text = std::exchange(unmadeText_, L"");
    if (list_) {
        // A pick is a place in the list, which must be there to hold it.
        EnsureItems();
        const morvane::ScopedValue setting(settingText_, true);
        ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(std::exchange(unmadeIndex_, -1)), 0);
    } else if (!text.empty()) {
        const morvane::ScopedValue setting(settingText_, true);
        SetWindowTextTo(text);
    }
    WindowMade();
}

void ComboBox::SetOwnFont(HFONT font)
{
    font_ = font;
    if (Handle())
        ::SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    NarrowEditMargins();
}

// The edit's margins, which follow its font, took a bold word's last letters
// in a narrow box ("Minut"); a unit's pixel on each side keeps the text clear
// of the border. A new font sets them again, so they are set after every one.
void ComboBox::NarrowEditMargins() const
{
    if (!edit_)
        return;
    const int margin = Owner()->Scale(1);
    ::SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
}

void ComboBox::ApplyLayout()
{
    if (!Handle())
        return;
    const RECT place = Placement();
    ::SetWindowPos(Handle(), nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    FitHeights();
    NarrowEditMargins();
}

// The closed box shows exactly the designed height (the item height of the edit
// field sets it, by an amount each system decides); the window itself also spans
// the drop-down list.
void ComboBox::FitHeights()
{
    ::SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, Owner()->Scale(itemHeight_));
    const RECT place = Placement();
    const int height = place.bottom - place.top;
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT rc;
        ::GetWindowRect(Handle(), &rc);
        const int delta = height - (rc.bottom - rc.top);
        if (delta == 0)
            break;
        const auto field = ::SendMessageW(Handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
        ::SendMessageW(Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field + delta);
    }
    ::SetWindowPos(Handle(), nullptr, 0, 0, place.right - place.left, height + Owner()->Scale(kDropDownHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only the user's edits are changes: setting the text from code notifies nobody.
void ComboBox::SetText(const std::wstring& text)
{
    if (list_) {
        // A list's text is the item it names, the first of that text, or none.
        SetItemIndex(IndexOf(text));
        return;
    }
    if (!Handle()) {
        unmadeText_ = text;
        return;
    }
    if (Text() == text)
        return;  // the field would redraw for nothing
    const morvane::ScopedValue setting(settingText_, true);
    SetWindowTextTo(text);
}

std::wstring ComboBox::Text() const { return Handle() ? WindowText() : unmadeText_; }

int ComboBox::IndexOf(const std::wstring& text) const
{
    if (text.empty())
        return -1;
    if (!Handle()) {
        const auto found = std::find(pendingItems_.begin(), pendingItems_.end(), text);
        return found == pendingItems_.end() ? -1 : static_cast<int>(found - pendingItems_.begin());
    }
    EnsureItems();
    const auto found = ::SendMessageW(Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(text.c_str()));
    return found == CB_ERR ? -1 : static_cast<int>(found);
}

void ComboBox::EnsureItems() const
{
    if (pendingItems_.empty() || !Handle())
        return;
    const auto items = std::move(pendingItems_);
    pendingItems_.clear();
    ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    for (const auto& item : items)
        ::SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    ::SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    // The list marks the field's value, as it would had it been there from the start.
    const std::wstring text = Text();
    const auto found = ::SendMessageW(Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(text.c_str()));
    if (found != CB_ERR) {
        const morvane::ScopedValue setting(settingText_, true);
        ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    }
}

int ComboBox::ItemIndex() const
{
    if (!Handle() && list_)
        return unmadeIndex_;
    if (!Handle()) {
        const auto found = std::find(pendingItems_.begin(), pendingItems_.end(), unmadeText_);
        return unmadeText_.empty() || found == pendingItems_.end() ? -1
                                                                   : static_cast<int>(found - pendingItems_.begin());
    }
    EnsureItems();
    return static_cast<int>(::SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
}

void ComboBox::SetItemIndex(int index)
{
    // A list keeps its pick as a place, which two items of one text do not
    // confuse; with no window yet, the place waits for it.
    if (list_ && !Handle()) {
        const bool listed = index >= 0 && index < static_cast<int>(pendingItems_.size());
        unmadeIndex_ = listed ? index : -1;
        unmadeText_ = listed ? pendingItems_[static_cast<size_t>(index)] : L"";
        return;
    }
    // While an editable box's list waits to be filled, the field shows the
    // item's text, which the list marks once filled.
    if (!list_ && (!pendingItems_.empty() || !Handle()) && index >= -1 &&
        index < static_cast<int>(pendingItems_.size())) {
        SetText(index < 0 ? L"" : pendingItems_[static_cast<size_t>(index)]);
        return;
    }
    if (!Handle()) {
        unmadeText_.clear();
        return;
    }
    EnsureItems();
    const morvane::ScopedValue setting(settingText_, true);
    ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (index < 0 && !list_)
        SetWindowTextTo(L"");
}

int ComboBox::ItemCount() const
{
    if (!Handle())
        return static_cast<int>(pendingItems_.size());
    EnsureItems();
    return static_cast<int>(::SendMessageW(Handle(), CB_GETCOUNT, 0, 0));
}

std::wstring ComboBox::Item(int index) const
{
    if (!Handle())
        return index >= 0 && index < static_cast<int>(pendingItems_.size()) ? pendingItems_[static_cast<size_t>(index)]
                                                                            : std::wstring();
    EnsureItems();
    const auto length = ::SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void ComboBox::SetItems(const std::vector<std::wstring>& items)
{
    if (!Handle()) {
        pendingItems_ = items;
        if (list_)
            unmadeIndex_ = IndexOf(unmadeText_);
        return;
    }
    pendingItems_.clear();
    const morvane::ScopedValue setting(settingText_, true);
    const std::wstring text = Text();
    ::SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
    for (const auto& item : items)
        ::SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    if (list_)
        ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(IndexOf(text)), 0);
    else
        SetWindowTextTo(text);
}

std::wstring ComboBox::ItemsProperty() const
{
    std::wstring joined;
    const int count = ItemCount();
    for (int i = 0; i < count; ++i)
        joined += (i ? L"|" : L"") + Item(i);
    return joined;
}

void ComboBox::SetItemsProperty(const std::wstring& v)
{
    std::vector<std::wstring> items{{}};
    for (const wchar_t ch : v) {
        if (ch == L'|')
            items.emplace_back();
        else
            items.back() += ch;
    }
    if (static_cast<int>(items.size()) != ItemCount())
        return;
    const int index = ItemIndex();
    SetItems(items);
    SetItemIndex(index);
}

void ComboBox::OnCommand(WORD code)
{
    switch (code) {
    case CBN_DROPDOWN:
        if (OnDropDown)
            Owner()->Guarded([this] { OnDropDown(); });
        // Sent before the list opens and takes its size from its items.
        EnsureItems();
        break;
    case CBN_EDITCHANGE:
        if (!settingText_ && OnChange)
            OnChange();
        break;
    case CBN_SELCHANGE: {
        if (settingText_)
            break;
        // The edit field still shows the old text while this arrives; the change
        // handler must see the picked one. A list shows its pick already, and
        // its place is what counts: another item may bear the same text.
        const int index = ItemIndex();
        if (index >= 0 && !list_)
            SetText(Item(index));
        if (OnChange)
            OnChange();
        break;
    }
    case CBN_CLOSEUP:
        if (OnCloseUp)
            OnCloseUp();
        break;
    default:
        break;
    }
}

HBRUSH ComboBox::OnColor(UINT message, HDC dc)
{
    return message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? FieldColors(dc, Owner()->HighContrast())
                                                                       : nullptr;
}

// Not every system's standard object knows a combo box for one.
LONG ComboBox::SpokenRole() const { return ROLE_SYSTEM_COMBOBOX; }

LRESULT ComboBox::EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, void* context, const NextProc& next)
{
    auto* self = static_cast<ComboBox*>(context);
    switch (msg) {
    case WM_SETFOCUS:
        // The arrow keys and the wheel step through the list from now on.
        self->EnsureItems();
        break;
    case WM_CHAR:
        if (self->OnKeyPress) {
            auto ch = static_cast<wchar_t>(wp);
            self->Owner()->Guarded([&] { self->OnKeyPress(ch); });
            if (ch == L'\0')
                return 0;
            wp = ch;
        }
        break;
    case WM_PASTE:
        if (self->OnKeyPress) {
            self->Owner()->Guarded([&] { self->Paste(); });
            return 0;
        }
        break;
    case WM_CONTEXTMENU:
        // Not the standard edit menu: a right-click shows nothing.
        return 0;
    default:
        break;
    }
    return next(hwnd, msg, wp, lp);
}

// Pasted text passes the same filter as typed characters.
void ComboBox::Paste()
{
    std::wstring text;
    {
        const ClipboardScope clipboard(edit_);
        if (!clipboard.Opened())
            return;
        if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            const GlobalLockScope<const wchar_t> chars(data);
            if (chars.Get())
                text = chars.Get();
        }
    }
    std::wstring accepted;
    for (wchar_t ch : text) {
        OnKeyPress(ch);
        if (ch != L'\0')
            accepted.push_back(ch);
    }
    if (!accepted.empty())
        ::SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(accepted.c_str()));
}

}  // namespace ui
