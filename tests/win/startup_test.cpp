// The start-up and shut-down of the main window.

#include <filesystem>

#include "file_helpers.h"
#include "window_fixture.h"

namespace {
std::wstring SettingsPath(const FakeWorld& world) { return world.shell.root + L"\\AppData\\morvane\\set.ini"; }
}  // namespace

TEST_F(MainWindowTest, StartUpRestoresTheLastRunAndShutDownSavesIt)
{
    EXPECT_TRUE(std::filesystem::is_directory(world.shell.root + L"\\AppData\\morvane"));
    EXPECT_EQ(form->Schedule().Target(), 0.0);
    EXPECT_EQ(Get<ui::DatePicker>(L"DateTimePicker1").Date(), morvane::DecodeDate(world.clock.now));

    SetField(L"CBHour", L"21");
    Pick(L"NNtimecount");
    Pick(L"NNLock");
    Pick(L"NShowHint");
    Click(L"BStart");  // an armed task is not kept
    form.reset();
    const std::string saved = ReadBytes(SettingsPath(world));
    EXPECT_NE(saved.find("Hour=21\r\n"), std::string::npos);
    EXPECT_NE(saved.find("TimeCount=1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Lock=1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("ShowHint=0\r\n"), std::string::npos);
    EXPECT_TRUE(world.shell.notifications.back().message == NIM_DELETE);

    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    EXPECT_EQ(Get<ui::ComboBox>(L"CBHour").Text(), L"21");
    EXPECT_TRUE(Selected(L"Rtimecount"));
    EXPECT_TRUE(Marked(L"NNtimecount"));
    EXPECT_TRUE(Selected(L"RLock"));
    EXPECT_FALSE(Marked(L"NNShowHint"));
    EXPECT_FALSE(TimerOn());
    EXPECT_EQ(form->Schedule().Target(), 0.0);
}

TEST_F(MainWindowTest, AFailedStartUpIsReportedAndTheWindowStillOpens)
{
    form.reset();
    std::filesystem::remove_all(world.shell.root + L"\\AppData\\morvane");
    WriteBytes(world.shell.root + L"\\AppData\\morvane", "");  // the folder cannot be made
    WriteBytes(world.shell.root + L"\\Startup\\morvane.lnk", "");
    world.dialogs.boxes.clear();
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);
    EXPECT_EQ(BoxKind(world.dialogs.boxes[0]), static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The default choices show in every view; the steps after the failure did
    // not run: Auto Run was not read from the disk.
    EXPECT_TRUE(Selected(L"Rtiming"));
    EXPECT_TRUE(Marked(L"Ntiming"));
    EXPECT_FALSE(Marked(L"NAutoRun"));
    form.reset();  // the save fails the same way, and is reported
    EXPECT_EQ(world.dialogs.boxes.size(), 2u);
    EXPECT_EQ(world.shell.notifications.back().message, static_cast<DWORD>(NIM_DELETE));
}

TEST_F(MainWindowTest, TheEndOfTheSessionSavesAndLeavesAtOnce)
{
    EXPECT_EQ(::SendMessageW(form->Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_EQ(world.process.exitCode, -1);
    SetField(L"CBMinute", L"42");
    ::SendMessageW(form->Handle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(world.process.exitCode, 0);
    EXPECT_NE(ReadBytes(SettingsPath(world)).find("Minute=42\r\n"), std::string::npos);
    EXPECT_EQ(world.shell.notifications.back().message, static_cast<DWORD>(NIM_DELETE));
}

TEST_F(MainWindowTest, AMinimizedStartShowsFromTheTrayAsAMinimizedWindow)
{
    form->StartMinimized();
    EXPECT_FALSE(form->IsShowing());
    Pick(L"NNShowWindow");
    EXPECT_TRUE(form->IsShowing());
    EXPECT_TRUE(::IsIconic(form->Handle()));
    ::ShowWindow(form->Handle(), SW_RESTORE);
    // Restored, it stands in the middle of the work area, as a first showing should.
    RECT window, work;
    ::GetWindowRect(form->Handle(), &window);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR((window.left + window.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((window.top + window.bottom) / 2, (work.top + work.bottom) / 2, 1);
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pick(L"NNShowWindow");  // restored once: from now on it comes up normally
    EXPECT_FALSE(::IsIconic(form->Handle()));
}

namespace {
// The local wall clock as the system reads it, in whole milliseconds.
morvane::DateTime SystemLocalTime()
{
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    return *morvane::EncodeDate(st.wYear, st.wMonth, st.wDay) +
           *morvane::EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}
}  // namespace

TEST(RealClockTest, ReadsTheLocalWallClockWithinTheSecond)
{
    // Each reading must lie between the system's local time just before and
    // just after it. Those count whole milliseconds, so the lower bound gives
    // a millisecond; Windows moves them on only every tick (up to ~16 ms), so
    // the upper one gives 20. A reading cut to the second, or taken in another
    // time zone, falls outside; the readings are spread over a second so that
    // they meet the clock at different points of it.
    const morvane::Clock& clock = ui::RealPlatform().clock;
    constexpr auto kMsPerDay = static_cast<double>(morvane::kMsPerDay);
    for (int reading = 0; reading < 8; ++reading) {
        const morvane::DateTime before = SystemLocalTime();
        const morvane::DateTime now = clock.Now();
        const morvane::DateTime after = SystemLocalTime();
        EXPECT_GE((now - before) * kMsPerDay, -1.0) << "reading " << reading;
        EXPECT_LE((now - after) * kMsPerDay, 20.0) << "reading " << reading;
        ::Sleep(123);
    }
}
