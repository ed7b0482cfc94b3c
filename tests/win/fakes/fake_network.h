#pragma once
// Network counters the test sets, counting how often they are read.

#include <windows.h>

#include <optional>

#include "win32/platform.h"

class FakeNetwork : public ui::Network {
public:
    std::optional<ULONG64> trafficTotal = 0;  // none: the system cannot say
    int trafficReads = 0;
    std::optional<ULONG64> TrafficTotal() override
    {
        ++trafficReads;
        return trafficTotal;
    }
};
