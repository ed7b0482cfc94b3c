#pragma once
// A one-line label. Once its text or font changes after creation (a language
// file, a new DPI) it takes the size of its text, so that no translation is cut.

#include <functional>

#include "win32/controls/control.h"

namespace ui {

class Label : public Control {
public:
    Label(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption);
    std::wstring Caption() const { return WindowText(); }
    void SetCaption(const std::wstring& caption);
    void ApplyLayout() override;
    // Sizes the label to its text from now on.
    void FitToText();

    // A label of its own font and colour; with OnClick and the hand cursor it
    // behaves as a link.
    void SetOwnFont(HFONT font);
    // CLR_INVALID: the system's colour. A fixed colour gives way to the system
    // colour highContrastColor (a COLOR_* index) while high contrast is on.
    COLORREF TextColor() const { return textColor_; }
    void SetTextColor(COLORREF color, int highContrastColor = COLOR_BTNTEXT)
    {
        textColor_ = color;
        highContrastColor_ = highContrastColor;
    }
    bool ShowsHandCursor() const { return handCursor_; }
    void SetHandCursor(bool hand) { handCursor_ = hand; }
    std::function<void()> OnClick;

    void OnCommand(WORD code) override;
    HBRUSH OnColor(UINT message, HDC dc) override;
    bool OnSetCursor() override;
    void OnFormFontChanged(bool fitText) override;

protected:
    std::wstring CaptionProperty() const override { return Caption(); }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }

private:
    bool fitsText_ = false;
    COLORREF textColor_ = CLR_INVALID;
    int highContrastColor_ = COLOR_BTNTEXT;
    bool handCursor_ = false;
};

}  // namespace ui
