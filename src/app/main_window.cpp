// The main window's controls and menus, and what each of them is bound to:
// the choices to TaskChoices, the commands to the task and the helpers.

#include "app/main_window.h"

#include "about/help.h"
#include "power/executor.h"
#include "win32/application.h"
#include "win32/program_icon.h"

using morvane::PowerOperation;
using morvane::ScheduleMode;

namespace {

ui::FormStyle MainWindowStyle()
{
    ui::FormStyle style;
    // Fixed single border with only the close box.
    style.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    style.clientWidth = 268;
    style.clientHeight = 423;
    style.fontHeight = -11;  // Tahoma 8 pt
    style.menuBar = true;
    return style;
}

// The fields' own font: Tahoma 8 pt bold.
constexpr ui::FontSpec kFieldFont{.height = -11, .weight = FW_BOLD};

}  // namespace

MainWindow::MainWindow(ui::Application& app, const ui::Platform& platform)
    : ui::Form(app, platform, L"Fmain", L"Morvane", MainWindowStyle()),
      preferences_(app, platform, choices_),
      handOver_(*this, {.request = [this](const morvane::CommandLine& command) { Request(command); },
                        .showWindow = [this] { tray_->ShowWindow(true); }})
{
    fieldFont_.Reset(ui::CreateScaledFont(kFieldFont, Dpi()));
    trayPicture_.Reset(ui::LoadProgramIcon(::GetSystemMetrics(SM_CXSMICON)));

    preferences_.ReadBeforeControls(*this);
    controls_ = MainControls::Create(*this, fieldFont_.Get());
    controls_.startButton->OnClick = [this] { runner_->Start(); };
    controls_.stopButton->OnClick = [this] { runner_->Stop(); };
    // An empty menu kept under its name, which the language files may address;
    // the fields show no context menu of any kind.
    Add<ui::PopupMenu>(L"PopupMenu1");
    CreateMenus();
    fields_ = std::make_unique<ScheduleFields>(*this, controls_, choices_.mode);
    fields_->onTimingEdited = [this] { runner_->FieldEdited(true); };
    fields_->onCountdownEdited = [this] { runner_->FieldEdited(false); };

    auto& tickTimer = Add<ui::Timer>(L"TimerTime", 50);
    auto& trayIcon = Add<ui::TrayIcon>(L"TrayIcon1", trayPicture_.Get(), L"Morvane");
    trayIcon.popupMenu = trayMenu_;
    tray_ = std::make_unique<TrayBinder>(*this, trayIcon, choices_.running, *startItem_, *stopItem_);
    runner_ = std::make_unique<TaskRunner>(TaskRunner::Parts{.window = *this,
                                                             .choices = choices_,
                                                             .fields = *fields_,
                                                             .statusBar = *controls_.statusBar,
                                                             .tickTimer = tickTimer,
                                                             .tray = *tray_,
                                                             .preferences = preferences_});
    // Added once the loop runs: a window shown at start need not wait for the shell.
    trayIcon.SetVisibleSoon();
    controls_.statusBar->SetSimpleText(kIdleBanner);

    // An error here is shown, and the steps after it do not run: the window
    // opens with the state reached so far.
    Guarded([this] { StartUp(); });
}

MainWindow::~MainWindow()
{
    Guarded([this] { ShutDown(); });
}

void MainWindow::RescaleOwnResources()
{
    ui::UniqueFont font(ui::CreateScaledFont(kFieldFont, Dpi()));
    controls_.SetFieldFont(font.Get());
    fieldFont_ = std::move(font);
}

void MainWindow::CreateMenus()
{
    mainMenu_ = &Add<ui::MainMenu>(L"TntMainMenu1");
    const auto mainItems = BuildMenu(*this, *mainMenu_, MenuSide::Main);
    mainMenu_->Attach();
    trayMenu_ = &Add<ui::PopupMenu>(L"TntPopupMenu1");
    const auto trayItems = BuildMenu(*this, *trayMenu_, MenuSide::Tray);
    BindChoices(mainItems, trayItems);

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
            const bool offers = rows[i].operation == operation && (rows[i].command == MenuCommand::OperationType ||
                                                                   rows[i].command == MenuCommand::OneKey);
            if (offers) {
                mainItems[i]->SetIsEnabled(false);
                trayItems[i]->SetIsEnabled(false);
            }
        }
    };
    withhold(PowerOperation::Hibernation, L"Hibernation is not available on this computer.");
    withhold(PowerOperation::Sleep, L"Sleep is not available on this computer.");
}

// Each menu row of a choice becomes a row of its binding, beside the radio
// button of the same value; every other row is a command.
void MainWindow::BindChoices(const std::vector<ui::MenuItem*>& mainItems, const std::vector<ui::MenuItem*>& trayItems)
{
    std::vector<ui::ChoiceBinding<ScheduleMode>::Row> modeRows;
    std::vector<ui::ChoiceBinding<PowerOperation>::Row> operationRows;
    std::vector<ui::ChoiceBinding<morvane::Repeat>::Row> repeatRows;
    const auto rows = MenuRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow& row = rows[i];
        ui::MenuItem* mainItem = mainItems[i];
        ui::MenuItem* trayItem = trayItems[i];
        const auto flag = [&](morvane::Flag & choice) -> auto&
        {
            return *flagBindings_.emplace_back(std::make_unique<ui::ChoiceBinding<morvane::FlagOn>>(
                choice, std::vector<ui::ChoiceBinding<morvane::FlagOn>::Row>{
                            {.value = morvane::FlagOn::On, .mainItem = mainItem, .trayItem = trayItem}}));
        };
        switch (row.command) {
        case MenuCommand::TimingMode:
            modeRows.push_back({ScheduleMode::Timing, controls_.timingRadio, mainItem, trayItem});
            break;
        case MenuCommand::CountdownMode:
            modeRows.push_back({ScheduleMode::Countdown, controls_.countdownRadio, mainItem, trayItem});
            break;
        case MenuCommand::OperationType:
            operationRows.push_back({*row.operation, &controls_.RadioOf(*row.operation), mainItem, trayItem});
            break;
        case MenuCommand::Repeat:
            repeatRows.push_back({.value = *row.repeat, .mainItem = mainItem, .trayItem = trayItem});
            break;
        case MenuCommand::Wake:
            flag(choices_.wake);
            break;
        case MenuCommand::OperationHints:
            flag(choices_.operationHints);
            break;
        case MenuCommand::AutoRun:
            flag(choices_.autoRun).onPicked = [this](bool fromTray) { preferences_.AutoRunPicked(fromTray); };
            break;
        case MenuCommand::WarnBeforeFiring:
            flag(choices_.warnBeforeFiring).onPicked = [this](bool) { runner_->WarningSwitched(); };
            break;
        default:
            for (ui::MenuItem* item : {mainItem, trayItem})
                if (item)
                    BindMenuCommand(row, item);
            break;
        }
        if (row.command == MenuCommand::Start)
            startItem_ = trayItem;
        if (row.command == MenuCommand::Stop)
            stopItem_ = trayItem;
    }
    modeBinding_ = std::make_unique<ui::ChoiceBinding<ScheduleMode>>(choices_.mode, std::move(modeRows));
    operationBinding_ = std::make_unique<ui::ChoiceBinding<PowerOperation>>(choices_.operation,
                                                                            std::move(operationRows));
    repeatBinding_ = std::make_unique<ui::ChoiceBinding<morvane::Repeat>>(choices_.repeat, std::move(repeatRows));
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
        item->OnClick = [this, operation = row.operation.value()] { runner_->OneKey(operation); };
        break;
    case MenuCommand::Language:
        item->OnClick = [this, item] { preferences_.LanguagePicked(item->Caption()); };
        break;
    case MenuCommand::Help:
        item->OnClick = [this] { ShowHelp(Sys().dialogs); };
        break;
    case MenuCommand::Homepage:
        item->OnClick = [this] { OpenHomepage(Sys().shell); };
        break;
    case MenuCommand::About:
        item->OnClick = [this] { ShowAbout(); };
        break;
    default:
        break;
    }
}
