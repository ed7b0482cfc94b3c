#pragma once
// A top-level window that owns named components, routes the system's
// notifications to them and keeps track of which control is active.

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win32/component.h"
#include "win32/controls/control.h"
#include "win32/dpi.h"
#include "win32/font.h"
#include "win32/handles.h"
#include "win32/platform.h"
#include "win32/reporter.h"

namespace ui {

class Application;
class MenuItem;
class Timer;

struct FormStyle {
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    DWORD exStyle = 0;
    int clientWidth = 0;   // 96-dpi units
    int clientHeight = 0;  // 96-dpi units
    int fontHeight = -11;  // 96-dpi units
    // An owned window has no taskbar button and stays above its owner.
    HWND owner = nullptr;
    // Made with room for a menu bar, so that attaching one keeps the size.
    bool menuBar = false;
    // Left enabled while another of the program's windows is modal: a notice
    // whose buttons must answer whatever else is open.
    bool usableOverModal = false;
};

// An owned window with a fixed dialog frame: no resizing, no minimize or
// maximize box; its client area in 96-dpi units.
inline FormStyle DialogStyle(HWND owner, int clientWidth, int clientHeight)
{
    FormStyle style;
    style.owner = owner;
    style.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    style.exStyle = WS_EX_DLGMODALFRAME;
    style.clientWidth = clientWidth;
    style.clientHeight = clientHeight;
    return style;
}

class Form : public Component {
public:
    // The window joins the application's list of forms until it is destroyed.
    Form(Application& app, const Platform& platform, std::wstring name, const std::wstring& caption, FormStyle style);
    ~Form() override;

    // The application the window was made in: its loop, its windows, its title.
    Application& App() const { return app_; }
    // The system as this window reaches it.
    const Platform& Sys() const { return platform_; }
    // The DPI this window is laid out for: the start DPI, its owner's, or the
    // one its monitor announced last. Its controls and fonts scale by it.
    DpiScale Dpi() const { return dpi_; }
    int Scale(int designUnits) const { return dpi_.Scale(designUnits); }
    // Runs a piece of an event handler; an error that leaves it is shown in the
    // top-level error box and the program goes on.
    void Guarded(const std::function<void()>& action) const;
    // A plain message: one OK button, no icon, the program's title as caption.
    void ShowMessage(const std::wstring& text) const;
    // How a part of the window's work with no window of its own speaks to the user.
    Reporter Report() const { return Reporter(app_, platform_.dialogs); }
    // Runs the action once the message loop has the window's earlier messages
    // in hand: work that need not hold up the window's first showing.
    void RunSoon(std::function<void()> action);

    HWND Handle() const { return hwnd_.Get(); }
    std::wstring Caption() const;
    void SetCaption(const std::wstring& caption);
    HFONT Font() const { return font_.Get(); }
    // Once a face was set, the labels in the window's font fit their texts,
    // those made afterwards included.
    bool LabelsFitText() const { return labelsFitText_; }
    // The window font's face and size in points; a language file sets them.
    void SetFontFace(const std::wstring& face, int points);
    // A language's texts are all set: a form whose fonts of its own must draw
    // them chooses those fonts again.
    virtual void TextsTranslated() {}
    bool IsShowing() const;
    bool UsableOverModal() const { return style_.usableOverModal; }
    // Whether a high-contrast theme is on, as last announced to the window.
    bool HighContrast() const { return highContrast_; }
    // Places the window in the middle of the desktop's work area.
    void CenterOnDesktop();
    // Centres the window before its first showing, whichever way that comes
    // (at start, or later from the tray); afterwards it stays where the user put it.
    void PlaceForFirstShow();

    // Creates a component owned by this form; its name must be unique.
    template <typename T, typename... Args>
    T& Add(Args&&... args)
    {
        auto component = std::make_unique<T>(this, std::forward<Args>(args)...);
        T& ref = *component;
        Adopt(std::move(component));
        return ref;
    }
    // nullptr when the form owns no component of that name.
    Component* Find(std::wstring_view name) const;
    template <typename T>
    T& Get(std::wstring_view name) const
    {
        auto* found = dynamic_cast<T*>(Find(name));
        if (!found)
            throw std::logic_error("no component of that name and kind");
        return *found;
    }
    // In creation order.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // The control that holds, or last held, the keyboard focus within the form.
    Control* ActiveControl() const { return active_; }
    // Focus goes to the first tab stop of the tab order (set by the form's builder).
    void FocusFirstTabStop();
    void SetTabOrder(std::vector<Control*> order) { tabOrder_ = std::move(order); }

    // Plumbing for the component layer.
    UINT NewCommandId() { return nextCommandId_++; }
    void RegisterMenuItem(UINT id, MenuItem* item) { menuItems_[id] = item; }
    void RegisterTimer(UINT_PTR id, Timer* timer) { timers_[id] = timer; }
    void ControlFocused(Control* control);
    // The control a child window belongs to: its own window, or one inside it.
    void MapWindow(HWND window, Control* control) { byWindow_[window] = control; }
    Control* ControlFor(HWND window) const;
    void DispatchMenuCommand(UINT id);
    // Keeps the designed client size after the menu bar took its share.
    void FitClientArea();

    // Lays the window out again for its DPI: fonts, places, size.
    void Rescale();

    // Mirrored: the window, its controls and its menus laid out from the right,
    // each control's place measured from the right edge. A window made while
    // the application is so starts mirrored.
    bool IsRightToLeft() const;
    void SetRightToLeft(bool on);

protected:
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    // Fonts and pictures of a form's own, made again for a new DPI.
    virtual void RescaleOwnResources() {}
    LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
    std::wstring CaptionProperty() const override { return Caption(); }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }

private:
    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void Adopt(std::unique_ptr<Component> component);

    // Gives the controls that use the window font a new one (none: they keep
    // it); a new face or size (not a new DPI) fits the labels to their texts.
    void ReplaceFont(UniqueFont font, bool fitLabels);

    // The theme's colours changed, or high contrast went on or off: every
    // control draws again in the colours that now hold.
    void ThemeColorsChanged(bool forwardToControls);

    // The DPI a window made now starts at: its owner's when the owner is one of
    // the program's windows, else the application's start DPI.
    DpiScale InitialDpi() const;

    Application& app_;
    const Platform& platform_;
    FormStyle style_;
    DpiScale dpi_;
    UniqueWindow hwnd_;
    UniqueFont font_;
    std::wstring fontFace_ = L"Tahoma";
    bool labelsFitText_ = false;
    bool highContrast_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Control*> controls_;  // the components that are controls, in creation order
    std::map<std::wstring, Component*, std::less<>> byName_;
    std::unordered_map<HWND, Control*> byWindow_;
    std::map<UINT, MenuItem*> menuItems_;
    std::map<UINT_PTR, Timer*> timers_;
    std::vector<Control*> tabOrder_;
    // Actions for RunSoon, run at this message to the window.
    static constexpr UINT kRunSoonMessage = WM_APP + 0x3F0;
    std::vector<std::function<void()>> soon_;
    Control* active_ = nullptr;
    bool placed_ = false;
    HWND savedFocus_ = nullptr;
    UINT nextCommandId_ = 1000;
};

}  // namespace ui
