#pragma once
// A shutdown, restart or log-off that Windows accepted can still not happen:
// a program with unsaved work refuses to end, or the user cancels on the
// screen that names the programs holding it up. Windows tells the program so
// only with WM_ENDSESSION(FALSE), and not even that when its own end-of-session
// messages never came, so each request is watched for a while. A session that
// goes on is told to the user in a box that stays until it is seen; where
// programs were let save first, the box offers to force the operation now.

#include <functional>
#include <optional>

#include "common/clock.h"
#include "common/date_time.h"
#include "i18n/text_catalogue.h"
#include "power/power_operation.h"
#include "win32/reporter.h"
#include "win32/timer.h"

class SessionEndWatch {
public:
    // A session that ends has ended this program long before this: Windows
    // gives a program a few seconds for its end-of-session messages.
    static constexpr UINT kWaitMs = 120000;

    // forceNow asks again, forced; it may throw AppError, shown in an error box.
    SessionEndWatch(const morvane::Clock& clock, const morvane::TextCatalogue& texts, ui::TickTimer& timer,
                    ui::Reporter report, std::function<void(morvane::PowerOperation)> forceNow);
    SessionEndWatch(const SessionEndWatch&) = delete;
    SessionEndWatch& operator=(const SessionEndWatch&) = delete;

    // Windows took a request to end the session, made as ending says.
    void Asked(morvane::PowerOperation operation, morvane::SessionEnding ending);
    // WM_ENDSESSION(FALSE): the session goes on. Told after the message has
    // been answered, never inside it.
    void SessionGoesOn();

private:
    struct Request {
        morvane::PowerOperation operation;
        morvane::SessionEnding ending;
        morvane::DateTime at;
    };
    void Tell();

    const morvane::Clock& clock_;
    const morvane::TextCatalogue& texts_;
    ui::TickTimer& timer_;
    ui::Reporter report_;
    std::function<void(morvane::PowerOperation)> forceNow_;
    std::optional<Request> asked_;
};
