#pragma once
// One run of the program in the simulated world: the task's flow as the main
// window builds it (the choices, the fields with their real controls on a
// hidden window, the status bar, the tray with its marks, the runner and a
// second start's hand-over, the watch on a session's end that was asked for),
// with the warning, the tick timer, the alarm and the loop's waits the
// simulation's own; the settings written as the window writes them, on a save
// timer of the simulation's own. A restart is a new one
// of these over the same world, and the settings file between them.

#include <array>
#include <memory>
#include <string>

#include "app/command_request.h"
#include "app/firing_warning.h"
#include "app/hand_over.h"
#include "app/main_controls.h"
#include "app/preferences.h"
#include "app/schedule_fields.h"
#include "app/schedule_runner.h"
#include "app/session_end_watch.h"
#include "app/settings_saver.h"
#include "app/task_choices.h"
#include "app/task_runner.h"
#include "app/tray_binder.h"
#include "sim_world.h"
#include "win32/form.h"
#include "win32/menu.h"
#include "win32/tray_icon.h"

namespace sim {

// The warning as its buttons are pressed: what it shows, and whether it shows.
class Warning : public WarningView {
public:
    void ShowCountdown(const std::wstring& shown) override
    {
        showing = true;
        text = shown;
    }
    void SetNotice(const std::wstring& text) override { notice = text; }
    void Dismiss() override
    {
        showing = false;
        notice.clear();
    }
    bool IsShowing() const override { return showing; }

    // A button pressed: the answer acts, then the warning goes unless it left a notice.
    void Press(const std::function<void()>& answer)
    {
        if (answer)
            answer();
        if (notice.empty())
            showing = false;
    }

    bool showing = false;
    std::wstring text;
    std::wstring notice;
};

class Host : public ui::Form {
public:
    Host(ui::Application& app, const ui::Platform& platform) : ui::Form(app, platform, L"Fmain", L"Morvane", Style()) {}

private:
    static ui::FormStyle Style()
    {
        ui::FormStyle style;
        style.clientWidth = 268;
        style.clientHeight = 503;
        return style;
    }
};

struct Program {
    explicit Program(World& w)
        : world(w),
          host(w.app, w.platform),
          controls(MainControls::Create(host, nullptr)),
          preferences(w.app, w.platform, choices),
          timer(w.time),
          saveTimer(w.time),
          sessionTimer(w.time),
          scheduleTimer(w.time),
          alarm(w.power),
          scheduleAlarm(w.power)
    {
        auto& trayMenu = host.Add<ui::PopupMenu>(L"TntPopupMenu1");
        startItem = &host.Add<ui::MenuItem>(L"NNStart", &trayMenu, L"Start");
        stopItem = &host.Add<ui::MenuItem>(L"NNStop", &trayMenu, L"Stop");
        icon = &host.Add<ui::TrayIcon>(L"TrayIcon1", L"Morvane");
        icon->popupMenu = &trayMenu;
        fields = std::make_unique<ScheduleFields>(host, controls, choices.mode);
        saver = std::make_unique<SettingsSaver>(saveTimer, host.Report(), [this] { Save(); });
        saver->Follow(choices);
        tray = std::make_unique<TrayBinder>(host, texts, *icon, choices.lastStartOrStop, *startItem, *stopItem);
        runner = std::make_unique<TaskRunner>(
            TaskRunner::Seams{.clock = w.clock,
                              .power = w.power,
                              .privileges = w.privileges,
                              .requests = w.requests,
                              .messages = w.messages,
                              .report = host.Report(),
                              .watch = {.input = w.input,
                                        .network = w.network,
                                        .programs = w.programs,
                                        .load = w.load,
                                        .battery = w.battery,
                                        .window = [this] { return host.Handle(); },
                                        .loop = loop,
                                        .report = host.Report()}},
            TaskRunner::Views{
                .choices = choices,
                .fields = *fields,
                .statusBar = *controls.statusBar,
                .tray = *tray,
                .warning = warning,
                .tickTimer = timer,
                .alarm = alarm,
                .window = [this] { return host.Handle(); },
                .statusShown = [this](std::optional<bool> showing) { return showing.value_or(windowShown); },
                .keptChanged = [this] { saver->Changed(); },
                .beforeRequest = [this] { saver->BeforeRequest(); },
                .sessionEndAsked = [this](morvane::PowerOperation operation,
                                          morvane::SessionEnding ending) { sessionEnd->Asked(operation, ending); },
                .claimSameSecond = [this](std::int64_t second) { return schedule->ClaimSecond(second); },
                .keepAwake = [this](bool on) { HoldAwake(0, on); },
                .texts = texts});
        schedule = std::make_unique<ScheduleRunner>(
            ScheduleRunner::Seams{.clock = w.clock, .power = w.power, .report = host.Report()},
            ScheduleRunner::Views{.choices = choices,
                                  .tray = *tray,
                                  .warning = scheduleWarning,
                                  .tickTimer = scheduleTimer,
                                  .alarm = scheduleAlarm,
                                  .fire =
                                      [this](morvane::PowerOperation operation, std::int64_t second) {
                                          if (const auto other = runner->ClaimSecond(second))
                                              operation = morvane::Stronger(operation, *other);
                                          runner->CarryOut(operation);
                                      },
                                  .keptChanged = [this] { saver->Changed(); },
                                  .keepAwake = [this](bool on) { HoldAwake(1, on); },
                                  .fieldTime = [this] { return fields->WholeTime(); },
                                  .unavailable = {},
                                  .texts = texts});
        sessionEnd = std::make_unique<SessionEndWatch>(
            w.clock, texts, sessionTimer, host.Report(),
            [this](morvane::PowerOperation operation) { runner->ForceSessionEnd(operation); });
        fields->onTimingEdited = [this] { runner->FieldEdited(true); };
        fields->onCountdownEdited = [this] { runner->FieldEdited(false); };
        fields->onEventEdited = [this] { runner->EventEdited(); };
        handOver = std::make_unique<HandOver>(
            host.Report(), HandOver::Steps{.request =
                                               [this](const morvane::CommandLine& command) {
                                                   std::wstring refusal = CarryOutCommand(
                                                       command, world.clock, world.power, world.programs, choices,
                                                       *fields, *runner, *schedule);
                                                   saver->Changed();
                                                   return refusal;
                                               },
                                           .showWindow = [] {}});
        controls.statusBar->SetSimpleText(texts(morvane::Text::Ready));
        fields->ShowToday(w.clock.Now());
        LoadStored(preferences.ReadStored(), *fields, preferences, *runner, *schedule);
        saver->InStep();
    }
    ~Program()
    {
        sessionEnd.reset();
        schedule.reset();
        runner.reset();
        handOver.reset();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Save() const { SaveStored(*fields, *runner, *schedule, preferences); }
    // As the window does: the system is kept awake while the task or the schedule holds it.
    void HoldAwake(std::size_t holder, bool on)
    {
        const bool before = awakeHolds[0] || awakeHolds[1];
        awakeHolds[holder] = on;
        if (const bool now = awakeHolds[0] || awakeHolds[1]; now != before)
            world.power.KeepSystemAwake(now);
    }
    std::wstring Status() const { return controls.statusBar->SimpleText(); }

    World& world;
    Host host;
    MainControls controls;
    TaskChoices choices;
    Preferences preferences;
    Timer timer;
    Timer saveTimer;
    Timer sessionTimer;
    Timer scheduleTimer;
    Alarm alarm;
    Alarm scheduleAlarm;
    Loop loop;
    Warning warning;
    Warning scheduleWarning;
    // What the runner says, in the language on show; it starts in English.
    morvane::TextCatalogue texts;
    ui::MenuItem* startItem = nullptr;
    ui::MenuItem* stopItem = nullptr;
    ui::TrayIcon* icon = nullptr;
    std::unique_ptr<ScheduleFields> fields;
    std::unique_ptr<SettingsSaver> saver;
    std::unique_ptr<TrayBinder> tray;
    std::unique_ptr<TaskRunner> runner;
    std::unique_ptr<ScheduleRunner> schedule;
    std::array<bool, 2> awakeHolds{};
    std::unique_ptr<SessionEndWatch> sessionEnd;
    std::unique_ptr<HandOver> handOver;
    // Whether the window, and its status bar, is on screen.
    bool windowShown = false;
};

}  // namespace sim
