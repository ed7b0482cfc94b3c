// Both menus as built: every item under its name, caption, kind of mark and
// initial mark, in order; and the radio-group rule.

#include "window_fixture.h"

namespace {

// The marks are those after the start-up, which marks the mode, type and
// repeat items from the choices.
struct Item {
    // The name the form finds the item by; it is also what other rows give as their parent.
    const wchar_t* name;
    // Either one of the two menus, TntMainMenu1 and TntPopupMenu1, or another item that opens a
    // submenu.
    const wchar_t* parent;
    // A lone "-" stands for a separator, which is checked by its type instead of its text.
    const wchar_t* caption;
    // Whether the mark is drawn as a bullet. The one-key items are radio items too, though they
    // stay unmarked and belong to group 0.
    bool radio;
    // In this table, rows that share a parent and a group other than 0 have exactly one checked
    // item among them, such as Ntiming under N4 or NNEnglish under NNLanguage.
    int group;
    bool checked;
};

// The order of rows matters within one parent: the first row naming a parent is its item 0, the
// next its item 1, and so on. Rows of different parents may be mixed freely. A new menu item needs
// its row at the matching place, or the positions after it and the final count no longer agree.
const Item kItems[] = {
    {L"NItem", L"TntMainMenu1", L"Option", false, 0, false},
    {L"N4", L"NItem", L"Shutdown Mode", false, 0, false},
    {L"Ntiming", L"N4", L"Timing Shutdown", true, 1, true},
    {L"Ntimecount", L"N4", L"Time shutdown", true, 1, false},
    {L"Nevent", L"N4", L"Event Shutdown", true, 1, false},
    {L"N8", L"NItem", L"Shutdown Type", false, 0, false},
    {L"NShutdown", L"N8", L"Shutdown", true, 1, true},
    {L"NReboot", L"N8", L"Restart", true, 1, false},
    {L"NLogOff", L"N8", L"Log Off", true, 1, false},
    {L"NHibernation", L"N8", L"Hibernation", true, 1, false},
    {L"NLock", L"N8", L"Lock/Switch User", true, 1, false},
    {L"NcloseMonitor", L"N8", L"Close Monitor", true, 1, false},
    {L"NSleep", L"N8", L"Sleep", true, 1, false},
    {L"NRepeat", L"NItem", L"Repeat", false, 0, false},
    {L"NOnce", L"NRepeat", L"Once", true, 1, true},
    {L"NEveryDay", L"NRepeat", L"Every Day", true, 1, false},
    {L"NWeekdays", L"NRepeat", L"Monday to Friday", true, 1, false},
    {L"NWeekend", L"NRepeat", L"Saturday and Sunday", true, 1, false},
    {L"N18", L"NItem", L"-", false, 0, false},
    {L"NSchedule", L"NItem", L"Schedule...", false, 0, false},
    {L"NAutoRun", L"NItem", L"Auto Run", false, 0, false},
    {L"NWarn", L"NItem", L"Warn Before Firing", false, 0, false},
    {L"NWake", L"NItem", L"Wake the Computer for the Task", false, 0, false},
    {L"NSaveFirst", L"NItem", L"Let Programs Save First", false, 0, false},
    {L"N5", L"NItem", L"-", false, 0, false},
    {L"NExit", L"NItem", L"Exit", false, 0, false},
    {L"NKeyShutDown", L"TntMainMenu1", L"OneKey", false, 0, false},
    {L"NShutdownKey", L"NKeyShutDown", L"Shutdown", true, 0, false},
    {L"NReBootKey", L"NKeyShutDown", L"Restart", true, 0, false},
    {L"NLogOffKey", L"NKeyShutDown", L"Logoff", true, 0, false},
    {L"NHibernationKey", L"NKeyShutDown", L"Hibernation", true, 0, false},
    {L"NLockKey", L"NKeyShutDown", L"Lock/Switch User", true, 0, false},
    {L"NCloseMonitorkey", L"NKeyShutDown", L"Close Monitor", true, 0, false},
    {L"NSleepKey", L"NKeyShutDown", L"Sleep", true, 0, false},
    {L"N7", L"NKeyShutDown", L"-", false, 0, false},
    {L"NShowHint", L"NKeyShutDown", L"Operation Hints", false, 0, true},
    {L"Nlanguage", L"TntMainMenu1", L"Language", false, 0, false},
    {L"NEnglish", L"Nlanguage", L"English(English)", false, 0, false},
    {L"NDeutsch", L"Nlanguage", L"Deutsch(German)", false, 0, false},
    {L"NFrench", L"Nlanguage", L"Fran\u00E7ais(French)", false, 0, false},
    {L"NSpanish", L"Nlanguage", L"Espa\u00F1ol(Spanish)", false, 0, false},
    {L"NItalian", L"Nlanguage", L"Italiano(Italian)", false, 0, false},
    {L"NJapanese", L"Nlanguage", L"\u65E5\u672C\u8A9E(Japanese)", false, 0, false},
    {L"Nhelp", L"TntMainMenu1", L"Help", false, 0, false},
    {L"NHelps", L"Nhelp", L"Help", false, 0, false},
    {L"NHomePage", L"Nhelp", L"Homepage", false, 0, false},
    {L"N20", L"Nhelp", L"-", false, 0, false},
    {L"NAbout", L"Nhelp", L"About", false, 0, false},

    {L"NNShowWindow", L"TntPopupMenu1", L"Restore", false, 0, false},
    {L"N2", L"TntPopupMenu1", L"-", false, 0, false},
    {L"NStart", L"TntPopupMenu1", L"Start", false, 0, false},
    {L"NStop", L"TntPopupMenu1", L"Stop", false, 0, false},
    {L"N1", L"TntPopupMenu1", L"-", false, 0, false},
    {L"NNitem", L"TntPopupMenu1", L"Option", false, 0, false},
    {L"N9", L"NNitem", L"Shutdown Mode", false, 0, false},
    {L"NNtiming", L"N9", L"Timing Shutdown", true, 1, true},
    {L"NNtimecount", L"N9", L"Time Shutdown", true, 1, false},
    {L"NNevent", L"N9", L"Event Shutdown", true, 1, false},
    {L"N13", L"NNitem", L"Shutdown Type", false, 0, false},
    {L"NNShutdown", L"N13", L"Shutdown", true, 1, true},
    {L"NNreboot", L"N13", L"Restart", true, 1, false},
    {L"NNlogoff", L"N13", L"Log Off", true, 1, false},
    {L"NNHibernation", L"N13", L"Hibernation", true, 1, false},
    {L"NNLock", L"N13", L"Lock/Switch User", true, 1, false},
    {L"NNCloseMonitor", L"N13", L"Close Monitor", true, 1, false},
    {L"NNSleep", L"N13", L"Sleep", true, 1, false},
    {L"NNRepeat", L"NNitem", L"Repeat", false, 0, false},
    {L"NNOnce", L"NNRepeat", L"Once", true, 1, true},
    {L"NNEveryDay", L"NNRepeat", L"Every Day", true, 1, false},
    {L"NNWeekdays", L"NNRepeat", L"Monday to Friday", true, 1, false},
    {L"NNWeekend", L"NNRepeat", L"Saturday and Sunday", true, 1, false},
    {L"N12", L"NNitem", L"-", false, 0, false},
    {L"NNSchedule", L"NNitem", L"Schedule...", false, 0, false},
    {L"NNAutoRun", L"NNitem", L"Auto Run", false, 0, false},
    {L"NNWarn", L"NNitem", L"Warn Before Firing", false, 0, false},
    {L"NNWake", L"NNitem", L"Wake the Computer for the Task", false, 0, false},
    {L"NNSaveFirst", L"NNitem", L"Let Programs Save First", false, 0, false},
    {L"NNOneKey", L"TntPopupMenu1", L"OneKey", false, 0, false},
    {L"NNShutdownkey", L"NNOneKey", L"Shutdown", true, 0, false},
    {L"NNRebootKey", L"NNOneKey", L"Restart", true, 0, false},
    {L"NNLogoffKey", L"NNOneKey", L"Log Off", true, 0, false},
    {L"NNHibernationKey", L"NNOneKey", L"Hibernation", true, 0, false},
    {L"NNLockKey", L"NNOneKey", L"Lock/Switch User", true, 0, false},
    {L"NNCloseMonitorKey", L"NNOneKey", L"Close Monitor", true, 0, false},
    {L"NNSleepKey", L"NNOneKey", L"Sleep", true, 0, false},
    {L"N22", L"NNOneKey", L"-", false, 0, false},
    {L"NNShowHint", L"NNOneKey", L"Operation Hints", false, 0, true},
    {L"NNLanguage", L"TntPopupMenu1", L"Language", false, 0, false},
    {L"NNEnglish", L"NNLanguage", L"English(English)", true, 2, true},
    {L"NNGerman", L"NNLanguage", L"Deutsch(German)", true, 2, false},
    {L"NNFrench", L"NNLanguage", L"Fran\u00E7ais(French)", true, 2, false},
    {L"NNSpanish", L"NNLanguage", L"Espa\u00F1ol(Spanish)", true, 2, false},
    {L"NNItalian", L"NNLanguage", L"Italiano(Italian)", true, 2, false},
    {L"NNJapanese", L"NNLanguage", L"\u65E5\u672C\u8A9E(Japanese)", true, 2, false},
    {L"NNHelps", L"TntPopupMenu1", L"Help", false, 0, false},
    {L"NNHelp", L"NNHelps", L"Help", false, 0, false},
    {L"NNHomepage", L"NNHelps", L"Homepage", false, 0, false},
    {L"N6", L"NNHelps", L"-", false, 0, false},
    {L"NNAbout", L"NNHelps", L"About", false, 0, false},
    {L"N3", L"TntPopupMenu1", L"-", false, 0, false},
    {L"NNExit", L"TntPopupMenu1", L"Exit", false, 0, false},
};

// Narrows character by character, which is enough for the plain ASCII item names shown in a trace.
// The captions hold other characters and are therefore compared as wide strings.
std::string Narrow(const wchar_t* text) { return std::string(text, text + wcslen(text)); }

}  // namespace

// Each row is checked twice, against the program's own item objects and against the system menu
// built from them, so a caption or mark that reaches only one of the two is caught.
TEST_F(MainWindowTest, MenusHoldEveryItemInOrderWithItsCaptionAndMark)
{
    // Rows seen so far for each parent. A parent met for the first time starts at 0, since the map
    // creates the missing entry with that value.
    std::map<std::wstring, int> position;
    for (const auto& expected : kItems) {
        SCOPED_TRACE(Narrow(expected.name));
        auto& item = Get<ui::MenuItem>(expected.name);
        // Menus and items with a submenu both serve as parents in the table, so the cast goes to
        // the type they share.
        auto* parent = dynamic_cast<ui::MenuContainer*>(form->Find(expected.parent));
        ASSERT_NE(parent, nullptr);
        // Takes the row's position and then counts it. For NItem this gives N4 index 0, N8 index 1
        // and NRepeat index 2, although the rows of N4 and N8 stand in between.
        const int index = position[expected.parent]++;
        // Stops the test before an index past the end is used; this happens when the table has
        // more rows for a parent than the menu has items.
        ASSERT_LT(index, static_cast<int>(parent->Items().size()));
        // Compares addresses: the item at this place must be the very object found by name, not
        // just one with the same caption. Several captions, such as "Shutdown", occur more than
        // once.
        EXPECT_EQ(parent->Items()[index], &item);
        EXPECT_EQ(item.IsRadio(), expected.radio);
        EXPECT_EQ(item.GroupIndex(), expected.group);
        EXPECT_EQ(item.IsChecked(), expected.checked);

        // What the system menu shows: the caption unchanged, a bullet for radio items.
        MENUITEMINFOW info{sizeof info};
        // Zeroed, so that the text is a valid empty string even if the call writes nothing, as may
        // be the case with a separator.
        wchar_t text[128] = {};
        // Type, state and text are asked for with their separate flags, which can be combined in
        // one call.
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        // One less than the buffer holds, so the last element stays zero.
        info.cch = 127;
        // TRUE looks the item up by position and not by command identifier. The same index serves
        // both lists, so the system menu must hold an entry for every item, separators included,
        // in the same order.
        ASSERT_TRUE(::GetMenuItemInfoW(parent->MenuHandle(), static_cast<UINT>(index), TRUE, &info));
        // Made a std::wstring so that the characters are compared and not the two pointers.
        if (std::wstring(expected.caption) == L"-") {
            EXPECT_TRUE(info.fType & MFT_SEPARATOR);
        } else {
            // An exact match, so an accelerator mark added to a caption would fail here.
            EXPECT_EQ(std::wstring(text), expected.caption);
            EXPECT_EQ((info.fType & MFT_RADIOCHECK) != 0, expected.radio);
        }
        // Read from the system's state, while the check of IsChecked above asks the object;
        // separators are expected unmarked as well.
        EXPECT_EQ((info.fState & MFS_CHECKED) != 0, expected.checked);
    }
    // The loop above proves that each row has its item; this proves the reverse, that no parent
    // has an item without a row. NRepeat, for example, has four rows and must hold exactly four
    // items.
    for (const auto& [parent, count] : position)
        EXPECT_EQ(static_cast<int>(dynamic_cast<ui::MenuContainer*>(form->Find(parent))->Items().size()), count);
}

// Covers a radio item, a plain item of the tray menu and a plain item of the main menu. Only a
// handler that marks its item on purpose may change the mark, as the one behind NShowHint does.
TEST_F(MainWindowTest, PickingAnItemDoesNotMarkIt)
{
    Pick(L"NShutdownKey");  // the question is answered with OK, not Yes: nothing runs
    Pick(L"NNShowWindow");
    Pick(L"NHelps");
    // Checked after all three picks, so a later pick that marked an earlier item would show too.
    EXPECT_FALSE(Marked(L"NShutdownKey"));
    EXPECT_FALSE(Marked(L"NNShowWindow"));
    EXPECT_FALSE(Marked(L"NHelps"));
}
