// A long session in one process: the shown window armed again and again, its
// ticks and alarm delivered by the system, with the warning counting down;
// hundreds of Start/Stop cycles, language switches and About openings. After a
// warm-up round of each, the process holds no more kernel handles, GDI or USER
// objects than before, and each round's operations leave less heap behind them
// than the smallest leak worth finding.

#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "about/about_window.h"
#include "window_fixture.h"

namespace {

// NtQuerySystemInformation's SystemHandleInformation, declared here because
// MinGW's headers leave it out. Wine fills the owner as a full process id.
constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);
struct SystemHandleEntry {
    ULONG ownerPid;
    UCHAR objectType;
    UCHAR flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};
struct SystemHandleTable {
    ULONG count;
    SystemHandleEntry entries[1];
};
using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

// The handles in this process's table. Wine 8 answers GetProcessHandleCount
// with 0, but its server hands out the system-wide table, and that moves with
// every handle opened or closed (the test checks that before relying on it).
// Windows answers GetProcessHandleCount, and its table names owners by only
// their low 16 bits, so there the count comes from the direct call.
long KernelHandles()
{
    DWORD direct = 0;
    if (::GetProcessHandleCount(::GetCurrentProcess(), &direct) && direct != 0)
        return static_cast<long>(direct);
    const auto query = reinterpret_cast<QuerySystemInformation>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query)
        return -1;
    std::vector<unsigned char> buffer(1 << 16);
    LONG status;
    while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), nullptr)) ==
           kStatusInfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status < 0)
        return -1;
    const auto* table = reinterpret_cast<const SystemHandleTable*>(buffer.data());
    long own = 0;
    for (ULONG i = 0; i < table->count; ++i)
        if (table->entries[i].ownerPid == ::GetCurrentProcessId())
            ++own;
    return own;
}

// Wine 8 answers GetGuiResources with 0. Its GDI and USER handle tables are
// the process's own, though, and a handle whose high word is 0 names whatever
// object holds that slot, so probing every slot counts what lives.
long GdiObjects()
{
    if (const DWORD direct = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS))
        return static_cast<long>(direct);
    long live = 0;
    for (ULONG_PTR slot = 0; slot <= 0xFFFF; ++slot)
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(slot)) != 0)
            ++live;
    return live;
}

BOOL CALLBACK CountWindow(HWND, LPARAM counter)
{
    ++*reinterpret_cast<long*>(counter);
    return TRUE;
}

BOOL CALLBACK CountWindowAndDescendants(HWND window, LPARAM counter)
{
    CountWindow(window, counter);
    ::EnumChildWindows(window, CountWindow, counter);
    return TRUE;
}

// Under Wine: this thread's windows and the live menus, the USER objects the
// program makes (its icons are made once, at start). USER handles take the
// even slots from 0x20 up.
long UserObjects()
{
    if (const DWORD direct = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS))
        return static_cast<long>(direct);
    long live = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), CountWindowAndDescendants, reinterpret_cast<LPARAM>(&live));
    for (ULONG_PTR slot = 0x20; slot <= 0xFFFF; slot += 2)
        if (::IsMenu(reinterpret_cast<HMENU>(slot)))
            ++live;
    return live;
}

// Committed private memory. Wine 8 answers PrivateUsage with 0 but keeps
// PagefileUsage as its own sum of committed private pages, which moves with
// every heap growth.
SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof counters);
    return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

// The bytes handed out by every heap of the process. Unlike the committed
// pages, which grow in steps of many kilobytes, this sees a few bytes kept.
long HeapBytes()
{
    std::vector<HANDLE> heaps(::GetProcessHeaps(0, nullptr) + 8);
    const DWORD count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    long used = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
        if (!::HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (::HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                used += static_cast<long>(entry.cbData);
        ::HeapUnlock(heaps[i]);
    }
    return used;
}

struct Counts {
    long kernelHandles;
    long gdiObjects;
    long userObjects;
    SIZE_T privateBytes;
};

Counts Take() { return {KernelHandles(), GdiObjects(), UserObjects(), PrivateBytes()}; }

// A leak of 100 bytes in each operation of a round must be found: the heap
// may keep a quarter of that, for the odd block a round leaves in a cache.
constexpr long kSmallestLeak = 100;
constexpr long kAllowedPerOperation = kSmallestLeak / 4;

// A count proves nothing unless it sees objects come and go.
template <typename Make, typename Free>
void ExpectCountFollows(long (*count)(), Make make, Free free)
{
    const long at = count();
    ASSERT_GT(at, 0);
    std::vector<decltype(make())> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(make());
    EXPECT_EQ(count(), at + 3);
    for (auto object : made)
        free(object);
    EXPECT_EQ(count(), at);
}

// The shipped language files, built beside the test program.
std::wstring ShippedLanguageFolder()
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring program = path;
    return program.substr(0, program.find_last_of(L'\\') + 1) + L"Language\\";
}

class SoakTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        const std::wstring folder = world.shell.root + L"\\Program\\Language\\";
        std::filesystem::create_directories(folder);
        for (const wchar_t* name : {L"German.ini", L"English.ini"})
            std::filesystem::copy_file(ShippedLanguageFolder() + name, folder + name);
        about = std::make_unique<AboutWindow>(world.App(), world.Platform(), form->Handle());
        auto& close = about->Get<ui::Button>(L"BtnClose");
        close.OnClick = [this, closeWindow = close.OnClick] {
            ++aboutCloses;
            closeWindow();
        };
    }
    void TearDown() override
    {
        about.reset();
        MainWindowTest::TearDown();
    }

    // The fake keeps every request it hears; dropped as they come, its records
    // do not count as the program's memory.
    void ForgetRecords()
    {
        world.shell.notifications.clear();
        world.power.calls.clear();
    }

    // Countdowns of two seconds, shown, each ticking as its texts turn and
    // fired by the alarm; the operations are the ticks, the alarm's included.
    long Countdowns(int count)
    {
        auto& timer = Get<ui::Timer>(L"TimerTime");
        const auto ticksBefore = timer.FireCount();
        long requests = 0;
        for (int i = 0; i < count; ++i) {
            StartSecondsCountdown(L"2");
            EXPECT_TRUE(RunUntil([&] { return !world.power.calls.empty() && !TimerOn(); }, 6000));
            for (const auto& call : world.power.calls)
                requests += call.rfind(L"ExitWindowsEx", 0) == 0;
            ForgetRecords();
        }
        EXPECT_EQ(requests, count);
        return static_cast<long>(timer.FireCount() - ticksBefore) + requests;
    }
    void StartStop(int cycles)
    {
        for (int cycle = 0; cycle < cycles; ++cycle) {
            Click(L"BStart");
            Click(L"BStop");
            ForgetRecords();
        }
        EXPECT_FALSE(TimerOn());
        EXPECT_TRUE(Marked(L"NStop"));
    }

    // German first, so that an even number of switches ends in English.
    void Languages(int switches)
    {
        for (int i = 0; i < switches; ++i) {
            const bool german = i % 2 == 0;
            Pick(german ? L"NDeutsch" : L"NEnglish");
            ASSERT_EQ(form->CurrentLanguage(), german ? L"German" : L"English");
            ASSERT_EQ(about->Caption(), german ? L"\u00DCber Lindqvar" : L"About Lindqvar");
        }
    }

    // The close button's click waits in the queue for the About window's own loop.
    void Abouts(int openings)
    {
        const int closedBefore = aboutCloses;
        for (int i = 0; i < openings; ++i) {
            ::PostMessageW(about->Get<ui::Button>(L"BtnClose").Handle(), BM_CLICK, 0, 0);
            Pick(L"NAbout");
            ForgetRecords();
        }
        EXPECT_EQ(aboutCloses - closedBefore, openings);
        EXPECT_FALSE(about->IsShowing());
        EXPECT_TRUE(::IsWindowEnabled(form->Handle()));
    }

    std::unique_ptr<AboutWindow> about;
    int aboutCloses = 0;
};

}  // namespace

TEST_F(SoakTest, ShownCountdownsAndHundredsOfRoundsLeakNothing)
{
    ExpectCountFollows(
        KernelHandles, [] { return ::CreateEventW(nullptr, FALSE, FALSE, nullptr); },
        [](HANDLE event) { ::CloseHandle(event); });
    ExpectCountFollows(
        GdiObjects, [] { return ::CreateSolidBrush(RGB(1, 2, 3)); }, [](HBRUSH brush) { ::DeleteObject(brush); });
    ExpectCountFollows(
        UserObjects, [] { return ::CreatePopupMenu(); }, [](HMENU menu) { ::DestroyMenu(menu); });
    {
        const long at = HeapBytes();
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 50; ++i)
            blocks.push_back(std::make_unique<char[]>(kSmallestLeak));
        EXPECT_GE(HeapBytes(), at + 50 * kSmallestLeak);
    }
    ASSERT_FALSE(HasFailure());

    world.clock.followRealTime = true;
    ::ShowWindow(form->Handle(), SW_SHOW);
    Pick(L"NWarn");
    ASSERT_TRUE(Marked(L"NWarn"));

    // Caches, first-time class registrations and lazily opened keys settle here.
    Countdowns(1);
    StartStop(1);
    Languages(2);
    Abouts(1);
    // The first painting of lists whose items a language replaced fills the
    // system's text caches, which the next language empties again.
    Countdowns(1);
    const Counts before = Take();

    struct Round {
        const char* name;
        std::function<long()> run;  // returns its operations
    };
    const Round rounds[] = {
        {"countdowns", [&] { return Countdowns(5); }},
        {"Start/Stop",
         [&] {
             StartStop(500);
             return 500L;
         }},
        {"languages",
         [&] {
             Languages(200);
             return 200L;
         }},
        {"About",
         [&] {
             Abouts(200);
             return 200L;
         }},
    };
    for (const Round& round : rounds) {
        const long heapBefore = HeapBytes();
        const DWORD started = ::GetTickCount();
        const long operations = round.run();
        const long kept = HeapBytes() - heapBefore;
        std::printf("soak, %s: %ld operations in %lu ms, heap %+ld bytes\n", round.name, operations,
                    ::GetTickCount() - started, kept);
        EXPECT_GT(operations, 0);
        EXPECT_LT(kept, operations * kAllowedPerOperation) << round.name;
    }
    const Counts after = Take();

    std::printf("soak: kernel handles %ld -> %ld, GDI %ld -> %ld, USER %ld -> %ld, private %llu -> %llu bytes\n",
                before.kernelHandles, after.kernelHandles, before.gdiObjects, after.gdiObjects, before.userObjects,
                after.userObjects, static_cast<unsigned long long>(before.privateBytes),
                static_cast<unsigned long long>(after.privateBytes));
    EXPECT_EQ(after.kernelHandles, before.kernelHandles);
    EXPECT_LE(after.gdiObjects, before.gdiObjects);
    EXPECT_LE(after.userObjects, before.userObjects);
}
