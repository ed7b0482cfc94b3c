#include "app/settings_saver.h"

#include <utility>

#include "common/app_error.h"

SettingsSaver::SettingsSaver(ui::TickTimer& timer, ui::Reporter report, std::function<void()> save)
    : timer_(timer), report_(report), save_(std::move(save))
{
    timer_.OnTimer = [this] {
        timer_.SetEnabled(false);
        Write(true);
    };
}

// A second already counting is not begun again: changes that keep coming are
// written once a second, not put off for as long as they come.
void SettingsSaver::Changed()
{
    if (!timer_.IsEnabled())
        timer_.Schedule(kDelayMs);
}

void SettingsSaver::Follow(TaskChoices& choices)
{
    const auto changed = [this](const auto&) { Changed(); };
    choices.mode.Subscribe(changed);
    choices.operation.Subscribe(changed);
    choices.operationHints.Subscribe(changed);
    choices.warnBeforeFiring.Subscribe(changed);
    choices.repeat.Subscribe(changed);
    choices.wake.Subscribe(changed);
    choices.letProgramsSave.Subscribe(changed);
    choices.filmIsUse.Subscribe(changed);
    choices.onlyKeyboardMouse.Subscribe(changed);
    choices.lastStartOrStop.Subscribe(changed);
}

void SettingsSaver::InStep() { timer_.SetEnabled(false); }

void SettingsSaver::BeforeRequest()
{
    timer_.SetEnabled(false);
    bool written = false;
    try {
        written = Write(false);
    } catch (...) {
        // Whatever stops the write, the request the user armed still leaves.
        written = false;
    }
    if (!written)
        timer_.Schedule(kDelayMs);
}

void SettingsSaver::Now()
{
    timer_.SetEnabled(false);
    Write(true);
}

bool SettingsSaver::Write(bool tell)
{
    try {
        save_();
    } catch (const morvane::AppError& error) {
        if (tell && error.Message() != told_) {
            // Kept before the box shows: a write that fails while it waits
            // is not told a second time.
            told_ = error.Message();
            report_.ShowError(report_.Wording(error));
        }
        return false;
    }
    told_.clear();
    return true;
}
