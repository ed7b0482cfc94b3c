#pragma once
// One choice shown in rows of views: per value a radio button or a check box
// and an item in each menu, any of them absent. A radio button clicked holds
// its value, a check box clicked or a menu item picked holds its value or, when
// it held it already, takes it back; the choice's change then marks every
// view. A view never marks itself.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/choice.h"
#include "win32/controls/check_box.h"
#include "win32/controls/radio_button.h"
#include "win32/menu.h"

namespace ui {

template <typename T>
class ChoiceBinding {
public:
    struct Row {
        T value;
        RadioButton* radio = nullptr;
        MenuItem* mainItem = nullptr;
        MenuItem* trayItem = nullptr;
        // Made to be marked from outside.
        CheckBox* box = nullptr;
    };

    ChoiceBinding(morvane::Choice<T>& choice, std::vector<Row> rows) : choice_(choice), rows_(std::move(rows))
    {
        for (const Row& row : rows_) {
            if (row.radio)
                row.radio->OnClick = [this, value = row.value] { choice_.Set(value); };
            if (row.mainItem)
                row.mainItem->OnClick = [this, value = row.value] { Picked(value, false); };
            if (row.trayItem)
                row.trayItem->OnClick = [this, value = row.value] { Picked(value, true); };
            if (row.box)
                row.box->OnClick = [this, value = row.value] { Picked(value, false); };
        }
        choice_.Subscribe([this](const std::optional<T>& now) { Mark(now); });
        Mark(choice_.Value());
    }
    ChoiceBinding(const ChoiceBinding&) = delete;
    ChoiceBinding& operator=(const ChoiceBinding&) = delete;

    // After a menu pick changed the choice: the user's own step, which a value
    // set by the program (a restored setting, a command line) never runs.
    std::function<void(bool fromTray)> onPicked;

private:
    void Picked(const T& value, bool fromTray)
    {
        choice_.Pick(value);
        if (onPicked)
            onPicked(fromTray);
    }

    void Mark(const std::optional<T>& now) const
    {
        for (const Row& row : rows_) {
            const bool on = now == row.value;
            if (row.radio)
                row.radio->SetIsChecked(on);
            if (row.mainItem)
                row.mainItem->SetIsChecked(on);
            if (row.trayItem)
                row.trayItem->SetIsChecked(on);
            if (row.box)
                row.box->SetChecked(on);
        }
    }

    morvane::Choice<T>& choice_;
    std::vector<Row> rows_;
};

}  // namespace ui
