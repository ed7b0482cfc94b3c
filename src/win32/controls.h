#pragma once
// The window controls of the component layer. Places are in 96-dpi units relative
// to the parent control (or the form's client area) and go through ui::Scale.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/date_time.h"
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

    HWND Handle() const { return hwnd_; }
    Control* Parent() const { return parent_; }
    const DesignRect& Bounds() const { return bounds_; }

    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    bool IsFocused() const;
    void SetFocus();
    // A control the keyboard focus may land on by Tab or at first activation.
    bool IsTabStop() const;

    // Lets a window whose notifications belong to this control (a combo box's
    // edit field, say) find it.
    virtual bool Owns(HWND window) const { return window == hwnd_; }
    // Notifications from the system, routed by the form.
    virtual void OnCommand(WORD /*code*/) {}
    virtual LRESULT OnNotify(const NMHDR& /*header*/) { return 0; }

    // The keyboard focus arrives at, or leaves, this control from or to another
    // control of the same form.
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    // Shows the hint in a tooltip over the control from now on, also while the
    // control is disabled. Hints are otherwise kept but not shown.
    void ShowHintAsTooltip();
    void SetHint(std::wstring hint) override;

    // Places the control again after a change of the layout scale.
    virtual void ApplyLayout();
    // The design rectangle in the form's client area.
    DesignRect AbsoluteBounds() const;
    // Where the control sits in its parent window, in pixels: the form-relative
    // design rectangle scaled edge by edge, so that nesting adds no rounding.
    RECT Placement() const;

protected:
    // The window in the given font, or the form's when none is given, at its
    // place and of the given size, or its designed one.
    void CreateWindowFor(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle = 0,
                         HFONT font = nullptr, std::optional<SIZE> size = std::nullopt);
    HWND ParentWindow() const;
    std::wstring WindowText() const;
    void SetWindowTextTo(const std::wstring& text);
    void SetFont(HFONT font);

private:
    // The tool's description; the tool belongs to the parent window, which gets
    // the mouse over a disabled child.
    void UpdateTooltip(UINT message);

    Control* parent_;
    DesignRect bounds_;
    HWND hwnd_ = nullptr;      // destroyed with its parent window
    HWND tooltip_ = nullptr;  // owned by the form's window, destroyed with it
};

// A container that groups controls (and radio buttons) and draws a raised frame.
class Panel : public Control {
public:
    Panel(Form* owner, std::wstring name, Control* parent, DesignRect bounds);
    // Held as the window text, which the painter draws.
    std::wstring Caption() const { return WindowText(); }
    void SetCaption(const std::wstring& caption);

protected:
    std::wstring CaptionProperty() const override { return Caption(); }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
};

// A one-line label. Once its text or font changes after creation (a language
// file, a new DPI) it takes the size of its text, so that no translation is cut.
class Label : public Control {
public:
    Label(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption);
    std::wstring Caption() const { return WindowText(); }
    void SetCaption(const std::wstring& caption);
    void ApplyLayout() override;
    // Sizes the label to its text from now on.
    void FitToText();

    // A label of its own font and colour; with OnClick it behaves as a link.
    void SetOwnFont(HFONT font);
    COLORREF textColor = CLR_INVALID;
    bool handCursor = false;
    std::function<void()> OnClick;
    void OnCommand(WORD code) override;

private:
    bool fitsText_ = false;

protected:
    std::wstring CaptionProperty() const override { return Caption(); }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }
};

// A radio button. The buttons of one parent form one group: checking one clears
// the others. OnClick runs only when a button goes from unchecked to checked,
// whether the user or the code checked it. A button is a tab stop only while it
// is checked.
class RadioButton : public Control {
public:
    RadioButton(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption,
                bool firstOfGroup);

    bool IsChecked() const;
    void SetIsChecked(bool checked);
    std::wstring Caption() const { return WindowText(); }
    void SetCaption(const std::wstring& caption) { SetWindowTextTo(caption); }

    std::function<void()> OnClick;

    void OnCommand(WORD code) override;

protected:
    std::wstring CaptionProperty() const override { return Caption(); }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }

private:
    void SetCheckState(bool checked);
};

class Button : public Control {
public:
    Button(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption);
    std::wstring Caption() const { return WindowText(); }
    void SetCaption(const std::wstring& caption) { SetWindowTextTo(caption); }
    // As a user's click: the button's OnClick runs.
    void Click();

    std::function<void()> OnClick;
    void OnCommand(WORD code) override;

protected:
    std::wstring CaptionProperty() const override { return Caption(); }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }
};

// An editable drop-down combo box. OnKeyPress sees each typed character first and
// may replace it by L'\0', which drops it.
class ComboBox : public Control {
public:
    ComboBox(Form* owner, std::wstring name, Control* parent, DesignRect bounds, std::vector<std::wstring> items,
             int itemHeight, HFONT font);

    std::wstring Text() const { return WindowText(); }
    void SetText(const std::wstring& text);
    int ItemIndex() const;
    // -1 selects nothing and empties the text.
    void SetItemIndex(int index);
    int ItemCount() const;
    std::wstring Item(int index) const;
    HWND EditHandle() const { return edit_; }
    bool IsDroppedDown() const;
    void SetDroppedDown(bool dropped);

    std::function<void()> OnChange;
    std::function<void()> OnCloseUp;
    std::function<void(wchar_t&)> OnKeyPress;
    // Set to false to refuse the context menu of the edit field outright.
    std::function<void(bool& handled)> OnContextPopup;

    bool Owns(HWND window) const override { return window == Handle() || (edit_ && window == edit_); }
    void OnCommand(WORD code) override;
    void ApplyLayout() override;

protected:
    std::wstring CaptionProperty() const override { return Text(); }
    void SetCaptionProperty(const std::wstring& v) override { SetText(v); }

private:
    static LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, void* context, const NextProc& next);
    void FitHeights();
    void Paste();
    void EnsureItems() const;
    mutable std::vector<std::wstring> pendingItems_;
    int itemHeight_ = 0;
    HWND edit_ = nullptr;
    mutable bool settingText_ = false;
};

// A date picker showing the date in the user's short date format.
class DatePicker : public Control {
public:
    DatePicker(Form* owner, std::wstring name, Control* parent, DesignRect bounds, HFONT font);

    morvane::CivilDate Date() const;
    void SetDate(const morvane::CivilDate& date);
    // The date as the picker shows it: the user's short date format.
    std::wstring DateText() const;

    std::function<void()> OnChange;
    std::function<void()> OnCloseUp;

    LRESULT OnNotify(const NMHDR& header) override;
};

// A sunken rule along the top edge of its rectangle.
class Bevel : public Control {
public:
    Bevel(Form* owner, std::wstring name, Control* parent, DesignRect bounds);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
};

// A status bar in simple mode: one text across the whole bar.
class StatusBar : public Control {
public:
    StatusBar(Form* owner, std::wstring name, Control* parent, DesignRect bounds);
    const std::wstring& SimpleText() const { return text_; }
    void SetSimpleText(std::wstring text);

protected:
    std::wstring CaptionProperty() const override { return text_; }
    void SetCaptionProperty(const std::wstring& v) override { SetSimpleText(v); }

private:
    std::wstring text_;
};

class Image : public Control {
public:
    Image(Form* owner, std::wstring name, Control* parent, DesignRect bounds, HICON icon);
};

}  // namespace ui
