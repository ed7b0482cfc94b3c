// The main window's controls and menus, and what each of them is bound to:
// the choices to TaskChoices (through ChoiceViews), the commands to the task
// and the helpers.

#include "app/main_window.h"

#include "about/help.h"
#include "power/executor.h"
#include "win32/application.h"

using morvane::PowerOperation;
using morvane::ScheduleMode;

namespace {

// The window is sized by its client area. The height is the sum of what MainControls::Create
// stacks: 300 for the schedule panel, 173 for the operations, 45 for the buttons and 19 for the
// status bar make 537. A panel made taller there needs this number raised as well.
ui::FormStyle MainWindowStyle()
{
    ui::FormStyle style;
    // Fixed single border with only the close box.
    style.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    style.clientWidth = 268;
    style.clientHeight = 537;  // the panels' and the status bar's heights
    style.fontHeight = -11;    // Tahoma 8 pt
    style.menuBar = true;
    return style;
}

// The fields' own font: Tahoma 8 pt bold.
constexpr ui::FontSpec kFieldFont{.height = -11, .weight = FW_BOLD};

}  // namespace

// The order of the steps matters: each helper is handed references to those made before it. What
// is made later is reached through lambdas that read the member when they are called, so none of
// them may run until the constructor has made its target.
MainWindow::MainWindow(ui::Application& app, const ui::Platform& platform)
    : ui::Form(app, platform, L"Fmain", L"Morvane", MainWindowStyle()),
      preferences_(app, platform, choices_),
      handOver_(Report(), {.request = [this](const morvane::CommandLine& command) { return Request(command); },
                           .showWindow = [this] { tray_->ShowWindow(true); }})
{
    // Made ahead of the controls, which are created with this font, and kept in a member because
    // they go on drawing with it.
    fieldFont_.Reset(ui::CreateScaledFont(kFieldFont, Dpi()));
    // Errors raised below the window speak its language too.
    app.SetWording(this, [this](const morvane::AppError& error) {
        // Looked up by the error's text name and filled with its values; an error the texts have
        // no wording for keeps its own message.
        return preferences_.Texts().Said(error.TextName(), error.PlaceValues()).value_or(error.Message());
    });

    preferences_.ReadBeforeControls(*this);
    // Until this assignment every pointer in controls_ is null, which is what TextsTranslated
    // tests for.
    controls_ = MainControls::Create(*this, fieldFont_.Get());
    // runner_ is still empty here; the handler reads it at the click.
    controls_.startButton->OnClick = [this] { runner_->Start(); };
    controls_.stopButton->OnClick = [this] { runner_->Stop(); };
    // An empty menu kept under its name, which the language files may address;
    // the fields show no context menu of any kind.
    Add<ui::PopupMenu>(L"PopupMenu1");
    // Has to come after the controls, whose radio buttons it may disable, and before the tray is
    // set up, which needs trayMenu_, startItem_ and stopItem_.
    CreateMenus();
    fields_ = std::make_unique<ScheduleFields>(*this, controls_, choices_.mode, preferences_.Texts());
    // SaveSettings dereferences fields_, runner_ and schedule_, so no save may run before all
    // three exist.
    saver_ = std::make_unique<SettingsSaver>(Add<ui::Timer>(L"TimerSave", SettingsSaver::kDelayMs), Report(),
                                             [this] { SaveSettings(); });
    saver_->Follow(choices_);
    // The flag says which fields were edited: true for the date and time, false for the countdown.
    fields_->onTimingEdited = [this] { runner_->FieldEdited(true); };
    fields_->onCountdownEdited = [this] { runner_->FieldEdited(false); };
    fields_->onEventEdited = [this] { runner_->EventEdited(); };

    // A 50 ms period, about twenty ticks a second.
    auto& tickTimer = Add<ui::Timer>(L"TimerTime", 50);
    auto& trayIcon = Add<ui::TrayIcon>(L"TrayIcon1", L"Morvane");
    trayIcon.popupMenu = trayMenu_;
    // Start and Stop must both have an item in the tray menu: the two pointers are dereferenced
    // here.
    tray_ = std::make_unique<TrayBinder>(*this, preferences_.Texts(), trayIcon, choices_.lastStartOrStop, *startItem_,
                                         *stopItem_);
    alarm_ = std::make_unique<ui::Alarm>(App(), Sys().power);
    warning_ = std::make_unique<FiringWarning>(
        App(), Sys(), [this] { return Handle(); },
        [this](ui::Form& window) { preferences_.TranslateLateWindow(window, false); });
    const ui::Platform& sys = Sys();
    // The seams are the system as the runner sees it, the views what it shows and whom it tells.
    // schedule_ and sessionEnd_ are made further down, so claimSameSecond and sessionEndAsked must
    // not be called while the runner is being constructed. statusShown prefers the visibility it
    // is given to IsShowing(), as WM_SHOWWINDOW comes before the window's state changes; a
    // minimized window counts as not shown either way.
    runner_ = std::make_unique<TaskRunner>(
        TaskRunner::Seams{.clock = sys.clock,
                          .power = sys.power,
                          .privileges = sys.privileges,
                          .requests = sys.requests,
                          .messages = sys.messages,
                          .report = Report(),
                          .watch = {.input = sys.input,
                                    .network = sys.network,
                                    .programs = sys.programs,
                                    .load = sys.load,
                                    .battery = sys.battery,
                                    .window = [this] { return Handle(); },
                                    .loop = App(),
                                    .report = Report()}},
        TaskRunner::Views{
            .choices = choices_,
            .fields = *fields_,
            .statusBar = *controls_.statusBar,
            .tray = *tray_,
            .warning = *warning_,
            .tickTimer = tickTimer,
            .alarm = *alarm_,
            .window = [this] { return Handle(); },
            .statusShown =
                [this](std::optional<bool> showing) { return showing.value_or(IsShowing()) && !::IsIconic(Handle()); },
            .keptChanged = [this] { saver_->Changed(); },
            .beforeRequest = [this] { saver_->BeforeRequest(); },
            .sessionEndAsked = [this](PowerOperation operation,
                                      morvane::SessionEnding ending) { sessionEnd_->Asked(operation, ending); },
            .claimSameSecond = [this](std::int64_t second) { return schedule_->ClaimSecond(second); },
            .keepAwake = [this](bool on) { HoldAwake(0, on); },
            .texts = preferences_.Texts()});
    // The schedule has an alarm, a warning and a tick timer of its own, so that it can wait and
    // warn while the single task does the same.
    scheduleAlarm_ = std::make_unique<ui::Alarm>(App(), sys.power);
    scheduleWarning_ = std::make_unique<FiringWarning>(
        App(), sys, [this] { return Handle(); },
        [this](ui::Form& window) { preferences_.TranslateLateWindow(window, false); });
    schedule_ = std::make_unique<ScheduleRunner>(
        ScheduleRunner::Seams{.clock = sys.clock, .power = sys.power, .report = Report()},
        ScheduleRunner::Views{.choices = choices_,
                              .tray = *tray_,
                              .warning = *scheduleWarning_,
                              .tickTimer = Add<ui::Timer>(L"TimerSchedule", 50),
                              .alarm = *scheduleAlarm_,
                              .fire =
                                  [this](PowerOperation operation, std::int64_t second) {
                                      // The task may be due in the same second. Its operation is
                                      // then claimed and the stronger of the two is carried out,
                                      // once, instead of one after the other; claimSameSecond
                                      // above is the same question asked from the task's side.
                                      if (const auto other = runner_->ClaimSecond(second))
                                          operation = morvane::Stronger(operation, *other);
                                      runner_->CarryOut(operation);
                                  },
                              .keptChanged = [this] { saver_->Changed(); },
                              .keepAwake = [this](bool on) { HoldAwake(1, on); },
                              .fieldTime = [this] { return fields_->WholeTime(); },
                              .unavailable = [this](PowerOperation operation) -> std::optional<std::wstring> {
                                  if (OperationOffered(Sys().power, operation))
                                      return std::nullopt;
                                  // The reason is the hint CreateMenus put on the radio button, in
                                  // the language it has been given since.
                                  return controls_.RadioOf(operation).Hint();
                              },
                              .texts = preferences_.Texts()});
    // Closes a circle: the runner reports through sessionEndAsked that it asked for a session end,
    // and the watch comes back to the runner when the end is to be forced. WM_ENDSESSION with a
    // zero wParam tells the watch that the session goes on.
    sessionEnd_ = std::make_unique<SessionEndWatch>(
        sys.clock, preferences_.Texts(), Add<ui::Timer>(L"TimerSessionEnd", SessionEndWatch::kWaitMs), Report(),
        [this](PowerOperation operation) { runner_->ForceSessionEnd(operation); });
    // Added once the loop runs: a window shown at start need not wait for the shell.
    trayIcon.SetVisibleSoon();
    controls_.statusBar->SetSimpleText(preferences_.Texts()(morvane::Text::Ready));

    // An error here is shown, and the steps after it do not run: the window
    // opens with the state reached so far.
    Guarded([this] { StartUp(); });
}

// The save reads fields_, runner_ and schedule_, which still exist in the destructor's body.
// Guarded keeps an error from leaving the destructor, which would end the process. After a session
// end the work is already done and savedAtEnd_ makes this a no-op.
MainWindow::~MainWindow()
{
    Guarded([this] { SaveAndRemoveIcon(); });
    // Dropped after the save, so that a failure there is still worded in the window's language,
    // and before the window goes, since the wording captures it.
    App().DropWording(this);
}

// The fields' bold face lacks the letters of some languages, which the system
// does not always draw from a linked face for it: the fields' font is one that
// has the letters of the texts they show.
void MainWindow::RescaleOwnResources()
{
    // The controls do not own their font. The old one is freed by the assignment at the end, once
    // they have all been given the new one; freeing it sooner would leave them drawing with a
    // deleted handle.
    ui::UniqueFont font(ui::CreateScaledFontFor(kFieldFont, Dpi(), controls_.FieldTexts()));
    controls_.SetFieldFont(font.Get());
    fieldFont_ = std::move(font);
}

void MainWindow::TextsTranslated()
{
    // Texts can be translated before the controls exist; there are no fields to give a font to
    // then.
    if (controls_.eventBox)
        RescaleOwnResources();
}

// Holder 0 is the task, holder 1 the schedule, and the system is kept awake while either asks for
// it. Only a change of the combined state is passed on: 0 on calls KeepSystemAwake(true), 1 on and
// then 0 off call nothing, 1 off calls KeepSystemAwake(false).
void MainWindow::HoldAwake(std::size_t holder, bool on)
{
    const bool before = awakeHolds_[0] || awakeHolds_[1];
    awakeHolds_[holder] = on;
    if (const bool now = awakeHolds_[0] || awakeHolds_[1]; now != before)
        Sys().power.KeepSystemAwake(now);
}

void MainWindow::CreateMenus()
{
    mainMenu_ = &Add<ui::MainMenu>(L"TntMainMenu1");
    // The items stand at the indexes of MenuRows(), with null where this menu has no item for a
    // row, so one index serves the rows and both lists.
    const auto mainItems = BuildMenu(*this, *mainMenu_, MenuSide::Main);
    mainMenu_->Attach();
    trayMenu_ = &Add<ui::PopupMenu>(L"TntPopupMenu1");
    const auto trayItems = BuildMenu(*this, *trayMenu_, MenuSide::Tray);
    BindChoicesAndCommands(mainItems, trayItems);

    // Where the system cannot hibernate or sleep, neither a task nor a one-key
    // command offers it.
    const auto withhold = [&](PowerOperation operation, const wchar_t* reason) {
        if (OperationOffered(Sys().power, operation))
            return;
        ui::RadioButton& radio = controls_.RadioOf(operation);
        radio.SetEnabled(false);
        radio.SetHint(reason);
        radio.ShowHintAsTooltip();
        const auto rows = MenuRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            // A row without an operation never matches, as an empty optional differs from any
            // value. A row that does match must have its item in both menus: neither pointer is
            // tested below.
            const bool offers = rows[i].operation == operation && (rows[i].command == MenuCommand::OperationType ||
                                                                   rows[i].command == MenuCommand::OneKey);
            if (offers) {
                mainItems[i]->SetIsEnabled(false);
                trayItems[i]->SetIsEnabled(false);
            }
        }
    };
    // The language files carry these hints, as any component's.
    withhold(PowerOperation::Hibernation, L"Hibernation is not available on this computer.");
    withhold(PowerOperation::Sleep, L"Sleep is not available on this computer.");
}

// The rows of a choice are bound by ChoiceViews; every other row is a command.
void MainWindow::BindChoicesAndCommands(const std::vector<ui::MenuItem*>& mainItems,
                                        const std::vector<ui::MenuItem*>& trayItems)
{
    // Made while runner_ and schedule_ are still empty, so the warnBeforeFiring step must not be
    // called before the constructor has made them.
    choiceViews_ = std::make_unique<ChoiceViews>(
        choices_, controls_, mainItems, trayItems,
        ChoiceViews::PickSteps{.autoRun = [this](bool fromTray) { preferences_.AutoRunPicked(fromTray); },
                               .warnBeforeFiring =
                                   [this] {
                                       // The task and the schedule each have their own warning, so
                                       // both are told of the switch.
                                       runner_->WarningSwitched();
                                       schedule_->WarningSwitched();
                                   }});
    const auto rows = MenuRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        for (ui::MenuItem* item : {mainItems[i], trayItems[i]})
            if (item)
                BindMenuCommand(rows[i], item);
        // Only the tray's items are kept, for the TrayBinder made later in the constructor.
        if (rows[i].command == MenuCommand::Start)
            startItem_ = trayItems[i];
        if (rows[i].command == MenuCommand::Stop)
            stopItem_ = trayItems[i];
    }
}

void MainWindow::BindMenuCommand(const MenuRow& row, ui::MenuItem* item)
{
    switch (row.command) {
    case MenuCommand::Restore:
        item->OnClick = [this] { tray_->ShowWindow(); };
        break;
    case MenuCommand::Start:
        item->OnClick = [this] { runner_->Start(); };
        break;
    case MenuCommand::Stop:
        item->OnClick = [this] { runner_->Stop(); };
        break;
    case MenuCommand::Exit:
        // No question, also with a task armed: the task is dropped.
        item->OnClick = [this] { App().Terminate(); };
        break;
    case MenuCommand::OneKey:
        // The operation is copied into the handler, which outlives the row. value() throws while
        // the menus are being built if a one-key row names no operation, not at the click.
        item->OnClick = [this, operation = row.operation.value()] { runner_->OneKey(operation); };
        break;
    case MenuCommand::Language:
        item->OnClick = [this, item] {
            // The language is known by the item's caption. It is switched first, so that the task
            // and the schedule then word their texts in the new one.
            preferences_.LanguagePicked(item->Caption());
            runner_->LanguageChanged();
            schedule_->LanguageChanged();
            saver_->Changed();
        };
        break;
    case MenuCommand::Help:
        item->OnClick = [this] { ShowHelp(Sys().dialogs, preferences_.Texts()); };
        break;
    case MenuCommand::Homepage:
        item->OnClick = [this] { OpenHomepage(Sys().shell); };
        break;
    case MenuCommand::About:
        item->OnClick = [this] { ShowAbout(); };
        break;
    case MenuCommand::Schedule:
        item->OnClick = [this] { ShowSchedule(); };
        break;
    default:
        break;
    }
}
