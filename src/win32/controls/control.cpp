/*
 * Gives controls their windows and ties those windows to the form. CreateWindowFor makes a window,
 * sets its font and passes it to AttachWindow, which enters it in the form's map and hooks its
 * focus messages. Positions are kept in design units, and Placement turns them into pixels for
 * creation, layout and the tooltip alike. A control made hidden has a null hwnd_ until its first
 * showing, so bounds and a spoken name set before then wait in fields.
 */
#include "win32/controls/control.h"

#include <commctrl.h>

#include "win32/form.h"
#include "win32/paint.h"
#include "win32/system_error.h"
#include "win32/window_hook.h"

namespace ui {

namespace {

// Every control reports focus arrivals to its form, which turns them into the
// active-control changes (enter and exit) of the component layer.
LRESULT FocusProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, void* context, const NextProc& next)
{
    // The window handles the message first, so the form hears of the focus only after the control
    // has dealt with it.
    const LRESULT result = next(hwnd, msg, wp, lp);
    if (msg == WM_SETFOCUS) {
        auto* control = static_cast<Control*>(context);
        control->Owner()->Guarded([&] { control->Owner()->ControlFocused(control); });
    }
    return result;
}

}  // namespace

LRESULT PaintEdge(HWND hwnd, UINT edge, UINT sides)
{
    const PaintScope paint(hwnd);
    const HDC dc = paint.Dc();
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    ::DrawEdge(dc, &rc, edge, sides);
    // The reported length can exceed the real one, so the text is cut to the count actually
    // copied; the extra element makes room for the terminating null.
    if (const int length = ::GetWindowTextLengthW(hwnd); length > 0) {
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        text.resize(static_cast<size_t>(::GetWindowTextW(hwnd, text.data(), length + 1)));
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
        const SelectedObject selected(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    return 0;
}

Control::Control(Form* owner, std::wstring name, Kind kind, Control* parent, DesignRect bounds)
    : Component(owner, std::move(name), kind), parent_(parent), bounds_(bounds)
{
}

HWND Control::ParentWindow() const { return parent_ ? parent_->Handle() : Owner()->Handle(); }

void Control::CreateWindowFor(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle,
                              HFONT font, std::optional<SIZE> size)
{
    const UINT id = Owner()->NewCommandId();
    const RECT place = Placement();
    // A given size replaces only the extent; the position still comes from the design rectangle.
    const SIZE extent = size.value_or(SIZE{place.right - place.left, place.bottom - place.top});
    // WS_VISIBLE is added for every window, so a control that must start hidden has to put off
    // this call.
    hwnd_ = Created(::CreateWindowExW(
        exStyle, windowClass, text.c_str(), style | WS_CHILD | WS_VISIBLE, place.left, place.top, extent.cx, extent.cy,
        ParentWindow(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr));
    // One font change only, a combo box resizing its drop-down list at each,
    // and no redraw: the new window has not been drawn yet.
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : Owner()->Font()), FALSE);
    AttachWindow(hwnd_);
}

void Control::AttachWindow(HWND window)
{
    Owner()->MapWindow(window, this);
    HookWindow(window, FocusProc, this);
}

// Adds up the corners of the whole parent chain and keeps the control's own size: left 10 in a
// parent at 20, itself in one at 5, gives 35.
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
    // The window's own DPI: the program's other windows may be on another monitor.
    const DpiScale dpi = Owner()->Dpi();
    RECT place{dpi.Scale(rect.left), dpi.Scale(rect.top), dpi.Scale(rect.left + rect.width),
               dpi.Scale(rect.top + rect.height)};
    // Both edges are scaled from the form's origin before the parent's scaled corner is taken off.
    // At 144 dpi, left 10 and width 20 in a parent at 30 give edges 40 and 60, scaled to 60 and
    // 90; less 45, they land at 15 and 45.
    if (parent_) {
        const DesignRect origin = parent_->AbsoluteBounds();
        ::OffsetRect(&place, -dpi.Scale(origin.left), -dpi.Scale(origin.top));
    }
    return place;
}

void Control::MoveTo(DesignRect bounds)
{
    // Stored before the layout, which computes from it; without a window the new bounds are used
    // when one is made.
    bounds_ = bounds;
    ApplyLayout();
}

void Control::ApplyLayout()
{
    if (!hwnd_)
        return;
    const RECT place = Placement();
    ::MoveWindow(hwnd_, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    // The tool is a fixed rectangle in the parent window and does not follow the control by
    // itself.
    if (tooltip_)
        UpdateTooltip(TTM_NEWTOOLRECTW);
}

void Control::SetSpokenName(SpokenName name)
{
    // One hook is enough: SpokenNameProc reads spokenName_ at each request, so a later name only
    // replaces the pointer.
    const bool hooked = spokenName_ != nullptr;
    spokenName_ = std::make_shared<const SpokenName>(std::move(name));
    if (!hooked)
        HookSpokenName();
}

void Control::HookSpokenName()
{
    // A window still to be made is hooked when it is.
    if (!hwnd_ || !spokenName_)
        return;
    HookWindow(hwnd_, SpokenNameProc, this);
    // The list may hold null handles, as a drop-down list has no edit field.
    for (HWND inner : InnerWindows())
        if (inner)
            HookWindow(inner, SpokenNameProc, this);
}

void Control::WindowMade() { HookSpokenName(); }

void Control::SetVisible(bool visible)
{
    // hidden_ stays set after the first showing; the test of hwnd_ is what prevents a second
    // window.
    if (visible && !hwnd_ && hidden_)
        CreateWindowNow();
    if (hwnd_)
        ::ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

LRESULT Control::SpokenNameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, void* context, const NextProc& next)
{
    if (msg == WM_GETOBJECT) {
        const auto* self = static_cast<Control*>(context);
        // The role describes the control's own window, so inner windows pass 0. A zero answer
        // sends the request on to the next procedure.
        if (const LRESULT answer = AnswerGetObject(hwnd, wp, lp, self->spokenName_,
                                                   hwnd == self->hwnd_ ? self->SpokenRole() : 0))
            return answer;
    }
    return next(hwnd, msg, wp, lp);
}

void Control::ShowHintAsTooltip()
{
    if (tooltip_)
        return;
    tooltip_ = Created(::CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, Owner()->Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr));
    UpdateTooltip(TTM_ADDTOOLW);
}

void Control::SetHint(std::wstring hint)
{
    // Stored first, because UpdateTooltip reads the text back through Hint.
    Component::SetHint(std::move(hint));
    if (tooltip_)
        UpdateTooltip(TTM_UPDATETIPTEXTW);
}

void Control::UpdateTooltip(UINT message)
{
    TTTOOLINFOW tool{sizeof tool};
    // The tooltip watches the parent's mouse messages itself, so nobody has to relay them.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = ParentWindow();
    // The parent window and this id together identify the tool, so later updates must give the
    // same pair as the call that added it.
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    tool.rect = Placement();
    tool.lpszText = const_cast<wchar_t*>(Hint().c_str());
    ::SendMessageW(tooltip_, message, 0, reinterpret_cast<LPARAM>(&tool));
}

bool Control::IsEnabled() const { return ::IsWindowEnabled(hwnd_) != FALSE; }
void Control::SetEnabled(bool enabled) { ::EnableWindow(hwnd_, enabled); }

bool Control::IsFocused() const
{
    const HWND focus = ::GetFocus();
    // Asking the form's map, not comparing with hwnd_, also counts focus on an inner window such
    // as a combo box's edit field.
    return focus && Owner()->ControlFor(focus) == this;
}

void Control::SetFocus()
{
    // Not to nowhere: a window still to be made has no focus to take.
    if (hwnd_)
        ::SetFocus(hwnd_);
}

bool Control::IsTabStop() const
{
    // Reads the control's own style bits, so a control counts even while its form is not yet
    // shown. With no window the style is 0 and the answer is false.
    const auto style = ::GetWindowLongPtrW(hwnd_, GWL_STYLE);
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

std::wstring Control::WindowText() const
{
    // One element more than the text, for the terminating null: "Save" gets five, four are copied,
    // and the resize drops the fifth.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Control::SetWindowTextTo(const std::wstring& text) { ::SetWindowTextW(hwnd_, text.c_str()); }

void Control::SetFont(HFONT font) { ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

}  // namespace ui

namespace ui {

HBRUSH FieldColors(HDC dc, bool highContrast)
{
    ::SetTextColor(dc, highContrast ? ::GetSysColor(COLOR_WINDOWTEXT) : RGB(0, 0, 0));
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    // The system owns this brush, so the caller must not delete it.
    return ::GetSysColorBrush(COLOR_WINDOW);
}

}  // namespace ui
