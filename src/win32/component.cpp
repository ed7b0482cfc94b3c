#include "win32/component.h"

#include <algorithm>
#include <array>

namespace ui {

namespace {

// Which text property each kind publishes. "Caption", "Text" and "SimpleText" all
// name the one visible text of their kind; only one of them exists per kind.
struct KindProperties {
    Kind kind;
    bool hint;
    const wchar_t* text;  // nullptr: no visible text property
};

constexpr std::array<KindProperties, 17> kProperties{{
    {Kind::Form, false, L"Caption"},
    {Kind::Panel, true, L"Caption"},
    {Kind::Label, true, L"Caption"},
    {Kind::RadioButton, true, L"Caption"},
    {Kind::CheckBox, true, L"Caption"},
    {Kind::ComboBox, true, L"Text"},
    {Kind::Button, true, L"Caption"},
    // Its column headers and rows are the program's texts, set as it shows them.
    {Kind::ListView, true, nullptr},
    {Kind::DatePicker, true, nullptr},
    {Kind::Bevel, true, nullptr},
    {Kind::StatusBar, true, L"SimpleText"},
    {Kind::Image, true, nullptr},
    {Kind::MenuItem, true, L"Caption"},
    {Kind::MainMenu, false, nullptr},
    {Kind::PopupMenu, false, nullptr},
    {Kind::Timer, false, nullptr},
    {Kind::TrayIcon, true, nullptr},
}};

const KindProperties& PropertiesOf(Kind kind)
{
    return *std::find_if(kProperties.begin(), kProperties.end(),
                         [kind](const KindProperties& p) { return p.kind == kind; });
}

}  // namespace

Component::Component(Form* owner, std::wstring name, Kind kind) : owner_(owner), name_(std::move(name)), kind_(kind) {}

bool Component::HasProperty(std::wstring_view property) const
{
    const auto& p = PropertiesOf(kind_);
    if (property == L"AccessibleName")
        return accessibleName_.has_value();
    if (property == L"Hint")
        return p.hint;
    if (property == L"Items")
        return kind_ == Kind::ComboBox;
    return p.text && property == p.text;
}

std::optional<std::wstring> Component::GetProperty(std::wstring_view property) const
{
    if (!HasProperty(property))
        return std::nullopt;
    if (property == L"AccessibleName")
        return accessibleName_;
    if (property == L"Items")
        return ItemsProperty();
    return property == L"Hint" ? hint_ : CaptionProperty();
}

bool Component::SetProperty(std::wstring_view property, const std::wstring& value)
{
    if (!HasProperty(property))
        return false;
    if (property == L"AccessibleName")
        SetAccessibleName(value);
    else if (property == L"Hint")
        SetHint(value);
    else if (property == L"Items")
        SetItemsProperty(value);
    else
        SetCaptionProperty(value);
    return true;
}

}  // namespace ui
