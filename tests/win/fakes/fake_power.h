#pragma once
// Power requests that are recorded, never made, with switches for each way the
// system can refuse them.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "call_log.h"
#include "win32/platform.h"

class FakePower : public ui::Power {
public:
    // The calls to the power seam, in the order made; the window-message and
    // privilege fakes handed this log write the monitor's request and the
    // privilege's switches into it as well.
    CallLog calls;
    // Of those, the requests themselves: what was asked of Windows.
    std::vector<std::wstring> Requests() const
    {
        std::vector<std::wstring> requests;
        for (const auto& call : calls)
            if (call.rfind(L"ExitWindowsEx", 0) == 0 || call == L"LockWorkStation" ||
                call.rfind(L"SetSuspendState", 0) == 0 || call.rfind(L"SendMessage", 0) == 0)
                requests.push_back(call);
        return requests;
    }
    // Called as each request to Windows is made, once logged: a test looks at
    // what the program had done by then.
    std::function<void()> onRequest;
    bool exitWindowsAccepted = true;
    bool suspendAccepted = true;
    bool hibernationAllowed = true;
    ui::SleepSupport sleepSupport = ui::SleepSupport::Sleeps;
    bool wakeTimersAllowed = true;
    DWORD lastError = 0;
    // What a refused ExitWindowsEx or SetSuspendState leaves as the last error.
    std::optional<DWORD> errorOnRefusal;
    bool ExitWindowsEx(UINT flags, DWORD reason) override
    {
        calls.push_back(L"ExitWindowsEx " + Hex(flags) + L" " + Hex(reason));
        Requested();
        if (!exitWindowsAccepted && errorOnRefusal)
            lastError = *errorOnRefusal;
        return exitWindowsAccepted;
    }
    bool LockWorkStation() override
    {
        calls.push_back(L"LockWorkStation");
        Requested();
        return true;
    }
    bool SetSuspendState(bool hibernate, bool force, bool wakeupEventsDisabled) override
    {
        calls.push_back(L"SetSuspendState " + std::to_wstring(hibernate) + std::to_wstring(force) +
                        std::to_wstring(wakeupEventsDisabled));
        Requested();
        if (!suspendAccepted && errorOnRefusal)
            lastError = *errorOnRefusal;
        return suspendAccepted;
    }
    bool HibernationAllowed() override { return hibernationAllowed; }
    ui::SleepSupport SupportedSleep() override { return sleepSupport; }
    bool WakeTimersAllowed() override { return wakeTimersAllowed; }
    void KeepSystemAwake(bool on) override { calls.push_back(on ? L"KeepSystemAwake on" : L"KeepSystemAwake off"); }
    // The alarm's timer is set for real, never with resume: a test must not
    // wake this machine. What was asked is kept here, the last setting last.
    std::vector<bool> timerResumes;
    bool resumeSupported = true;
    bool SetWaitableTimer(HANDLE timer, const LARGE_INTEGER& due, bool resume) override
    {
        timerResumes.push_back(resume);
        lastError = resume && !resumeSupported ? ERROR_NOT_SUPPORTED : 0;
        return ::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) != FALSE;
    }
    DWORD LastError() override { return lastError; }

private:
    void Requested() const
    {
        if (onRequest)
            onRequest();
    }
};
