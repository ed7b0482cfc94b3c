#pragma once
// The system held up for a reason: what is held now, and each change logged,
// which may be the power fake's log, so that a release stands in order before
// the operation it makes way for.

#include <optional>
#include <string>

#include "call_log.h"
#include "win32/platform.h"

class FakePowerRequests : public ui::PowerRequests {
public:
    explicit FakePowerRequests(CallLog& log) : log_(log) {}
    void HoldSystem(const std::wstring& reason) override
    {
        held = reason;
        log_.push_back(L"HoldSystem " + reason);
    }
    void ReleaseSystem() override
    {
        held.reset();
        log_.push_back(L"ReleaseSystem");
    }

    // The reason the system is held for now; none while it is free to sleep.
    std::optional<std::wstring> held;

private:
    CallLog& log_;
};
