#pragma once
// The main window's controls: made in tab order under the names the language
// files address, placed in 96-dpi units. Nothing here knows what they do.

#include <array>

#include "power/power_operation.h"
#include "win32/controls/button.h"
#include "win32/controls/check_box.h"
#include "win32/controls/combo_box.h"
#include "win32/controls/date_picker.h"
#include "win32/controls/label.h"
#include "win32/controls/radio_button.h"
#include "win32/controls/status_bar.h"
#include "win32/form.h"

struct MainControls {
    // The schedule panel.
    ui::RadioButton* timingRadio = nullptr;
    ui::DatePicker* datePicker = nullptr;
    ui::ComboBox* hourBox = nullptr;
    ui::ComboBox* minuteBox = nullptr;
    ui::RadioButton* countdownRadio = nullptr;
    ui::ComboBox* countBox = nullptr;
    ui::ComboBox* unitBox = nullptr;
    ui::RadioButton* eventRadio = nullptr;
    // What the event task waits for (in the order of EventKind), and by
    // event its count and unit or the program to watch, which share a place.
    ui::ComboBox* eventBox = nullptr;
    ui::ComboBox* eventCountBox = nullptr;
    ui::ComboBox* eventUnitBox = nullptr;
    ui::ComboBox* programBox = nullptr;
    // The battery's level, in the count's place; the processor's level in the
    // row below, with its words.
    ui::ComboBox* batteryPercentBox = nullptr;
    ui::Label* batteryPercentLabel = nullptr;
    ui::ComboBox* eventPercentBox = nullptr;
    ui::Label* eventBelowLabel = nullptr;
    ui::Label* eventPercentLabel = nullptr;
    ui::Label* eventNote = nullptr;
    // What counts as use while no input is waited for, in a row each below
    // the event's fields.
    ui::CheckBox* filmIsUseBox = nullptr;
    ui::CheckBox* onlyKeyboardMouseBox = nullptr;
    // The operation panel, in the order of PowerOperation.
    std::array<ui::RadioButton*, morvane::kPowerOperationCount> operationRadios{};
    ui::Button* startButton = nullptr;
    ui::Button* stopButton = nullptr;
    ui::StatusBar* statusBar = nullptr;

    // The fields are shown in their own font.
    static MainControls Create(ui::Form& window, HFONT fieldFont);
    ui::RadioButton& RadioOf(morvane::PowerOperation operation) const
    {
        return *operationRadios[static_cast<size_t>(operation)];
    }
    void SetFieldFont(HFONT font) const;
    // The items of every field, which the fields' font must draw; the date
    // picker shows the system's dates in the language they stand for.
    std::wstring FieldTexts() const;
};
