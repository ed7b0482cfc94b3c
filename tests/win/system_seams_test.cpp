// The real seams a task waiting for an event reads, asked once each of the
// system the tests run on: input, network traffic, other programs' processes.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "win32/handles.h"
#include "win32/platform.h"

namespace {

std::wstring OwnExecutable()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

TEST(SystemSeamsTest, TheLastInputIsNoLaterThanNowAndTheTrafficCanBeRead)
{
    ui::Input& input = ui::RealPlatform().input;
    const DWORD lastInput = input.LastInputTick();
    const DWORD now = input.TickCount();
    EXPECT_GE(static_cast<LONG>(now - lastInput), 0);
    input.DisplayHeldOn();  // answers, whatever the machine's state

    const auto before = ui::RealPlatform().network.TrafficTotal();
    ASSERT_TRUE(before.has_value());
    const auto after = ui::RealPlatform().network.TrafficTotal();
    ASSERT_TRUE(after.has_value());
    EXPECT_GE(*after, *before);
}

TEST(SystemSeamsTest, ListsThisProcessWithItsPathSessionAndWindow)
{
    ui::RunningPrograms& programs = ui::RealPlatform().programs;
    const DWORD self = ::GetCurrentProcessId();
    const auto processes = programs.Processes();
    ASSERT_TRUE(processes.has_value());
    const auto found = std::find_if(processes->begin(), processes->end(),
                                    [self](const ui::ProcessInfo& process) { return process.pid == self; });
    ASSERT_NE(found, processes->end());
    EXPECT_EQ(::CompareStringOrdinal(found->path.c_str(), -1, OwnExecutable().c_str(), -1, TRUE), CSTR_EQUAL)
        << found->path;
    EXPECT_EQ(found->session, programs.OwnSession());
    EXPECT_NE(programs.OwnSession(), ui::kUnknownSession);

    const ui::UniqueWindow window(::CreateWindowExW(0, L"STATIC", L"A program's window",
                                                    WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                                    nullptr, nullptr));
    ASSERT_TRUE(window);
    const auto listed = programs.ProgramsWithWindows();
    const auto mine = std::find_if(listed.begin(), listed.end(),
                                   [self](const ui::ProgramWindow& program) { return program.pid == self; });
    ASSERT_NE(mine, listed.end());
    EXPECT_EQ(mine->title, L"A program's window");
    EXPECT_EQ(mine->path, found->path);
}

TEST(SystemSeamsTest, AWatchedProcessSignalsItsEndAndAGoneOneCannotBeWatched)
{
    ui::RunningPrograms& programs = ui::RealPlatform().programs;
    // This test program once more, running no test: it ends at once.
    std::wstring command = L"\"" + OwnExecutable() + L"\" --gtest_filter=-*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &startup, &child));
    const ui::UniqueHandle childProcess(child.hProcess), childThread(child.hThread);
    // The handle held above keeps the pid from being reused while it is opened.
    const ui::ProcessWait wait = programs.OpenForWait(child.dwProcessId);
    ASSERT_TRUE(wait.handle) << wait.error;
    EXPECT_EQ(::WaitForSingleObject(wait.handle.Get(), 30000), WAIT_OBJECT_0);

    // Pids are multiples of four: this one is never a process.
    const ui::ProcessWait none = programs.OpenForWait(0xFFFFFFF3);
    EXPECT_FALSE(none.handle);
    EXPECT_NE(none.error, 0u);
}

}  // namespace
