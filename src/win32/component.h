#pragma once
// The thin component layer: every part of a window has a name and a kind, and its
// text properties can be read and written by name. Translation and the tests reach
// components through this layer.

#include <optional>
#include <string>
#include <string_view>

namespace ui {

class Form;

enum class Kind {
    Form,
    Panel,
    Label,
    RadioButton,
    CheckBox,
    ComboBox,
    Button,
    ListView,
    DatePicker,
    Bevel,
    StatusBar,
    Image,
    MenuItem,
    MainMenu,
    PopupMenu,
    Timer,
    TrayIcon,
};

class Component {
public:
    Component(Form* owner, std::wstring name, Kind kind);
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::wstring& Name() const { return name_; }
    Kind GetKind() const { return kind_; }
    Form* Owner() const { return owner_; }

    // The text properties a kind publishes: "Caption", "Hint", "Text",
    // "SimpleText", a list's "Items" (one text with the items parted by "|"),
    // and "AccessibleName" on a component given one.
    bool HasProperty(std::wstring_view property) const;
    std::optional<std::wstring> GetProperty(std::wstring_view property) const;
    // False, and nothing set, when the kind has no such property.
    bool SetProperty(std::wstring_view property, const std::wstring& value);

    const std::wstring& Hint() const { return hint_; }
    virtual void SetHint(std::wstring hint) { hint_ = std::move(hint); }
    // What screen readers call a component that has no visible label to be named after.
    const std::optional<std::wstring>& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(std::wstring name) { accessibleName_ = std::move(name); }

protected:
    // Kinds with a caption, a text or a simple text answer through these.
    virtual std::wstring CaptionProperty() const { return {}; }
    virtual void SetCaptionProperty(const std::wstring&) {}
    virtual std::wstring ItemsProperty() const { return {}; }
    virtual void SetItemsProperty(const std::wstring&) {}

private:
    Form* owner_;
    std::wstring name_;
    Kind kind_;
    std::wstring hint_;
    std::optional<std::wstring> accessibleName_;
};

}  // namespace ui
