// The operation type: what choosing it leaves alone, and where the system
// cannot hibernate. How its views follow one another: choice_binding_test.cpp.

#include <array>
#include <functional>

#include "window_fixture.h"

using OperationTypeTest = MainWindowTest;

TEST_F(OperationTypeTest, ClickingTheCheckedRadioButtonChangesNothing)
{
    // Selects the type in all its views first, so that Rhibernation is the checked button when it
    // is clicked.
    Pick(L"NHibernation");
    // Unmark the menus behind the radio button's back: a click on the checked
    // button must not run its handler, which would mark them again.
    Get<ui::MenuItem>(L"NHibernation").SetIsChecked(false);
    ::SendMessageW(Get<ui::RadioButton>(L"Rhibernation").Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(Marked(L"NHibernation"));
    EXPECT_TRUE(Selected(L"Rhibernation"));
}

TEST_F(OperationTypeTest, ChoosingATypeDoesNotTouchAnArmedTask)
{
    Click(L"BStart");
    const auto target = form->Schedule().Target();
    Pick(L"NNCloseMonitor");
    EXPECT_EQ(form->Schedule().Target(), target);
    EXPECT_TRUE(TimerOn());
    // Choosing a type only selects it; nothing is carried out.
    EXPECT_TRUE(world.power.calls.empty());
}

TEST_F(MainWindowTest, WhereTheSystemCannotHibernateOrSleepNothingOffersIt)
{
    const struct {
        const wchar_t* radio;
        const wchar_t* hint;
        // The first two choose the type, the last two are the one-key commands, each from the main
        // menu and then the tray menu.
        std::array<const wchar_t*, 4> items;
        // Takes away the one ability the case is about.
        std::function<void(FakeWorld&)> system;
    } cases[] = {
        {L"Rhibernation",
         L"Hibernation is not available on this computer.",
         {L"NHibernation", L"NNHibernation", L"NHibernationKey", L"NNHibernationKey"},
         [](FakeWorld& w) { w.power.hibernationAllowed = false; }},
        {L"RSleep",
         L"Sleep is not available on this computer.",
         {L"NSleep", L"NNSleep", L"NSleepKey", L"NNSleepKey"},
         [](FakeWorld& w) { w.power.sleepSupport = ui::SleepSupport::None; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.radio, c.radio + wcslen(c.radio)));
        // Both abilities are given back first, or the second case would still run without
        // hibernation.
        world.power.hibernationAllowed = true;
        world.power.sleepSupport = ui::SleepSupport::Sleeps;
        c.system(world);
        // The window is built anew so that its start-up meets the changed system. The new one is
        // constructed before the assignment destroys the old one, so for a moment both exist on
        // the same world.
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        auto& radio = Get<ui::RadioButton>(c.radio);
        EXPECT_FALSE(radio.IsEnabled());
        EXPECT_EQ(radio.Hint(), c.hint);
        for (const wchar_t* item : c.items) {
            auto& menuItem = Get<ui::MenuItem>(item);
            MENUITEMINFOW info{sizeof info};
            // Only the state is asked for, and the item is found by its command identifier, so its
            // position in the menu plays no part.
            info.fMask = MIIM_STATE;
            ::GetMenuItemInfoW(menuItem.Parent()->MenuHandle(), menuItem.CommandId(), FALSE, &info);
            EXPECT_TRUE(info.fState & MFS_DISABLED) << std::string(item, item + wcslen(item));
            // Picked although disabled: the checks after the loop demand that no question, no
            // power call and no change of type came of it.
            Pick(item);
        }
        EXPECT_TRUE(world.dialogs.boxes.empty());
        EXPECT_TRUE(world.power.calls.empty());
        // The default type stays selected and enabled, so one missing ability doesn't disturb the
        // others.
        EXPECT_TRUE(Selected(L"RShutdown"));
        EXPECT_TRUE(Get<ui::RadioButton>(L"RShutdown").IsEnabled());
    }
}

TEST_F(MainWindowTest, ModernStandbyStillOffersSleep)
{
    // A third value beside None and Sleeps; the window must treat it as able to sleep.
    world.power.sleepSupport = ui::SleepSupport::ModernStandby;
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    EXPECT_TRUE(Get<ui::RadioButton>(L"RSleep").IsEnabled());
    // Chosen from the tray menu and read from the radio button, which shows that the item works
    // and not just that the button is enabled.
    Pick(L"NNSleep");
    EXPECT_TRUE(Selected(L"RSleep"));
}
