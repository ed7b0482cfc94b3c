#pragma once
// An editable drop-down combo box. OnKeyPress sees each typed or pasted
// character first and may replace it by L'\0', which drops it. A right-click in
// the field shows no context menu.

#include <functional>
#include <vector>

#include "win32/controls/control.h"
#include "win32/window_hook.h"

namespace ui {

class ComboBox : public Control {
public:
    struct CreateArgs {
        Control* parent = nullptr;
        DesignRect bounds;
        std::vector<std::wstring> items;
        // Of each row in the drop-down list, in 96-dpi units.
        int itemHeight = 0;
        // nullptr: the form's.
        HFONT font = nullptr;
    };
    ComboBox(Form* owner, std::wstring name, CreateArgs args);

    std::wstring Text() const { return WindowText(); }
    void SetText(const std::wstring& text);
    int ItemIndex() const;
    // -1 selects nothing and empties the text.
    void SetItemIndex(int index);
    int ItemCount() const;
    std::wstring Item(int index) const;
    // Replaces the list; the field's text stays as it is.
    void SetItems(const std::vector<std::wstring>& items);
    HWND EditHandle() const { return edit_; }

    std::function<void()> OnChange;
    std::function<void()> OnCloseUp;
    // Just before the list opens: it may be filled afresh.
    std::function<void()> OnDropDown;
    std::function<void(wchar_t&)> OnKeyPress;

    void OnCommand(WORD code) override;
    HBRUSH OnColor(UINT message, HDC dc) override;
    void ApplyLayout() override;

protected:
    std::wstring CaptionProperty() const override { return Text(); }
    void SetCaptionProperty(const std::wstring& v) override { SetText(v); }
    // The items translated: a text with another number of items than the
    // list holds is ignored, as the items' places carry their meaning.
    std::wstring ItemsProperty() const override;
    void SetItemsProperty(const std::wstring& v) override;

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

}  // namespace ui
