// The power executor against a recording world: each operation makes exactly
// these requests, in this order.

#include <gtest/gtest.h>

#include "common/app_error.h"
#include "fake_world.h"
#include "fakes/fake_power.h"
#include "fakes/fake_privileges.h"
#include "power/executor.h"

namespace {

using morvane::PowerOperation;
using Calls = std::vector<std::wstring>;

// Runs the power executor against fakes that act on nothing and write each request down as text.
// The privilege and window-message fakes append to the power fake's own log, so comparing that one
// vector checks the switches, the requests and their order together. Around builds the commonest
// expectation: privilege on, the request, privilege off. The later tests make a switch or a
// request fail and check what is still logged, which error code comes back and how it reads in the
// AppError thrown.
Calls Around(const std::wstring& request) { return {L"ShutdownPrivilege on", request, L"ShutdownPrivilege off"}; }

// A window to receive the monitor-power command, standing in for the main window.
HWND Window()
{
    // Static, so the first call creates the window and every later call in any test gets the same
    // handle. It has no WS_VISIBLE style and never shows.
    static HWND hwnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    return hwnd;
}

}  // namespace

TEST(ExecutorTest, EachOperationMakesItsRequests)
{
    using ui::SleepSupport;
    using Ending = morvane::SessionEnding;
    const struct {
        PowerOperation operation;
        // ExitWindowsEx is logged with its flags and reason in hex: 0xd is EWX_SHUTDOWN 1 +
        // EWX_FORCE 4 + EWX_POWEROFF 8, and 0x19 trades the 4 for EWX_FORCEIFHUNG 0x10. The digits
        // after SetSuspendState are hibernate, force and wake events disabled, so 100 is an
        // unforced hibernation that leaves wake events on.
        Calls calls;
        // This default holds only for rows that stop before the field. A row that writes {} here
        // gets the enumerator whose value is zero instead.
        SleepSupport sleep = SleepSupport::Sleeps;
        Ending ending = Ending::AsUsual;
    } cases[] = {
        {PowerOperation::Shutdown, Around(L"ExitWindowsEx 0xd 0x80000000")},
        {PowerOperation::Restart, Around(L"ExitWindowsEx 0x6 0x80000000")},
        {PowerOperation::LogOff, {L"ExitWindowsEx 0x0 0x80000000"}},
        {PowerOperation::Hibernation, Around(L"SetSuspendState 100")},
        {PowerOperation::Lock, {L"LockWorkStation"}},
        {PowerOperation::CloseMonitor, {L"SendMessage 0x112 0xf170 2"}},
        // Sleep, never hibernation, with wake events allowed.
        {PowerOperation::Sleep, Around(L"SetSuspendState 000")},
        // Modern standby begins as the display goes off.
        {PowerOperation::Sleep, {L"SendMessage 0x112 0xf170 2"}, SleepSupport::ModernStandby},
        // Offered nowhere then, but a request that still comes is Windows's to refuse.
        {PowerOperation::Sleep, Around(L"SetSuspendState 000"), SleepSupport::None},
        // Programs let save first: no EWX_FORCE, but a hung one is still ended
        // (EWX_FORCEIFHUNG); a log-off was never forced.
        {PowerOperation::Shutdown, Around(L"ExitWindowsEx 0x19 0x80000000"), {}, Ending::LetProgramsSave},
        {PowerOperation::Restart, Around(L"ExitWindowsEx 0x12 0x80000000"), {}, Ending::LetProgramsSave},
        {PowerOperation::LogOff, {L"ExitWindowsEx 0x0 0x80000000"}, {}, Ending::LetProgramsSave},
        {PowerOperation::Sleep, Around(L"SetSuspendState 000"), {}, Ending::LetProgramsSave},
        // Forced at the user's word after a refusal: all three.
        {PowerOperation::Shutdown, Around(L"ExitWindowsEx 0xd 0x80000000"), {}, Ending::Forced},
        {PowerOperation::Restart, Around(L"ExitWindowsEx 0x6 0x80000000"), {}, Ending::Forced},
        {PowerOperation::LogOff, {L"ExitWindowsEx 0x4 0x80000000"}, {}, Ending::Forced},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.operation) * 10 + static_cast<int>(c.ending));
        // A new world for each row, because the log only grows and the comparison covers all of
        // it.
        FakeWorld world;
        world.power.sleepSupport = c.sleep;
        ExecutePowerOperation(world.power, world.privileges, world.messages, c.operation, Window(), c.ending);
        EXPECT_EQ(world.power.calls, c.calls);
    }
}

TEST(ExecutorTest, PrivilegeFailures)
{
    // The privilege sequence needs the power and privilege seams alone.
    {
        SCOPED_TRACE("privilege cannot be switched on: no request, no switching off, the code given back");
        FakePower power;
        FakePrivileges privileges(power);
        privileges.failure = ERROR_ACCESS_DENIED;
        DWORD error = 0;
        EXPECT_FALSE(ExitWindowsWithPrivilege(power, privileges, 0x0D, error));
        // The fake logs a switch before it fails it, so the attempt appears although the privilege
        // never came on.
        EXPECT_EQ(power.calls, Calls{L"ShutdownPrivilege on"});
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    {
        SCOPED_TRACE("account without the privilege: Windows refuses, the privilege goes off again");
        FakePower power;
        FakePrivileges privileges(power);
        power.exitWindowsAccepted = false;
        DWORD error = 0;
        EXPECT_FALSE(ExitWindowsWithPrivilege(power, privileges, 0x0D, error));
        // Switching off must follow a refused request just as it follows an accepted one.
        EXPECT_EQ(power.calls, Around(L"ExitWindowsEx 0xd 0x80000000"));
    }
    {
        FakePower power;
        FakePrivileges privileges(power);
        DWORD error = 0;
        EXPECT_TRUE(ExitWindowsWithPrivilege(power, privileges, 0x0D, error));
    }
}

TEST(ExecutorTest, RefusedLogOffRaisesTheSystemErrorOnce)
{
    FakeWorld world;
    world.power.exitWindowsAccepted = false;
    // Set beforehand, since without errorOnRefusal the fake leaves the last error alone when it
    // refuses.
    world.power.lastError = ERROR_ACCESS_DENIED;
    try {
        ExecutePowerOperation(world.power, world.privileges, world.messages, PowerOperation::LogOff, Window());
        // FAIL records the failure and returns from the test; it throws nothing, so the handler
        // below sees only the executor's error.
        FAIL() << "no error";
    } catch (const morvane::AppError& error) {
        const std::wstring& text = error.Message();
        EXPECT_EQ(text.rfind(L"System Error.  Code: 5.\r\n", 0), 0u) << std::string(text.begin(), text.end());
        // The first line with its line break is 25 characters, so this asks for at least two more.
        // The wording itself is left open, as it depends on the system's language.
        EXPECT_GT(text.size(), 26u);  // the system's description follows
        EXPECT_EQ(text.back(), L'.');
        // A description that already ends in a full stop must not be given a second one.
        EXPECT_NE(text[text.size() - 2], L'.');
    }
    // One entry means that the refused request was not tried again and that logging off switches
    // no privilege. It is checked before the second attempt below adds to the same log.
    EXPECT_EQ(world.power.calls, Calls{L"ExitWindowsEx 0x0 0x80000000"});

    // With no error code to report, the message is the general sentence instead of a numbered one.
    world.power.lastError = 0;
    try {
        ExecutePowerOperation(world.power, world.privileges, world.messages, PowerOperation::LogOff, Window());
        FAIL() << "no error";
    } catch (const morvane::AppError& error) {
        EXPECT_EQ(morvane::WithFullStop(error.Message()), L"A call to an OS function failed.");
    }
}

TEST(ExecutorTest, RefusedShutdownRestartHibernationAndSleepAreReported)
{
    // The code is the failed call's, read before the privilege goes off again.
    const struct {
        PowerOperation operation;
        bool privilegeFails, requestRefused;
    } cases[] = {
        {PowerOperation::Shutdown, false, true},    {PowerOperation::Restart, false, true},
        {PowerOperation::Hibernation, false, true}, {PowerOperation::Shutdown, true, false},
        {PowerOperation::Hibernation, true, false}, {PowerOperation::Sleep, false, true},
        {PowerOperation::Sleep, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.operation));
        FakeWorld world;
        world.privileges.failure = c.privilegeFails ? ERROR_PRIVILEGE_NOT_HELD : 0;
        world.power.exitWindowsAccepted = !c.requestRefused;
        // Both kinds of request are refused together, so a row need not say which of the two its
        // operation uses.
        world.power.suspendAccepted = !c.requestRefused;
        world.power.errorOnRefusal = ERROR_PRIVILEGE_NOT_HELD;
        // Makes a late read show. Switching on sets the last error to 0, the refused request sets
        // it to 1314, and switching off sets it to 0 again, so a code read after that would be 0.
        // Where the switch itself fails, the last error stays 0 and 1314 can come only from the
        // switch's error parameter.
        world.privileges.lastErrorAfterSwitch = 0;
        try {
            ExecutePowerOperation(world.power, world.privileges, world.messages, c.operation, Window());
            // Unlike FAIL, this lets the loop go on to the remaining rows.
            ADD_FAILURE() << "no error";
        } catch (const morvane::AppError& error) {
            EXPECT_EQ(error.Message().rfind(L"System Error.  Code: 1314.\r\n", 0), 0u)
                << std::string(error.Message().begin(), error.Message().end());
        }
    }
    // Lock and monitor-off are not looked at.
    FakeWorld world;
    world.power.exitWindowsAccepted = false;
    EXPECT_NO_THROW(
        ExecutePowerOperation(world.power, world.privileges, world.messages, PowerOperation::Lock, Window()));
    EXPECT_NO_THROW(
        ExecutePowerOperation(world.power, world.privileges, world.messages, PowerOperation::CloseMonitor, Window()));
}
