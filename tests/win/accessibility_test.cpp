// What a screen reader reads of the windows, asked as it asks, through the
// system's accessibility interface; and the colours under a high-contrast theme.

#include <oleacc.h>

#include <tuple>
#include <vector>

#include "about/about_window.h"
#include "app/schedule_window.h"
#include "app/warning_window.h"
#include "fakes/fake_schedule_book.h"
#include "file_helpers.h"
#include "i18n/language_files.h"
#include "window_fixture.h"

namespace {

struct Spoken {
    std::wstring name;
    long role = 0;
    std::wstring value;
};

std::wstring Take(BSTR text)
{
    std::wstring taken = text ? std::wstring(text, ::SysStringLen(text)) : L"";
    ::SysFreeString(text);
    return taken;
}

// The window's client object, as a screen reader fetches it.
Spoken Read(HWND window)
{
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&object))) ||
        !object)
        return {L"<no object>"};
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    Spoken spoken;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK)
        spoken.name = Take(text);
    VARIANT role{};
    if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
        spoken.role = role.lVal;
    text = nullptr;
    if (object->get_accValue(self, &text) == S_OK)
        spoken.value = Take(text);
    object->Release();
    return spoken;
}

class AccessibilityTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        ::CoUninitialize();
    }
};

}  // namespace

// Each field is named after its label in the language on show; a combo box's
// edit field, where the focus lands, answers the same name, and the field
// reads as what it shows.
TEST_F(AccessibilityTest, EachFieldIsNamedAfterItsLabelInTheLanguageOnShow)
{
    struct Field {
        const wchar_t* name;
        const wchar_t* english;
        const wchar_t* german;
        const wchar_t* englishValue;
        const wchar_t* germanValue;
    };
    const Field fields[] = {
        {L"CBHour", L"Hour", L"Std.", L"7", L"7"},
        {L"CBMinute", L"Minute", L"Min.", L"0", L"0"},
        {L"CBCount", L"Countdown length", L"Länge des Countdowns", L"1", L"1"},
        {L"CBUnit", L"Later", L"später", L"Minute", L"Min."},
        {L"CBEvent", L"Event Shutdown", L"Bei Ereignis", L"No Input For", L"Keine Eingabe seit"},
        // Named after the event chosen: the first one, until another is picked.
        {L"CBEventCount", L"No Input For", L"Keine Eingabe seit", L"10", L"10"},
        {L"CBEventUnit", L"No Input For", L"Keine Eingabe seit", L"Minutes", L"Minuten"},
    };
    SetField(L"CBHour", L"7");
    // The event's own fields show, and are made, with its mode.
    ChooseMode(morvane::ScheduleMode::Event);
    // The day of the test's clock, as the system writes a short date.
    SYSTEMTIME today{};
    today.wYear = 2026;
    today.wMonth = 12;
    today.wDay = 15;
    wchar_t todayText[128] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &today, nullptr, todayText, 128);
    for (const auto& [file, german] : {std::pair{L"English", false}, std::pair{L"German", true}}) {
        SCOPED_TRACE(german ? "German" : "English");
        TranslateForm(*form, ShippedLanguageFolder() + file + L".ini");
        for (const Field& field : fields) {
            SCOPED_TRACE(std::wstring(field.name));
            const auto& box = Get<ui::ComboBox>(field.name);
            const std::wstring expected = german ? field.german : field.english;
            const std::wstring value = german ? field.germanValue : field.englishValue;
            // A drop-down list has no edit field to land on.
            if (box.EditHandle()) {
                const Spoken edit = Read(box.EditHandle());
                EXPECT_EQ(edit.name, expected);
                EXPECT_EQ(edit.role, ROLE_SYSTEM_TEXT);
                EXPECT_EQ(edit.value, value);
            }
            const Spoken whole = Read(box.Handle());
            EXPECT_EQ(whole.name, expected);
            EXPECT_EQ(whole.role, ROLE_SYSTEM_COMBOBOX);
            EXPECT_EQ(whole.value, value);
        }
        // The choices of what counts as use are their captions, which say it whole.
        for (const auto& [name, english, inGerman] :
             {std::tuple{L"CBFilmIsUse", L"A Playing Film Counts as Use", L"Laufender Film zählt als Nutzung"},
              std::tuple{L"CBOnlyKeyboardMouse", L"Only Keyboard and Mouse", L"Nur Tastatur und Maus"}}) {
            EXPECT_EQ(Read(Get<ui::CheckBox>(name).Handle()).name, german ? inGerman : english);
        }
        const Spoken date = Read(Get<ui::DatePicker>(L"DateTimePicker1").Handle());
        EXPECT_EQ(date.name, german ? L"Tag" : L"Date");
        EXPECT_EQ(date.value, todayText);
    }
}

// Radio buttons and buttons are their captions; the status bar reads as its text.
TEST_F(AccessibilityTest, CaptionsStayTheNamesAndTheStatusBarReadsAsItsText)
{
    for (const wchar_t* name : {L"Rtiming", L"Rtimecount", L"RShutdown", L"RSleep"}) {
        const auto& radio = Get<ui::RadioButton>(name);
        EXPECT_EQ(Read(radio.Handle()).name, *radio.GetProperty(L"Caption"));
    }
    for (const wchar_t* name : {L"BStart", L"BStop"})
        EXPECT_EQ(Read(Get<ui::Button>(name).Handle()).name, Get<ui::Button>(name).Caption());

    ChooseMode(morvane::ScheduleMode::Countdown);
    Click(L"BStart");
    ASSERT_FALSE(Status().empty());
    const Spoken bar = Read(Get<ui::StatusBar>(L"TntStatusBar1").Handle());
    EXPECT_EQ(bar.name, Status());
    EXPECT_EQ(bar.role, ROLE_SYSTEM_STATUSBAR);
}

// The schedule's list, which no label names, has a name of its own; the
// entry dialog's hour and minute are named after their labels, the buttons
// and boxes after their captions, in the language on show.
TEST_F(AccessibilityTest, TheScheduleWindowsAreNamedInTheLanguageOnShow)
{
    FakeScheduleBook book;
    morvane::TextCatalogue texts;
    ScheduleWindow schedule(world.App(), world.Platform(), form->Handle(), book, texts);
    ScheduleEntryDialog& dialog = schedule.EntryDialog();
    dialog.Show({}, {{L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"}, 1}, nullptr);
    struct Case {
        const wchar_t* file;
        const wchar_t* list;
        const wchar_t* hour;
        const wchar_t* minute;
    };
    for (const Case& c : {Case{L"English", L"Schedule entries", L"Hour", L"Minute"},
                          Case{L"German", L"Zeitplaneintr\u00E4ge", L"Std.", L"Min."}}) {
        SCOPED_TRACE(std::wstring(c.file));
        TranslateForm(schedule, ShippedLanguageFolder() + c.file + L".ini");
        TranslateForm(dialog, ShippedLanguageFolder() + c.file + L".ini");
        EXPECT_EQ(Read(schedule.Get<ui::ListView>(L"LVEntries").Handle()).name, c.list);
        for (const auto& [name, expected] : {std::pair{L"CBHour", c.hour}, std::pair{L"CBMinute", c.minute}}) {
            const auto& box = dialog.Get<ui::ComboBox>(name);
            EXPECT_EQ(Read(box.EditHandle()).name, expected);
            EXPECT_EQ(Read(box.Handle()).name, expected);
        }
        for (const wchar_t* name : {L"BAdd", L"BSkip", L"BClose"})
            EXPECT_EQ(Read(schedule.Get<ui::Button>(name).Handle()).name, schedule.Get<ui::Button>(name).Caption());
        for (const wchar_t* name : {L"ChkWake", L"ChkDay1"})
            EXPECT_EQ(Read(dialog.Get<ui::CheckBox>(name).Handle()).name, dialog.Get<ui::CheckBox>(name).Caption());
    }
}

namespace {

std::vector<HWND> g_alerts;

void CALLBACK RecordAlert(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (object == OBJID_CLIENT && child == CHILDID_SELF)
        g_alerts.push_back(window);
}

}  // namespace

// The warning takes no focus: it raises the system's alert as it appears (not
// at each second after), and its text reads as it shows.
TEST_F(AccessibilityTest, TheWarningAnnouncesItselfOnceAndReadsAsItShows)
{
    WarningWindow warn(world.App(), world.Platform(), form->Handle());
    g_alerts.clear();
    const HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, RecordAlert,
                                                 ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    warn.ShowCountdown(L"Shutdown in 45 seconds");
    warn.ShowCountdown(L"Shutdown in 44 seconds");
    PumpFor(100);
    EXPECT_EQ(g_alerts, std::vector<HWND>{warn.Handle()});
    EXPECT_EQ(Read(warn.Get<ui::Label>(L"LWarn").Handle()).name, L"Shutdown in 44 seconds");

    warn.Dismiss();
    warn.ShowCountdown(L"Restart in 30 seconds");
    PumpFor(100);
    EXPECT_EQ(g_alerts.size(), 2u);
    ::UnhookWinEvent(hook);
}

namespace {

// System colours set for a test and given back after it.
class ThemeColours {
public:
    explicit ThemeColours(std::vector<std::pair<int, COLORREF>> colours)
    {
        for (const auto& [index, colour] : colours) {
            indexes_.push_back(index);
            saved_.push_back(::GetSysColor(index));
            wanted_.push_back(colour);
        }
        ::SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), wanted_.data());
    }
    ~ThemeColours() { ::SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), saved_.data()); }

private:
    std::vector<int> indexes_;
    std::vector<COLORREF> saved_;
    std::vector<COLORREF> wanted_;
};

// The text colour a control would draw in, asked as the control asks its parent.
COLORREF TextColour(HWND parent, UINT message, HWND control)
{
    const HDC dc = ::CreateCompatibleDC(nullptr);
    ::SetTextColor(dc, RGB(1, 2, 3));
    ::SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    const COLORREF colour = ::GetTextColor(dc);
    ::DeleteDC(dc);
    return colour;
}

}  // namespace

// High contrast switched on and off while the windows show: the fields and the
// calendar take the theme's text colour and the links its link colour at
// once, and without it the fixed colours come back exactly.
TEST_F(AccessibilityTest, HighContrastGivesTheFieldsAndLinksTheThemesColours)
{
    constexpr COLORREF kThemeText = RGB(255, 255, 0);
    constexpr COLORREF kThemeLink = RGB(0, 255, 255);
    const ThemeColours theme({{COLOR_WINDOWTEXT, kThemeText}, {COLOR_HOTLIGHT, kThemeLink}});
    AboutWindow about(world.App(), world.Platform(), form->Handle());
    const HWND panel = Get<ui::Panel>(L"TntPanel1").Handle();
    const auto& hour = Get<ui::ComboBox>(L"CBHour");
    COMBOBOXINFO info{sizeof info};
    ASSERT_TRUE(::GetComboBoxInfo(hour.Handle(), &info));
    const HWND picker = Get<ui::DatePicker>(L"DateTimePicker1").Handle();
    const auto calendarText = [&] {
        return static_cast<COLORREF>(::SendMessageW(picker, DTM_GETMCCOLOR, MCSC_TEXT, 0));
    };
    const COLORREF ownCalendarText = calendarText();
    const auto linkColour = [&](const wchar_t* label) {
        return TextColour(about.Handle(), WM_CTLCOLORSTATIC, about.Get<ui::Label>(label).Handle());
    };

    struct Step {
        const char* what;
        bool highContrast;
        UINT message;
        WPARAM wp;
    };
    const Step steps[] = {
        {"on, announced as a setting", true, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST},
        {"off, announced as new colours", false, WM_SYSCOLORCHANGE, 0},
        {"on, announced as new colours", true, WM_SYSCOLORCHANGE, 0},
        {"off, announced as a setting", false, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        world.appearance.highContrast = step.highContrast;
        for (HWND window : {form->Handle(), about.Handle()})
            ::SendMessageW(window, step.message, step.wp, 0);
        const COLORREF field = step.highContrast ? kThemeText : RGB(0, 0, 0);
        EXPECT_EQ(TextColour(panel, WM_CTLCOLOREDIT, info.hwndItem), field);
        EXPECT_EQ(TextColour(panel, WM_CTLCOLORLISTBOX, info.hwndList), field);
        EXPECT_EQ(TextColour(panel, WM_CTLCOLOREDIT, picker), field);
        EXPECT_EQ(calendarText(), step.highContrast ? kThemeText : ownCalendarText);
        const COLORREF link = step.highContrast ? kThemeLink : RGB(0, 0, 255);
        EXPECT_EQ(linkColour(L"Lurl"), link);
        EXPECT_EQ(linkColour(L"Lemail"), link);
        EXPECT_EQ(linkColour(L"LName"), step.highContrast ? ::GetSysColor(COLOR_BTNTEXT) : RGB(0, 0, 0));
    }
}

// A window made while high contrast is on starts in the theme's colours.
TEST_F(AccessibilityTest, AWindowMadeUnderHighContrastStartsInItsColours)
{
    const ThemeColours theme({{COLOR_WINDOWTEXT, RGB(255, 255, 0)}});
    world.appearance.highContrast = true;
    MainWindow window(world.App(), world.Platform());
    const HWND picker = window.Get<ui::DatePicker>(L"DateTimePicker1").Handle();
    EXPECT_EQ(static_cast<COLORREF>(::SendMessageW(picker, DTM_GETMCCOLOR, MCSC_TEXT, 0)), RGB(255, 255, 0));
    EXPECT_EQ(TextColour(window.Get<ui::Panel>(L"TntPanel1").Handle(), WM_CTLCOLOREDIT,
                         window.Get<ui::ComboBox>(L"CBMinute").EditHandle()),
              RGB(255, 255, 0));
}
