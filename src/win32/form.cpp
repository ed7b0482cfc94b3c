/*
 * Creates a top-level window, hands its messages to the controls, menu items and timers registered
 * with it, and keeps its fonts and layout in step with DPI, language direction and theme. The
 * system calls StaticWindowProc, which finds the Form through the window's user data and runs
 * WindowProc under Guarded; WindowProc then looks the target up in the form's maps. Layout is
 * recomputed from design units: dpi_ and the font are brought up to date first, then the controls
 * are placed, then the client area is fitted.
 */
#include "win32/form.h"

#include <commctrl.h>

#include <utility>

#include "win32/application.h"
#include "win32/dpi.h"
#include "win32/menu.h"
#include "win32/program_icon.h"
#include "win32/system_error.h"
#include "win32/timer.h"
#include "win32/window_class.h"

namespace ui {

namespace {

constexpr wchar_t kFormClass[] = L"MorvaneForm";

HFONT CreateFormFont(int height, const std::wstring& face, DpiScale dpi)
{
    return CreateScaledFont({.height = height, .face = face.c_str()}, dpi);
}

}  // namespace

// InitialDpi reads app_ and style_, so both must stay declared before dpi_, which it initialises.
Form::Form(Application& app, const Platform& platform, std::wstring name, const std::wstring& caption, FormStyle style)
    : Component(nullptr, std::move(name), Kind::Form), app_(app), platform_(platform), style_(style), dpi_(InitialDpi())
{
    // A static initialiser runs once, so later forms skip the registration of the common controls.
    static const bool commonControls = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES};
        return ::InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)commonControls;
    RegisterWindowClass({.name = kFormClass,
                         .procedure = &Form::StaticWindowProc,
                         .arrowCursor = true,
                         .buttonFaceBackground = true,
                         .programIcon = true});

    highContrast_ = platform_.appearance.HighContrast();
    font_.Reset(CreateFormFont(style_.fontHeight, fontFace_, dpi_));
    RECT rc{0, 0, Scale(style_.clientWidth), Scale(style_.clientHeight)};
    if (app_.IsRightToLeft())
        style_.exStyle |= WS_EX_LAYOUTRTL;
    ::AdjustWindowRectEx(&rc, style_.style, style_.menuBar, style_.exStyle);
    hwnd_.Reset(Created(::CreateWindowExW(style_.exStyle, kFormClass, caption.c_str(), style_.style, CW_USEDEFAULT,
                                          CW_USEDEFAULT, rc.right - rc.left, rc.bottom - rc.top, style_.owner, nullptr,
                                          ::GetModuleHandleW(nullptr), this)));
    // Joined last: when creating the window raises an error, the list never gets a form without a
    // window.
    app_.AddForm(this);
}

Form::~Form()
{
    // The user data is cleared before the window is destroyed, so the messages DestroyWindow sends
    // go to DefWindowProcW and not to a form being torn down. The explicit Reset does this while
    // the components still exist, ahead of the members' own destruction.
    app_.RemoveForm(this);
    if (hwnd_)
        ::SetWindowLongPtrW(hwnd_.Get(), GWLP_USERDATA, 0);
    hwnd_.Reset();
}

DpiScale Form::InitialDpi() const
{
    // A warning or About box opens over its owner, on the owner's monitor.
    if (style_.owner)
        for (const Form* form : app_.Forms())
            if (form->Handle() == style_.owner)
                return form->Dpi();
    return app_.StartDpi();
}

void Form::Guarded(const std::function<void()>& action) const { ReportErrors(app_, platform_.dialogs, action); }

void Form::ShowMessage(const std::wstring& text) const { ShowMessageBox(app_, platform_.dialogs, text); }

void Form::RunSoon(std::function<void()> action)
{
    // Only the first action in an empty queue posts a message, since that one message runs the
    // whole list: three calls in a row cost one message.
    if (soon_.empty())
        ::PostMessageW(Handle(), kRunSoonMessage, 0, 0);
    soon_.push_back(std::move(action));
}

std::wstring Form::Caption() const
{
    // The extra character is room for the terminator, which GetWindowTextW leaves out of its
    // count: a caption of 7 letters gets 8 characters and is cut back to 7.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(Handle())) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
    return text;
}

void Form::SetCaption(const std::wstring& caption) { ::SetWindowTextW(Handle(), caption.c_str()); }

void Form::SetFontFace(const std::wstring& face, int points)
{
    // A point is 1/72 inch and MulDiv rounds to the nearest: 8 points are 8 * 96 / 72 = 10.67, so
    // 11, negated because a negative height means the character height.
    const int height = -::MulDiv(points, kDesignDpi, 72);
    labelsFitText_ = true;
    // The font the form has already only fits the labels to it again: setting
    // it on every control would cost each a redraw.
    if (face == fontFace_ && height == style_.fontHeight) {
        ReplaceFont(UniqueFont(), true);
        return;
    }
    fontFace_ = face;
    style_.fontHeight = height;
    ReplaceFont(UniqueFont(CreateFormFont(style_.fontHeight, fontFace_, dpi_)), true);
}

void Form::ReplaceFont(UniqueFont font, bool fitLabels)
{
    for (Control* control : controls_) {
        // Controls with a font of their own keep it.
        const auto current = reinterpret_cast<HFONT>(::SendMessageW(control->Handle(), WM_GETFONT, 0, 0));
        if (current != font_.Get())
            continue;
        if (font)
            ::SendMessageW(control->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
        control->OnFormFontChanged(fitLabels);
    }
    // font_ must stay the old font until the loop is over, as the loop knows the controls to
    // change by it. The assignment then deletes the old font, which the controls changed above no
    // longer use.
    if (font)
        font_ = std::move(font);
}

// Works from dpi_, which the caller sets first. Fonts come before places, so that controls are
// laid out with the font they will show.
void Form::Rescale()
{
    // Labels already fitted to a translation fit again when they are placed.
    ReplaceFont(UniqueFont(CreateFormFont(style_.fontHeight, fontFace_, dpi_)), false);
    RescaleOwnResources();
    for (Control* control : controls_)
        control->ApplyLayout();
    FitClientArea();
}

bool Form::IsRightToLeft() const { return (::GetWindowLongPtrW(Handle(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

void Form::SetRightToLeft(bool on)
{
    if (on == IsRightToLeft())
        return;
    // Children take the style only when they are made: those made already
    // (the controls' inner windows too) are switched one by one.
    const auto flip = [](HWND window, LPARAM mirrored) -> BOOL {
        const auto one = [mirrored](HWND w) {
            const LONG_PTR style = ::GetWindowLongPtrW(w, GWL_EXSTYLE);
            ::SetWindowLongPtrW(w, GWL_EXSTYLE, mirrored ? style | WS_EX_LAYOUTRTL : style & ~WS_EX_LAYOUTRTL);
        };
        one(window);
        // A combo box's list is a window of the desktop's, not a child.
        COMBOBOXINFO combo{sizeof combo};
        // The call fails for a window that is not a combo box, so it serves as the test as well.
        if (::GetComboBoxInfo(window, &combo) && combo.hwndList)
            one(combo.hwndList);
        // TRUE lets EnumChildWindows go on to the next window.
        return TRUE;
    };
    flip(Handle(), on);
    ::EnumChildWindows(Handle(), flip, on);
    // The caption's buttons change sides with the frame.
    ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    style_.exStyle = on ? style_.exStyle | WS_EX_LAYOUTRTL : style_.exStyle & ~WS_EX_LAYOUTRTL;
    for (const auto& [id, item] : menuItems_)
        item->FollowLayout();
    // Placed again, the controls land at their places counted from the new
    // side; fonts and sizes stay.
    for (Control* control : controls_)
        control->ApplyLayout();
    FitClientArea();
    ::DrawMenuBar(Handle());
    ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

bool Form::IsShowing() const { return ::IsWindowVisible(Handle()) != FALSE; }

void Form::CenterOnDesktop()
{
    RECT rc;
    ::GetWindowRect(Handle(), &rc);
    // The work area is the primary monitor's without the taskbar. A window 400 wide in a work area
    // from 0 to 1920 gets its left edge at (1920 - 400) / 2 = 760.
    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    ::SetWindowPos(Handle(), nullptr, work.left + (work.right - work.left - (rc.right - rc.left)) / 2,
                   work.top + (work.bottom - work.top - (rc.bottom - rc.top)) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::PlaceForFirstShow()
{
    // The exchange sets the flag and yields its old value, so a second call moves nothing.
    if (!std::exchange(placed_, true))
        CenterOnDesktop();
}

void Form::Adopt(std::unique_ptr<Component> component)
{
    // The name is claimed before the lists are touched: a duplicate leaves all three records as
    // they were, and the refused component is destroyed with its unique_ptr. The map and controls_
    // only borrow the pointer; components_ owns it.
    auto [it, inserted] = byName_.emplace(component->Name(), component.get());
    if (!inserted)
        throw std::logic_error("component names must be unique");
    if (auto* control = dynamic_cast<Control*>(component.get()))
        controls_.push_back(control);
    components_.push_back(std::move(component));
}

Component* Form::Find(std::wstring_view name) const
{
    // The form answers to its own name first, so a component of the same name would not be found.
    if (name == Name())
        return const_cast<Form*>(this);
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// A menu bar takes its height from the client area; the window grows to keep the
// designed client size.
void Form::FitClientArea()
{
    RECT client;
    ::GetClientRect(Handle(), &client);
    RECT window;
    ::GetWindowRect(Handle(), &window);
    const int dw = Scale(style_.clientWidth) - (client.right - client.left);
    // The frame stays as it is, so what the client area lacks is what the window must grow by. A
    // designed height of 200 is 250 at 120 dpi; where the menu bar leaves 230, dh is 20.
    const int dh = Scale(style_.clientHeight) - (client.bottom - client.top);
    if (dw != 0 || dh != 0)
        ::SetWindowPos(Handle(), nullptr, 0, 0, window.right - window.left + dw, window.bottom - window.top + dh,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::ThemeColorsChanged(bool forwardToControls)
{
    // Read again before the controls are told, so that one asking HighContrast() gets the new
    // state.
    highContrast_ = platform_.appearance.HighContrast();
    for (Control* control : controls_) {
        // The common controls take their colours from the system when told.
        if (forwardToControls)
            ::SendMessageW(control->Handle(), WM_SYSCOLORCHANGE, 0, 0);
        control->OnThemeColorsChanged();
    }
    ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void Form::FocusFirstTabStop()
{
    for (Control* control : tabOrder_) {
        // Hidden controls are passed over; when none qualifies, the focus stays where it is.
        if (control->IsTabStop() && ::IsWindowVisible(control->Handle())) {
            control->SetFocus();
            return;
        }
    }
}

void Form::ControlFocused(Control* control)
{
    if (control == active_)
        return;
    Control* previous = active_;
    // active_ changes before the handlers run, because OnExit may itself move the focus. Going
    // from A to B, if A's OnExit sends the focus to C, the nested call makes C active and runs its
    // OnEnter; back here active_ is no longer B, and B's OnEnter is skipped.
    active_ = control;
    if (previous && previous->OnExit)
        previous->OnExit();
    if (active_ == control && control->OnEnter)
        control->OnEnter();
}

Control* Form::ControlFor(HWND window) const
{
    const auto it = byWindow_.find(window);
    return it == byWindow_.end() ? nullptr : it->second;
}

void Form::DispatchMenuCommand(UINT id)
{
    // Ids handed out by NewCommandId start at 1000, clear of IDOK (1) and IDCANCEL (2), which find
    // no item here.
    const auto it = menuItems_.find(id);
    if (it != menuItems_.end())
        it->second->Click();
}

LRESULT Form::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) { return ::DefWindowProcW(Handle(), msg, wp, lp); }

LRESULT Form::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kRunSoonMessage:
        // An action may ask for another: that one waits for the next message.
        for (auto& action : std::exchange(soon_, {}))
            Guarded(action);
        return 0;
    case WM_COMMAND:
        // A zero lp means no control sent this. The high word is 0 for a menu and 1 for an
        // accelerator, which is not dispatched here.
        if (lp == 0) {
            // Menu commands; IDOK and IDCANCEL come from the dialog keys and mean nothing here.
            if (HIWORD(wp) == 0)
                DispatchMenuCommand(LOWORD(wp));
        } else if (Control* control = ControlFor(reinterpret_cast<HWND>(lp))) {
            control->OnCommand(HIWORD(wp));
        }
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lp);
        // The control's answer goes back to the sender, since some notifications act on the
        // result.
        if (Control* control = ControlFor(header->hwndFrom))
            return control->OnNotify(*header);
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // A control that gives no brush leaves the colours to the system.
        if (Control* control = ControlFor(reinterpret_cast<HWND>(lp)))
            if (const HBRUSH brush = control->OnColor(msg, reinterpret_cast<HDC>(wp)))
                return reinterpret_cast<LRESULT>(brush);
        return DefaultProc(msg, wp, lp);
    case WM_SETCURSOR:
        if (Control* control = ControlFor(reinterpret_cast<HWND>(wp)); control && control->OnSetCursor())
            return TRUE;
        return DefaultProc(msg, wp, lp);
    case WM_DPICHANGED: {
        // Moved to a monitor of another DPI: every place and font of this
        // window follows; the program's other windows keep theirs.
        dpi_ = DpiScale(HIWORD(wp));
        const auto* suggested = reinterpret_cast<const RECT*>(lp);
        ::SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        Rescale();
        return 0;
    }
    case WM_SETTINGCHANGE:
        // Only high contrast matters here, and the controls are not sent WM_SYSCOLORCHANGE; that
        // is left to the case below.
        if (wp == SPI_SETHIGHCONTRAST)
            ThemeColorsChanged(false);
        return DefaultProc(msg, wp, lp);
    case WM_SYSCOLORCHANGE:
        ThemeColorsChanged(true);
        return DefaultProc(msg, wp, lp);
    case WM_TIMER: {
        // A tick whose id is not registered is dropped.
        const auto it = timers_.find(wp);
        if (it != timers_.end())
            it->second->Fire();
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) {
            // Only focus within this window is remembered. The control may be gone by the next
            // activation, so the handle is checked again before use.
            const HWND focus = ::GetFocus();
            savedFocus_ = focus && ::IsChild(Handle(), focus) ? focus : nullptr;
        } else if (savedFocus_ && ::IsWindow(savedFocus_) && ::IsChild(Handle(), savedFocus_)) {
            ::SetFocus(savedFocus_);
        } else {
            FocusFirstTabStop();
        }
        // DefWindowProcW would give the focus to the window itself and undo the choice made above.
        return 0;
    default:
        return DefaultProc(msg, wp, lp);
    }
}

LRESULT CALLBACK Form::StaticWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        // The first place the form's pointer is available is the last argument of CreateWindowExW,
        // handed on in this message.
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Form*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // hwnd_ is filled only once CreateWindowExW has returned, so messages sent during creation
    // take the default path and WindowProc can count on Handle().
    if (!self || !self->hwnd_)
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    LRESULT result = 0;
    // Stays true when an error leaves WindowProc, and the message is then answered with 0. The
    // error is reported inside Guarded because a C++ exception must not travel through the
    // system's code that called this procedure.
    bool failed = true;
    self->Guarded([&] {
        result = self->WindowProc(msg, wp, lp);
        failed = false;
    });
    return failed ? 0 : result;
}

}  // namespace ui
