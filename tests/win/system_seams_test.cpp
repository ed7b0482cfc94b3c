// The real seams a task waiting for an event reads, asked of the system the
// tests run on: input, the display held on, network traffic, other programs'
// processes; and the shutdown privilege a power request needs.

#include <gtest/gtest.h>

#include <windows.h>
// The 64-bit interface rows need the socket headers before the IP helper's.
#include <winsock2.h>
#include <ws2ipdef.h>
// Keep that order.
#include <iphlpapi.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "win32/handles.h"
#include "win32/platform.h"

namespace {

std::wstring OwnExecutable()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

TEST(SystemSeamsTest, TheLastInputIsNoLaterThanNow)
{
    ui::Input& input = ui::RealPlatform().input;
    const DWORD lastInput = input.LastInputTick();
    const DWORD now = input.TickCount();
    EXPECT_GE(static_cast<LONG>(now - lastInput), 0);
}

bool UnderWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// This process holding the display on is seen as any program's request is.
// Wine's execution state answers only that a user is present, whatever is
// held: there the request cannot be seen, and only its absence is asserted.
TEST(SystemSeamsTest, TheDisplayReadsAsHeldOnlyWhileARequestHoldsIt)
{
    ui::Input& input = ui::RealPlatform().input;
    EXPECT_FALSE(input.DisplayHeldOn());
    ASSERT_NE(::SetThreadExecutionState(ES_DISPLAY_REQUIRED | ES_CONTINUOUS), 0u);
    const bool held = input.DisplayHeldOn();
    ::SetThreadExecutionState(ES_CONTINUOUS);
    EXPECT_EQ(held, !UnderWine());
    EXPECT_FALSE(input.DisplayHeldOn());
}

// Bytes received and sent over the interfaces that are up, but loopback and
// the filters stacked on an adapter, each asked of the system on its own.
struct InterfaceTraffic {
    ULONG64 received = 0;
    ULONG64 sent = 0;
};

std::optional<InterfaceTraffic> EachInterfaceOnItsOwn()
{
    const HMODULE helper = ::LoadLibraryW(L"iphlpapi.dll");
    using GetAddresses = ULONG(WINAPI*)(ULONG, ULONG, PVOID, PIP_ADAPTER_ADDRESSES, PULONG);
    using GetEntry = DWORD(WINAPI*)(PMIB_IF_ROW2);
    const auto getAddresses = reinterpret_cast<GetAddresses>(
        reinterpret_cast<void*>(::GetProcAddress(helper, "GetAdaptersAddresses")));
    const auto getEntry = reinterpret_cast<GetEntry>(reinterpret_cast<void*>(::GetProcAddress(helper, "GetIfEntry2")));
    if (!getAddresses || !getEntry)
        return std::nullopt;
    const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        result = getAddresses(AF_UNSPEC, flags, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size);
    }
    if (result != NO_ERROR)
        return std::nullopt;
    const auto* first = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data());
    InterfaceTraffic traffic;
    for (auto* adapter = first; adapter; adapter = adapter->Next) {
        MIB_IF_ROW2 row{};
        row.InterfaceIndex = adapter->IfIndex;
        if (getEntry(&row) != NO_ERROR)
            return std::nullopt;
        if (row.Type == IF_TYPE_SOFTWARE_LOOPBACK || row.InterfaceAndOperStatusFlags.FilterInterface ||
            row.OperStatus != IfOperStatusUp)
            continue;
        traffic.received += row.InOctets;
        traffic.sent += row.OutOctets;
    }
    return traffic;
}

// The total lies between two readings of it taken around the interfaces'
// counters: one direction left out, or an interface counted twice, falls
// outside as long as each direction has carried more than flows between the
// readings. The machines the tests run on have a network that has carried
// both ways, or the comparison could not tell.
TEST(SystemSeamsTest, TheTrafficIsEveryInterfaceReceivedAndSentOnce)
{
    ui::Network& network = ui::RealPlatform().network;
    const auto before = network.TrafficTotal();
    const auto each = EachInterfaceOnItsOwn();
    const auto after = network.TrafficTotal();
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(each.has_value());
    ASSERT_TRUE(after.has_value());
    ASSERT_GT(each->received, 0u);
    ASSERT_GT(each->sent, 0u);
    EXPECT_LE(*before, each->received + each->sent);
    EXPECT_GE(*after, each->received + each->sent);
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

// Whether the process token holds the shutdown privilege switched on, read
// straight from the token.
bool ShutdownPrivilegeOn()
{
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &opened))
        return false;
    const ui::UniqueHandle token(opened);
    LUID shutdown{};
    ::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &shutdown);
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenPrivileges, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (!::GetTokenInformation(token.Get(), TokenPrivileges, buffer.data(), size, &size))
        return false;
    const auto* held = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    for (DWORD i = 0; i < held->PrivilegeCount; ++i) {
        const LUID_AND_ATTRIBUTES& privilege = held->Privileges[i];
        if (privilege.Luid.LowPart == shutdown.LowPart && privilege.Luid.HighPart == shutdown.HighPart)
            return (privilege.Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    return false;
}

// The privilege is switched in this process's own token, and back: the test
// asks for no power operation.
TEST(SystemSeamsTest, TheShutdownPrivilegeIsSwitchedOnAndOffInTheProcessToken)
{
    ui::Privileges& privileges = ui::RealPlatform().privileges;
    DWORD error = 0;
    ASSERT_TRUE(privileges.SetShutdownPrivilege(true, error)) << error;
    EXPECT_TRUE(ShutdownPrivilegeOn());
    ASSERT_TRUE(privileges.SetShutdownPrivilege(false, error)) << error;
    EXPECT_FALSE(ShutdownPrivilegeOn());
}

}  // namespace
