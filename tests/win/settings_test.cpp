// The program folders and set.ini with real files in a folder of the test's own.

#include <filesystem>

#include "common/app_error.h"
#include "file_helpers.h"
#include "settings/program_folders.h"
#include "settings/settings_file.h"
#include "win32/file_kinds.h"
#include "win32/handles.h"
#include "win32/ini_file.h"
#include "window_fixture.h"

namespace {

// The exact bytes a save with default settings gives. Sleep, Warn, Language, Repeat, Wake,
// Routine, the Event keys, QuietRate and SaveFirst are not among them, since they are written only
// away from their defaults. Other tests append to this text or edit it in place, so a changed
// default or key order shows up in many of them.
const std::string kDefaultFile =
    "[set]\r\nHour=0\r\nMinute=0\r\nCount=1\r\nUnit=0\r\nTiming=1\r\nTimeCount=0\r\nShutDown=1\r\nReBoot=0\r\n"
    "LogOff=0\r\nHibernation=0\r\nLock=0\r\nCloseMonitor=0\r\nShowHint=1\r\n";

// An event task waiting for the program at path.
Settings ProgramExit(const std::wstring& path)
{
    // The fields not set here keep their defaults, which is why files written from this hold
    // ShutDown=1, EventCount=10 and EventUnit=0 next to the path.
    Settings settings;
    settings.mode = morvane::ScheduleMode::Event;
    settings.event.kind = morvane::EventKind::ProgramExits;
    settings.event.programPath = path;
    return settings;
}

// Decodes through the code page of the machine the test runs on, so what a byte such as E9 is
// expected to be follows that system. One wide character per byte is room enough, and the count
// the call returns then trims the rest.
std::wstring FromAnsi(const std::string& bytes)
{
    std::wstring text(bytes.size(), L'\0');
    text.resize(::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                      static_cast<int>(text.size())));
    return text;
}

// The text in UTF-8: for messages, and for a file saved in it.
std::string Narrow(const std::wstring& text)
{
    // Four bytes a unit is more than UTF-8 can need: a single UTF-16 unit takes at most three and
    // a surrogate pair four for its two units. The returned length cuts the spare zeros off.
    std::string bytes(text.size() * 4, '\0');
    bytes.resize(::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                       static_cast<int>(bytes.size()), nullptr, nullptr));
    return bytes;
}

// The text of UTF-16LE bytes after their byte-order mark; "<not UTF-16>" without one.
std::wstring FromUtf16Bytes(const std::string& bytes)
{
    if (bytes.rfind("\xFF\xFE", 0) != 0)
        return L"<not UTF-16>";
    std::wstring text;
    // Starts after the two bytes of the mark and takes the low byte first: 41 01 becomes 0x0141,
    // the letter Ł. The casts to unsigned char keep a byte above 7F from spreading its sign over
    // the high half. A last byte without its partner is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return text;
}

// Window and file functions meet on one path here: a test can store bytes, let the form load and
// save them, and check the result with ReadSettings or byte by byte. Putting a new MainWindow into
// form plays the next start of the program, which knows nothing but what the file holds.
class SettingsTest : public MainWindowTest {
protected:
    std::wstring SettingsPath() const { return world.shell.root + L"\\AppData\\morvane\\set.ini"; }
    // WriteSettings does not make a missing folder, so a test that calls it without a Store or a
    // window's load or save before it has to call this first. A folder already there is no error.
    void MakeFolder() const { std::filesystem::create_directories(world.shell.root + L"\\AppData\\morvane"); }
    void Store(const std::string& lines)
    {
        MakeFolder();
        WriteBytes(SettingsPath(), lines);
    }
    // A user's pick from a list, opened first as at a click on its arrow.
    void Choose(std::wstring_view combo, int index)
    {
        auto& box = Get<ui::ComboBox>(combo);
        // Setting the index from code raises no notification, so the messages a real pick would
        // cause are sent by hand. They go to the parent window, as a combo box does it, with the
        // control's ID in the low word and the code in the high one.
        const auto notify = [&](WORD code) {
            ::SendMessageW(::GetParent(box.Handle()), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box.Handle()), code),
                           reinterpret_cast<LPARAM>(box.Handle()));
        };
        // Opening comes before the index is set, so that a handler which fills the list at that
        // moment cannot undo the choice; the selection message comes last, when the new index can
        // be read.
        notify(CBN_DROPDOWN);
        box.SetItemIndex(index);
        notify(CBN_SELCHANGE);
    }
    // The names in the settings folder: set.ini alone once a save is over.
    std::vector<std::wstring> FolderNames() const
    {
        // The iterator promises no order, so a comparison with a fixed list holds only for a
        // single name. A temporary file left by a save would turn up as a second one.
        std::vector<std::wstring> names;
        for (const auto& entry : std::filesystem::directory_iterator(world.shell.root + L"\\AppData\\morvane"))
            names.push_back(entry.path().filename().wstring());
        return names;
    }
    // The file's last write time, set long ago by SetWrittenLongAgo.
    ULONGLONG WriteTime() const
    {
        // Zeroed first, so that a failed query gives 0, which can never be taken for kLongAgo.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ::GetFileAttributesExW(SettingsPath().c_str(), GetFileExInfoStandard, &data);
        return ULARGE_INTEGER{{data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime}}.QuadPart;
    }
    // In FILETIME units, 100 nanoseconds counted from 1601, this lies decades back. A write during
    // the test therefore moves the time by years, and no coarse clock of the file system can hide
    // it.
    static constexpr ULONGLONG kLongAgo = 126000000000000000ull;
    void SetWrittenLongAgo() const
    {
        // The right to write attributes is enough for setting the time, and OPEN_EXISTING leaves
        // the content as it is. The 64-bit value goes over in two 32-bit halves, and the null
        // pointers keep the creation and access times.
        const HANDLE file = ::CreateFileW(SettingsPath().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        const FILETIME time{static_cast<DWORD>(kLongAgo & 0xFFFFFFFF), static_cast<DWORD>(kLongAgo >> 32)};
        ::SetFileTime(file, nullptr, nullptr, &time);
        ::CloseHandle(file);
    }
    // Gives the message of the AppError the action threw, or an empty string if it ran to its end.
    // An exception of another type is not caught and fails the test.
    std::wstring Error(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const morvane::AppError& error) {
            return error.Message();
        }
        return L"";
    }
};

}  // namespace

TEST_F(SettingsTest, ProgramFolderIsNamedAfterTheExecutableAndMadeOnce)
{
    // The folders are worked out from world.shell at the time of the call and not kept from
    // construction, so the changes made to the shell below show in the same object.
    const ProgramFolders folders(world.shell);
    const std::wstring expected = world.shell.root + L"\\AppData\\morvane\\";
    EXPECT_EQ(folders.Program(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(folders.Program(), expected);  // found the second time

    // The folder name is the file name without its extension: D:\Apps\Timer2.exe leads to
    // AppData\Timer2\, while Executable() gives the directory part, D:\Apps\.
    world.shell.executablePath = L"D:\\Apps\\Timer2.exe";
    EXPECT_EQ(folders.Program(), world.shell.root + L"\\AppData\\Timer2\\");
    EXPECT_EQ(folders.Startup(), world.shell.root + L"\\Startup\\");
    EXPECT_EQ(folders.Executable(), L"D:\\Apps\\");

    world.shell.folders.clear();  // failed lookups: the root of the current drive
    EXPECT_EQ(folders.AppData(), L"\\");
    EXPECT_EQ(folders.Startup(), L"\\");
}

// A copy on a USB stick: a set.ini beside the exe is read and written there and
// AppData is left alone, as long as that folder takes new files.
TEST_F(SettingsTest, ASettingsFileBesideTheExeKeepsTheSettingsThereWhileItsFolderTakesFiles)
{
    const std::wstring folder = world.shell.root + L"\\Program\\";
    const std::wstring appData = world.shell.root + L"\\AppData\\morvane";
    const std::string stored = "[set]\r\nCount=42\r\n";
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only folder" : "writable folder");
        // The old window has to be gone before the folders are prepared; otherwise a save at its
        // end could put files back into the AppData folder just removed.
        form.reset();
        std::filesystem::remove_all(appData);
        WriteBytes(folder + L"set.ini", stored);
        if (readOnly)
            world.shell.readOnlyFolders.insert(folder);
        // Made after set.ini and the read-only mark are in place, so that the window finds them
        // whenever it looks, at its start or at the load.
        form = std::make_unique<MainWindow>(world.App(), world.Platform());

        form->LoadSettings();
        // In the read-only round the 42 beside the exe is passed over, and since AppData was
        // emptied there is nothing else to read: the default count of 1 shows.
        EXPECT_EQ(Get<ui::ComboBox>(L"CBCount").Text(), readOnly ? L"1" : L"42");
        SetField(L"CBCount", L"17");
        form->SaveSettings();
        if (readOnly) {
            // The save must go where the load looked. With a read-only folder the file beside the
            // exe keeps its 42 and the 17 lands in AppData; with a writable one it is the other
            // way round, and the AppData folder is not even made.
            EXPECT_EQ(ReadBytes(folder + L"set.ini"), stored);
            EXPECT_NE(ReadBytes(SettingsPath()).find("Count=17\r\n"), std::string::npos);
        } else {
            EXPECT_NE(ReadBytes(folder + L"set.ini").find("Count=17\r\n"), std::string::npos);
            EXPECT_FALSE(std::filesystem::exists(appData));
            // The look at whether the folder takes files leaves none behind.
            std::vector<std::wstring> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().wstring());
            EXPECT_EQ(names, std::vector<std::wstring>{L"set.ini"});
        }
    }
    // A folder that does not exist counts as one that takes no files.
    EXPECT_FALSE(ui::TakesNewFiles(world.shell.root + L"\\Missing\\"));
}

TEST_F(SettingsTest, AFileInThePlaceOfTheFolderStopsLoadAndSave)
{
    // The folder gives way to a plain file of the same name, so it can be neither found nor made.
    std::filesystem::remove_all(world.shell.root + L"\\AppData\\morvane");
    WriteBytes(world.shell.root + L"\\AppData\\morvane", "not a folder");
    const std::wstring error = Error([&] { form->LoadSettings(); });
    // 183 is ERROR_ALREADY_EXISTS, the system's answer to making a directory where a file has the
    // name. The load has to pass it on instead of going ahead with defaults, and the save below
    // must fail too and leave the file's bytes alone.
    EXPECT_NE(error.find(L"Code: 183."), std::wstring::npos) << std::string(error.begin(), error.end());
    EXPECT_NE(Error([&] { form->SaveSettings(); }), L"");
    EXPECT_EQ(ReadBytes(world.shell.root + L"\\AppData\\morvane"), "not a folder");
}

TEST_F(SettingsTest, AFirstStartWritesTheDefaultsFromScratch)
{
    // Nothing is stored before this load, so the marks and texts checked here come from the
    // defaults, and the save then has to make both the folder and the file.
    form->LoadSettings();
    EXPECT_EQ(Get<ui::ComboBox>(L"CBUnit").Text(), L"Minute");
    EXPECT_TRUE(Marked(L"Ntiming"));
    EXPECT_TRUE(Marked(L"NNShutdown"));
    form->SaveSettings();
    EXPECT_EQ(ReadBytes(SettingsPath()), kDefaultFile);
}

// Every key the program knows, in a file it makes: the bytes the profile
// functions wrote key by key, which a file written whole keeps.
TEST_F(SettingsTest, AFreshFileHoldsItsKeysInTheLongStandingOrder)
{
    // Takes the fields away from their defaults so that the optional keys are written as well, and
    // the row fixes the place of each one. Sleep, for one, goes between CloseMonitor and ShowHint,
    // not at the end.
    Settings everything;
    everything.hour = L"22";
    everything.minute = L"5";
    everything.count = L"90";
    everything.unit = 2;
    everything.mode = morvane::ScheduleMode::Event;
    everything.operation = morvane::PowerOperation::Sleep;
    everything.showHint = false;
    everything.warn = true;
    everything.language = L"German";
    everything.repeat = morvane::Repeat::Weekdays;
    everything.wake = true;
    everything.routine = true;
    everything.event = {morvane::EventKind::NetworkQuiet, L"30", morvane::EventUnit::Hour, L"C:\\Tools\\a.exe"};
    // Kept in bytes per second but stored in units of 1024: 65536 becomes QuietRate=64.
    everything.quietBytesPerSecond = 64 * 1024;
    everything.saveFirst = true;
    // A value beyond plain ASCII makes the file UTF-16 from its first byte; one
    // with spaces at its ends goes inside quotes, which the reader takes off.
    Settings unicode = ProgramExit(L"C:\\Users\\Łukasz\\a.exe");
    // With no operation at all the keys from ShutDown to CloseMonitor are written as 0, and no
    // Sleep line appears.
    unicode.operation.reset();
    unicode.hour = L" 7 ";
    const struct {
        const char* name;
        Settings settings;
        std::string bytes;
    } cases[] = {
        {"defaults", Settings{}, kDefaultFile},
        {"every key", everything,
         "[set]\r\nHour=22\r\nMinute=5\r\nCount=90\r\nUnit=2\r\nTiming=0\r\nTimeCount=0\r\nShutDown=0\r\nReBoot=0\r\n"
         "LogOff=0\r\nHibernation=0\r\nLock=0\r\nCloseMonitor=0\r\nSleep=1\r\nShowHint=0\r\nWarn=1\r\n"
         "Language=German\r\nRepeat=2\r\nWake=1\r\nRoutine=1\r\nEvent=1\r\nEventKind=1\r\nEventCount=30\r\n"
         "EventUnit=1\r\nEventProgram=C:\\Tools\\a.exe\r\nQuietRate=64\r\nSaveFirst=1\r\n"},
        {"UTF-16", unicode,
         Utf16WithMark(L"[set]\r\nHour=\" 7 \"\r\nMinute=0\r\nCount=1\r\nUnit=0\r\nTiming=0\r\nTimeCount=0\r\n"
                       L"ShutDown=0\r\nReBoot=0\r\nLogOff=0\r\nHibernation=0\r\nLock=0\r\nCloseMonitor=0\r\n"
                       L"ShowHint=1\r\nEvent=1\r\nEventKind=2\r\nEventCount=10\r\nEventUnit=0\r\n"
                       L"EventProgram=C:\\Users\\Łukasz\\a.exe\r\n")},
    };
    MakeFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An existing file keeps the order it has, so without this removal the later rows would
        // test the order of the row before.
        std::filesystem::remove(SettingsPath());
        WriteSettings(SettingsPath(), c.settings);
        EXPECT_EQ(ReadBytes(SettingsPath()), c.bytes);
    }
}

TEST_F(SettingsTest, StoredValuesComeBackWithTheirGroupRules)
{
    // One row: the lines put under [set] and a check of the window after loading them. A key the
    // row does not name reads as its default, so ShutDown counts as 1 unless it is given as 0.
    struct Case {
        const char* lines;
        std::function<void(SettingsTest&)> check;
    };
    // The number rules the rows rely on: $6 and 0x0 are read as hexadecimal, a value other than
    // zero such as 2 counts as on, and text that is no number, or an empty value, gives the key's
    // default.
    const Case cases[] = {
        {"Unit=9\r\n",
         [](SettingsTest& t) {
             EXPECT_EQ(t.Get<ui::ComboBox>(L"CBUnit").ItemIndex(), -1);
             EXPECT_EQ(t.Get<ui::ComboBox>(L"CBUnit").Text(), L"");
         }},
        {"Unit=-1\r\n", [](SettingsTest& t) { EXPECT_EQ(t.Get<ui::ComboBox>(L"CBUnit").ItemIndex(), -1); }},
        {"Unit=$6\r\n", [](SettingsTest& t) { EXPECT_EQ(t.Get<ui::ComboBox>(L"CBUnit").Text(), L"Year"); }},
        {"Hour=99\r\nMinute=\r\nCount= 7 \r\n",
         [](SettingsTest& t) {
             // The time fields are shown as stored, without a range check: 99 stays 99 and an
             // empty minute stays empty. Blanks around a value are dropped, so " 7 " comes back as
             // 7.
             EXPECT_EQ(t.Get<ui::ComboBox>(L"CBHour").Text(), L"99");
             EXPECT_EQ(t.Get<ui::ComboBox>(L"CBMinute").Text(), L"");
             EXPECT_EQ(t.Get<ui::ComboBox>(L"CBCount").Text(), L"7");
         }},
        {"Timing=0\r\nTimeCount=0\r\n",
         [](SettingsTest& t) {
             // Both keys have to be 0 for this. Timing defaults to 1, so leaving it out would
             // select the timing mode.
             for (const wchar_t* name : {L"Rtiming", L"Rtimecount"})
                 EXPECT_FALSE(t.Selected(name));
             for (const wchar_t* name : {L"Ntiming", L"NNtiming", L"Ntimecount", L"NNtimecount"})
                 EXPECT_FALSE(t.Marked(name));
         }},
        {"Timing=1\r\nTimeCount=1\r\n",
         [](SettingsTest& t) {
             // Where a file sets both modes, TimeCount wins over Timing, and the menus follow the
             // radio button, so no group ends up with two marks.
             EXPECT_TRUE(t.Selected(L"Rtimecount"));
             EXPECT_FALSE(t.Selected(L"Rtiming"));
             EXPECT_TRUE(t.Marked(L"NNtimecount"));
             EXPECT_FALSE(t.Marked(L"Ntiming"));
         }},
        {"ShutDown=1\r\nLock=1\r\n",
         [](SettingsTest& t) {
             // Among the operations, too, one wins when several are set: Lock here, and Sleep in a
             // row below, each over ShutDown.
             EXPECT_TRUE(t.Selected(L"RLock"));
             EXPECT_FALSE(t.Selected(L"RShutdown"));
             EXPECT_TRUE(t.Marked(L"NLock"));
             EXPECT_TRUE(t.Marked(L"NNLock"));
             EXPECT_FALSE(t.Marked(L"NShutdown"));
             EXPECT_FALSE(t.Marked(L"NNShutdown"));
         }},
        {"ShutDown=0\r\n",
         [](SettingsTest& t) {
             for (const wchar_t* name :
                  {L"RShutdown", L"RReboot", L"RLogoff", L"Rhibernation", L"RLock", L"RCloseMonitor", L"RSleep"})
                 EXPECT_FALSE(t.Selected(name));
         }},
        {"ShutDown=1\r\nSleep=1\r\n",
         [](SettingsTest& t) {
             EXPECT_TRUE(t.Selected(L"RSleep"));
             EXPECT_FALSE(t.Selected(L"RShutdown"));
             EXPECT_TRUE(t.Marked(L"NSleep"));
             EXPECT_TRUE(t.Marked(L"NNSleep"));
         }},
        {"Sleep=abc\r\n", [](SettingsTest& t) { EXPECT_TRUE(t.Selected(L"RShutdown")); }},
        {"ReBoot=2\r\nShowHint=0x0\r\n",
         [](SettingsTest& t) {
             EXPECT_TRUE(t.Selected(L"RReboot"));
             EXPECT_FALSE(t.Marked(L"NShowHint"));
             EXPECT_FALSE(t.Marked(L"NNShowHint"));
         }},
        {"ShowHint=abc\r\nTiming=\r\n",
         [](SettingsTest& t) {
             EXPECT_TRUE(t.Marked(L"NShowHint"));
             EXPECT_TRUE(t.Selected(L"Rtiming"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // A fresh window for each row keeps one row's choices out of the next. It is made before
        // Store, so anything the outgoing window may still write is replaced by the row's bytes.
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        Store(std::string("[set]\r\n") + c.lines);
        form->LoadSettings();
        c.check(*this);
    }
}

TEST_F(SettingsTest, SleepIsStoredOnlyWhileSelected)
{
    Pick(L"NNSleep");
    form->SaveSettings();
    std::string withSleep = kDefaultFile;
    // Builds the expected bytes from the defaults: the ten characters of ShutDown=1 are exchanged,
    // and then a replacement of length 0 inserts the Sleep line in front of ShowHint.
    withSleep.replace(withSleep.find("ShutDown=1"), 10, "ShutDown=0");
    withSleep.replace(withSleep.find("ShowHint"), 0, "Sleep=1\r\n");
    EXPECT_EQ(ReadBytes(SettingsPath()), withSleep);

    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    form->LoadSettings();
    EXPECT_TRUE(Selected(L"RSleep"));
    Pick(L"NShutdown");
    form->SaveSettings();
    // Equal to the default bytes, so the Sleep line is taken out of the existing file and not
    // merely set to 0.
    EXPECT_EQ(ReadBytes(SettingsPath()), kDefaultFile);
}

TEST_F(SettingsTest, AValueOutOfRangeReadsAsItsDefaultAndItsNeighbourInRangeAsWritten)
{
    using morvane::EventKind;
    using morvane::EventUnit;
    using morvane::Repeat;
    // Each row names only what it reads other than the defaults.
    struct Row {
        // The members after lines are what ReadSettings must return, preset to the defaults, so a
        // row that gives nothing but lines states that its value was turned down.
        const char* lines;
        Repeat repeat = Repeat::Once;
        bool wake = false;
        EventKind kind = EventKind::NoInput;
        const wchar_t* count = L"10";
        EventUnit unit = EventUnit::Minute;
        // In KB as in the file, while Settings holds bytes; the comparison below multiplies by
        // 1024.
        double quietKBPerSecond = morvane::kDefaultQuietBytesPerSecond / 1024;
    };
    // The rows stand on both sides of each limit: Repeat takes 0 to 3, EventKind 0 to 7, EventUnit
    // 0 and 1, QuietRate 1 to 1048576. 24 days are 34560 minutes or 576 hours, so a count of 1000
    // is kept in minutes but falls back to 10 in hours, while the unit stays Hour. A number with a
    // tail, as 2x, or one too large for 32 bits is refused whole.
    const Row rows[] = {
        {.lines = ""},
        {.lines = "Repeat=1\r\nWake=1\r\n", .repeat = Repeat::EveryDay, .wake = true},
        {.lines = "Repeat=2\r\n", .repeat = Repeat::Weekdays},
        {.lines = "Repeat=3\r\nWake=0\r\n", .repeat = Repeat::Weekend},
        {.lines = "Repeat=4\r\nWake=yes\r\n"},
        {.lines = "Repeat=-1\r\n"},
        {.lines = "Repeat=2x\r\n"},
        {.lines = "Repeat=99999999999\r\n"},
        {.lines = "EventKind=-1\r\n"},
        {.lines = "EventKind=0\r\n"},
        {.lines = "EventKind=2\r\n", .kind = EventKind::ProgramExits},
        {.lines = "EventKind=7\r\n", .kind = EventKind::OnBattery},
        {.lines = "EventKind=8\r\n"},
        {.lines = "EventUnit=1\r\n", .unit = EventUnit::Hour},
        {.lines = "EventUnit=2\r\n"},
        {.lines = "EventUnit=-1\r\n"},
        // The count is checked in its unit: at most 24 days.
        {.lines = "EventCount=34560\r\n", .count = L"34560"},
        {.lines = "EventCount=34561\r\n"},
        {.lines = "EventCount=576\r\nEventUnit=1\r\n", .count = L"576", .unit = EventUnit::Hour},
        {.lines = "EventCount=1000\r\nEventUnit=1\r\n", .unit = EventUnit::Hour},
        {.lines = "EventCount=1000\r\nEventUnit=0\r\n", .count = L"1000"},
        {.lines = "EventCount=0\r\n"},
        {.lines = "QuietRate=0\r\n"},
        {.lines = "QuietRate=1\r\n", .quietKBPerSecond = 1},
        {.lines = "QuietRate=1048576\r\n", .quietKBPerSecond = 1024 * 1024},
        {.lines = "QuietRate=1048577\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines);
        Store(std::string("[set]\r\n") + row.lines);
        const Settings read = ReadSettings(SettingsPath(), L"");
        EXPECT_EQ(read.repeat, row.repeat);
        EXPECT_EQ(read.wake, row.wake);
        EXPECT_EQ(read.event.kind, row.kind);
        EXPECT_EQ(read.event.count, row.count);
        EXPECT_EQ(read.event.unit, row.unit);
        EXPECT_EQ(read.quietBytesPerSecond, row.quietKBPerSecond * 1024);
    }
}

TEST_F(SettingsTest, RepeatAndWakeAreStoredOnlyWhileNotAtTheirDefaults)
{
    using morvane::Repeat;
    MakeFolder();
    Settings settings;
    settings.repeat = Repeat::Weekdays;
    settings.wake = true;
    WriteSettings(SettingsPath(), settings);
    EXPECT_EQ(ReadBytes(SettingsPath()), kDefaultFile + "Repeat=2\r\nWake=1\r\n");

    // A window that does not show them leaves them as they are.
    form->LoadSettings();
    form->SaveSettings();
    EXPECT_EQ(ReadBytes(SettingsPath()), kDefaultFile + "Repeat=2\r\nWake=1\r\n");

    // Going back to the defaults has to remove both lines from the file. Left out of the writing
    // alone, the old Repeat=2 would still be there and be read at the next start.
    settings.repeat = Repeat::Once;
    settings.wake = false;
    WriteSettings(SettingsPath(), settings);
    EXPECT_EQ(ReadBytes(SettingsPath()), kDefaultFile);
}

TEST_F(SettingsTest, RepeatWakeAndSavingFirstChosenInTheMenusComeBackAtTheNextStart)
{
    // The picks here use one set of menu items and the checks after the restart the other, as
    // NNEveryDay and then NEveryDay, so the two are shown to stay in step.
    Pick(L"NNEveryDay");
    Pick(L"NWake");
    Pick(L"NNSaveFirst");
    form->SaveSettings();
    EXPECT_EQ(ReadBytes(SettingsPath()), kDefaultFile + "Repeat=1\r\nWake=1\r\nSaveFirst=1\r\n");

    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    form->LoadSettings();
    EXPECT_TRUE(Marked(L"NEveryDay"));
    EXPECT_TRUE(Marked(L"NNWake"));
    EXPECT_TRUE(Marked(L"NSaveFirst"));
    // NNWake and NSaveFirst are switches: a second pick turns them off. Repeat is a choice among
    // several, so it takes NOnce to leave NEveryDay.
    Pick(L"NOnce");
    Pick(L"NNWake");
    Pick(L"NSaveFirst");
    form->SaveSettings();
    EXPECT_EQ(ReadBytes(SettingsPath()), kDefaultFile);
}

// The standing schedule's lines, which the app reads and hands back: a list
// written makes the section hold exactly those, and touches nothing else.
TEST_F(SettingsTest, TheScheduleSectionHoldsTheLinesGivenAndTheFileEverythingElse)
{
    using Lines = std::vector<std::pair<std::wstring, std::wstring>>;
    Settings settings;
    // An empty list is not the same as no list: it says that the section shall hold no entries.
    // For a file without the section that is already true, so no empty [Schedule] is added and the
    // file is not written.
    settings.schedule = Lines{};
    Store(kDefaultFile);
    SetWrittenLongAgo();
    WriteSettings(SettingsPath(), settings);
    EXPECT_EQ(ReadBytes(SettingsPath()), kDefaultFile);
    EXPECT_EQ(WriteTime(), kLongAgo);
    EXPECT_EQ(ReadSettings(SettingsPath(), L"").schedule, Lines{});

    // The section's header and the user's comment belong to the part that must survive, and the
    // second piece begins with the blank line that ends the section. Entries are expected between
    // the two.
    const std::string around = kDefaultFile + "Later=kept\r\n[Schedule]\r\n; mine\r\n";
    const std::string after = "\r\n[other]\r\nx=1\r\n";
    const std::string stored = around + "1=on mon-fri 23:00 shutdown wake\r\n2=not an entry\r\n" + after;
    Store(stored);
    SetWrittenLongAgo();
    const Settings read = ReadSettings(SettingsPath(), L"");
    // A line that makes no valid entry comes back like the others: reading hands out names and
    // texts and leaves their meaning to the caller.
    EXPECT_EQ(read.schedule, (Lines{{L"1", L"on mon-fri 23:00 shutdown wake"}, {L"2", L"not an entry"}}));
    // None leaves the section alone, and the lines it holds change no byte.
    for (const auto& schedule : {std::optional<Lines>(), read.schedule}) {
        settings.schedule = schedule;
        WriteSettings(SettingsPath(), settings);
        EXPECT_EQ(ReadBytes(SettingsPath()), stored);
        EXPECT_EQ(WriteTime(), kLongAgo);
    }

    // Given as 3, then 1, to show that the file's order counts and not the list's: 1 gets its new
    // text where it stands, 2 is gone because the list lacks it, and 3 is added after the last
    // entry.
    settings.schedule = Lines{{L"3", L"on daily 07:00 lock"}, {L"1", L"off mon-fri 23:00 shutdown"}};
    WriteSettings(SettingsPath(), settings);
    EXPECT_EQ(ReadBytes(SettingsPath()), around + "1=off mon-fri 23:00 shutdown\r\n3=on daily 07:00 lock\r\n" + after);
    EXPECT_EQ(ReadSettings(SettingsPath(), L"").schedule,
              (Lines{{L"1", L"off mon-fri 23:00 shutdown"}, {L"3", L"on daily 07:00 lock"}}));

    settings.schedule = Lines{};
    WriteSettings(SettingsPath(), settings);
    // With its entries gone, the section still keeps its header and the user's comment.
    EXPECT_EQ(ReadBytes(SettingsPath()), around + after);

    // A line beyond the code page turns the file UTF-16, as any value does.
    settings.schedule = Lines{{L"1", L"on mon 07:00 lock \u2605"}};
    WriteSettings(SettingsPath(), settings);
    EXPECT_EQ(ReadBytes(SettingsPath()).substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(ReadSettings(SettingsPath(), L"").schedule, settings.schedule);
    // Read with the plain INI reader, to show that the other sections are still found after the
    // change of encoding.
    EXPECT_EQ(ui::IniFile(SettingsPath()).ReadString(L"other", L"x", L""), L"1");
}

TEST_F(SettingsTest, NoUnitIsSavedAsMinusOne)
{
    // 9 names no entry of the unit list, so the box is left without a selection and its index of
    // -1 is what the save writes, neither the 9 nor the default 0. A later load of -1 leaves the
    // box blank again.
    Store("[set]\r\nUnit=9\r\n");
    form->LoadSettings();
    form->SaveSettings();
    EXPECT_NE(ReadBytes(SettingsPath()).find("Unit=-1\r\n"), std::string::npos);
}

TEST_F(SettingsTest, AnExistingFileKeepsItsOrderAndItsOtherContent)
{
    // ShowHint and Hour stand in another order than a new file would have and must stay so. The
    // keys still missing follow after Language in their usual order, with the two already present
    // left out.
    Store("; mine\r\n[other]\r\nx=1\r\n[set]\r\nShowHint=0\r\nHour=5\r\nLanguage=German\r\n");
    form->LoadSettings();
    form->SaveSettings();
    EXPECT_EQ(ReadBytes(SettingsPath()),
              "; mine\r\n[other]\r\nx=1\r\n[set]\r\nShowHint=0\r\nHour=5\r\nLanguage=German\r\nMinute=0\r\n"
              "Count=1\r\nUnit=0\r\nTiming=1\r\nTimeCount=0\r\nShutDown=1\r\nReBoot=0\r\nLogOff=0\r\n"
              "Hibernation=0\r\nLock=0\r\nCloseMonitor=0\r\n");
}

TEST_F(SettingsTest, APickedLanguageIsSavedOnlyWhenOneWasPicked)
{
    Store("[set]\r\nLanguage=German\r\n");
    form->LoadSettings();
    // The load does not take the stored language over as the window's own. A save then has none to
    // write and leaves the German line alone; a language set in the window replaces it.
    EXPECT_EQ(form->CurrentLanguage(), L"");
    form->SaveSettings();
    EXPECT_NE(ReadBytes(SettingsPath()).find("Language=German\r\n"), std::string::npos);

    form->SetCurrentLanguage(L"French");
    form->SaveSettings();
    EXPECT_NE(ReadBytes(SettingsPath()).find("Language=French\r\n"), std::string::npos);
    EXPECT_EQ(ReadBytes(SettingsPath()).find("German"), std::string::npos);
}

TEST_F(SettingsTest, AReadOnlyFileRefusesTheSaveAndStaysAsItWas)
{
    const std::string stored = "[set]\r\nHour=7\r\n";
    Store(stored);
    ::SetFileAttributesW(SettingsPath().c_str(), FILE_ATTRIBUTE_READONLY);
    SetField(L"CBHour", L"9");
    EXPECT_EQ(Error([&] { form->SaveSettings(); }), L"Unable to write to " + SettingsPath());
    // Nor is it turned UTF-16 for a value that would need it.
    EXPECT_EQ(Error([&] { WriteSettings(SettingsPath(), ProgramExit(L"C:\\Users\\Łukasz\\helper.exe")); }),
              L"Unable to write to " + SettingsPath());
    // Neither of the refused saves, the plain one or the one that needs UTF-16, may leave a
    // temporary file behind.
    EXPECT_EQ(FolderNames(), std::vector<std::wstring>{L"set.ini"});
    ::SetFileAttributesW(SettingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(SettingsPath()), stored);
}

// A file another program holds open, so that it cannot be read, is not
// written over: what it holds is not known. Nor is one in a folder that
// cannot take the new file.
TEST_F(SettingsTest, AFileThatCannotBeReadOrReplacedIsReportedAndLeftAsItWas)
{
    const std::string stored = "[set]\r\nHour=7\r\n[mine]\r\nx=1\r\n";
    Store(stored);
    SetField(L"CBHour", L"9");
    {
        // Sharing nothing but deletion blocks others from reading the file, yet would let it be
        // renamed or replaced. A save that skipped the failed read and put a new file in its place
        // would therefore succeed here and lose the [mine] section.
        const ui::UniqueHandle held(::CreateFileW(SettingsPath().c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_NE(held.Get(), INVALID_HANDLE_VALUE);
        EXPECT_EQ(Error([&] { form->SaveSettings(); }), L"Unable to write to " + SettingsPath());
    }
    // The handle has to be closed by now, which is what the inner block is for; while it is held
    // this read would fail as well.
    EXPECT_EQ(ReadBytes(SettingsPath()), stored);
    EXPECT_EQ(FolderNames(), std::vector<std::wstring>{L"set.ini"});

    const std::wstring nowhere = world.shell.root + L"\\AppData\\gone\\set.ini";
    EXPECT_EQ(Error([&] { WriteSettings(nowhere, Settings{}); }), L"Unable to write to " + nowhere);
    EXPECT_FALSE(std::filesystem::exists(world.shell.root + L"\\AppData\\gone"));
}

// A file a user edited, or a later version wrote: every line the program
// does not write stays as it was, line ends, blank lines and comments
// included, and its own keys keep their places; a new key goes after the
// section's last line, before the blank line that ends it.
TEST_F(SettingsTest, AnEditedFileKeepsEveryLineAndItsKeysTheirPlaces)
{
    // Bare line feeds, a lower-case name and blanks around key and value are all there to be kept.
    // The Minute in [other] checks that a key is looked for in its own section only.
    Store("; Morvane\n[set]\n  hour = 7  \nLater=kept\n\n; mine\nShowHint=0\n\n[other]\nMinute=1\n");
    form->LoadSettings();
    EXPECT_EQ(Get<ui::ComboBox>(L"CBHour").Text(), L"7");
    EXPECT_FALSE(Marked(L"NShowHint"));
    SetField(L"CBMinute", L"30");
    form->SaveSettings();
    EXPECT_EQ(ReadBytes(SettingsPath()),
              "; Morvane\n[set]\n  hour = 7  \nLater=kept\n\n; mine\nShowHint=0\nMinute=30\nCount=1\nUnit=0\n"
              "Timing=1\nTimeCount=0\nShutDown=1\nReBoot=0\nLogOff=0\nHibernation=0\nLock=0\nCloseMonitor=0\n\n"
              "[other]\nMinute=1\n");
    EXPECT_EQ(FolderNames(), std::vector<std::wstring>{L"set.ini"});

    SetField(L"CBHour", L"21");
    form->SaveSettings();
    // Inside the line nothing but the value changes: 7 becomes 21 between the same blanks, and the
    // name stays in lower case.
    EXPECT_NE(ReadBytes(SettingsPath()).find("\n  hour = 21  \nLater=kept\n"), std::string::npos);
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    form->LoadSettings();
    EXPECT_EQ(Get<ui::ComboBox>(L"CBHour").Text(), L"21");
    EXPECT_EQ(Get<ui::ComboBox>(L"CBMinute").Text(), L"30");
}

// Letters outside the ANSI code page (Polish on a Chinese system, Chinese on an
// English one, one beyond the 16-bit range anywhere) turn the file UTF-16,
// which keeps them; written again, it stays UTF-16.
TEST_F(SettingsTest, AProgramPathOutsideTheCodePageComesBackAsItWasWritten)
{
    MakeFolder();
    for (const std::wstring path :
         {L"C:\\Users\\Łukasz\\helper.exe", L"D:\\工具\\编码器.exe", L"E:\\Łódź 𝄞 工具\\a.exe"}) {
        SCOPED_TRACE(Narrow(path));
        // Without an old file the first write has to choose UTF-16 from the value alone. The plain
        // path written next shows that there is no way back to the code page.
        std::filesystem::remove(SettingsPath());
        WriteSettings(SettingsPath(), ProgramExit(path));
        EXPECT_EQ(ReadBytes(SettingsPath()).substr(0, 2), "\xFF\xFE");
        EXPECT_EQ(ReadSettings(SettingsPath(), L"").event.programPath, path);

        WriteSettings(SettingsPath(), ProgramExit(L"C:\\plain.exe"));
        EXPECT_EQ(ReadBytes(SettingsPath()).substr(0, 2), "\xFF\xFE");
        EXPECT_EQ(ReadSettings(SettingsPath(), L"").event.programPath, L"C:\\plain.exe");
        WriteSettings(SettingsPath(), ProgramExit(path));
        EXPECT_EQ(ReadSettings(SettingsPath(), L"").event.programPath, path);
    }
}

// The same through the window: a program picked from the list is stored, and the
// next start shows it and keeps it.
TEST_F(SettingsTest, AProgramPickedInTheWindowKeepsItsLettersOverARestart)
{
    const std::wstring path = L"C:\\Users\\Łukasz\\工具\\helper.exe";
    world.programs.programWindows = {{100, path, L"Helper"}};
    ChooseMode(morvane::ScheduleMode::Event);
    Choose(L"CBEvent", 2);
    Choose(L"CBProgram", 0);
    form->SaveSettings();
    EXPECT_EQ(ReadSettings(SettingsPath(), L"").event.programPath, path);

    // With no program running, the next window cannot get the name from the list of programs. It
    // has to come from the stored path, of which the box shows the last part.
    world.programs.programWindows.clear();
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    form->LoadSettings();
    EXPECT_EQ(Get<ui::ComboBox>(L"CBProgram").Text(), L"helper.exe");
    // The box holds just helper.exe, so this second save would lose the folder if it stored the
    // text shown instead of the full path.
    form->SaveSettings();
    EXPECT_EQ(ReadSettings(SettingsPath(), L"").event.programPath, path);
}

// An existing file turned UTF-16 keeps every line as the system read it before:
// comments, other sections, keys the program does not know and their letters in
// the code page. One that was UTF-16 already is only written to.
TEST_F(SettingsTest, AFileTurnedUtf16KeepsEveryLineItHeld)
{
    const std::wstring cafe = FromAnsi("caf\xE9");  // as the code page has it
    const std::wstring lines = L"; mine, " + cafe + L"\r\n[other]\r\nName=" + cafe +
                               L"\r\na loose line\r\n[set]\r\nShowHint=0\r\nUnknown=kept\r\n";
    const std::wstring path = L"C:\\Users\\Łukasz\\工具.exe";
    // What the file held, unchanged and in front, then the keys it lacked. ShowHint is not
    // repeated, as it has its place above, and the event mode sets both Timing and TimeCount to 0.
    const std::wstring written =
        lines +
        L"Hour=0\r\nMinute=0\r\nCount=1\r\nUnit=0\r\nTiming=0\r\nTimeCount=0\r\nShutDown=1\r\nReBoot=0\r\n"
        L"LogOff=0\r\nHibernation=0\r\nLock=0\r\nCloseMonitor=0\r\nEvent=1\r\nEventKind=2\r\nEventCount=10\r\n"
        L"EventUnit=0\r\nEventProgram=" +
        path + L"\r\n";
    const struct {
        const char* dress;
        std::string bytes;
    } files[] = {
        {"ANSI",
         "; mine, caf\xE9\r\n[other]\r\nName=caf\xE9\r\na loose line\r\n[set]\r\nShowHint=0\r\nUnknown=kept\r\n"},
        // The system reads it as UTF-8 where it knows the mark (Wine does), and
        // so does the turn to UTF-16.
        {"UTF-8", "\xEF\xBB\xBF" + Narrow(lines)},
        {"UTF-16", Utf16WithMark(lines)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.dress);
        Store(file.bytes);
        Settings settings = ReadSettings(SettingsPath(), L"");
        // The default is on, so a 0 read here proves that the [set] section was found in this
        // encoding before anything is written.
        EXPECT_FALSE(settings.showHint);
        settings.mode = morvane::ScheduleMode::Event;
        settings.event.kind = morvane::EventKind::ProgramExits;
        settings.event.programPath = path;
        WriteSettings(SettingsPath(), settings);
        // Both sides are turned to UTF-8 so that a failure prints readable text; a file without
        // the UTF-16 mark would show as "<not UTF-16>".
        EXPECT_EQ(Narrow(FromUtf16Bytes(ReadBytes(SettingsPath()))), Narrow(written));
        EXPECT_EQ(ui::IniFile(SettingsPath()).ReadString(L"other", L"Name", L""), cafe);
        EXPECT_EQ(ReadSettings(SettingsPath(), L"").event.programPath, path);
    }
}

// Only a value that needs it turns the file: one written by the program with
// plain values keeps its bytes, even with other letters of the code page in a
// section of the user's.
TEST_F(SettingsTest, AFileOfPlainValuesKeepsItsBytes)
{
    // The E9 in [notes] is a letter of the code page outside the program's section. It must not
    // count as a value that calls for UTF-16.
    const std::string stored =
        "[set]\r\nHour=0\r\nMinute=0\r\nCount=1\r\nUnit=0\r\nTiming=0\r\nTimeCount=0\r\nShutDown=1\r\nReBoot=0\r\n"
        "LogOff=0\r\nHibernation=0\r\nLock=0\r\nCloseMonitor=0\r\nShowHint=1\r\nEvent=1\r\nEventKind=2\r\n"
        "EventCount=10\r\nEventUnit=0\r\nEventProgram=C:\\Tools\\encoder.exe\r\n[notes]\r\nMine=caf\xE9\r\n";
    Store(stored);
    form->LoadSettings();
    // Shows that the load took the event mode from the file, so that the equal bytes after the
    // save mean something.
    EXPECT_TRUE(Selected(L"Revent"));
    form->SaveSettings();
    EXPECT_EQ(ReadBytes(SettingsPath()), stored);
}

// A file whose bytes a save would not change is not written at all, in any of
// the encodings: a UTF-8 file is read as UTF-8, and one in UTF-16 stays so.
TEST_F(SettingsTest, AFileThatASaveWouldNotChangeIsNotWritten)
{
    const std::wstring path = L"C:\\Users\\Łukasz\\工具.exe";
    const std::wstring lines =
        L"[set]\r\nHour=0\r\nMinute=0\r\nCount=1\r\nUnit=0\r\nTiming=0\r\nTimeCount=0\r\nShutDown=1\r\n"
        L"ReBoot=0\r\nLogOff=0\r\nHibernation=0\r\nLock=0\r\nCloseMonitor=0\r\nShowHint=1\r\nEvent=1\r\n"
        L"EventKind=2\r\nEventCount=10\r\nEventUnit=0\r\nEventProgram=" +
        path + L"\r\n[notes]\r\nMine=\"x\"\r\n";
    // The mark and then the high byte of each unit first: Ł, 0x0141, goes in as 01 41.
    std::string bigEndian = "\xFE\xFF";
    for (const wchar_t ch : lines) {
        bigEndian.push_back(static_cast<char>(ch >> 8));
        bigEndian.push_back(static_cast<char>(ch & 0xFF));
    }
    const struct {
        const char* dress;
        std::string bytes;
    } files[] = {
        {"UTF-8", "\xEF\xBB\xBF" + Narrow(lines)},
        {"UTF-16", Utf16WithMark(lines)},
        {"UTF-16, big end first", bigEndian},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.dress);
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        Store(file.bytes);
        // The old time is set after Store, which would renew it, and before the load and the save.
        // Equal bytes alone would not tell a skipped write from one that wrote the same content
        // again.
        SetWrittenLongAgo();
        form->LoadSettings();
        EXPECT_EQ(ReadSettings(SettingsPath(), L"").event.programPath, path);
        form->SaveSettings();
        EXPECT_EQ(ReadBytes(SettingsPath()), file.bytes);
        EXPECT_EQ(WriteTime(), kLongAgo);

        SetField(L"CBHour", L"7");
        form->SaveSettings();
        EXPECT_NE(WriteTime(), kLongAgo);
        // After a real change the first two bytes, part of the mark in all three files, must be
        // the same as before: the save keeps to the encoding it found.
        EXPECT_EQ(ReadBytes(SettingsPath()).substr(0, 2), file.bytes.substr(0, 2));
        EXPECT_EQ(ReadSettings(SettingsPath(), L"").hour, L"7");
        EXPECT_EQ(ReadSettings(SettingsPath(), L"").event.programPath, path);
    }
}

TEST_F(SettingsTest, BrokenFilesGiveTheDefaultsAndSurviveTheLoad)
{
    // About three million bytes between 0 and 250, zeros and line ends among them. The product
    // wraps around for large i, which is defined for unsigned numbers, so each run gets the same
    // bytes. They begin with 0 and 138, hence with no byte-order mark.
    std::string binary;
    for (unsigned i = 0; i < 3000000; ++i)
        binary.push_back(static_cast<char>((i * 7919u) % 251u));
    // The length of 11 is given for the UTF-16 case because the text holds zero bytes; taken as a
    // plain C string it would end at the first one. In the case without a section, Hour=5 must not
    // be picked up.
    const std::string cases[] = {
        "",
        "[set",
        "Hour=5\r\nTiming=0\r\n",                  // no section
        std::string("\xFF\xFE[\0s\0e\0t\0]", 11),  // UTF-16 of odd length, cut short
        binary,
    };
    for (const auto& bytes : cases) {
        // The size names the case, since the bytes themselves could be unprintable or millions
        // long.
        SCOPED_TRACE(bytes.size());
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        Store(bytes);
        form->LoadSettings();
        EXPECT_EQ(Get<ui::ComboBox>(L"CBHour").Text(), L"0");
        EXPECT_TRUE(Selected(L"Rtiming"));
        EXPECT_TRUE(Selected(L"RShutdown"));
        // Compared inside EXPECT_TRUE so that a failure does not print both files in full.
        EXPECT_TRUE(ReadBytes(SettingsPath()) == bytes) << "the file changed";
    }
}
