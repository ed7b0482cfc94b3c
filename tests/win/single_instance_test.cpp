// The one running copy: which starts count as second ones, and how a second
// start ends when the running copy answers, hangs, is still starting, is on its
// way out or runs with rights of its own. The running copy lives on a thread of
// its own here, as it would in a process of its own.

#include <gtest/gtest.h>
#include <windows.h>

#include <sddl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "app/single_instance.h"
#include "fake_world.h"
#include "file_helpers.h"
#include "schedule/command_line.h"

namespace {

using Role = SingleInstance::Role;
using Status = SingleInstance::HandOverStatus;

// Short waits, with room for a loaded machine: what is tested is which way a
// hand-over ends, not how long it waits.
const SingleInstance::Patience kQuick{1000, 2000, 1500};

// A key no other test shares.
std::wstring KeyFor(const wchar_t* name)
{
    return L"C:\\morvane-test\\" + std::to_wstring(::GetCurrentProcessId()) + L"\\" + name;
}

LRESULT CALLBACK AnsweringProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COPYDATA)
        return ::GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// A running copy: its guard and, unless it is still starting or killed before
// its window came, a window that answers hand-overs with a reply of the test's
// choosing.
class RunningCopy {
public:
    enum class Behaviour { Answers, Hangs, Starting, Ending, EndsSoon, Killed };

    RunningCopy(const std::wstring& key, Behaviour behaviour, LRESULT reply = SingleInstance::kReplyDone)
        : thread_([=, this] { Run(key, behaviour, reply); })
    {
        while (!ready_)
            ::Sleep(1);
    }
    ~RunningCopy()
    {
        stop_ = true;
        thread_.join();
    }

private:
    void Run(const std::wstring& key, Behaviour behaviour, LRESULT reply)
    {
        // Killed: the guard is never let go, as when the process is ended from outside.
        auto* guard = new SingleInstance(key);
        std::unique_ptr<SingleInstance> owned(behaviour == Behaviour::Killed ? nullptr : guard);
        HWND window = nullptr;
        if (behaviour != Behaviour::Starting && behaviour != Behaviour::Killed) {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = AnsweringProc;
            windowClass.hInstance = ::GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"MorvaneTestRunningCopy";
            ::RegisterClassW(&windowClass);
            window = ::CreateWindowW(L"MorvaneTestRunningCopy", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     windowClass.hInstance, nullptr);
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reply);
            guard->Publish(window);
        }
        if (behaviour == Behaviour::Ending || behaviour == Behaviour::EndsSoon)
            guard->MarkEnding();
        ready_ = true;
        if (behaviour == Behaviour::EndsSoon || behaviour == Behaviour::Killed) {
            ::Sleep(200);
        } else {
            // A hung copy never looks at its messages.
            while (!stop_) {
                MSG msg;
                while (behaviour != Behaviour::Hangs && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                    ::DispatchMessageW(&msg);
                ::Sleep(5);
            }
        }
        if (window)
            ::DestroyWindow(window);
    }

    std::atomic<bool> ready_ = false;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

TEST(SingleInstanceTest, CopiesThatShareASettingsFolderAreOneProgram)
{
    FakeWorld here, there, renamed;
    for (FakeWorld* world : {&there, &renamed})
        world->shell.folders[CSIDL_APPDATA] = here.shell.folders[CSIDL_APPDATA];
    there.shell.executablePath = there.shell.root + L"\\Program\\MORVANE.EXE";
    renamed.shell.executablePath = here.shell.root + L"\\Program\\timer.exe";

    SingleInstance first(SingleInstance::KeyOf(here.shell));
    EXPECT_EQ(first.GetRole(), Role::First);
    EXPECT_EQ(SingleInstance(SingleInstance::KeyOf(there.shell)).GetRole(), Role::Second) << "another folder, one name";
    EXPECT_EQ(SingleInstance(SingleInstance::KeyOf(renamed.shell)).GetRole(), Role::First) << "settings of its own";
}

TEST(SingleInstanceTest, ACopyWithItsSettingsBesideItIsOneProgramWithTheCopiesStartedFromThere)
{
    FakeWorld home, stick, again;
    for (FakeWorld* world : {&stick, &again})
        world->shell.folders[CSIDL_APPDATA] = home.shell.folders[CSIDL_APPDATA];
    WriteBytes(stick.shell.root + L"\\Program\\set.ini", "[set]\r\n");
    again.shell.executablePath = stick.shell.executablePath;

    SingleInstance first(SingleInstance::KeyOf(home.shell));
    {
        SingleInstance onStick(SingleInstance::KeyOf(stick.shell));
        EXPECT_EQ(onStick.GetRole(), Role::First) << "settings of its own";
        EXPECT_EQ(SingleInstance(SingleInstance::KeyOf(again.shell)).GetRole(), Role::Second) << "from the same folder";
    }
    stick.shell.readOnlyFolders.insert(stick.shell.root + L"\\Program\\");
    EXPECT_EQ(SingleInstance(SingleInstance::KeyOf(stick.shell)).GetRole(), Role::Second)
        << "a folder it cannot write to: its settings are the ones in AppData";
}

TEST(SingleInstanceTest, ASecondStartEndsWithWhatTheRunningCopyAnswers)
{
    const struct {
        LRESULT reply;
        int exitCode;
        bool message;
    } cases[] = {
        {SingleInstance::kReplyDone, morvane::kExitDone, false},
        // The running copy has said why itself.
        {SingleInstance::kReplyRefused, morvane::kExitRefused, false},
        {SingleInstance::kReplyIgnored, morvane::kExitNotReached, true},
    };
    for (const auto& c : cases) {
        const std::wstring key = KeyFor(L"answers");
        RunningCopy running(key, RunningCopy::Behaviour::Answers, c.reply);
        SingleInstance second(key);
        ASSERT_EQ(second.GetRole(), Role::Second);
        const auto result = second.HandOver({L"/in", L"5"}, kQuick);
        EXPECT_EQ(result.status, Status::Answered);
        EXPECT_EQ(result.reply, c.reply);
        const auto end = SingleInstance::EndOf(result);
        EXPECT_EQ(end.exitCode, c.exitCode) << c.reply;
        EXPECT_EQ(!end.message.empty(), c.message) << c.reply;
    }
}

TEST(SingleInstanceTest, AHandOverThatReachesNobodyEndsWithCode4AndSaysWhy)
{
    const struct {
        RunningCopy::Behaviour behaviour;
        Status status;
        const wchar_t* says;
    } cases[] = {
        {RunningCopy::Behaviour::Hangs, Status::Hung, L"does not answer"},
        {RunningCopy::Behaviour::Starting, Status::Starting, L"has not finished starting"},
        {RunningCopy::Behaviour::Ending, Status::Ending, L"closing"},
    };
    for (const auto& c : cases) {
        const std::wstring key = KeyFor(L"nobody");
        RunningCopy running(key, c.behaviour);
        SingleInstance second(key);
        const auto result = second.HandOver({L"/cancel"}, kQuick);
        EXPECT_EQ(result.status, c.status) << c.says;
        const auto end = SingleInstance::EndOf(result);
        EXPECT_EQ(end.exitCode, morvane::kExitNotReached);
        EXPECT_NE(end.message.find(c.says), std::wstring::npos) << end.message;
        EXPECT_EQ(second.GetRole(), Role::Second);
    }
}

TEST(SingleInstanceTest, ACopyOnItsWayOutIsWaitedForAndThisStartRunsInstead)
{
    for (const auto behaviour : {RunningCopy::Behaviour::EndsSoon, RunningCopy::Behaviour::Killed}) {
        const std::wstring key = KeyFor(behaviour == RunningCopy::Behaviour::Killed ? L"killed" : L"ends");
        std::unique_ptr<SingleInstance> second;
        {
            RunningCopy running(key, behaviour);
            second = std::make_unique<SingleInstance>(key);
            const auto result = second->HandOver({L"/in", L"5"}, kQuick);
            EXPECT_EQ(result.status, Status::TookOver);
            EXPECT_EQ(second->GetRole(), Role::First);
        }
        // It is the running copy now: the next start hands over to it.
        EXPECT_EQ(SingleInstance(key).GetRole(), Role::Second);
    }
}

TEST(SingleInstanceTest, AGuardMadeWithRightsThisStartLacksShutsItOut)
{
    const std::wstring key = KeyFor(L"elevated");
    // A security descriptor that grants nobody anything, as an elevated copy's
    // guard is to a normal start.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:", SDDL_REVISION_1, &descriptor, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const HANDLE elevated = ::CreateMutexW(&attributes, TRUE, SingleInstance::GuardName(key).c_str());
    ::LocalFree(descriptor);
    ASSERT_NE(elevated, nullptr);

    SingleInstance start(key);
    EXPECT_EQ(start.GetRole(), Role::ShutOut);
    ::CloseHandle(elevated);
}

// The running copy's words live in a mapped view: one left mapped would keep
// the mapping alive after the copy ends.
TEST(SingleInstanceTest, AViewIsUnmappedWhenItsOwnerGoes)
{
    const ui::UniqueHandle mapping(
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr));
    ASSERT_TRUE(mapping);
    const auto state = [](const void* address) {
        MEMORY_BASIC_INFORMATION info{};
        return ::VirtualQuery(address, &info, sizeof info) ? info.State : 0;
    };
    const void* address = nullptr;
    {
        const ui::UniqueView view(::MapViewOfFile(mapping.Get(), FILE_MAP_WRITE, 0, 0, 4096));
        ASSERT_TRUE(view);
        address = view.Get();
        EXPECT_EQ(state(address), static_cast<DWORD>(MEM_COMMIT));
    }
    EXPECT_EQ(state(address), static_cast<DWORD>(MEM_FREE));
}

}  // namespace
