#pragma once
// Menus of the component layer: a window's main menu and popup menus, whose items
// are named components. Captions show as written (no access keys are added).
// A radio item only looks like one (a bullet for its mark): the one-of-many rule
// belongs to the choice the items show. Clicking an item never marks it by itself.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "win32/component.h"
#include "win32/handles.h"

namespace ui {

class MenuItem;

struct MenuItemStyle {
    bool radio = false;
    int groupIndex = 0;
    bool checked = false;
};

// The common part of a menu and a submenu: a list of items on one HMENU.
class MenuContainer {
public:
    virtual ~MenuContainer() = default;
    const std::vector<MenuItem*>& Items() const { return items_; }
    HMENU MenuHandle() const { return menu_; }

protected:
    friend class MenuItem;
    std::vector<MenuItem*> items_;
    HMENU menu_ = nullptr;
};

class MenuItem : public Component, public MenuContainer {
public:
    MenuItem(Form* owner, std::wstring name, MenuContainer* parent, const std::wstring& caption,
             MenuItemStyle style = {});

    std::wstring Caption() const { return caption_; }
    void SetCaption(std::wstring caption);
    bool IsSeparator() const { return caption_ == L"-"; }
    bool IsChecked() const { return checked_; }
    void SetIsChecked(bool checked);
    void SetIsEnabled(bool enabled);
    bool IsRadio() const { return style_.radio; }
    int GroupIndex() const { return style_.groupIndex; }
    UINT CommandId() const { return id_; }
    MenuContainer* Parent() const { return parent_; }

    // As a user's pick of the item.
    void Click();
    // Takes the reading order of the form's layout (right to left or not).
    void FollowLayout() { Update(); }
    std::function<void()> OnClick;

protected:
    std::wstring CaptionProperty() const override { return caption_; }
    void SetCaptionProperty(const std::wstring& v) override { SetCaption(v); }

private:
    void Update();
    UINT ItemType() const;
    MenuContainer* parent_;
    std::wstring caption_;
    MenuItemStyle style_;
    bool checked_;
    bool enabled_ = true;
    UINT id_;
};

// The menu bar of a form.
class MainMenu : public Component, public MenuContainer {
public:
    MainMenu(Form* owner, std::wstring name);
    // Puts the menu on the form's window; the form keeps its client size.
    void Attach();
    bool IsAttached() const { return !owned_; }

private:
    UniqueMenu owned_;
};

class PopupMenu : public Component, public MenuContainer {
public:
    PopupMenu(Form* owner, std::wstring name);
    // Opens the menu at a screen point, on the side of it the system's drop
    // alignment says (its top-left corner there by default), mirrored while the
    // form is laid out right to left; the picked item's OnClick runs after the
    // menu has closed.
    void Popup(POINT at, HWND owner);

private:
    UniqueMenu owned_;
};

}  // namespace ui
