// What a command line asks of the window, at start and handed over by a second
// start: it goes the way of the user's own clicks.

#include "app/single_instance.h"
#include "schedule/command_line.h"
#include "window_fixture.h"

namespace {

// Two ways in are tried here. CarryOut parses a command line and gives it straight to the form, as
// the program's own first start does; Send and HandOver reach the same form through a window
// message and return its reply. The tests then read the fields, marks, schedule and boxes to see
// what came of it.
class ArmingRequestTest : public MainWindowTest {
protected:
    void CarryOut(const std::vector<std::wstring>& arguments)
    {
        // A fatal assertion returns only from the function it stands in. On a parse error this
        // helper ends before the form is touched, and the calling test goes on with its own
        // checks.
        const auto parsed = morvane::ParseCommandLine(arguments);
        ASSERT_EQ(parsed.error, L"");
        form->CarryOut(parsed.command);
    }
    // As a second start of the program sends it.
    LRESULT Send(const std::wstring& text, ULONG_PTR tag = SingleInstance::kHandOverTag)
    {
        // The size is in bytes and takes in the closing zero: with two-byte characters "ab" makes
        // (2 + 1) * 2 = 6. The cast is needed because the structure holds a plain pointer, though
        // the text is only to be read.
        COPYDATASTRUCT data{tag, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
                            const_cast<wchar_t*>(text.c_str())};
        // SendMessageW comes back only when the window has dealt with the message, so the text and
        // the structure need to live no longer than this call, and the result is the window's
        // answer.
        return ::SendMessageW(form->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
    LRESULT HandOver(const std::vector<std::wstring>& arguments)
    {
        // The second value is a deadline on the system's tick count, in milliseconds. Ten seconds
        // ahead leaves a slow test run enough time; a deadline already past gets the request
        // ignored.
        return Send(SingleInstance::HandOverText(arguments, ::GetTickCount64() + 10000));
    }
    std::wstring Text(std::wstring_view combo) const { return Get<ui::ComboBox>(combo).Text(); }
};

}  // namespace

TEST_F(ArmingRequestTest, CountdownAndTimeOfDayArmThroughTheFields)
{
    // Ten minutes past 22:30 and less than 90 minutes before midnight: the countdown ends on the
    // 16th at 00:10, and the time of day asked for later has gone by.
    world.clock.now = At(2026, 12, 15, 22, 40, 0);
    CarryOut({L"/in", L"90m", L"-restart"});
    EXPECT_TRUE(Selected(L"Rtimecount"));
    EXPECT_TRUE(Marked(L"Ntimecount"));
    EXPECT_TRUE(Marked(L"NNtimecount"));
    EXPECT_EQ(Text(L"CBCount"), L"90");
    EXPECT_EQ(Text(L"CBUnit"), L"Minute");
    EXPECT_TRUE(Selected(L"RReboot"));
    EXPECT_TRUE(Marked(L"NNreboot"));
    EXPECT_TRUE(TimerOn());
    EXPECT_TRUE(Marked(L"NStart"));
    // Times are counted in days, so the difference times 1440 is in minutes: 90 minutes are 0.0625
    // of a day. The small tolerance takes up floating-point rounding.
    EXPECT_NEAR((form->Schedule().Target() - world.clock.now) * 1440, 90.0, 1e-6);
    // Fatal, because the next line reads the first balloon and must not do so on an empty list.
    ASSERT_EQ(world.shell.Balloons().size(), 1u);
    EXPECT_EQ(world.shell.Balloons()[0].title, L"Morvane - Task Begin\uFF1A");

    // 22:30 has passed today: tomorrow's.
    CarryOut({L"/AT", L"22:30"});
    EXPECT_TRUE(Selected(L"Rtiming"));
    EXPECT_TRUE(Marked(L"Ntiming"));
    EXPECT_EQ(Text(L"CBHour"), L"22");
    EXPECT_EQ(Text(L"CBMinute"), L"30");
    // The inner parentheses keep the macro from splitting the braced date at its commas. The date
    // field has moved on to the 16th together with the target, so what is shown and what is armed
    // agree.
    EXPECT_EQ(Get<ui::DatePicker>(L"DateTimePicker1").Date(), (morvane::CivilDate{2026, 12, 16}));
    EXPECT_EQ(morvane::SecondKey(form->Schedule().Target()), L"2026-12-16-22-30-0");
    EXPECT_TRUE(Selected(L"RReboot")) << "no operation given: the selection stays";
}

TEST_F(ArmingRequestTest, AnOperationAloneSelectsAndArmsNothing)
{
    CarryOut({L"/monitoroff"});
    EXPECT_TRUE(Selected(L"RCloseMonitor"));
    EXPECT_TRUE(Marked(L"NcloseMonitor"));
    EXPECT_FALSE(Marked(L"NShutdown"));
    // A second operation has to take the mark away from the first, not add its own beside it.
    CarryOut({L"/sleep"});
    EXPECT_TRUE(Selected(L"RSleep"));
    EXPECT_TRUE(Marked(L"NNSleep"));
    EXPECT_FALSE(Marked(L"NcloseMonitor"));
    EXPECT_FALSE(TimerOn());
    EXPECT_TRUE(world.shell.Balloons().empty());
}

TEST_F(ArmingRequestTest, ASecondStartHandsOverWhatItWasAsked)
{
    // No arguments: the window comes up, as "Restore" brings it.
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    HandOver({});
    EXPECT_TRUE(form->IsShowing());

    // "-s" alone: nothing to see.
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    HandOver({L"-s"});
    EXPECT_FALSE(form->IsShowing());
    EXPECT_FALSE(TimerOn());

    // With "-s" in front the rest of the command is still carried out; only the window stays
    // hidden.
    HandOver({L"-s", L"/in", L"2h", L"/lock"});
    EXPECT_FALSE(form->IsShowing());
    EXPECT_TRUE(TimerOn());
    EXPECT_TRUE(Selected(L"RLock"));
    EXPECT_EQ(Text(L"CBUnit"), L"Hour");

    HandOver({L"/cancel"});
    EXPECT_FALSE(TimerOn());
    // A target of zero stands for no task, so cancelling clears the time as well as stopping the
    // timer.
    EXPECT_EQ(form->Schedule().Target(), 0.0);
    EXPECT_TRUE(Marked(L"NStop"));

    // Anything not made by a second start is ignored, and the second start is told so.
    EXPECT_EQ(Send(L"garbage"), SingleInstance::kReplyIgnored);
    // The tag is right and the arguments are good, but they lack the form that HandOverText gives
    // them, deadline included.
    EXPECT_EQ(Send(morvane::JoinArguments({L"/in", L"2h"})), SingleInstance::kReplyIgnored);
    // The reverse: a proper text under a foreign tag. Tag and text must both fit before anything
    // is carried out.
    EXPECT_EQ(Send(SingleInstance::HandOverText({L"/in", L"2h"}, ::GetTickCount64() + 10000), 1234),
              SingleInstance::kReplyIgnored);
    // Properly handed over, but "x" is no length of time. What does not parse is ignored, without
    // a box; a refusal with a box is kept for commands that parse and cannot be done.
    EXPECT_EQ(HandOver({L"/in", L"x"}), SingleInstance::kReplyIgnored);
    // Too late: its second start has given up and said that nothing was done.
    EXPECT_EQ(Send(SingleInstance::HandOverText({L"/in", L"2h"}, ::GetTickCount64() - 1)),
              SingleInstance::kReplyIgnored);
    // The timer was stopped by the cancel above, so if one of the ignored messages had armed a
    // task it would show here.
    EXPECT_FALSE(TimerOn());
    EXPECT_TRUE(world.dialogs.boxes.empty());
}

TEST_F(ArmingRequestTest, APlainSecondStartBringsUpAWindowStartedInTheTray)
{
    form->CarryOut(morvane::ParseCommandLine({L"-s"}).command);
    EXPECT_EQ(HandOver({}), SingleInstance::kReplyDone);
    EXPECT_TRUE(form->IsShowing());
    // Windows counts a minimised window as visible, so being minimised is asked about separately.
    EXPECT_FALSE(::IsIconic(form->Handle())) << "only a taskbar button";
}

// The second start ends with the answer as its exit code; the running copy
// says why, and its task, fields and selection stay as they were.
TEST_F(ArmingRequestTest, ACommandThatCannotBeCarriedOutChangesNothing)
{
    // Made where the system can neither hibernate nor sleep.
    form.reset();
    // Set while no window exists, so it makes no difference whether the new one reads these values
    // when it is built or later.
    world.power.hibernationAllowed = false;
    world.power.sleepSupport = ui::SleepSupport::None;
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    // The task that has to survive. The cases ask for other times or other operations, so a
    // command carried out by half would show in one of the checks below.
    ASSERT_EQ(HandOver({L"/in", L"2h", L"/restart"}), SingleInstance::kReplyDone);
    const morvane::DateTime target = form->Schedule().Target();

    // The first two run past the last year that can be held: 9999999 weeks are over 190000 years,
    // and 8000 years from 2026 would end in 10026. The others ask for an operation this computer
    // lacks, with a time, alone and with a repeat, since each of these must be refused before a
    // field is changed.
    const struct {
        std::vector<std::wstring> arguments;
        const wchar_t* box;
    } cases[] = {
        {{L"/in", L"9999999w", L"/lock"},
         L"A countdown of 9999999 weeks would end after the year 9999: nothing was changed."},
        {{L"/in", L"8000y"}, L"A countdown of 8000 years would end after the year 9999: nothing was changed."},
        {{L"/at", L"7:00", L"/hibernate"}, L"Hibernation is not available on this computer: nothing was changed."},
        {{L"/hibernate"}, L"Hibernation is not available on this computer: nothing was changed."},
        {{L"/at", L"7:00", L"/every", L"day", L"/sleep"},
         L"Sleep is not available on this computer: nothing was changed."},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the single box counted below belongs to this command.
        world.dialogs.boxes.clear();
        EXPECT_EQ(HandOver(c.arguments), SingleInstance::kReplyRefused) << c.box;
        ASSERT_EQ(world.dialogs.boxes.size(), 1u) << c.box;
        EXPECT_EQ(world.dialogs.boxes[0].text, c.box);
        EXPECT_EQ(BoxKind(world.dialogs.boxes[0]), static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(form->Schedule().Target(), target) << c.box;
        EXPECT_TRUE(TimerOn());
        EXPECT_TRUE(Selected(L"Rtimecount"));
        EXPECT_EQ(Text(L"CBCount"), L"2");
        EXPECT_EQ(Text(L"CBUnit"), L"Hour");
        EXPECT_TRUE(Selected(L"RReboot")) << c.box;
        EXPECT_FALSE(Selected(L"Rhibernation")) << c.box;
        EXPECT_FALSE(Selected(L"RSleep")) << c.box;
    }
}

// The event tasks go the way of the countdown: their fields shown, then Start,
// at the first start as in a hand-over. The count and unit of one event stay
// for another, the program is looked up by pid or name, and a pid watches its
// program, every process of it.
TEST_F(ArmingRequestTest, EventsArmThroughTheirFields)
{
    constexpr wchar_t kEncoder[] = L"C:\\Tools\\encoder.exe";
    // A bare number is taken as minutes: 45 shows as "45" and "Minutes".
    CarryOut({L"-s", L"/idle", L"45", L"/monitoroff"});
    EXPECT_TRUE(Selected(L"Revent"));
    EXPECT_TRUE(Marked(L"NNevent"));
    EXPECT_EQ(Text(L"CBEvent"), L"No Input For");
    EXPECT_EQ(Text(L"CBEventCount"), L"45");
    EXPECT_EQ(Text(L"CBEventUnit"), L"Minutes");
    EXPECT_TRUE(Selected(L"RCloseMonitor"));
    EXPECT_TRUE(Marked(L"NStart"));
    Tick();
    EXPECT_EQ(Status(), L"No input: 45 minute - 0 second left");

    EXPECT_EQ(HandOver({L"/quiet", L"2h", L"/rate", L"64"}), SingleInstance::kReplyDone);
    EXPECT_EQ(Text(L"CBEvent"), L"Network Quiet For");
    EXPECT_EQ(Text(L"CBEventUnit"), L"Hours");
    // The rate is given in units of 1024 bytes a second, so 64 is held as 65536. It is read from
    // the choices, not from a field.
    EXPECT_EQ(form->Choices().quietBytesPerSecond, 64 * 1024.0);
    Tick();
    // The quiet time counts up towards its goal, where the idle time counted down. Two hours are
    // written as 120 minutes.
    EXPECT_EQ(Status(), L"Network quiet: 0 minute - 0 second of 120 minute");
    EXPECT_TRUE(Selected(L"RCloseMonitor")) << "no operation given: the selection stays";

    world.programs.StartProcess(300, kEncoder);
    // The same path in other letter case, hence the same program: waiting on process 300 has to
    // take in this one too.
    world.programs.StartProcess(304, L"c:\\tools\\ENCODER.exe");
    EXPECT_EQ(HandOver({L"/exits", L"300", L"/lock"}), SingleInstance::kReplyDone);
    EXPECT_EQ(Text(L"CBEvent"), L"Program Exits");
    EXPECT_EQ(Text(L"CBProgram"), L"encoder.exe");
    // Left from the "2h" of the quiet task; a program's exit has no count of its own to put there.
    EXPECT_EQ(Text(L"CBEventCount"), L"2");
    Tick();
    EXPECT_EQ(Status(), L"Waiting for encoder.exe to exit");
    world.programs.EndProcess(300);
    Pump();
    // Messages are worked off before looking, so that a task fired too early, by the end of the
    // first process alone, would be seen.
    world.App().ProcessMessages();
    EXPECT_TRUE(world.power.Requests().empty()) << "another process of the program still runs";
    world.programs.EndProcess(304);
    Pump();
    world.App().ProcessMessages();
    // Comparing the whole list also shows that the lock was asked for once and nothing else with
    // it.
    EXPECT_EQ(world.power.Requests(), std::vector<std::wstring>{L"LockWorkStation"});

    world.programs.StartProcess(308, kEncoder);
    // Found by name whatever the letter case, and shown as the running program's path spells it.
    // The two earlier processes have ended, so 308 is the only match.
    CarryOut({L"/exits", L"Encoder.EXE"});
    Tick();
    EXPECT_EQ(Status(), L"Waiting for encoder.exe to exit");
    EXPECT_TRUE(Marked(L"NStart"));
    HandOver({L"/cancel"});
    Tick();
    EXPECT_EQ(Status(), L"Ready");
    EXPECT_TRUE(world.dialogs.boxes.empty());
}

TEST_F(ArmingRequestTest, AProgramThatCannotBeWatchedIsRefusedAndChangesNothing)
{
    constexpr wchar_t kEncoder[] = L"C:\\Tools\\encoder.exe";
    ASSERT_EQ(HandOver({L"/idle", L"10", L"/restart"}), SingleInstance::kReplyDone);
    world.programs.StartProcess(300, kEncoder);
    // Same file name, other folder: two different programs, so the name alone does not settle
    // which is meant. Two processes of one path would not be in doubt.
    world.programs.StartProcess(304, L"C:\\Other\\encoder.exe");
    world.programs.StartProcess(400, L"C:\\Elevated\\setup.exe");
    // The process is listed and its name is known, but opening it fails; this error becomes the
    // message about another user or higher rights.
    world.programs.openErrors[400] = ERROR_ACCESS_DENIED;
    // The last argument puts it in another session than the window's, so its number is reported as
    // not found although the process exists.
    world.programs.StartProcess(500, L"C:\\Theirs\\render.exe", 2);
    // Listed, but ended by the time it is opened to be waited on.
    world.programs.StartProcess(600, L"C:\\Tools\\helper.exe");
    // Windows gives this error on opening a process number that no longer exists. The message
    // therefore differs from that for nosuch.exe, which was not found in the list at all.
    world.programs.openErrors[600] = ERROR_INVALID_PARAMETER;
    const struct {
        std::vector<std::wstring> arguments;
        const wchar_t* box;
    } cases[] = {
        {{L"/exits", L"nosuch.exe", L"/lock"}, L"nosuch.exe is not running: nothing was changed."},
        {{L"/exits", L"500"}, L"No process 500 runs in this session: nothing was changed."},
        {{L"/exits", L"encoder.exe"},
         L"More than one program named encoder.exe is running: give its full path or a process id. Nothing was "
         L"changed."},
        {{L"/exits", L"400", L"/lock"},
         L"setup.exe cannot be watched: it runs as another user or with higher rights. Nothing was changed."},
        {{L"/exits", L"helper.exe", L"/lock"},
         L"helper.exe is not running: there is nothing to wait for. Nothing was changed."},
    };
    for (const auto& c : cases) {
        world.dialogs.boxes.clear();
        EXPECT_EQ(HandOver(c.arguments), SingleInstance::kReplyRefused) << c.box;
        ASSERT_EQ(world.dialogs.boxes.size(), 1u) << c.box;
        EXPECT_EQ(world.dialogs.boxes[0].text, c.box);
        // The program is looked up and opened before the fields change, so the event shown is
        // still that of the task armed first.
        EXPECT_EQ(Text(L"CBEvent"), L"No Input For") << c.box;
        // Brings the status line up to date from the running task, so that the next check does not
        // read a text left from before.
        Tick();
        EXPECT_EQ(Status(), L"No input: 10 minute - 0 second left") << c.box;
        EXPECT_TRUE(Selected(L"RReboot")) << c.box;
    }
}
