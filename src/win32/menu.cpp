#include "win32/menu.h"

#include "win32/form.h"
#include "win32/platform.h"

namespace ui {

namespace {

// '&' would otherwise turn the next letter into an access key.
std::wstring MenuText(const std::wstring& caption)
{
    std::wstring text;
    for (wchar_t ch : caption) {
        text.push_back(ch);
        if (ch == L'&')
            text.push_back(L'&');
    }
    return text;
}

}  // namespace

MenuItem::MenuItem(Form* owner, std::wstring name, MenuContainer* parent, const std::wstring& caption,
                   MenuItemStyle style)
    : Component(owner, std::move(name), Kind::MenuItem),
      parent_(parent),
      caption_(caption),
      style_(style),
      checked_(style.checked),
      id_(owner->NewCommandId())
{
    owner->RegisterMenuItem(id_, this);
    if (!parent_->menu_) {
        // The first item under an item turns that item into a submenu.
        auto* parentItem = static_cast<MenuItem*>(parent_);
        parentItem->menu_ = ::CreatePopupMenu();
        parentItem->Update();
    }
    MENUITEMINFOW info{sizeof info};
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
    info.wID = id_;
    const std::wstring text = MenuText(caption_);
    info.dwTypeData = const_cast<wchar_t*>(text.c_str());
    info.fType = ItemType();
    info.fState = checked_ ? MFS_CHECKED : MFS_UNCHECKED;
    ::InsertMenuItemW(parent_->menu_, static_cast<UINT>(parent_->items_.size()), TRUE, &info);
    parent_->items_.push_back(this);
}

void MenuItem::Update()
{
    MENUITEMINFOW info{sizeof info};
    info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_STATE | MIIM_SUBMENU;
    const std::wstring text = MenuText(caption_);
    info.dwTypeData = const_cast<wchar_t*>(text.c_str());
    info.fType = ItemType();
    info.fState = (checked_ ? MFS_CHECKED : MFS_UNCHECKED) | (enabled_ ? MFS_ENABLED : MFS_DISABLED);
    info.hSubMenu = menu_;
    ::SetMenuItemInfoW(parent_->menu_, id_, FALSE, &info);
    // A bar not yet on its window has nothing to redraw: the call would
    // still recalculate the window's frame.
    if (auto* bar = dynamic_cast<MainMenu*>(parent_); bar && bar->IsAttached())
        ::DrawMenuBar(bar->Owner()->Handle());
}

UINT MenuItem::ItemType() const
{
    UINT type = IsSeparator() ? MFT_SEPARATOR : (style_.radio ? MFT_RADIOCHECK : MFT_STRING);
    // Right to left, items read and cascade from the right, and the bar's
    // headings line up from its right end, as Windows lays out such menus.
    if (Owner()->IsRightToLeft())
        type |= MFT_RIGHTORDER | (dynamic_cast<const MainMenu*>(parent_) ? MFT_RIGHTJUSTIFY : 0u);
    return type;
}

void MenuItem::SetCaption(std::wstring caption)
{
    caption_ = std::move(caption);
    Update();
}

void MenuItem::SetIsChecked(bool checked)
{
    checked_ = checked;
    Update();
}

void MenuItem::SetIsEnabled(bool enabled)
{
    enabled_ = enabled;
    Update();
}

void MenuItem::Click()
{
    // A greyed item cannot be picked, not even by a message from outside.
    if (enabled_ && OnClick)
        OnClick();
}

MainMenu::MainMenu(Form* owner, std::wstring name)
    : Component(owner, std::move(name), Kind::MainMenu), owned_(::CreateMenu())
{
    menu_ = owned_.Get();
}

void MainMenu::Attach()
{
    ::SetMenu(Owner()->Handle(), owned_.Release());  // the window destroys its menu
    Owner()->FitClientArea();
}

PopupMenu::PopupMenu(Form* owner, std::wstring name)
    : Component(owner, std::move(name), Kind::PopupMenu), owned_(::CreatePopupMenu())
{
    menu_ = owned_.Get();
}

void PopupMenu::Popup(POINT at, HWND owner)
{
    const UINT side = ::GetSystemMetrics(SM_MENUDROPALIGNMENT) != 0 ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    const UINT id = Owner()->Sys().menus.TrackPopupMenu(menu_, at, owner,
                                                        side | (Owner()->IsRightToLeft() ? TPM_LAYOUTRTL : 0u));
    // The owner gets the input focus back only after one more message (the
    // notification-area menu otherwise fails to close the next time).
    ::PostMessageW(owner, WM_NULL, 0, 0);
    if (id != 0)
        Owner()->DispatchMenuCommand(id);
}

}  // namespace ui
