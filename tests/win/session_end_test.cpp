// A shutdown, restart or log-off that Windows took but did not carry out (a
// program refused, or the user cancelled): the user is told, with the option
// to force it where programs were let save first, and a routine comes round.

#include <filesystem>

#include "window_fixture.h"

namespace {

using morvane::PowerOperation;

class SessionEndTest : public MainWindowTest {
public:
    ui::Timer& WatchTimer() const { return Get<ui::Timer>(L"TimerSessionEnd"); }
    // Windows answers the end of the session: it goes on.
    void SessionGoesOn() { ::SendMessageW(form->Handle(), WM_ENDSESSION, FALSE, 0); }
    // The time a session that ends would have taken has passed.
    void WaitIsOver() { ::SendMessageW(form->Handle(), WM_TIMER, WatchTimer().Id(), 0); }
    // A daily routine at 22:05, fired in its second.
    void FireRoutine(PowerOperation operation)
    {
        world.clock.now = At(2026, 12, 15, 21, 0, 0);
        Pick(L"NEveryDay");
        ChooseOperation(operation);
        Get<ui::DatePicker>(L"DateTimePicker1").SetDate({2026, 12, 15});
        SetField(L"CBHour", L"22");
        SetField(L"CBMinute", L"5");
        Click(L"BStart");
        world.clock.now = At(2026, 12, 15, 22, 5, 0, 20);
        Tick();
    }
};

}  // namespace

TEST_F(SessionEndTest, ASessionThatGoesOnIsToldAndForcedOnlyWhereProgramsWereLetSave)
{
    const struct {
        const char* name;
        PowerOperation operation;
        bool letSave;
        bool calledOff;  // WM_ENDSESSION(FALSE), or no word at all
        int answer;
        std::vector<std::wstring> requests;
    } cases[] = {
        {"forced as usual, called off", PowerOperation::Shutdown, false, true, IDOK, {L"ExitWindowsEx 0xd 0x80000000"}},
        {"forced as usual, no word", PowerOperation::Restart, false, false, IDOK, {L"ExitWindowsEx 0x6 0x80000000"}},
        {"let save, forced at the user's word",
         PowerOperation::Shutdown,
         true,
         true,
         IDYES,
         {L"ExitWindowsEx 0x19 0x80000000", L"ExitWindowsEx 0xd 0x80000000"}},
        {"let save, left as it is", PowerOperation::Restart, true, false, IDNO, {L"ExitWindowsEx 0x12 0x80000000"}},
        {"a log-off let save, forced",
         PowerOperation::LogOff,
         true,
         false,
         IDYES,
         {L"ExitWindowsEx 0x0 0x80000000", L"ExitWindowsEx 0x4 0x80000000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        std::filesystem::remove(world.shell.root + L"\\AppData\\morvane\\set.ini");
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        world.power.calls.clear();
        world.dialogs.boxes.clear();
        if (c.letSave)
            Pick(L"NSaveFirst");
        FireRoutine(c.operation);
        ASSERT_EQ(world.power.Requests().size(), 1u);
        EXPECT_TRUE(WatchTimer().IsEnabled());
        EXPECT_EQ(WatchTimer().Interval(), 120000u);
        EXPECT_TRUE(world.dialogs.boxes.empty()) << "nothing is told while the session may still end";

        world.dialogs.answers = {c.answer};
        if (c.calledOff) {
            SessionGoesOn();
            EXPECT_TRUE(world.dialogs.boxes.empty()) << "never inside the end-of-session message";
            ASSERT_TRUE(RunUntil([&] { return !world.dialogs.boxes.empty(); }, 2000));
        } else {
            WaitIsOver();
        }
        ASSERT_EQ(world.dialogs.boxes.size(), 1u);
        const RecordedBox& box = world.dialogs.boxes[0];
        const std::wstring name = c.operation == PowerOperation::LogOff     ? L"Log Off"
                                  : c.operation == PowerOperation::Shutdown ? L"Shutdown"
                                                                            : L"Restart";
        EXPECT_EQ(box.text.rfind(name + L" was asked of Windows at 22:05 on ", 0), 0u) << box.text;
        EXPECT_NE(box.text.find(L"did not happen"), std::wstring::npos) << box.text;
        EXPECT_EQ(box.text.find(L"Force it now?") != std::wstring::npos, c.letSave) << box.text;
        EXPECT_EQ(box.type & (MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK),
                  static_cast<UINT>(MB_ICONWARNING | (c.letSave ? MB_YESNO | MB_DEFBUTTON2 : MB_OK)));
        EXPECT_EQ(world.power.Requests(), c.requests);

        // Told once; a forced request is watched in its turn, with nothing
        // more to offer. The routine is armed for tomorrow whatever the answer.
        WaitIsOver();
        SessionGoesOn();
        RunUntil([] { return false; }, 200);
        const bool forced = c.answer == IDYES;
        ASSERT_EQ(world.dialogs.boxes.size(), forced ? 2u : 1u);
        if (forced) {
            EXPECT_EQ(world.dialogs.boxes[1].type & MB_TYPEMASK, static_cast<UINT>(MB_OK))
                << world.dialogs.boxes[1].text;
        }
        EXPECT_TRUE(form->Schedule().IsRunning());
        EXPECT_EQ(form->Schedule().Target(), At(2026, 12, 16, 22, 5, 0));
    }
}

// Only a request of ours that Windows took is watched: another program's
// session end called off, a refused request and the other operations say nothing.
TEST_F(SessionEndTest, NothingIsToldOfWhatWasNotAskedOrNotTaken)
{
    SessionGoesOn();
    world.power.exitWindowsAccepted = false;
    world.dialogs.answers = {IDYES};
    Pick(L"NShutdownKey");
    ASSERT_EQ(world.dialogs.boxes.size(), 2u) << "the question and the refusal";
    EXPECT_FALSE(WatchTimer().IsEnabled());

    world.power.exitWindowsAccepted = true;
    Pick(L"NShowHint");
    Pick(L"NLockKey");
    Pick(L"NSleepKey");
    EXPECT_FALSE(WatchTimer().IsEnabled());
    SessionGoesOn();
    RunUntil([] { return false; }, 200);
    EXPECT_EQ(world.dialogs.boxes.size(), 2u);
}
