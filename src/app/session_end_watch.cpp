#include "app/session_end_watch.h"

#include <utility>

#include "app/operation_texts.h"

SessionEndWatch::SessionEndWatch(const morvane::Clock& clock, ui::TickTimer& timer, ui::Reporter report,
                                 std::function<void(morvane::PowerOperation)> forceNow)
    : clock_(clock), timer_(timer), report_(report), forceNow_(std::move(forceNow))
{
    timer_.OnTimer = [this] { Tell(); };
}

void SessionEndWatch::Asked(morvane::PowerOperation operation, morvane::SessionEnding ending)
{
    asked_ = Request{operation, ending, clock_.Now()};
    timer_.Schedule(kWaitMs);
}

void SessionEndWatch::SessionGoesOn()
{
    // Another program's session end that was called off is none of ours.
    if (asked_)
        timer_.Schedule(1);
}

void SessionEndWatch::Tell()
{
    timer_.SetEnabled(false);
    // Taken first: the box waits for the user, and a request made meanwhile
    // is watched afresh.
    const auto asked = std::exchange(asked_, std::nullopt);
    if (!asked)
        return;
    std::wstring text = std::wstring(TextsOf(asked->operation).name) + L" was asked of Windows at " +
                        MomentText(asked->at) +
                        L", and it did not happen: a program may have refused to close, or it was cancelled.";
    if (asked->ending != morvane::SessionEnding::LetProgramsSave) {
        report_.Warn(text, MB_OK);
        return;
    }
    text += L"\n\nForce it now? Programs still open are closed, and unsaved work in them is lost.";
    if (report_.Warn(text, MB_YESNO | MB_DEFBUTTON2) == IDYES)
        report_.Guarded([&] { forceNow_(asked->operation); });
}
