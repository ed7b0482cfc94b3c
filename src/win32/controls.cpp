/*
 * Creates and drives the native Win32 child windows behind a form's controls. Each concrete
 * constructor goes through CreateWindowFor, which scales the design rectangle into pixels, sets a
 * font and hooks the window so that focus arrivals reach the form; the handle stored there is what
 * the later methods work on. Text, check marks and selection mostly live in the windows and are
 * read back by message, except that a combo box holds its items back until something needs the
 * list. User input arrives through OnCommand, OnNotify or a hooked edit field and ends in the
 * On... callbacks. After a change of scale, ApplyLayout works out each place again from the
 * unchanged design rectangle.
 */
#include "win32/controls.h"

#include <commctrl.h>

#include "win32/application.h"
#include "win32/dpi.h"
#include "win32/form.h"
#include "win32/system_error.h"
#include "win32/window_hook.h"

namespace ui {

namespace {

// Every control reports focus arrivals to its form, which turns them into the
// active-control changes (enter and exit) of the component layer.
LRESULT FocusProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, void* context, const NextProc& next)
{
    // The window handles the message first, so its own focus work is done before any handler run
    // by the form can react to it.
    const LRESULT result = next(hwnd, msg, wp, lp);
    if (msg == WM_SETFOCUS) {
        // The context is the pointer given to HookWindow. A combo box also hooks its inner edit
        // field with itself as context, so focus in that field counts as focus on the box.
        auto* control = static_cast<Control*>(context);
        control->Owner()->Guarded([&] { control->Owner()->ControlFocused(control); });
    }
    return result;
}

// Registers a window class of our own controls once: button-face background.
void RegisterControlClass(const wchar_t* name, WNDPROC procedure)
{
    WNDCLASSEXW wc{sizeof wc};
    // Each panel and bevel constructor comes through here, and a class name can be registered only
    // once per module, so a known name ends the call.
    if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name, &wc))
        return;
    wc.lpfnWndProc = procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A system colour stands here as its index plus one, which keeps index 0 apart from a null
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    Created(::RegisterClassExW(&wc));
}

// Paints one edge of a control's rectangle (a panel's frame, a bevel's rule) and,
// when it has one, its window text centred in it, as a panel shows its caption.
LRESULT PaintEdge(HWND hwnd, UINT edge, UINT sides)
{
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it the system would keep sending
    // WM_PAINT.
    const HDC dc = ::BeginPaint(hwnd, &ps);
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    ::DrawEdge(dc, &rc, edge, sides);
    if (const int length = ::GetWindowTextLengthW(hwnd); length > 0) {
        // The extra character is for the terminator. A caption of 4 characters gets a buffer of 5,
        // GetWindowTextW returns 4, and the string is cut back to 4.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        text.resize(static_cast<size_t>(::GetWindowTextW(hwnd, text.data(), length + 1)));
        // A panel answers this from the window property its WindowProc keeps. With no font stored,
        // the DC's default font stays selected.
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
        const HGDIOBJ previous = font ? ::SelectObject(dc, font) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The font belongs to someone else, so it must not stay selected in the DC once painting
        // ends.
        if (previous)
            ::SelectObject(dc, previous);
    }
    ::EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- Control

Control::Control(Form* owner, std::wstring name, Kind kind, Control* parent, DesignRect bounds)
    : Component(owner, std::move(name), kind), parent_(parent), bounds_(bounds)
{
}

// A control with no parent control sits directly in the form's window. The parent's window must
// already exist when a child is created, so parents are constructed first.
HWND Control::ParentWindow() const { return parent_ ? parent_->Handle() : Owner()->Handle(); }

void Control::CreateWindowFor(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle,
                              HFONT font, std::optional<SIZE> size)
{
    // A child window has no menu; CreateWindowExW takes its control id in the menu argument, hence
    // the cast to HMENU below.
    const UINT id = Owner()->NewCommandId();
    const RECT place = Placement();
    // A given size replaces only the width and height; the position still comes from the design
    // rectangle.
    const SIZE extent = size.value_or(SIZE{place.right - place.left, place.bottom - place.top});
    hwnd_ = Created(::CreateWindowExW(exStyle, windowClass, text.c_str(), style | WS_CHILD | WS_VISIBLE, place.left,
                                      place.top, extent.cx, extent.cy, ParentWindow(),
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                      nullptr));
    // One font change only, a combo box resizing its drop-down list at each,
    // and no redraw: the new window has not been drawn yet.
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : Owner()->Font()), FALSE);
    // The hook hands this pointer back with later messages, so the control must stay alive for as
    // long as its window receives them.
    HookWindow(hwnd_, FocusProc, this);
}

// Adds up the offsets of the whole parent chain; width and height stay as designed. A control at
// left 10 in a panel at 20, itself in a panel at 5, gives 35.
DesignRect Control::AbsoluteBounds() const
{
    DesignRect rect = bounds_;
    for (const Control* parent = parent_; parent; parent = parent->parent_) {
        rect.left += parent->bounds_.left;
        rect.top += parent->bounds_.top;
    }
    return rect;
}

RECT Control::Placement() const
{
    const DesignRect rect = AbsoluteBounds();
    RECT place{Scale(rect.left), Scale(rect.top), Scale(rect.left + rect.width), Scale(rect.top + rect.height)};
    // A child window is placed relative to its parent's corner, so the parent's scaled corner is
    // taken off again. For a control at left 2 in a panel at 2 this gives Scale(4) - Scale(2), not
    // Scale(2), and the two can differ by a pixel after rounding.
    if (parent_) {
        const DesignRect origin = parent_->AbsoluteBounds();
        ::OffsetRect(&place, -Scale(origin.left), -Scale(origin.top));
    }
    return place;
}

void Control::ApplyLayout()
{
    const RECT place = Placement();
    ::MoveWindow(hwnd_, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    // The tool is a rectangle in the parent window, not the control's window itself, so moving the
    // control does not move it.
    if (tooltip_)
        UpdateTooltip(TTM_NEWTOOLRECTW);
}

void Control::ShowHintAsTooltip()
{
    // Repeated calls keep the one tooltip window and its one tool.
    if (tooltip_)
        return;
    tooltip_ = Created(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                         WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                         CW_USEDEFAULT, CW_USEDEFAULT, Owner()->Handle(), nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr));
    // Needs tooltip_ set and sends the hint as it is now; SetHint passes on later changes.
    UpdateTooltip(TTM_ADDTOOLW);
}

void Control::SetHint(std::wstring hint)
{
    // The base stores the text first, because UpdateTooltip reads it back through Hint().
    Component::SetHint(std::move(hint));
    if (tooltip_)
        UpdateTooltip(TTM_UPDATETIPTEXTW);
}

void Control::UpdateTooltip(UINT message)
{
    TTTOOLINFOW tool{sizeof tool};
    // The tooltip subclasses the parent window to see its mouse messages, so nothing has to be
    // relayed by hand.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = ParentWindow();
    // Parent window and id together name the tool. Both must come out the same for adding, moving
    // and changing the text, or the later messages would find no tool; the control's own handle is
    // unique within the parent.
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    tool.rect = Placement();
    tool.lpszText = const_cast<wchar_t*>(Hint().c_str());
    ::SendMessageW(tooltip_, message, 0, reinterpret_cast<LPARAM>(&tool));
}

bool Control::IsEnabled() const { return ::IsWindowEnabled(hwnd_) != FALSE; }
void Control::SetEnabled(bool enabled) { ::EnableWindow(hwnd_, enabled); }

bool Control::IsFocused() const
{
    // GetFocus gives null when no window of this thread has the focus. Owns is virtual, so a combo
    // box also answers for its edit field.
    const HWND focus = ::GetFocus();
    return focus && Owns(focus);
}

void Control::SetFocus() { ::SetFocus(hwnd_); }

bool Control::IsTabStop() const
{
    // Read from the live window, because radio buttons gain and lose WS_TABSTOP as they are
    // checked. Only the control's own bits count: a hidden or disabled parent does not change the
    // answer.
    const auto style = ::GetWindowLongPtrW(hwnd_, GWL_STYLE);
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

std::wstring Control::WindowText() const
{
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    // The reported length may be more than is actually copied, so the string takes the count that
    // GetWindowTextW returns.
    text.resize(static_cast<size_t>(::GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Control::SetWindowTextTo(const std::wstring& text) { ::SetWindowTextW(hwnd_, text.c_str()); }

// Redraws at once, unlike the font set at creation, since this window may already be on screen.
void Control::SetFont(HFONT font) { ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

// ---------------------------------------------------------------- Panel

namespace {
constexpr wchar_t kPanelClass[] = L"MorvanePanel";
// The font is kept as a window property because the static WindowProc has only the window handle
// and no pointer to the Panel.
constexpr wchar_t kPanelFontProperty[] = L"MorvanePanelFont";
}

Panel::Panel(Form* owner, std::wstring name, Control* parent, DesignRect bounds)
    : Control(owner, std::move(name), Kind::Panel, parent, bounds)
{
    // The class has to exist before CreateWindowFor uses its name.
    RegisterControlClass(kPanelClass, &Panel::WindowProc);
    // WS_EX_CONTROLPARENT lets Tab and the arrow keys walk into the panel's controls.
    CreateWindowFor(kPanelClass, L"", WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
}

void Panel::SetCaption(const std::wstring& caption)
{
    // Default handling stores the new text without repainting the client area, where PaintEdge
    // draws the caption, so the whole panel is invalidated afterwards.
    SetWindowTextTo(caption);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT CALLBACK Panel::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // The result must go back unchanged: the colour messages answer with a brush. From nested
    // panels a message climbs one parent at a time until it reaches the form.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The form handles its controls' notifications, wherever they sit.
        return ::SendMessageW(::GetParent(hwnd), msg, wp, lp);
    case WM_PAINT:
        return PaintEdge(hwnd, BDR_RAISEDINNER, BF_RECT);
    case WM_SETFONT:
        // Kept for the caption, which follows the window font like the labels.
        ::SetPropW(hwnd, kPanelFontProperty, reinterpret_cast<HANDLE>(wp));
        // The low word of lp is the sender's redraw flag: FALSE from CreateWindowFor, TRUE from
        // SetFont.
        if (LOWORD(lp))
            ::InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(::GetPropW(hwnd, kPanelFontProperty));
    // The last message a window gets, and so the last chance to remove the property, which has to
    // be gone before the window is.
    case WM_NCDESTROY:
        ::RemovePropW(hwnd, kPanelFontProperty);
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    default:
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// ---------------------------------------------------------------- Label

namespace {

// One line of text as a label draws it. Measured in a memory DC like the
// screen: a window's own DC takes the system far longer to hand out, for the
// same extent.
SIZE TextExtent(HFONT font, const std::wstring& text)
{
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    // DT_CALCRECT grows this empty rectangle from the origin without drawing, so its right and
    // bottom are the width and height.
    RECT extent{};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    return {extent.right, extent.bottom};
}

}  // namespace

Label::Label(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption)
    : Control(owner, std::move(name), Kind::Label, parent, bounds)
{
    // SS_NOTIFY: a label can be a link. One line, never wrapped. Made at the
    // size of its text when it is to fit it, rather than resized at once.
    fitsText_ = Owner()->LabelsFitText();
    // nullopt makes CreateWindowFor fall back to the designed size. Measuring with the form's font
    // is right because the null font argument gives the window that same font.
    CreateWindowFor(L"STATIC", caption, SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY | WS_GROUP, 0, nullptr,
                    fitsText_ ? std::optional<SIZE>(TextExtent(Owner()->Font(), caption)) : std::nullopt);
}

void Label::SetCaption(const std::wstring& caption)
{
    SetWindowTextTo(caption);
    // Called whatever fitsText_ says, and it sets the flag: a label made at its designed size
    // follows its text from the first caption change on.
    FitToText();
}

void Label::SetOwnFont(HFONT font)
{
    // The font goes in before the fit, which measures with whatever font the window reports.
    SetFont(font);
    if (fitsText_)
        FitToText();
}

void Label::ApplyLayout()
{
    // The base puts the label back to its designed size, so a fitted label has to be measured
    // again afterwards.
    Control::ApplyLayout();
    if (fitsText_)
        FitToText();
}

void Label::FitToText()
{
    // Stays set for the label's lifetime, so later font and layout changes fit it again.
    fitsText_ = true;
    const SIZE extent =
        TextExtent(reinterpret_cast<HFONT>(::SendMessageW(Handle(), WM_GETFONT, 0, 0)), Caption());
    RECT now{};
    ::GetWindowRect(Handle(), &now);
    // A label that already has the right size is left alone, which saves a needless resize.
    if (now.right - now.left != extent.cx || now.bottom - now.top != extent.cy)
        ::SetWindowPos(Handle(), nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Label::OnCommand(WORD code)
{
    // Static controls send this only because of the SS_NOTIFY style given at creation.
    if (code == STN_CLICKED && OnClick)
        OnClick();
}

// ---------------------------------------------------------------- RadioButton

RadioButton::RadioButton(Form* owner, std::wstring name, Control* parent, DesignRect bounds,
                         const std::wstring& caption, bool firstOfGroup)
    : Control(owner, std::move(name), Kind::RadioButton, parent, bounds)
{
    // Not BS_AUTORADIOBUTTON: the group rules and the click step are ours.
    CreateWindowFor(L"BUTTON", caption, BS_RADIOBUTTON | (firstOfGroup ? WS_GROUP : 0));
}

bool RadioButton::IsChecked() const { return ::SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void RadioButton::SetCheckState(bool checked)
{
    ::SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // Moves the tab stop along with the check mark, so Tab lands on the checked button of a group.
    // This method neither notifies anyone nor touches the siblings; SetIsChecked does that.
    auto style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
    style = checked ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, style);
}

void RadioButton::SetIsChecked(bool checked)
{
    // Clicking a button that is already checked ends here, so OnClick does not run again.
    if (checked == IsChecked())
        return;
    if (checked) {
        // The group is found by the shared Parent(), not by WS_GROUP. With A checked, checking B
        // clears A through SetCheckState, so A's OnClick stays silent and only B's runs.
        for (const auto& component : Owner()->Components()) {
            auto* sibling = dynamic_cast<RadioButton*>(component.get());
            if (sibling && sibling != this && sibling->Parent() == Parent() && sibling->IsChecked())
                sibling->SetCheckState(false);
        }
    }
    SetCheckState(checked);
    // The whole group is already up to date when the handler runs. Unchecking from code runs no
    // handler and may leave the group with nothing checked.
    if (checked && OnClick)
        OnClick();
}

void RadioButton::OnCommand(WORD code)
{
    // A BS_RADIOBUTTON does not check itself, so the click becomes a check mark only here.
    if (code == BN_CLICKED)
        SetIsChecked(true);
}

// ---------------------------------------------------------------- Button

Button::Button(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption)
    : Control(owner, std::move(name), Kind::Button, parent, bounds)
{
    // WS_GROUP makes the button start a group of its own, which also ends a radio group created
    // just before it.
    CreateWindowFor(L"BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP);
}

void Button::Click()
{
    if (OnClick)
        OnClick();
}

void Button::OnCommand(WORD code)
{
    if (code == BN_CLICKED)
        Click();
}

// ---------------------------------------------------------------- ComboBox

namespace {
// Room for the open list in design units, scaled and added below the closed box in FitHeights.
constexpr int kDropDownHeight = 200;
}  // namespace

ComboBox::ComboBox(Form* owner, std::wstring name, Control* parent, DesignRect bounds,
                   std::vector<std::wstring> items, int itemHeight, HFONT font)
    : Control(owner, std::move(name), Kind::ComboBox, parent,
              DesignRect{bounds.left, bounds.top, bounds.width, bounds.height})
{
    CreateWindowFor(L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0, font);
    // The list is filled when first needed: sixty numbers each for three boxes
    // took a tenth of the program's start.
    pendingItems_ = std::move(items);
    // Must be set before FitHeights, which reads it.
    itemHeight_ = itemHeight;
    FitHeights();

    COMBOBOXINFO info{sizeof info};
    // The edit field is a separate child window inside the box. If it cannot be found, edit_ stays
    // null and neither hook is set.
    if (::GetComboBoxInfo(Handle(), &info))
        edit_ = info.hwndItem;
    if (edit_) {
        // Typing and focus go to the edit field rather than to the box's own window, so both hooks
        // are needed here.
        HookWindow(edit_, &ComboBox::EditProc, this);
        HookWindow(edit_, FocusProc, this);
    }
}

void ComboBox::ApplyLayout()
{
    // The base is not called, because it would size the window to the closed box and leave no room
    // for the list. Only the position is set here; FitHeights sets the size.
    const RECT place = Placement();
    ::SetWindowPos(Handle(), nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    FitHeights();
}

// The closed box shows exactly the designed height (the item height of the edit
// field sets it, by an amount each system decides); the window itself also spans
// the drop-down list.
void ComboBox::FitHeights()
{
    ::SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, Scale(itemHeight_));
    const RECT place = Placement();
    const int height = place.bottom - place.top;
    // Adjusts by measuring: for a wanted height of 23, a box of 21 with a field of 15 gives a
    // delta of 2, the field becomes 17, and the next round measures 23 and stops. Three rounds are
    // the limit, in case the system never lands on the exact height.
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT rc;
        ::GetWindowRect(Handle(), &rc);
        const int delta = height - (rc.bottom - rc.top);
        if (delta == 0)
            break;
        // Index -1 addresses the edit field, while index 0 above set the height of the list's
        // items.
        const auto field = ::SendMessageW(Handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
        ::SendMessageW(Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field + delta);
    }
    ::SetWindowPos(Handle(), nullptr, 0, 0, place.right - place.left, height + Scale(kDropDownHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only the user's edits are changes: setting the text from code notifies nobody.
void ComboBox::SetText(const std::wstring& text)
{
    if (Text() == text)
        return;  // the field would redraw for nothing
    // Notifications caused by the call arrive in OnCommand before it returns, so a flag held
    // around it is enough to mute them.
    settingText_ = true;
    SetWindowTextTo(text);
    settingText_ = false;
}

// Const because readers such as ItemIndex call it; the fields it changes are mutable. It has to
// run before anything that depends on the native list.
void ComboBox::EnsureItems() const
{
    if (pendingItems_.empty())
        return;
    // The pending items are taken away before any message is sent, so a call that comes back here
    // during the filling returns at once.
    const auto items = std::move(pendingItems_);
    pendingItems_.clear();
    ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    // The box has no CBS_SORT style, so items keep their order and an index into pendingItems_ is
    // also the index in the list.
    for (const auto& item : items)
        ::SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    ::SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    // The list marks the field's value, as it would had it been there from the start.
    const std::wstring text = Text();
    // Searches from the start for an item matching the whole text. If there is none, nothing is
    // selected and the field keeps what it shows.
    const auto found = ::SendMessageW(Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(text.c_str()));
    if (found != CB_ERR) {
        settingText_ = true;
        ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        settingText_ = false;
    }
}

int ComboBox::ItemIndex() const
{
    EnsureItems();
    // CB_ERR, which is -1, comes back when nothing is selected, the same value SetItemIndex takes
    // for that.
    return static_cast<int>(::SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
}

void ComboBox::SetItemIndex(int index)
{
    // While the list waits to be filled, the field shows the item's text, which
    // the list marks once filled: the items are all different.
    if (!pendingItems_.empty() && index >= -1 && index < static_cast<int>(pendingItems_.size())) {
        // With "00", "01" and "02" pending, index 2 just writes "02"; EnsureItems later finds that
        // text and selects item 2. An index past the end skips this branch and goes to the filled
        // list.
        SetText(index < 0 ? L"" : pendingItems_[static_cast<size_t>(index)]);
        return;
    }
    EnsureItems();
    settingText_ = true;
    ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (index < 0)
        SetWindowTextTo(L"");
    settingText_ = false;
}

int ComboBox::ItemCount() const
{
    EnsureItems();
    return static_cast<int>(::SendMessageW(Handle(), CB_GETCOUNT, 0, 0));
}

std::wstring ComboBox::Item(int index) const
{
    EnsureItems();
    const auto length = ::SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // An index outside the list gives CB_ERR, which is negative, and so an empty string.
    if (length < 0)
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

bool ComboBox::IsDroppedDown() const { return ::SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) != FALSE; }

void ComboBox::SetDroppedDown(bool dropped)
{
    EnsureItems();
    ::SendMessageW(Handle(), CB_SHOWDROPDOWN, dropped, 0);
}

void ComboBox::OnCommand(WORD code)
{
    switch (code) {
    case CBN_DROPDOWN:
        // Sent before the list opens and takes its size from its items.
        EnsureItems();
        break;
    case CBN_EDITCHANGE:
        // Text set from code arrives here too, with the flag up, and stops.
        if (!settingText_ && OnChange)
            OnChange();
        break;
    case CBN_SELCHANGE: {
        if (settingText_)
            break;
        // The edit field still shows the old text while this arrives; the change
        // handler must see the picked one.
        const int index = ItemIndex();
        if (index >= 0)
            SetText(Item(index));
        // Runs once for each pick, because SetText mutes the edit notification it may cause. An
        // OnChange handler can already read the new text.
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

LRESULT ComboBox::EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, void* context, const NextProc& next)
{
    auto* self = static_cast<ComboBox*>(context);
    switch (msg) {
    case WM_SETFOCUS:
        // The arrow keys and the wheel step through the list from now on.
        self->EnsureItems();
        break;
    case WM_CHAR:
        // Control characters such as Backspace also arrive as WM_CHAR, so a filter has to let
        // through the ones the field needs.
        if (self->OnKeyPress) {
            auto ch = static_cast<wchar_t>(wp);
            self->Owner()->Guarded([&] { self->OnKeyPress(ch); });
            if (ch == L'\0')
                return 0;
            // The filter takes the character by reference, so a replacement reaches the field: if
            // it turns a comma into a point, the point is typed.
            wp = ch;
        }
        break;
    case WM_PASTE:
        // With a filter set, the field's own paste is replaced and never sees the message; without
        // one, the standard paste runs.
        if (self->OnKeyPress) {
            self->Owner()->Guarded([&] { self->Paste(); });
            return 0;
        }
        break;
    case WM_CONTEXTMENU: {
        // The boxes' context menu is empty: a right-click shows nothing, not the
        // standard edit menu.
        bool handled = false;
        if (self->OnContextPopup)
            self->Owner()->Guarded([&] { self->OnContextPopup(handled); });
        return 0;
    }
    default:
        break;
    }
    return next(hwnd, msg, wp, lp);
}

// Pasted text passes the same filter as typed characters.
void ComboBox::Paste()
{
    // When another program holds the clipboard, nothing is pasted and the field stays as it is.
    if (!::OpenClipboard(edit_))
        return;
    std::wstring text;
    // The handle stays the clipboard's property: its text is copied and it is not freed. The
    // clipboard is closed before the filter runs, so handler code does not hold it open.
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = chars;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    std::wstring accepted;
    for (wchar_t ch : text) {
        // Called without a test, so Paste needs OnKeyPress to be set; EditProc checks that first.
        // With a filter that drops everything but digits, "12a" leaves "12".
        OnKeyPress(ch);
        if (ch != L'\0')
            accepted.push_back(ch);
    }
    // Replaces the selection, or inserts at the caret, as one step the user can undo. When every
    // character was dropped, the selected text is kept.
    if (!accepted.empty())
        ::SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(accepted.c_str()));
}

// ---------------------------------------------------------------- DatePicker

DatePicker::DatePicker(Form* owner, std::wstring name, Control* parent, DesignRect bounds, HFONT font)
    : Control(owner, std::move(name), Kind::DatePicker, parent, bounds)
{
    CreateWindowFor(DATETIMEPICK_CLASSW, L"", DTS_SHORTDATEFORMAT | WS_TABSTOP | WS_GROUP, 0, font);
}

morvane::CivilDate DatePicker::Date() const
{
    SYSTEMTIME st{};
    ::SendMessageW(Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    return {st.wYear, st.wMonth, st.wDay};
}

void DatePicker::SetDate(const morvane::CivilDate& date)
{
    // The time fields stay zero; only the date is taken from the argument.
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(date.year);
    st.wMonth = static_cast<WORD>(date.month);
    st.wDay = static_cast<WORD>(date.day);
    ::SendMessageW(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

std::wstring DatePicker::DateText() const
{
    const auto date = Date();
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(date.year);
    st.wMonth = static_cast<WORD>(date.month);
    st.wDay = static_cast<WORD>(date.day);
    // Zeroed first, so a failed format call yields an empty string.
    wchar_t buffer[128] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer, static_cast<int>(std::size(buffer)));
    return buffer;
}

// Runs inside the form's routing of WM_NOTIFY. Other codes are ignored, and the result is 0 in
// every case.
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

// ---------------------------------------------------------------- Bevel, StatusBar, Image

Bevel::Bevel(Form* owner, std::wstring name, Control* parent, DesignRect bounds)
    : Control(owner, std::move(name), Kind::Bevel, parent, bounds)
{
    RegisterControlClass(L"MorvaneBevel", &Bevel::WindowProc);
    CreateWindowFor(L"MorvaneBevel", L"", 0);
}

LRESULT CALLBACK Bevel::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Only painting is special. BF_TOP draws just the upper edge, and since the window text is
    // empty, PaintEdge draws no caption.
    return msg == WM_PAINT ? PaintEdge(hwnd, EDGE_ETCHED, BF_TOP) : ::DefWindowProcW(hwnd, msg, wp, lp);
}

StatusBar::StatusBar(Form* owner, std::wstring name, Control* parent, DesignRect bounds)
    : Control(owner, std::move(name), Kind::StatusBar, parent, bounds)
{
    // Placed like any other control: no parent alignment, no size grip.
    CreateWindowFor(STATUSCLASSNAMEW, L"", CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER);
    ::SendMessageW(Handle(), SB_SIMPLE, TRUE, 0);
}

void StatusBar::SetSimpleText(std::wstring text)
{
    // The text is kept here as well as in the bar, because SimpleText and the caption property
    // answer from this copy rather than asking the window.
    text_ = std::move(text);
    ::SendMessageW(Handle(), SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(text_.c_str()));
}

Image::Image(Form* owner, std::wstring name, Control* parent, DesignRect bounds, HICON icon)
    : Control(owner, std::move(name), Kind::Image, parent, bounds)
{
    // SS_REALSIZECONTROL keeps the designed size and fits the icon to it; otherwise the control
    // would take the icon's size. The icon is not destroyed here, so its lifetime stays with the
    // caller.
    CreateWindowFor(L"STATIC", L"", SS_ICON | SS_REALSIZECONTROL);
    ::SendMessageW(Handle(), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

}  // namespace ui
