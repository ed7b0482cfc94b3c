// One-key commands: the question, its answers, and "Operation Hints".

#include "window_fixture.h"

namespace {

struct OneKeyCase {
    const wchar_t* mainItem;
    const wchar_t* trayItem;
    const wchar_t* question;
    // The call the fake power system must have recorded after a Yes, as the text it writes down.
    std::wstring request;
};

// The first number of ExitWindowsEx combines its flags: 0xd is shutdown 1, force 4 and power off
// 8; 0x6 is restart 2 and force 4; 0x0 is a plain log-off.
const OneKeyCase kCases[] = {
    {L"NShutdownKey", L"NNShutdownkey", L"Are you sure to [Shutdown]\uFF1F", L"ExitWindowsEx 0xd 0x80000000"},
    {L"NReBootKey", L"NNRebootKey", L"Are you sure to [Restart]\uFF1F", L"ExitWindowsEx 0x6 0x80000000"},
    {L"NLogOffKey", L"NNLogoffKey", L"Are you sure to [Log Off]\uFF1F", L"ExitWindowsEx 0x0 0x80000000"},
    {L"NHibernationKey", L"NNHibernationKey", L"Are you sure to [Hibernation]\uFF1F", L"SetSuspendState 100"},
    {L"NLockKey", L"NNLockKey", L"Are you sure to [Lock/Switch user]\uFF1F", L"LockWorkStation"},
    {L"NCloseMonitorkey", L"NNCloseMonitorKey", L"Are you sure to [Close Monitor]\uFF1F",
     L"SendMessage 0x112 0xf170 2"},
    {L"NSleepKey", L"NNSleepKey", L"Are you sure to [Sleep]\uFF1F", L"SetSuspendState 000"},
};

// Looks for one call among those recorded, so further calls made along with it don't matter.
bool Contains(const std::vector<std::wstring>& calls, const std::wstring& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace

TEST_F(MainWindowTest, OneKeyAsksFirstAndRunsOnlyOnYes)
{
    for (const auto& c : kCases) {
        for (const wchar_t* item : {c.mainItem, c.trayItem}) {
            SCOPED_TRACE(std::string(item, item + wcslen(item)));
            // Emptied for each item, so the counts below belong to this pick alone.
            world.dialogs.boxes.clear();
            world.power.calls.clear();
            world.dialogs.answers = {IDNO};
            Pick(item);
            ASSERT_EQ(world.dialogs.boxes.size(), 1u);
            EXPECT_EQ(world.dialogs.boxes[0].text, c.question);
            EXPECT_EQ(world.dialogs.boxes[0].caption, L"Confirm");
            // Compares only buttons, default button and icon, leaving other flags free.
            // MB_DEFBUTTON1 is 0, and with no icon named an icon would fail the check.
            EXPECT_EQ(world.dialogs.boxes[0].type & (MB_TYPEMASK | MB_DEFMASK | MB_ICONMASK),
                      static_cast<UINT>(MB_YESNO | MB_DEFBUTTON1));
            EXPECT_TRUE(world.power.calls.empty());

            // The same item again, now confirmed: only the answer differs from the round above.
            world.dialogs.answers = {IDYES};
            Pick(item);
            EXPECT_TRUE(Contains(world.power.calls, c.request));
            EXPECT_FALSE(Marked(item));
        }
    }
}

TEST_F(MainWindowTest, HintsOffRunsAtOnceAndBothMenusMirrorTheOption)
{
    // The option starts out marked, so this pick turns it off, from the tray menu; the main menu
    // turns it on again below.
    Pick(L"NNShowHint");
    EXPECT_FALSE(Marked(L"NNShowHint"));
    EXPECT_FALSE(Marked(L"NShowHint"));
    Pick(L"NLockKey");
    EXPECT_TRUE(world.dialogs.boxes.empty());
    // The whole list is compared: one call and nothing besides.
    EXPECT_EQ(world.power.calls, std::vector<std::wstring>{L"LockWorkStation"});

    Pick(L"NShowHint");
    EXPECT_TRUE(Marked(L"NShowHint"));
    EXPECT_TRUE(Marked(L"NNShowHint"));
    Pick(L"NNLockKey");
    // The pick with hints off asked nothing, so the single box comes from this last one.
    EXPECT_EQ(world.dialogs.boxes.size(), 1u);
}

TEST_F(MainWindowTest, OneKeyLeavesTheSelectionModeAndArmedTaskAlone)
{
    // The selected type is Restart, so a shutdown request below can only come from the one-key
    // command.
    Pick(L"NNreboot");
    Click(L"BStart");
    const auto target = form->Schedule().Target();
    world.dialogs.answers = {IDYES};
    Pick(L"NShutdownKey");
    EXPECT_TRUE(Contains(world.power.calls, L"ExitWindowsEx 0xd 0x80000000"));
    EXPECT_TRUE(Selected(L"RReboot"));
    EXPECT_TRUE(Selected(L"Rtiming"));
    EXPECT_EQ(form->Schedule().Target(), target);
    // The task armed before the command is still waiting, with its target unchanged.
    EXPECT_TRUE(TimerOn());
}
