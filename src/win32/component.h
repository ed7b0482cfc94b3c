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
    ComboBox,
    Button,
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
    // "SimpleText", and a list's "Items", one text with the items parted by "|".
    bool HasProperty(std::wstring_view property) const;
    std::optional<std::wstring> GetProperty(std::wstring_view property) const;
    // False, and nothing set, when the kind has no such property.
    bool SetProperty(std::wstring_view property, const std::wstring& value);

    const std::wstring& Hint() const { return hint_; }
    virtual void SetHint(std::wstring hint) { hint_ = std::move(hint); }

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
};

}  // namespace ui
