// The one-of-many rule as every choice of the main window shows it: a radio
// button and an item in each menu per value, all bound to the one held value.

#include <filesystem>

#include "window_fixture.h"

using morvane::PowerOperation;
using morvane::ScheduleMode;

namespace {

// The names of the controls that stand for one value.
struct Views {
    const wchar_t* radio;  // nullptr: the choice lives in the menus only
    const wchar_t* mainItem;
    const wchar_t* trayItem;
};

// A choice as the table sees it: its values' views in order, and the model's
// value as an index into them.
struct Group {
    // Choices of different types hide behind the two functions below, so that a single test can
    // run them all. An empty index means that no value is held.
    const char* name;
    std::vector<Views> views;
    std::function<std::optional<size_t>(TaskChoices&)> held;
    std::function<void(TaskChoices&, std::optional<size_t>)> restore;
};

// The index is the only link between a view and its value, so both lists must have the same order
// and length. Each function keeps its own copy of the values, as the group is used long after this
// call has returned.
template <typename T>
Group GroupOf(const char* name, std::vector<Views> views, std::vector<T> values,
              morvane::Choice<T> TaskChoices::*member)
{
    return {name, std::move(views),
            [values, member](TaskChoices& c) -> std::optional<size_t> {
                const auto& value = (c.*member).Value();
                if (!value)
                    return std::nullopt;
                // A held value that is not in the list comes out as the list's length, for example
                // 3 for the three modes. No view has that index, so the check fails and the value
                // does not pass for another.
                return std::find(values.begin(), values.end(), *value) - values.begin();
            },
            [values, member](TaskChoices& c, std::optional<size_t> index) {
                (c.*member).Set(index ? std::optional<T>(values[*index]) : std::nullopt);
            }};
}

// A flag is treated as a choice with a single value: on is index 0, off is nothing held.
Group FlagGroup(const char* name, Views views, morvane::Flag TaskChoices::*member)
{
    return {name,
            {views},
            [member](TaskChoices& c) { return (c.*member).IsOn() ? std::optional<size_t>(0) : std::nullopt; },
            [member](TaskChoices& c, std::optional<size_t> index) { (c.*member).SetOn(index.has_value()); }};
}

std::vector<Group> Groups()
{
    // A new value needs its row of names and its entry in the value list at the same place. A pair
    // out of step would make the test look for the mark on the wrong control.
    return {
        GroupOf<ScheduleMode>("mode",
                              {{L"Rtiming", L"Ntiming", L"NNtiming"},
                               {L"Rtimecount", L"Ntimecount", L"NNtimecount"},
                               {L"Revent", L"Nevent", L"NNevent"}},
                              {ScheduleMode::Timing, ScheduleMode::Countdown, ScheduleMode::Event}, &TaskChoices::mode),
        GroupOf<PowerOperation>(
            "operation",
            {{L"RShutdown", L"NShutdown", L"NNShutdown"},
             {L"RReboot", L"NReboot", L"NNreboot"},
             {L"RLogoff", L"NLogOff", L"NNlogoff"},
             {L"Rhibernation", L"NHibernation", L"NNHibernation"},
             {L"RLock", L"NLock", L"NNLock"},
             {L"RCloseMonitor", L"NcloseMonitor", L"NNCloseMonitor"},
             {L"RSleep", L"NSleep", L"NNSleep"}},
            {PowerOperation::Shutdown, PowerOperation::Restart, PowerOperation::LogOff, PowerOperation::Hibernation,
             PowerOperation::Lock, PowerOperation::CloseMonitor, PowerOperation::Sleep},
            &TaskChoices::operation),
        GroupOf<morvane::Repeat>(
            "repeat",
            {{nullptr, L"NOnce", L"NNOnce"},
             {nullptr, L"NEveryDay", L"NNEveryDay"},
             {nullptr, L"NWeekdays", L"NNWeekdays"},
             {nullptr, L"NWeekend", L"NNWeekend"}},
            {morvane::Repeat::Once, morvane::Repeat::EveryDay, morvane::Repeat::Weekdays, morvane::Repeat::Weekend},
            &TaskChoices::repeat),
        FlagGroup("hints", {nullptr, L"NShowHint", L"NNShowHint"}, &TaskChoices::operationHints),
        FlagGroup("warn", {nullptr, L"NWarn", L"NNWarn"}, &TaskChoices::warnBeforeFiring),
        FlagGroup("wake", {nullptr, L"NWake", L"NNWake"}, &TaskChoices::wake),
        FlagGroup("auto run", {nullptr, L"NAutoRun", L"NNAutoRun"}, &TaskChoices::autoRun),
    };
}

// Restore sets the held value directly, as loading does; the other three go through a control, as
// the user does.
enum class Act { Restore, Click, PickMain, PickTray };
// Negative, so that neither this nor the next can be mistaken for an index.
constexpr int kLast = -2;  // the group's last value
constexpr int kNone = -1;

// The three numbers are places in a group: an index from 0, the last value or none. They are
// turned into real indexes for each group, so one table serves groups of any size.
struct Case {
    int from;
    Act act;
    int value;
    int to;
    bool needsTwoValues;  // a flag has one value, and its "last" is its first
};

// Radio buttons and menu items differ on a second go: clicking the checked button keeps the value,
// while picking the marked item clears it. Starting from none, the first value and the last makes
// sure a mark is also taken away where it was.
const Case kCases[] = {
    {kNone, Act::Click, 0, 0, false},
    {0, Act::Click, 0, 0, false},  // the checked button clicked again: nothing changes
    {0, Act::Click, kLast, kLast, true},
    {0, Act::PickMain, kLast, kLast, true},
    {kLast, Act::PickTray, 0, 0, true},
    {kNone, Act::PickTray, kLast, kLast, false},
    {0, Act::PickMain, 0, kNone, false},  // the marked item picked again: none
    {0, Act::PickTray, 0, kNone, false},
    {kLast, Act::Restore, kNone, kNone, false},
    {kNone, Act::Restore, kLast, kLast, false},
};

class ChoiceBindingTest : public MainWindowTest {
protected:
    // Checks the held value and every view of the group, the ones that must be off included, since
    // a mark left behind on another value is the likeliest slip.
    void ExpectShown(const Group& group, std::optional<size_t> held)
    {
        EXPECT_EQ(group.held(form->Choices()), held);
        for (size_t i = 0; i < group.views.size(); ++i) {
            const Views& v = group.views[i];
            // Named after the menu item, because the radio button may be missing. Narrowing each
            // character is enough for these plain names.
            SCOPED_TRACE(std::string(v.mainItem, v.mainItem + wcslen(v.mainItem)));
            // An empty optional equals no index, so with nothing held every view has to be off,
            // and no radio button is a tab stop.
            const bool on = held == i;
            if (v.radio) {
                EXPECT_EQ(Selected(v.radio), on);
                // Only the checked button of a group is a tab stop.
                EXPECT_EQ(Get<ui::RadioButton>(v.radio).IsTabStop(), on);
            }
            EXPECT_EQ(Marked(v.mainItem), on);
            EXPECT_EQ(Marked(v.trayItem), on);
        }
    }
};

}  // namespace

TEST_F(ChoiceBindingTest, EveryViewSelectsAndEveryViewFollows)
{
    // One window serves all groups and cases; each case first sets its own start, so it does not
    // depend on how the one before ended.
    for (const Group& group : Groups()) {
        const size_t last = group.views.size() - 1;
        const auto index = [&](int slot) -> std::optional<size_t> {
            if (slot == kNone)
                return std::nullopt;
            return slot == kLast ? last : static_cast<size_t>(slot);
        };
        for (const Case& c : kCases) {
            // Looking at the first value is enough: a group here has radio buttons for all its
            // values or for none.
            const bool hasRadio = group.views.front().radio != nullptr;
            // A flag shows why two values are needed: its last value is also index 0, so picking
            // "the last" from 0 would pick the marked item and end with none, not with the last.
            // Clicks are left out where there is no button to click.
            if ((c.needsTwoValues && last == 0) || (c.act == Act::Click && !hasRadio))
                continue;
            SCOPED_TRACE(testing::Message() << group.name << ": from " << c.from << " act " << static_cast<int>(c.act)
                                            << " value " << c.value);
            group.restore(form->Choices(), index(c.from));
            // The start is checked as well, so that a failure there is not put down to the act
            // that follows.
            ExpectShown(group, index(c.from));
            // Falls back to the first value only when a case names none. In the table that is a
            // restore, which does not use the target.
            const Views& target = group.views[index(c.value).value_or(0)];
            switch (c.act) {
            case Act::Restore:
                group.restore(form->Choices(), index(c.value));
                break;
            // The message is sent, not posted, so the click has been fully handled when the views
            // are checked.
            case Act::Click:
                ::SendMessageW(Get<ui::RadioButton>(target.radio).Handle(), BM_CLICK, 0, 0);
                break;
            case Act::PickMain:
                Pick(target.mainItem);
                break;
            case Act::PickTray:
                Pick(target.trayItem);
                break;
            }
            ExpectShown(group, index(c.to));
        }
    }
    EXPECT_TRUE(world.dialogs.boxes.empty());
    // Every operation was picked along the way, yet picking only chooses: nothing may reach the
    // power functions.
    EXPECT_TRUE(world.power.calls.empty());
}

// A restored selection marks the views, yet the step a user's pick takes does
// not run: Auto Run writes no shortcut.
TEST_F(ChoiceBindingTest, ARestoredSelectionRunsNoPickStep)
{
    const std::wstring link = world.shell.root + L"\\Startup\\morvane.lnk";
    form->Choices().autoRun.SetOn(true);
    EXPECT_TRUE(Marked(L"NAutoRun"));
    EXPECT_FALSE(std::filesystem::exists(link));
    // Off again without a pick, so that the pick below switches on and not off.
    form->Choices().autoRun.SetOn(false);
    Pick(L"NNAutoRun");
    // The counterpart to the check above: a pick does write to this very path, so the file's
    // absence earlier was not due to looking in the wrong place.
    EXPECT_TRUE(std::filesystem::exists(link));
}
