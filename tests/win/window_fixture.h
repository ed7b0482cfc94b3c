#pragma once
// Builds the real main window against a FakeWorld and drives it with messages.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/warning_window.h"
#include "fake_world.h"
#include "win32/application.h"
#include "win32/controls/bevel.h"
#include "win32/controls/image.h"
#include "win32/controls/label.h"
#include "win32/controls/panel.h"

// A local date-time, for the fake clock.
inline morvane::DateTime At(int year, int month, int day, int hour, int minute, int second, int ms = 0)
{
    return morvane::ComposeDateTime(*morvane::EncodeDate(year, month, day),
                                    *morvane::EncodeTime(hour, minute, second, ms));
}

// A box's buttons and icon, whatever brings it to the front.
inline UINT BoxKind(const RecordedBox& box) { return box.type & ~static_cast<UINT>(MB_SETFOREGROUND | MB_TOPMOST); }

// Dispatches what is waiting, as the message loop would.
inline void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Keeps dispatching for a while, so that timers come due.
inline void PumpFor(DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < milliseconds) {
        Pump();
        ::Sleep(5);
    }
}

class MainWindowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        world.App().SetTitle(L"Morvane");
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
    }
    void TearDown() override { form.reset(); }

    // Runs the program's own loop, with its timers and alarm, until the condition
    // holds or the time is up; true when it holds.
    bool RunUntil(const std::function<bool()>& done, DWORD timeoutMs)
    {
        // A thread timer wakes the loop to look at the time.
        const UINT_PTR waker = ::SetTimer(nullptr, 0, 50, nullptr);
        const DWORD start = ::GetTickCount();
        world.App().RunWhile([&] { return !done() && ::GetTickCount() - start < timeoutMs; });
        ::KillTimer(nullptr, waker);
        return done();
    }

    template <typename T>
    T& Get(std::wstring_view name) const
    {
        return form->Get<T>(name);
    }
    // A click on a button, as the user's.
    void Click(std::wstring_view button) { ::SendMessageW(Get<ui::Button>(button).Handle(), BM_CLICK, 0, 0); }
    // A pick of a menu item from either menu.
    void Pick(std::wstring_view item)
    {
        ::SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(Get<ui::MenuItem>(item).CommandId(), 0), 0);
    }
    bool Marked(std::wstring_view item) const { return Get<ui::MenuItem>(item).IsChecked(); }
    bool Selected(std::wstring_view radio) const { return Get<ui::RadioButton>(radio).IsChecked(); }
    // A selection made as a restored setting makes it: no pick, every view follows.
    void ChooseMode(std::optional<morvane::ScheduleMode> mode) { form->Choices().mode.Set(mode); }
    void ChooseOperation(std::optional<morvane::PowerOperation> operation) { form->Choices().operation.Set(operation); }
    void SetField(std::wstring_view combo, const std::wstring& text) { Get<ui::ComboBox>(combo).SetText(text); }
    // A user's pick from a list: the list tells its window of the change.
    void Choose(std::wstring_view combo, int index)
    {
        Notify(combo, CBN_SELCHANGE, [&](ui::ComboBox& box) { box.SetItemIndex(index); });
    }
    // The list opens, as at a click on its arrow.
    void Open(std::wstring_view combo)
    {
        Notify(combo, CBN_DROPDOWN, [](ui::ComboBox&) {});
    }
    void Notify(std::wstring_view combo, WORD code, const std::function<void(ui::ComboBox&)>& before)
    {
        auto& box = Get<ui::ComboBox>(combo);
        before(box);
        ::SendMessageW(::GetParent(box.Handle()), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box.Handle()), code),
                       reinterpret_cast<LPARAM>(box.Handle()));
    }
    // A countdown of that many seconds, started as the user starts it.
    void StartSecondsCountdown(const std::wstring& count)
    {
        ChooseMode(morvane::ScheduleMode::Countdown);
        SetField(L"CBCount", count);
        Get<ui::ComboBox>(L"CBUnit").SetItemIndex(2);
        Click(L"BStart");
    }
    // One beat of the task timer, as the system delivers it.
    void Tick() { ::SendMessageW(form->Handle(), WM_TIMER, Get<ui::Timer>(L"TimerTime").Id(), 0); }
    std::wstring Status() const { return Get<ui::StatusBar>(L"TntStatusBar1").SimpleText(); }
    // The main window's warning, made at the first warning; nullptr before.
    WarningWindow* FindWarning() const
    {
        for (ui::Form* open : world.App().Forms())
            if (auto* warning = dynamic_cast<WarningWindow*>(open);
                warning && ::GetWindow(warning->Handle(), GW_OWNER) == form->Handle())
                return warning;
        return nullptr;
    }
    // A click on one of the warning's buttons, and the loop's turn after it,
    // at which an answered warning goes.
    void PressOnWarning(std::wstring_view button)
    {
        WarningWindow* warning = FindWarning();
        ASSERT_NE(warning, nullptr);
        ::SendMessageW(warning->Get<ui::Button>(button).Handle(), BM_CLICK, 0, 0);
        Pump();
    }
    bool TimerOn() const { return Get<ui::Timer>(L"TimerTime").IsEnabled(); }

    FakeWorld world;
    std::unique_ptr<MainWindow> form;
};
