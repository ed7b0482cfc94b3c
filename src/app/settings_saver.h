#pragma once
// When the settings file is written. A forced shutdown (which a routine asks
// for) or a power cut may end the program without its end-of-session code,
// so what the next start must read cannot wait for the exit: the settings are
// written soon after anything they keep changes, at most once a second on a
// timer of their own (never in the task's tick, which must stay on its
// second), and at once right before a power request leaves. The exit writes
// them too. What is written, and how, is SaveStored's; a write that would not
// change the file costs a read of it.

#include <functional>
#include <string>

#include "app/task_choices.h"
#include "win32/reporter.h"
#include "win32/timer.h"

class SettingsSaver {
public:
    static constexpr UINT kDelayMs = 1000;

    // save writes the settings, throwing AppError when it cannot.
    SettingsSaver(ui::TickTimer& timer, ui::Reporter report, std::function<void()> save);
    SettingsSaver(const SettingsSaver&) = delete;
    SettingsSaver& operator=(const SettingsSaver&) = delete;

    // What the settings keep may have changed: they are written within a
    // second, once for every change within it.
    void Changed();
    // Every choice the settings keep tells of its changes, whoever made them:
    // a pick, a command line or the task itself.
    void Follow(TaskChoices& choices);
    // The settings were just read: the file holds what the window does.
    void InStep();
    // Right before a power request: written now. A failure shows no box,
    // which would hold the request up; the next round tries again and tells.
    void BeforeRequest();
    // At exit, or when the session ends.
    void Now();

private:
    // A failure is told once, not at every write after it, until a write succeeds.
    bool Write(bool tell);

    ui::TickTimer& timer_;
    ui::Reporter report_;
    std::function<void()> save_;
    std::wstring told_;
};
