#pragma once
// The main window's controls at 96 dpi: name, kind, rectangle in the client
// area, caption after the start-up.

#include <windows.h>

#include "win32/component.h"
#include "win32/controls/combo_box.h"
#include "win32/form.h"

namespace {

struct Placed {
    const wchar_t* name;
    ui::Kind kind;
    RECT rect;               // left, top, right, bottom in the form's client area
    const wchar_t* caption;  // nullptr: not compared
};

constexpr int P1 = 0, P2 = 300, P3 = 473;
constexpr RECT R(int top, int left, int y, int w, int h) { return RECT{left, top + y, left + w, top + y + h}; }

const Placed kLayout[] = {
    {L"TntPanel1", ui::Kind::Panel, {0, 0, 268, 300}, nullptr},
    {L"TntPanel2", ui::Kind::Panel, {0, 300, 268, 473}, nullptr},
    {L"TntPanel3", ui::Kind::Panel, {0, 473, 268, 518}, nullptr},
    {L"TntStatusBar1", ui::Kind::StatusBar, {0, 518, 268, 537}, L"Ready"},
    {L"Rtiming", ui::Kind::RadioButton, R(P1, 13, 9, 183, 17), L"Timing Shutdown"},
    {L"LDate", ui::Kind::Label, R(P1, 16, 42, 35, 13), L"Date\uFF1A"},
    {L"DateTimePicker1", ui::Kind::DatePicker, R(P1, 58, 39, 186, 21), nullptr},
    {L"Ltime", ui::Kind::Label, R(P1, 16, 80, 34, 13), L"Time\uFF1A"},
    {L"CBHour", ui::Kind::ComboBox, R(P1, 58, 77, 52, 21), L"0"},
    {L"LHour", ui::Kind::Label, R(P1, 118, 80, 23, 13), L"Hour"},
    {L"CBMinute", ui::Kind::ComboBox, R(P1, 148, 77, 52, 21), L"0"},
    {L"LMinute", ui::Kind::Label, R(P1, 206, 80, 32, 13), L"Minute"},
    {L"Rtimecount", ui::Kind::RadioButton, R(P1, 13, 117, 183, 17), L"Time Shutdown"},
    {L"CBCount", ui::Kind::ComboBox, R(P1, 58, 143, 52, 21), L"1"},
    {L"Bevel1", ui::Kind::Bevel, R(P1, 116, 152, 20, 3), nullptr},
    {L"CBUnit", ui::Kind::ComboBox, R(P1, 142, 143, 67, 21), L"Minute"},  // set by the start-up
    {L"Llater", ui::Kind::Label, R(P1, 211, 146, 25, 13), L"Later"},
    {L"Revent", ui::Kind::RadioButton, R(P1, 13, 177, 183, 17), L"Event Shutdown"},
    {L"CBEvent", ui::Kind::ComboBox, R(P1, 58, 203, 186, 21), L"No Input For"},
    {L"CBEventCount", ui::Kind::ComboBox, R(P1, 58, 229, 52, 21), L"10"},
    {L"CBEventUnit", ui::Kind::ComboBox, R(P1, 142, 229, 80, 21), L"Minutes"},
    {L"CBProgram", ui::Kind::ComboBox, R(P1, 58, 229, 186, 21), nullptr},  // in the place of the two above
    {L"CBFilmIsUse", ui::Kind::CheckBox, R(P1, 58, 255, 205, 17), L"A Playing Film Counts as Use"},
    {L"CBOnlyKeyboardMouse", ui::Kind::CheckBox, R(P1, 58, 275, 205, 17), L"Only Keyboard and Mouse"},
    {L"RShutdown", ui::Kind::RadioButton, R(P2, 8, 17, 116, 17), L"Shutdown"},
    {L"RReboot", ui::Kind::RadioButton, R(P2, 151, 17, 116, 17), L"Restart"},
    {L"RLogoff", ui::Kind::RadioButton, R(P2, 8, 58, 113, 17), L"Log Off"},
    {L"Rhibernation", ui::Kind::RadioButton, R(P2, 151, 58, 113, 17), L"Hibernation"},
    {L"RLock", ui::Kind::RadioButton, R(P2, 8, 96, 135, 17), L"Lock/Swich User"},
    {L"RCloseMonitor", ui::Kind::RadioButton, R(P2, 151, 96, 113, 17), L"Close Monitor"},
    {L"RSleep", ui::Kind::RadioButton, R(P2, 8, 134, 116, 17), L"Sleep"},
    {L"BStart", ui::Kind::Button, R(P3, 20, 9, 75, 25), L"Start"},
    {L"BStop", ui::Kind::Button, R(P3, 153, 9, 75, 25), L"Stop"},
};

// The event's own fields make their windows at their first showing; a test
// that reads every control's window makes them first, and hides them again.
inline void MakeEveryWindow(const ui::Form& form)
{
    for (const wchar_t* name : {L"CBEventCount", L"CBEventUnit", L"CBProgram", L"CBBatteryPercent", L"CBEventPercent",
                                L"CBFilmIsUse", L"CBOnlyKeyboardMouse"}) {
        auto& control = form.Get<ui::Control>(name);
        control.SetVisible(true);
        control.SetVisible(false);
    }
}

}  // namespace
