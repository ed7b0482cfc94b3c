#pragma once
// The main menu and the tray menu as one table: most entries stand in both
// menus under names and captions of their own (language files address each by
// name), a few in one menu only. One builder makes either menu from it.

#include <optional>
#include <span>
#include <vector>

#include "power/power_operation.h"
#include "schedule/repeat_rules.h"
#include "win32/menu.h"

namespace ui {
class Form;
}

// What picking an entry does.
enum class MenuCommand {
    None,  // a submenu or a separator
    Restore,
    Start,
    Stop,
    Exit,
    TimingMode,
    CountdownMode,
    EventMode,
    OperationType,  // of the row's operation
    Repeat,         // the row's days
    Schedule,       // opens the standing schedule's window
    AutoRun,
    WarnBeforeFiring,
    Wake,
    LetProgramsSave,
    OneKey,  // the row's operation at once
    OperationHints,
    Language,  // the language named in the item's caption
    Help,
    Homepage,
    About,
};

struct MenuEntry {
    const wchar_t* name;  // nullptr: not in this menu
    const wchar_t* caption;
    ui::MenuItemStyle style;
};

struct MenuRow {
    int depth;  // 0 on the menu itself, 1 in the submenu above, ...
    MenuEntry main;
    MenuEntry tray;
    MenuCommand command;
    // The operation an OperationType or OneKey row stands for; none elsewhere.
    std::optional<morvane::PowerOperation> operation;
    // The days a Repeat row stands for; none elsewhere.
    std::optional<morvane::Repeat> repeat;
};

enum class MenuSide { Main, Tray };

std::span<const MenuRow> MenuRows();

// Makes the items of one menu in table order; the result holds, row by row, the
// item made for it or nullptr where the row is not in that menu.
std::vector<ui::MenuItem*> BuildMenu(ui::Form& form, ui::MenuContainer& menu, MenuSide side);
