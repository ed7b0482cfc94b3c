#pragma once
// A drop-down combo box: editable, or a drop-down list whose text is always
// one of its items. OnKeyPress sees each character typed or pasted into an
// editable one first and may replace it by L'\0', which drops it. A right-click
// in the field shows no context menu. One made hidden has no window until it
// first shows; its text, items and pick wait for it.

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
        // A drop-down list: no typing, a text only by picking an item.
        bool list = false;
        bool hidden = false;
    };
    ComboBox(Form* owner, std::wstring name, CreateArgs args);

    std::wstring Text() const;
    void SetText(const std::wstring& text);
    int ItemIndex() const;
    // -1 selects nothing and empties the text.
    void SetItemIndex(int index);
    int ItemCount() const;
    std::wstring Item(int index) const;
    // Replaces the list; the field's text stays as it is.
    void SetItems(const std::vector<std::wstring>& items);
    HWND EditHandle() const { return edit_; }
    // The field's own font, kept for a window still to be made.
    void SetOwnFont(HFONT font);

    std::function<void()> OnChange;
    std::function<void()> OnCloseUp;
    // Just before the list opens: it may be filled afresh.
    std::function<void()> OnDropDown;
    std::function<void(wchar_t&)> OnKeyPress;

    void OnCommand(WORD code) override;
    HBRUSH OnColor(UINT message, HDC dc) override;
    void ApplyLayout() override;

protected:
    void CreateWindowNow() override;
    LONG SpokenRole() const override;
    std::vector<HWND> InnerWindows() const override { return {edit_}; }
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
    void NarrowEditMargins() const;
    // The first item of the text; -1 for none.
    int IndexOf(const std::wstring& text) const;
    bool list_ = false;
    mutable std::vector<std::wstring> pendingItems_;
    // The text while there is no window, and a list's pick.
    std::wstring unmadeText_;
    int unmadeIndex_ = -1;
    int itemHeight_ = 0;
    HFONT font_ = nullptr;
    HWND edit_ = nullptr;
    mutable bool settingText_ = false;
};

}  // namespace ui
