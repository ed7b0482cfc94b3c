/*
 * Lays out both menus in one constexpr table and turns it into live menu items. BuildMenu walks
 * the table once per menu, takes the entry for the side asked for and hangs each item under the
 * last shallower row, so the nesting follows from row order and depth alone. Its result has one
 * slot for each table row, empty ones included, so index i means the same row in MenuRows(), the
 * main menu's items and the tray menu's items. Code that pairs them by index relies on this, and
 * on both being used in table order.
 */
#include "app/menus.h"

#include <array>
#include <stdexcept>

#include "win32/form.h"

namespace {

using morvane::PowerOperation;
using ui::MenuItemStyle;

constexpr MenuItemStyle kPlain{};
// A plain item outside the radio groups that starts with its check mark on; the Operation Hints
// row uses it in both menus.
constexpr MenuItemStyle kMarked{false, 0, true};
// Radio groups: one-key commands (0, never marked), the mode, the type and the
// repeat (1, each in a submenu of its own), the tray's languages (2).
constexpr MenuItemStyle kCommandGroup{true, 0, false};
// No row starts marked here: the mode, operation and repeat come from the stored settings through
// Preferences::Adopt, not from this table.
constexpr MenuItemStyle kChoiceGroup{true, 1, false};
constexpr MenuItemStyle kLanguageGroup{true, 2, false};
// Only the tray's English row uses this, so that group starts with one mark. The main menu lists
// the same languages as plain items.
constexpr MenuItemStyle kLanguageGroupMarked{true, 2, true};

// The null name is what BuildMenu tests to leave a row out of a menu; the caption and style are
// then not read.
constexpr MenuEntry kNone{nullptr, nullptr, kPlain};
constexpr auto None = MenuCommand::None;
// The defaults suit submenu headings and separators, which name neither a command nor an
// operation. The repeat is left empty here; RepeatRow fills it.
constexpr MenuRow Row(int depth, MenuEntry main, MenuEntry tray, MenuCommand command = None,
                      std::optional<PowerOperation> operation = std::nullopt)
{
    return {depth, main, tray, command, operation, std::nullopt};
}
// The depth is fixed at 2, so these rows must follow a depth 1 row that stands in both menus, as
// NRepeat and NNRepeat do.
constexpr MenuRow RepeatRow(MenuEntry main, MenuEntry tray, morvane::Repeat repeat)
{
    return {2, main, tray, MenuCommand::Repeat, std::nullopt, repeat};
}

// Order matters: a row belongs to the nearest row above it that is one level shallower. A command
// can stand in more than one row: Exit is a depth 1 row for the main menu and a depth 0 row for
// the tray, so a search by command must allow for a row with no item on one side.
constexpr std::array kRows = {
    Row(0, kNone, {L"NNShowWindow", L"Restore", kPlain}, MenuCommand::Restore),
    Row(0, kNone, {L"N2", L"-", kPlain}),
    Row(0, kNone, {L"NStart", L"Start", kPlain}, MenuCommand::Start),
    Row(0, kNone, {L"NStop", L"Stop", kPlain}, MenuCommand::Stop),
    Row(0, kNone, {L"N1", L"-", kPlain}),

    Row(0, {L"NItem", L"Option", kPlain}, {L"NNitem", L"Option", kPlain}),
    Row(1, {L"N4", L"Shutdown Mode", kPlain}, {L"N9", L"Shutdown Mode", kPlain}),
    Row(2, {L"Ntiming", L"Timing Shutdown", kChoiceGroup}, {L"NNtiming", L"Timing Shutdown", kChoiceGroup},
        MenuCommand::TimingMode),
    Row(2, {L"Ntimecount", L"Time shutdown", kChoiceGroup}, {L"NNtimecount", L"Time Shutdown", kChoiceGroup},
        MenuCommand::CountdownMode),
    Row(2, {L"Nevent", L"Event Shutdown", kChoiceGroup}, {L"NNevent", L"Event Shutdown", kChoiceGroup},
        MenuCommand::EventMode),
    Row(1, {L"N8", L"Shutdown Type", kPlain}, {L"N13", L"Shutdown Type", kPlain}),
    Row(2, {L"NShutdown", L"Shutdown", kChoiceGroup}, {L"NNShutdown", L"Shutdown", kChoiceGroup},
        MenuCommand::OperationType, PowerOperation::Shutdown),
    Row(2, {L"NReboot", L"Restart", kChoiceGroup}, {L"NNreboot", L"Restart", kChoiceGroup}, MenuCommand::OperationType,
        PowerOperation::Restart),
    Row(2, {L"NLogOff", L"Log Off", kChoiceGroup}, {L"NNlogoff", L"Log Off", kChoiceGroup}, MenuCommand::OperationType,
        PowerOperation::LogOff),
    Row(2, {L"NHibernation", L"Hibernation", kChoiceGroup}, {L"NNHibernation", L"Hibernation", kChoiceGroup},
        MenuCommand::OperationType, PowerOperation::Hibernation),
    Row(2, {L"NLock", L"Lock/Switch User", kChoiceGroup}, {L"NNLock", L"Lock/Switch User", kChoiceGroup},
        MenuCommand::OperationType, PowerOperation::Lock),
    Row(2, {L"NcloseMonitor", L"Close Monitor", kChoiceGroup}, {L"NNCloseMonitor", L"Close Monitor", kChoiceGroup},
        MenuCommand::OperationType, PowerOperation::CloseMonitor),
    Row(2, {L"NSleep", L"Sleep", kChoiceGroup}, {L"NNSleep", L"Sleep", kChoiceGroup}, MenuCommand::OperationType,
        PowerOperation::Sleep),
    Row(1, {L"NRepeat", L"Repeat", kPlain}, {L"NNRepeat", L"Repeat", kPlain}),
    RepeatRow({L"NOnce", L"Once", kChoiceGroup}, {L"NNOnce", L"Once", kChoiceGroup}, morvane::Repeat::Once),
    RepeatRow({L"NEveryDay", L"Every Day", kChoiceGroup}, {L"NNEveryDay", L"Every Day", kChoiceGroup},
              morvane::Repeat::EveryDay),
    RepeatRow({L"NWeekdays", L"Monday to Friday", kChoiceGroup}, {L"NNWeekdays", L"Monday to Friday", kChoiceGroup},
              morvane::Repeat::Weekdays),
    RepeatRow({L"NWeekend", L"Saturday and Sunday", kChoiceGroup}, {L"NNWeekend", L"Saturday and Sunday", kChoiceGroup},
              morvane::Repeat::Weekend),
    Row(1, {L"N18", L"-", kPlain}, {L"N12", L"-", kPlain}),
    Row(1, {L"NSchedule", L"Schedule...", kPlain}, {L"NNSchedule", L"Schedule...", kPlain}, MenuCommand::Schedule),
    Row(1, {L"NAutoRun", L"Auto Run", kPlain}, {L"NNAutoRun", L"Auto Run", kPlain}, MenuCommand::AutoRun),
    Row(1, {L"NWarn", L"Warn Before Firing", kPlain}, {L"NNWarn", L"Warn Before Firing", kPlain},
        MenuCommand::WarnBeforeFiring),
    Row(1, {L"NWake", L"Wake the Computer for the Task", kPlain},
        {L"NNWake", L"Wake the Computer for the Task", kPlain}, MenuCommand::Wake),
    Row(1, {L"NSaveFirst", L"Let Programs Save First", kPlain}, {L"NNSaveFirst", L"Let Programs Save First", kPlain},
        MenuCommand::LetProgramsSave),
    Row(1, {L"N5", L"-", kPlain}, kNone),
    Row(1, {L"NExit", L"Exit", kPlain}, kNone, MenuCommand::Exit),

    Row(0, {L"NKeyShutDown", L"OneKey", kPlain}, {L"NNOneKey", L"OneKey", kPlain}),
    Row(1, {L"NShutdownKey", L"Shutdown", kCommandGroup}, {L"NNShutdownkey", L"Shutdown", kCommandGroup},
        MenuCommand::OneKey, PowerOperation::Shutdown),
    Row(1, {L"NReBootKey", L"Restart", kCommandGroup}, {L"NNRebootKey", L"Restart", kCommandGroup}, MenuCommand::OneKey,
        PowerOperation::Restart),
    Row(1, {L"NLogOffKey", L"Logoff", kCommandGroup}, {L"NNLogoffKey", L"Log Off", kCommandGroup}, MenuCommand::OneKey,
        PowerOperation::LogOff),
    Row(1, {L"NHibernationKey", L"Hibernation", kCommandGroup}, {L"NNHibernationKey", L"Hibernation", kCommandGroup},
        MenuCommand::OneKey, PowerOperation::Hibernation),
    Row(1, {L"NLockKey", L"Lock/Switch User", kCommandGroup}, {L"NNLockKey", L"Lock/Switch User", kCommandGroup},
        MenuCommand::OneKey, PowerOperation::Lock),
    Row(1, {L"NCloseMonitorkey", L"Close Monitor", kCommandGroup},
        {L"NNCloseMonitorKey", L"Close Monitor", kCommandGroup}, MenuCommand::OneKey, PowerOperation::CloseMonitor),
    Row(1, {L"NSleepKey", L"Sleep", kCommandGroup}, {L"NNSleepKey", L"Sleep", kCommandGroup}, MenuCommand::OneKey,
        PowerOperation::Sleep),
    Row(1, {L"N7", L"-", kPlain}, {L"N22", L"-", kPlain}),
    Row(1, {L"NShowHint", L"Operation Hints", kMarked}, {L"NNShowHint", L"Operation Hints", kMarked},
        MenuCommand::OperationHints),

    Row(0, {L"Nlanguage", L"Language", kPlain}, {L"NNLanguage", L"Language", kPlain}),
    Row(1, {L"NEnglish", L"English(English)", kPlain}, {L"NNEnglish", L"English(English)", kLanguageGroupMarked},
        MenuCommand::Language),
    Row(1, {L"NDeutsch", L"Deutsch(German)", kPlain}, {L"NNGerman", L"Deutsch(German)", kLanguageGroup},
        MenuCommand::Language),
    Row(1, {L"NFrench", L"Fran\u00E7ais(French)", kPlain}, {L"NNFrench", L"Fran\u00E7ais(French)", kLanguageGroup},
        MenuCommand::Language),
    Row(1, {L"NSpanish", L"Espa\u00F1ol(Spanish)", kPlain}, {L"NNSpanish", L"Espa\u00F1ol(Spanish)", kLanguageGroup},
        MenuCommand::Language),
    Row(1, {L"NItalian", L"Italiano(Italian)", kPlain}, {L"NNItalian", L"Italiano(Italian)", kLanguageGroup},
        MenuCommand::Language),
    Row(1, {L"NJapanese", L"\u65E5\u672C\u8A9E(Japanese)", kPlain},
        {L"NNJapanese", L"\u65E5\u672C\u8A9E(Japanese)", kLanguageGroup}, MenuCommand::Language),

    Row(0, {L"Nhelp", L"Help", kPlain}, {L"NNHelps", L"Help", kPlain}),
    Row(1, {L"NHelps", L"Help", kPlain}, {L"NNHelp", L"Help", kPlain}, MenuCommand::Help),
    Row(1, {L"NHomePage", L"Homepage", kPlain}, {L"NNHomepage", L"Homepage", kPlain}, MenuCommand::Homepage),
    Row(1, {L"N20", L"-", kPlain}, {L"N6", L"-", kPlain}),
    Row(1, {L"NAbout", L"About", kPlain}, {L"NNAbout", L"About", kPlain}, MenuCommand::About),

    Row(0, kNone, {L"N3", L"-", kPlain}),
    Row(0, kNone, {L"NNExit", L"Exit", kPlain}, MenuCommand::Exit),
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const MenuRow> MenuRows() { return kRows; }

// Throws std::logic_error on a badly nested table; items made before the bad row have already been
// added to the form by then.
std::vector<ui::MenuItem*> BuildMenu(ui::Form& form, ui::MenuContainer& menu, MenuSide side)
{
    std::vector<ui::MenuItem*> made;
    // parents[d] holds the rows of depth d.
    std::vector<ui::MenuContainer*> parents{&menu};
    for (const MenuRow& row : kRows) {
        const MenuEntry& entry = side == MenuSide::Main ? row.main : row.tray;
        // Fails when a row skips a level, or when the row above it that should hold it is not in
        // this menu. The second case throws even if the row itself is absent from this menu too,
        // so a submenu left out on one side cannot have rows below it.
        if (row.depth >= static_cast<int>(parents.size()) || !parents[row.depth])
            throw std::logic_error("a menu row has no submenu to stand in");
        // Drops the deeper levels of the branch just left; after the check above it never grows
        // the list. With menu, NItem, N4 and Ntiming held, the depth 1 row N8 cuts the list to
        // menu and NItem, and N8 is then added as the parent for depth 2.
        parents.resize(row.depth + 1);
        ui::MenuItem* item = nullptr;
        if (entry.name)
            item = &form.Add<ui::MenuItem>(entry.name, parents[row.depth], entry.caption, entry.style);
        // Every row is added as a possible parent, since only the next row's depth tells whether
        // it opens a submenu. An absent row adds nullptr, which the check above catches if a
        // deeper row follows.
        parents.push_back(item);
        // Absent rows are recorded as well; skipping them would shift every later index. In the
        // main menu the first five slots are nullptr and NItem is at index 5.
        made.push_back(item);
    }
    return made;
}
