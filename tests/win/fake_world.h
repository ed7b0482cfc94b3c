#pragma once
// The whole system as window tests see it: one fake per seam, composed. It
// records what the program asks of the system, answers message boxes and menus
// from a script and keeps a clock that only moves when told. Windows are handed
// its Platform when they are made, and the application they are made in: each
// test its own, so no window of an earlier test lingers in its list. A test that
// needs only some seams sets up only those fakes (tests/win/fakes).

#include "fakes/fake_appearance.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_context_menus.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_input.h"
#include "fakes/fake_load.h"
#include "fakes/fake_network.h"
#include "fakes/fake_power.h"
#include "fakes/fake_power_requests.h"
#include "fakes/fake_privileges.h"
#include "fakes/fake_process.h"
#include "fakes/fake_running_programs.h"
#include "fakes/fake_shell.h"
#include "fakes/fake_time.h"
#include "fakes/fake_window_messages.h"
#include "win32/application.h"
#include "win32/platform.h"

// Each seam's fake is a member named for its seam, so a test says which seam a
// field belongs to (world.dialogs.boxes, world.power.calls); the clock and the
// input read one time, which world.time moves.
class FakeWorld {
public:
    FakeTime time;
    FakeClock clock{time};
    FakeDialogs dialogs;
    FakeContextMenus menus;
    FakeShell shell;
    FakePower power;
    FakePrivileges privileges{power};
    // The monitor's request is a window message, yet it is a power request: it
    // is logged with the others, in order.
    FakeWindowMessages messages{power.calls};
    // A hold of the system, too, stands in order with the requests it makes way for.
    FakePowerRequests requests{power.calls};
    FakeProcess process;
    FakeInput input{time};
    FakeNetwork network;
    FakeRunningPrograms programs;
    FakeLoad load{programs};
    FakeAppearance appearance;
    FakeBattery battery;

    const ui::Platform& Platform() const { return platform_; }
    // Outlives the windows made in it: a test declares them after its world.
    ui::Application& App() { return app_; }
    const ui::Application& App() const { return app_; }

private:
    ui::Application app_;
    const ui::Platform platform_{clock,   dialogs, menus,   shell,    power,      privileges, requests, messages,
                                 process, input,   network, programs, appearance, load,       battery};
};
