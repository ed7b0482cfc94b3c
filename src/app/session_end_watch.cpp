/*
 * Remembers the latest request to end the session and tells the user if the session is still there
 * afterwards. Asked stores the request with its time and starts the long wait; SessionGoesOn cuts
 * that wait to a millisecond, but only while a request is pending. Both lead through the timer to
 * Tell, which empties the stored request, so each is told at most once.
 */
#include "app/session_end_watch.h"

#include <utility>

#include "app/operation_texts.h"

SessionEndWatch::SessionEndWatch(const morvane::Clock& clock, const morvane::TextCatalogue& texts, ui::TickTimer& timer,
                                 ui::Reporter report, std::function<void(morvane::PowerOperation)> forceNow)
    : clock_(clock), texts_(texts), timer_(timer), report_(report), forceNow_(std::move(forceNow))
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
    std::wstring text = texts_(morvane::Text::SessionGoesOn, {{L"operation", texts_(TextsOf(asked->operation).name)},
                                                              {L"moment", MomentText(asked->at, texts_)}});
    if (asked->ending != morvane::SessionEnding::LetProgramsSave) {
        report_.Warn(text, MB_OK);
        return;
    }
    text += L"\n\n" + texts_(morvane::Text::ForceNow);
    // No is the default, so a stray Enter does not force programs to end with unsaved work.
    if (report_.Warn(text, MB_YESNO | MB_DEFBUTTON2) == IDYES)
        report_.Guarded([&] { forceNow_(asked->operation); });
}
