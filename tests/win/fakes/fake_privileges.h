#pragma once
// The shutdown privilege switched on and off, recorded in the power fake's log
// so that each switch stands in order with the request it is made for.

#include <windows.h>

#include <optional>

#include "fake_power.h"
#include "win32/platform.h"

class FakePrivileges : public ui::Privileges {
public:
    explicit FakePrivileges(FakePower& power) : power_(power) {}

    // What every switch fails with; 0 lets each succeed.
    DWORD failure = 0;
    // What the thread's last error (the power fake's) becomes once a switch
    // succeeds, as the real adjustment overwrites it; unset leaves it alone.
    std::optional<DWORD> lastErrorAfterSwitch;

    bool SetShutdownPrivilege(bool enabled, DWORD& error) override
    {
        power_.calls.push_back(enabled ? L"ShutdownPrivilege on" : L"ShutdownPrivilege off");
        if (failure) {
            error = failure;
            return false;
        }
        if (lastErrorAfterSwitch)
            power_.lastError = *lastErrorAfterSwitch;
        return true;
    }

private:
    FakePower& power_;
};
