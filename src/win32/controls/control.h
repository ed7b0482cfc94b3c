#pragma once
// What every window control of the component layer shares. Places are in 96-dpi
// units relative to the parent control (or the form's client area) and are
// scaled by the DpiScale of the form that holds the control.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win32/accessible.h"
#include "win32/component.h"
#include "win32/window_hook.h"

namespace ui {

struct DesignRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class Control : public Component {
public:
    Control(Form* owner, std::wstring name, Kind kind, Control* parent, DesignRect bounds);

    // nullptr while a control made hidden waits for its first showing.
    HWND Handle() const { return hwnd_; }
    Control* Parent() const { return parent_; }
    const DesignRect& Bounds() const { return bounds_; }

    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    bool IsFocused() const;
    void SetFocus();
    // A control the keyboard focus may land on by Tab or at first activation.
    bool IsTabStop() const;
    // Shows or hides the control; the first showing of one made hidden makes
    // its window.
    void SetVisible(bool visible);

    // Messages the system sends the parent window about one of this control's
    // windows; the form hands each to the control that owns the window.
    virtual void OnCommand(WORD /*code*/) {}
    virtual LRESULT OnNotify(const NMHDR& /*header*/) { return 0; }
    // A WM_CTLCOLOR* message: the brush to paint the background with, the colours
    // set in the DC, or nullptr for the system's colours.
    virtual HBRUSH OnColor(UINT /*message*/, HDC /*dc*/) { return nullptr; }
    // The mouse moves over the control: true once it has set the cursor.
    virtual bool OnSetCursor() { return false; }
    // The theme's colours changed, or high contrast went on or off.
    virtual void OnThemeColorsChanged() {}
    // The form's font changed; fitText: labels take the size of their text.
    virtual void OnFormFontChanged(bool /*fitText*/) {}

    // The keyboard focus arrives at, or leaves, this control from or to another
    // control of the same form.
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    // Shows the hint in a tooltip over the control from now on, also while the
    // control is disabled. Hints are otherwise kept but not shown.
    void ShowHintAsTooltip();
    void SetHint(std::wstring hint) override;

    // Screen readers call the control, and the windows inside it that they
    // land on, what name says when they ask.
    void SetSpokenName(SpokenName name);

    // Places the control again after a change of the layout scale.
    virtual void ApplyLayout();
    // Places the control elsewhere in its parent, in design units.
    void MoveTo(DesignRect bounds);
    // The design rectangle in the form's client area.
    DesignRect AbsoluteBounds() const;
    // Where the control sits in its parent window, in pixels: the form-relative
    // design rectangle scaled edge by edge, so that nesting adds no rounding.
    RECT Placement() const;

protected:
    // A control whose window waits for its first showing says so in place of
    // making it, and makes it in CreateWindowNow, then calls WindowMade.
    void MarkHidden() { hidden_ = true; }
    virtual void CreateWindowNow() {}
    void WindowMade();
    // The window in the given font, or the form's when none is given, at its
    // place and of the given size, or its designed one.
    void CreateWindowFor(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle = 0,
                         HFONT font = nullptr, std::optional<SIZE> size = std::nullopt);
    // A window inside the control (a combo box's edit field) whose focus and
    // messages are the control's.
    void AttachWindow(HWND window);
    HWND ParentWindow() const;
    std::wstring WindowText() const;
    void SetWindowTextTo(const std::wstring& text);
    void SetFont(HFONT font);
    // The role screen readers are told for the control's own window where the
    // system's object says less; 0: the system's.
    virtual LONG SpokenRole() const { return 0; }
    // Windows inside the control that take the focus, and so its name.
    virtual std::vector<HWND> InnerWindows() const { return {}; }

private:
    void HookSpokenName();
    static LRESULT SpokenNameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, void* context, const NextProc& next);

    // The tool's description; the tool belongs to the parent window, which gets
    // the mouse over a disabled child.
    void UpdateTooltip(UINT message);

    Control* parent_;
    DesignRect bounds_;
    HWND hwnd_ = nullptr;     // destroyed with its parent window
    HWND tooltip_ = nullptr;  // owned by the form's window, destroyed with it
    bool hidden_ = false;     // made without a window, which waits for a showing
    // Shared with the objects handed to screen readers, which may outlive the control.
    std::shared_ptr<const SpokenName> spokenName_;
};

// Paints one edge of a window's rectangle (a panel's frame, a bevel's rule) and,
// when it has one, its window text centred in it, as a panel shows its caption.
LRESULT PaintEdge(HWND hwnd, UINT edge, UINT sides);

}  // namespace ui

namespace ui {

// The colours of an entry field (a combo box's, a date picker's): black text on
// the window colour, whatever the theme's, unless a high-contrast theme asks
// for its own text colour.
HBRUSH FieldColors(HDC dc, bool highContrast);

}  // namespace ui
