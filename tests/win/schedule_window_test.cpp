// The standing schedule's window and its entry dialog, driven as the user
// drives them, against a book that records each edit and shows it back.

#include <cmath>
#include <cwchar>
#include <functional>

#include "app/schedule_window.h"
#include "fakes/fake_schedule_book.h"
#include "win32/controls/check_box.h"
#include "win32/controls/list_view.h"
#include "window_fixture.h"

namespace {

using morvane::CivilDate;
using morvane::DayBit;
using morvane::PowerOperation;
using morvane::ScheduleEntry;

// Monday first, as much of the world counts.
const morvane::WeekNames kWeek{{L"Su", L"Mo", L"Tu", L"We", L"Th", L"Fr", L"Sa"}, 1};

std::wstring DayMonthYear(const CivilDate& date)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%02d/%02d/%04d", date.day, date.month, date.year);
    return text;
}

ScheduleEntry Entry(bool on, morvane::DaySet days, int hour, int minute, PowerOperation operation, bool wake = false,
                    std::optional<CivilDate> skipped = std::nullopt)
{
    return {.on = on, .days = days, .time = {hour, minute}, .operation = operation, .wake = wake, .skipped = skipped};
}

ScheduleBook::Row RowOf(const ScheduleEntry& entry, std::optional<morvane::DateTime> next)
{
    if (!next)
        return {entry, std::nullopt};
    return {entry, morvane::NextOccurrence{morvane::DecodeDate(*next), *next}};
}

class ScheduleWindowTest : public ::testing::Test {
protected:
    void Open(ScheduleWindow::Locale locale = {[] { return kWeek; }, DayMonthYear})
    {
        window = std::make_unique<ScheduleWindow>(world.App(), world.Platform(), nullptr, book, texts,
                                                  std::move(locale));
    }
    void TearDown() override { window.reset(); }

    ui::ListView& List() const { return window->Get<ui::ListView>(L"LVEntries"); }
    ui::Button& ButtonOf(const wchar_t* name) const { return window->Get<ui::Button>(name); }
    ScheduleEntryDialog& Dialog() const { return window->EntryDialog(); }
    void Click(const wchar_t* button) { ::SendMessageW(ButtonOf(button).Handle(), BM_CLICK, 0, 0); }
    // A row selected as a click selects it: the window hears of it.
    void SelectRow(int row)
    {
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(List().Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    // A key pressed in the list, through the dialog keys as the program's loop
    // hands it on.
    void KeyInList(WPARAM key)
    {
        MSG msg{List().Handle(), WM_KEYDOWN, key, 0, 0, {}};
        if (!::IsDialogMessageW(window->Handle(), &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        Pump();
    }
    // The user's time in front of the entry dialog, once it shows; it is
    // closed afterwards, should the steps have left it open.
    void InDialog(std::function<void(ScheduleEntryDialog&)> steps)
    {
        Dialog().RunSoon([this, steps = std::move(steps)] {
            shownInDialog = Dialog().IsShowing();
            steps(Dialog());
            if (Dialog().IsShowing())
                ::ShowWindow(Dialog().Handle(), SW_HIDE);
        });
    }
    static void Press(const ui::Control& control) { ::SendMessageW(control.Handle(), BM_CLICK, 0, 0); }
    static ui::CheckBox& DayBox(const ScheduleEntryDialog& dialog, int place)
    {
        return dialog.Get<ui::CheckBox>(L"ChkDay" + std::to_wstring(place + 1));
    }
    // The days' boxes as "Mo+ Tu- ...": caption and mark, in their order.
    static std::wstring DayBoxes(const ScheduleEntryDialog& dialog)
    {
        std::wstring shown;
        for (int place = 0; place < 7; ++place) {
            const auto& box = DayBox(dialog, place);
            shown += (place ? L" " : L"") + box.Caption() + (box.IsChecked() ? L"+" : L"-");
        }
        return shown;
    }
    std::vector<std::wstring> Cells(int row) const
    {
        std::vector<std::wstring> cells;
        for (int column = 0; column < List().ColumnCount(); ++column)
            cells.push_back(List().Cell(row, column));
        return cells;
    }

    FakeWorld world;
    FakeScheduleBook book;
    morvane::TextCatalogue texts;
    std::unique_ptr<ScheduleWindow> window;
    bool shownInDialog = false;
};

}  // namespace

// Each entry is a row: its mark on or off, the days in the user's week order
// with the locale's names, the time, the operation, Wake, and the next
// occurrence, with the date it skips; an entry that is off comes round at no
// time.
TEST_F(ScheduleWindowTest, TheListShowsEachEntryAsItsRow)
{
    struct Case {
        ScheduleBook::Row row;
        bool checked;
        std::vector<std::wstring> cells;
    };
    const Case cases[] = {
        {RowOf(Entry(true, morvane::kEveryDay, 23, 0, PowerOperation::Shutdown, true), At(2026, 12, 18, 23, 0, 0)),
         true,
         {L"Every day", L"23:00", L"Shutdown", L"Wake", L"Fr 18/12/2026 23:00"}},
        {RowOf(Entry(false, DayBit(0) | DayBit(3), 7, 5, PowerOperation::Restart), At(2026, 12, 16, 7, 5, 0)),
         false,
         {L"We, Su", L"07:05", L"Restart", L"", L""}},
        {RowOf(Entry(true, morvane::kSaturdayAndSunday, 8, 30, PowerOperation::Sleep, false, CivilDate{2026, 12, 19}),
               At(2026, 12, 20, 8, 30, 0)),
         true,
         {L"Saturday and Sunday", L"08:30", L"Sleep", L"", L"Su 20/12/2026 08:30 (skips 19/12/2026)"}},
        {RowOf(Entry(true, morvane::kMondayToFriday, 12, 0, PowerOperation::Lock), std::nullopt),
         true,
         {L"Monday to Friday", L"12:00", L"Lock/Switch User", L"", L""}},
    };
    for (const Case& c : cases)
        book.rows.push_back(c.row);
    Open();

    EXPECT_EQ(window->Caption(), L"Schedule");
    std::vector<std::wstring> headers;
    for (int column = 0; column < List().ColumnCount(); ++column)
        headers.push_back(List().ColumnText(column));
    EXPECT_EQ(headers, (std::vector<std::wstring>{L"Days", L"Time", L"Operation", L"Wake", L"Next"}));
    ASSERT_EQ(List().RowCount(), static_cast<int>(std::size(cases)));
    for (int row = 0; row < List().RowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(List().IsChecked(row), cases[row].checked);
        EXPECT_EQ(Cells(row), cases[row].cells);
    }
    // Nothing selected: only Add and Close act.
    EXPECT_EQ(List().Selected(), -1);
    for (const wchar_t* name : {L"BEdit", L"BRemove", L"BSkip"})
        EXPECT_FALSE(ButtonOf(name).IsEnabled());
    for (const wchar_t* name : {L"BAdd", L"BClose"})
        EXPECT_TRUE(ButtonOf(name).IsEnabled());
}

// The rows follow the book: an entry put before the selected one moves the
// selection with its entry, and one removed elsewhere leaves it where it is.
TEST_F(ScheduleWindowTest, TheSelectionStaysOnItsEntryAsTheBookChanges)
{
    const ScheduleEntry first = Entry(true, morvane::kEveryDay, 6, 0, PowerOperation::Shutdown);
    const ScheduleEntry second = Entry(true, morvane::kEveryDay, 7, 0, PowerOperation::Restart);
    book.rows = {RowOf(first, std::nullopt), RowOf(second, std::nullopt)};
    Open();
    SelectRow(1);

    book.rows.insert(book.rows.begin(), RowOf(Entry(true, DayBit(1), 5, 0, PowerOperation::Lock), std::nullopt));
    book.Changed();
    ASSERT_EQ(List().RowCount(), 3);
    EXPECT_EQ(List().Selected(), 2);
    EXPECT_EQ(List().Cell(2, 1), L"07:00");

    book.rows.erase(book.rows.begin());
    book.Changed();
    EXPECT_EQ(List().Selected(), 1);
    EXPECT_TRUE(ButtonOf(L"BEdit").IsEnabled());
}

// Add starts from the book's new entry, shown in the dialog in the user's week
// order; what OK leaves reaches the book and is selected. Edit shows the
// entry and replaces it, its on/off and skip as they were; Cancel changes nothing.
TEST_F(ScheduleWindowTest, AddAndEditGoThroughTheDialogToTheBook)
{
    book.newEntry = Entry(true, morvane::kEveryDay, 22, 30, PowerOperation::Hibernation);
    book.unavailable[PowerOperation::Sleep] = L"Sleep is not available on this computer.";
    book.rows = {
        RowOf(Entry(false, morvane::kMondayToFriday, 7, 0, PowerOperation::Restart, false, CivilDate{2026, 12, 21}),
              std::nullopt)};
    Open();

    std::wstring daysShown, hourShown;
    bool hibernationChosen = false, sleepOffered = true;
    std::wstring sleepHint;
    InDialog([&](ScheduleEntryDialog& dialog) {
        daysShown = DayBoxes(dialog);
        hourShown = dialog.Get<ui::ComboBox>(L"CBHour").Text();
        hibernationChosen = dialog.Get<ui::RadioButton>(L"Rhibernation").IsChecked();
        const auto& sleep = dialog.Get<ui::RadioButton>(L"RSleep");
        sleepOffered = sleep.IsEnabled();
        sleepHint = sleep.Hint();
        Press(dialog.Get<ui::Button>(L"BWeekend"));
        Press(DayBox(dialog, 2));  // Wednesday as well
        dialog.Get<ui::ComboBox>(L"CBHour").SetText(L"6");
        dialog.Get<ui::ComboBox>(L"CBMinute").SetText(L"45");
        Press(dialog.Get<ui::RadioButton>(L"RReboot"));
        Press(dialog.Get<ui::CheckBox>(L"ChkWake"));
        Press(dialog.Get<ui::Button>(L"BOK"));
    });
    Click(L"BAdd");
    EXPECT_TRUE(shownInDialog);
    EXPECT_EQ(daysShown, L"Mo+ Tu+ We+ Th+ Fr+ Sa+ Su+");
    EXPECT_EQ(hourShown, L"22");
    EXPECT_TRUE(hibernationChosen);
    EXPECT_FALSE(sleepOffered);
    EXPECT_EQ(sleepHint, L"Sleep is not available on this computer.");
    EXPECT_EQ(book.calls, std::vector<std::wstring>{L"Add"});
    ASSERT_EQ(book.rows.size(), 2u);
    EXPECT_EQ(book.rows[1].entry, Entry(true, DayBit(0) | DayBit(3) | DayBit(6), 6, 45, PowerOperation::Restart, true));
    EXPECT_EQ(List().Selected(), 1);

    SelectRow(0);
    InDialog([&](ScheduleEntryDialog& dialog) {
        daysShown = DayBoxes(dialog);
        Press(DayBox(dialog, 0));  // Monday off
        Press(dialog.Get<ui::Button>(L"BOK"));
    });
    Click(L"BEdit");
    EXPECT_EQ(daysShown, L"Mo+ Tu+ We+ Th+ Fr+ Sa- Su-");
    EXPECT_EQ(book.calls.back(), L"Replace 0");
    EXPECT_EQ(book.rows[0].entry, Entry(false, morvane::kMondayToFriday & ~DayBit(1), 7, 0, PowerOperation::Restart,
                                        false, CivilDate{2026, 12, 21}));
    EXPECT_EQ(List().Selected(), 0);

    InDialog([&](ScheduleEntryDialog& dialog) {
        Press(dialog.Get<ui::Button>(L"BWeekend"));
        Press(dialog.Get<ui::Button>(L"BCancel"));
    });
    Click(L"BEdit");
    EXPECT_EQ(book.calls.size(), 2u);
}

// OK with no day ticked or a time out of range says why and keeps the dialog,
// with nothing given to the book.
TEST_F(ScheduleWindowTest, OkIsRefusedWithoutADayOrWithATimeOutOfRange)
{
    book.newEntry = Entry(true, DayBit(2), 10, 0, PowerOperation::Shutdown);
    Open();
    struct Case {
        bool noDays;
        const wchar_t* hour;
        const wchar_t* minute;
        const wchar_t* message;
    };
    const Case cases[] = {
        {true, L"10", L"0", L"Tick at least one day for the entry."},
        {false, L"24", L"0", L"The hour must be 0 to 23."},
        {false, L"", L"0", L"The hour must be 0 to 23."},
        {false, L"23", L"60", L"The minute must be 0 to 59."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        world.dialogs.boxes.clear();
        bool keptOpen = false;
        InDialog([&](ScheduleEntryDialog& dialog) {
            if (c.noDays)
                Press(DayBox(dialog, 1));  // Tuesday, the one day ticked
            dialog.Get<ui::ComboBox>(L"CBHour").SetText(c.hour);
            dialog.Get<ui::ComboBox>(L"CBMinute").SetText(c.minute);
            Press(dialog.Get<ui::Button>(L"BOK"));
            keptOpen = dialog.IsShowing();
            Press(dialog.Get<ui::Button>(L"BCancel"));
        });
        Click(L"BAdd");
        EXPECT_TRUE(keptOpen);
        ASSERT_EQ(world.dialogs.boxes.size(), 1u);
        EXPECT_EQ(world.dialogs.boxes[0].text, c.message);
        EXPECT_TRUE(book.calls.empty());
    }
}

// Skip Next sets the selected entry's next occurrence aside, and the button
// then undoes it; the selection stays on the entry.
TEST_F(ScheduleWindowTest, SkipNextTurnsIntoItsUndo)
{
    book.rows = {RowOf(Entry(true, morvane::kEveryDay, 6, 0, PowerOperation::Shutdown), At(2026, 12, 18, 6, 0, 0)),
                 RowOf(Entry(true, morvane::kEveryDay, 7, 0, PowerOperation::Restart), At(2026, 12, 18, 7, 0, 0))};
    Open();
    SelectRow(1);
    EXPECT_EQ(ButtonOf(L"BSkip").Caption(), L"Skip Next");
    Click(L"BSkip");
    EXPECT_EQ(book.calls, std::vector<std::wstring>{L"Skip 1 on"});
    EXPECT_EQ(List().Selected(), 1);
    EXPECT_EQ(ButtonOf(L"BSkip").Caption(), L"Undo Skip");
    EXPECT_EQ(List().Cell(1, 4), L"Fr 18/12/2026 07:00 (skips 18/12/2026)");

    // Another entry selected shows its own state.
    SelectRow(0);
    EXPECT_EQ(ButtonOf(L"BSkip").Caption(), L"Skip Next");
    SelectRow(1);
    Click(L"BSkip");
    EXPECT_EQ(book.calls.back(), L"Skip 1 off");
    EXPECT_EQ(ButtonOf(L"BSkip").Caption(), L"Skip Next");
}

// Remove, the button or the Delete key, asks first, No by default; only Yes
// removes, and the selection moves to the entry that takes its place.
TEST_F(ScheduleWindowTest, RemoveAsksFirst)
{
    book.rows = {RowOf(Entry(true, morvane::kEveryDay, 6, 0, PowerOperation::Shutdown), std::nullopt),
                 RowOf(Entry(true, DayBit(5), 7, 15, PowerOperation::LogOff), std::nullopt),
                 RowOf(Entry(true, morvane::kEveryDay, 8, 0, PowerOperation::Lock), std::nullopt)};
    Open();
    ::ShowWindow(window->Handle(), SW_SHOW);
    SelectRow(1);
    world.dialogs.answers = {IDNO};
    KeyInList(VK_DELETE);
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);
    EXPECT_EQ(world.dialogs.boxes[0].text, L"Remove the entry Fr 07:15 Log Off?");
    EXPECT_EQ(BoxKind(world.dialogs.boxes[0]), static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING));
    EXPECT_TRUE(book.calls.empty());

    world.dialogs.answers = {IDYES};
    Click(L"BRemove");
    EXPECT_EQ(book.calls, std::vector<std::wstring>{L"Remove 1"});
    ASSERT_EQ(List().RowCount(), 2);
    EXPECT_EQ(List().Selected(), 1);
    EXPECT_EQ(List().Cell(1, 1), L"08:00");
}

// In the list, Space switches the selected entry on or off, and a click on a
// row's box asks the same: the mark changes only as the book says. Enter
// opens the entry; Esc closes the window.
TEST_F(ScheduleWindowTest, TheListsKeysAndBoxesReachTheBook)
{
    book.rows = {RowOf(Entry(true, morvane::kEveryDay, 6, 0, PowerOperation::Shutdown), std::nullopt),
                 RowOf(Entry(false, morvane::kEveryDay, 7, 0, PowerOperation::Restart), std::nullopt)};
    Open();
    ::ShowWindow(window->Handle(), SW_SHOW);
    SelectRow(0);
    KeyInList(VK_SPACE);
    EXPECT_EQ(book.calls, std::vector<std::wstring>{L"SwitchOn 0 off"});
    EXPECT_FALSE(List().IsChecked(0));
    EXPECT_EQ(List().Selected(), 0);

    // The mark a click would set is refused, and asked of the book instead.
    LVITEMW mark{};
    mark.stateMask = LVIS_STATEIMAGEMASK;
    mark.state = INDEXTOSTATEIMAGEMASK(2);
    ::SendMessageW(List().Handle(), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&mark));
    EXPECT_FALSE(List().IsChecked(1));
    Pump();
    EXPECT_EQ(book.calls.back(), L"SwitchOn 1 on");
    EXPECT_TRUE(List().IsChecked(1));

    // The row whose box was clicked is the one selected.
    EXPECT_EQ(List().Selected(), 1);
    std::wstring opened;
    InDialog([&](ScheduleEntryDialog& dialog) { opened = dialog.Get<ui::ComboBox>(L"CBHour").Text(); });
    KeyInList(VK_RETURN);
    EXPECT_EQ(opened, L"7");
    EXPECT_EQ(book.calls.size(), 2u);

    EXPECT_TRUE(window->IsShowing());
    KeyInList(VK_ESCAPE);
    EXPECT_FALSE(window->IsShowing());
}

// Tab walks the list, then the buttons, and round again; the dialog's fields
// in the order they stand, the chosen operation's radio among them. The hour
// and minute are named after their labels.
TEST_F(ScheduleWindowTest, TabWalksEveryControlInOrder)
{
    book.rows = {RowOf(Entry(true, morvane::kEveryDay, 6, 0, PowerOperation::Shutdown), std::nullopt)};
    Open();
    SelectRow(0);
    const auto walk = [](const ui::Form& form, const wchar_t* first, size_t steps) {
        std::vector<std::wstring> names;
        HWND at = form.Get<ui::Control>(first).Handle();
        for (size_t i = 0; i < steps; ++i) {
            const ui::Control* control = form.ControlFor(at);
            names.push_back(control ? control->Name() : L"?");
            at = ::GetNextDlgTabItem(form.Handle(), at, FALSE);
        }
        return names;
    };
    EXPECT_EQ(walk(*window, L"LVEntries", 7), (std::vector<std::wstring>{L"LVEntries", L"BAdd", L"BEdit", L"BRemove",
                                                                         L"BSkip", L"BClose", L"LVEntries"}));

    Dialog().Show(Entry(true, morvane::kEveryDay, 6, 0, PowerOperation::Lock), kWeek, nullptr);
    EXPECT_EQ(walk(Dialog(), L"ChkDay1", 17),
              (std::vector<std::wstring>{L"ChkDay1", L"ChkDay2", L"ChkDay3", L"ChkDay4", L"ChkDay5", L"ChkDay6",
                                         L"ChkDay7", L"BEveryDay", L"BWeekdays", L"BWeekend", L"CBHour", L"CBMinute",
                                         L"RLock", L"ChkWake", L"BOK", L"BCancel", L"ChkDay1"}));
}

// Without days and dates handed in, the window asks the user's locale: its
// names, and the day its week starts on.
TEST_F(ScheduleWindowTest, TheLocaleGivesTheDaysNamesAndOrder)
{
    const wchar_t* names[] = {L"lun.", L"mar.", L"mer.", L"jeu.", L"ven.", L"sam.", L"dim."};
    for (int i = 0; i < 7; ++i)
        world.shell.localeInfo[LOCALE_SABBREVDAYNAME1 + static_cast<LCTYPE>(i)] = names[i];
    world.shell.localeInfo[LOCALE_IFIRSTDAYOFWEEK] = L"6";  // Sunday
    book.rows = {RowOf(Entry(true, DayBit(1) | DayBit(0), 6, 0, PowerOperation::Shutdown), At(2026, 12, 20, 6, 0, 0))};
    Open({});
    EXPECT_EQ(List().Cell(0, 0), L"dim., lun.");
    EXPECT_EQ(List().Cell(0, 4), L"dim. " + ui::ShortDateText({2026, 12, 20}) + L" 06:00");
    Dialog().Show(book.rows[0].entry, LocaleWeekNames(world.Platform()), nullptr);
    EXPECT_EQ(DayBoxes(Dialog()), L"dim.+ lun.+ mar.- mer.- jeu.- ven.- sam.-");
}

// Made at 144 dpi, the window and its columns are half as large again.
TEST_F(ScheduleWindowTest, At144DpiTheWindowAndItsColumnsScale)
{
    world.App().SetStartDpi(ui::DpiScale(144));
    Open();
    RECT client;
    ::GetClientRect(window->Handle(), &client);
    EXPECT_EQ(client.right, 900);
    EXPECT_EQ(::SendMessageW(List().Handle(), LVM_GETCOLUMNWIDTH, 0, 0), std::lround(150 * 1.5));
    ::GetClientRect(Dialog().Handle(), &client);
    EXPECT_EQ(client.right, 531);
}
