// The time entry fields: typing, entering, leaving, closing a list, and
// re-arming an armed task.

#include "window_fixture.h"

#include <commctrl.h>

namespace {

// Drives the main window's time fields as a user would: characters go to a combo box's inner edit
// field, while list picks and closings are imitated by the notifications its parent would get.
// SetUp leaves a shown window dated 2026-12-15, on which the expected targets build. The tests
// then read the field texts, the focus, the selected mode, the recorded message boxes and the
// schedule's target.
class FieldsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since form is used from the next line on.
        MainWindowTest::SetUp();
        ::ShowWindow(form->Handle(), SW_SHOW);
        ::SetForegroundWindow(form->Handle());
        // A fixed date, so that 23:30 gives the key 2026-12-15-23-30-0 whatever day the test runs.
        Get<ui::DatePicker>(L"DateTimePicker1").SetDate({2026, 12, 15});
        Pump();
    }
    HWND Edit(std::wstring_view combo) { return Get<ui::ComboBox>(combo).EditHandle(); }
    std::wstring Text(std::wstring_view combo) { return Get<ui::ComboBox>(combo).Text(); }
    // Typing at the end of the field.
    void Type(std::wstring_view combo, const std::wstring& keys)
    {
        ::SendMessageW(Edit(combo), EM_SETSEL, 0x7fff, 0x7fff);
        // SendMessage returns once a character is handled, so an armed task meets every
        // intermediate text.
        for (wchar_t key : keys)
            ::SendMessageW(Edit(combo), WM_CHAR, key, 1);
    }
    // Typing over the whole text.
    void Retype(std::wstring_view combo, const std::wstring& keys)
    {
        ::SendMessageW(Edit(combo), EM_SETSEL, 0, -1);
        // The first character replaces the selection and the rest follow it: "23" passes through
        // "2", which is a change of its own.
        for (wchar_t key : keys)
            ::SendMessageW(Edit(combo), WM_CHAR, key, 1);
    }
    void Focus(std::wstring_view name) { dynamic_cast<ui::Control*>(form->Find(name))->SetFocus(); }
    ui::Control* Focused() const
    {
        // GetFocus answers for the calling thread alone and may be null. ControlFor leads from a
        // combo box's inner edit field back to the box.
        const HWND focus = ::GetFocus();
        return focus ? form->ControlFor(focus) : nullptr;
    }
    // The user picking an entry of a list.
    void PickEntry(std::wstring_view combo, int index)
    {
        // CB_SETCURSEL changes the selection without telling the parent, so the CBN_SELCHANGE that
        // a real pick causes is sent by hand.
        auto& box = Get<ui::ComboBox>(combo);
        ::SendMessageW(box.Handle(), CB_SETCURSEL, index, 0);
        ::SendMessageW(::GetParent(box.Handle()), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box.Handle()), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(box.Handle()));
    }
    void ArmTiming(const std::wstring& hour, const std::wstring& minute)
    {
        SetField(L"CBHour", hour);
        SetField(L"CBMinute", minute);
        // Both fields are filled before Start is clicked, so the task is armed once, with the
        // final time.
        ChooseMode(morvane::ScheduleMode::Timing);
        Click(L"BStart");
    }
};

}  // namespace

TEST_F(FieldsTest, OnlyDigitsAndBackspaceReachTheNumberFields)
{
    for (const wchar_t* field : {L"CBHour", L"CBMinute", L"CBCount"}) {
        SCOPED_TRACE(std::string(field, field + wcslen(field)));
        SetField(field, L"1");
        // Letters, signs, blanks and the characters that Ctrl+V, Ctrl+C, Ctrl+X and Tab produce
        // must leave the "1" alone.
        Type(field, L"a- +.x\x16\x03\x18\t");
        EXPECT_EQ(Text(field), L"1");
        Type(field, L"09");
        // 109 is neither an hour nor a minute, yet typing lets it stand: ranges are tested when a
        // field is left.
        EXPECT_EQ(Text(field), L"109");
        Type(field, L"\b");
        EXPECT_EQ(Text(field), L"10");
        // Delete, a key without a character, works as usual.
        ::SendMessageW(Edit(field), EM_SETSEL, 0, 0);
        ::SendMessageW(Edit(field), WM_KEYDOWN, VK_DELETE, 0);
        EXPECT_EQ(Text(field), L"0");
    }
}

TEST_F(FieldsTest, TheUnitTakesNoTypingAndChangesByPicking)
{
    // The digit and the backspace, which the number fields accept, are refused here too.
    Type(L"CBUnit", L"Hour5\b");
    EXPECT_EQ(Text(L"CBUnit"), L"Minute");
    PickEntry(L"CBUnit", 3);
    EXPECT_EQ(Text(L"CBUnit"), L"Day");
    EXPECT_EQ(Get<ui::ComboBox>(L"CBUnit").ItemIndex(), 3);
}

TEST_F(FieldsTest, PastedTextIsFilteredLikeTyping)
{
    // The clipboard is shared by all programs and another may hold it, so the test ends here if it
    // can't be opened.
    ASSERT_TRUE(::OpenClipboard(form->Handle()));
    ::EmptyClipboard();
    const wchar_t pasted[] = L"1a2 ";
    // SetClipboardData wants movable memory and the system owns it afterwards, so nothing is freed
    // here. The size includes the terminator that CF_UNICODETEXT needs.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
    memcpy(::GlobalLock(memory), pasted, sizeof pasted);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();

    SetField(L"CBCount", L"");
    ::SendMessageW(Edit(L"CBCount"), WM_PASTE, 0, 0);
    // The letter and the trailing blank are dropped from "1a2 " and the digits kept.
    EXPECT_EQ(Text(L"CBCount"), L"12");
    ::SendMessageW(Edit(L"CBUnit"), WM_PASTE, 0, 0);
    EXPECT_EQ(Text(L"CBUnit"), L"Minute");
}

TEST_F(FieldsTest, EnteringAFieldSelectsItsMode)
{
    // Entering a field of the mode already selected leaves the focus alone; entering one of the
    // other mode switches the mode and moves the focus to that mode's first field.
    Focus(L"CBMinute");  // timing already: the focus stays
    EXPECT_TRUE(Selected(L"Rtiming"));
    EXPECT_EQ(Focused(), form->Find(L"CBMinute"));

    Focus(L"CBUnit");  // countdown: its first field takes the focus
    EXPECT_TRUE(Selected(L"Rtimecount"));
    EXPECT_TRUE(Marked(L"NNtimecount"));
    EXPECT_EQ(Focused(), form->Find(L"CBCount"));

    Focus(L"CBHour");  // back to timing: the date picker takes the focus
    EXPECT_TRUE(Selected(L"Rtiming"));
    EXPECT_EQ(Focused(), form->Find(L"DateTimePicker1"));

    ChooseMode(morvane::ScheduleMode::Countdown);
    Focus(L"DateTimePicker1");
    EXPECT_TRUE(Selected(L"Rtiming"));
}

TEST_F(FieldsTest, LeavingAFieldTestsItsRange)
{
    struct Case {
        const wchar_t* field;
        const wchar_t* text;
        bool refused;
    };
    // The limits from both sides: 23 and 59 pass, 24 and 60 don't. An empty field passes, "007"
    // stays as typed, and the count takes 0 as well as 500.
    const Case cases[] = {
        {L"CBHour", L"24", true},   {L"CBHour", L"23", false},   {L"CBHour", L"", false},
        {L"CBMinute", L"60", true}, {L"CBMinute", L"59", false}, {L"CBMinute", L"007", false},
        {L"CBCount", L"0", false},  {L"CBCount", L"500", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field, c.field + wcslen(c.field)) + " " +
                     std::string(c.text, c.text + wcslen(c.text)));
        Focus(c.field);
        Focus(c.field);  // a first entry may have moved the focus to the mode's first field
        // The text is set while the field has the focus, so that moving to BStop below is what
        // tests it.
        SetField(c.field, c.text);
        world.dialogs.boxes.clear();
        Focus(L"BStop");
        if (c.refused) {
            ASSERT_EQ(world.dialogs.boxes.size(), 1u);
            EXPECT_EQ(world.dialogs.boxes[0].text, L"Please fill in the correct time!");
            EXPECT_EQ(BoxKind(world.dialogs.boxes[0]), static_cast<UINT>(MB_OK));
            // A refused text is emptied and the focus comes back. The empty field then passes, so
            // the user can leave on a second try.
            EXPECT_EQ(Text(c.field), L"");
            EXPECT_EQ(Focused(), form->Find(c.field));
        } else {
            EXPECT_TRUE(world.dialogs.boxes.empty());
            EXPECT_EQ(Text(c.field), c.text);
            EXPECT_EQ(Focused(), form->Find(L"BStop"));
        }
    }
}

TEST_F(FieldsTest, ANumberTooLongForAnIntegerIsAConversionError)
{
    Focus(L"CBHour");
    Focus(L"CBHour");
    // Eleven digits exceed a 32-bit integer's 2147483647, so the conversion fails before there is
    // a number to hold against the range.
    SetField(L"CBHour", L"99999999999");
    Focus(L"BStop");
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);
    EXPECT_EQ(world.dialogs.boxes[0].text, L"'99999999999' is not a valid integer value.");
    EXPECT_EQ(BoxKind(world.dialogs.boxes[0]), static_cast<UINT>(MB_OK | MB_ICONERROR));
    // Unlike a number out of range, the text is kept.
    EXPECT_EQ(Text(L"CBHour"), L"99999999999");
}

TEST_F(FieldsTest, ClosingAListHandsTheFocusOn)
{
    const auto closeUp = [this](std::wstring_view combo) {
        auto& box = Get<ui::ComboBox>(combo);
        ::SendMessageW(::GetParent(box.Handle()), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box.Handle()), CBN_CLOSEUP),
                       reinterpret_cast<LPARAM>(box.Handle()));
    };
    auto& picker = Get<ui::DatePicker>(L"DateTimePicker1");
    NMHDR header{picker.Handle(), static_cast<UINT_PTR>(::GetDlgCtrlID(picker.Handle())),
                 static_cast<UINT>(DTN_CLOSEUP)};
    // As the picker sends it: to its parent, the panel.
    ::SendMessageW(::GetParent(picker.Handle()), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    // The date picker leads to the hour and the hour to the minute; on the countdown's side, the
    // count leads to the unit.
    EXPECT_EQ(Focused(), form->Find(L"CBHour"));
    closeUp(L"CBHour");
    EXPECT_EQ(Focused(), form->Find(L"CBMinute"));
    Focus(L"CBCount");
    closeUp(L"CBCount");
    EXPECT_EQ(Focused(), form->Find(L"CBUnit"));
    closeUp(L"CBMinute");  // no step of its own
    EXPECT_EQ(Focused(), form->Find(L"CBUnit"));

    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    // Closing only hid the window, as form lives on; a late notification must not move the focus
    // inside it.
    closeUp(L"CBCount");
    EXPECT_NE(Focused(), form->Find(L"CBUnit")) << "moved while hidden";
}

TEST_F(FieldsTest, EditingAnArmedTimingTaskMovesItsTarget)
{
    ArmTiming(L"8", L"30");
    Retype(L"CBHour", L"2");
    // The key's parts are written without leading zeros, so 02:30:00 ends in 2-30-0.
    EXPECT_EQ(morvane::SecondKey(form->Schedule().Target()), L"2026-12-15-2-30-0");
    Type(L"CBHour", L"3");
    EXPECT_EQ(morvane::SecondKey(form->Schedule().Target()), L"2026-12-15-23-30-0");
    // Moving the target is silent: no balloon joins the one from Start.
    EXPECT_EQ(world.shell.Balloons().size(), 1u);  // the Start only

    // An unreadable hour shows its error at each change and keeps the target.
    Type(L"CBHour", L"4");
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);
    // The date part follows the user's locale, so the expected text takes it from the picker.
    EXPECT_EQ(world.dialogs.boxes[0].text,
              L"'" + Get<ui::DatePicker>(L"DateTimePicker1").DateText() + L" 234:30' is not a valid date and time.");
    Type(L"CBHour", L"5");
    // The boxes were not cleared, so this is the error for "234" and the one for "2345".
    EXPECT_EQ(world.dialogs.boxes.size(), 2u);
    EXPECT_EQ(morvane::SecondKey(form->Schedule().Target()), L"2026-12-15-23-30-0");
    Retype(L"CBHour", L"23");

    // A new date, reported by the picker to its parent panel, and a new minute move it too.
    auto& picker = Get<ui::DatePicker>(L"DateTimePicker1");
    picker.SetDate({2026, 12, 20});
    NMDATETIMECHANGE change{};
    change.nmhdr = {picker.Handle(), static_cast<UINT_PTR>(::GetDlgCtrlID(picker.Handle())),
                    static_cast<UINT>(DTN_DATETIMECHANGE)};
    ::SendMessageW(::GetParent(picker.Handle()), WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(morvane::SecondKey(form->Schedule().Target()), L"2026-12-20-23-30-0");
    Retype(L"CBMinute", L"45");
    EXPECT_EQ(morvane::SecondKey(form->Schedule().Target()), L"2026-12-20-23-45-0");

    // An emptied minute changes nothing.
    Retype(L"CBMinute", L"\b");
    EXPECT_EQ(Text(L"CBMinute"), L"");
    EXPECT_EQ(morvane::SecondKey(form->Schedule().Target()), L"2026-12-20-23-45-0");
}

TEST_F(FieldsTest, ANewUnitOrCountRestartsAnArmedCountdownFromNow)
{
    world.clock.now = At(2026, 12, 15, 10, 0, 0);
    ChooseMode(morvane::ScheduleMode::Countdown);
    SetField(L"CBCount", L"5");
    Get<ui::ComboBox>(L"CBUnit").SetItemIndex(0);
    Click(L"BStart");
    world.time.AdvanceSeconds(60);
    PickEntry(L"CBUnit", 1);
    // Targets count in days, hence the factor 24. Counted from Start, a minute ago, 5 hours would
    // leave about 4.983, so the tolerance tells the two apart.
    EXPECT_NEAR((form->Schedule().Target() - world.clock.now) * 24, 5.0, 1e-6);
    Retype(L"CBCount", L"2");
    EXPECT_NEAR((form->Schedule().Target() - world.clock.now) * 24, 2.0, 1e-6);
    EXPECT_TRUE(TimerOn());
    EXPECT_EQ(world.shell.Balloons().size(), 1u);
}

TEST_F(FieldsTest, WithNoTaskArmedEditsOnlyChangeTheFields)
{
    Retype(L"CBHour", L"5");
    PickEntry(L"CBUnit", 2);
    Retype(L"CBCount", L"9");
    // A target of 0 stands for no task.
    EXPECT_EQ(form->Schedule().Target(), 0.0);
    EXPECT_FALSE(TimerOn());
    EXPECT_TRUE(world.shell.notifications.size() <= 1u);  // at most the icon's own
}
