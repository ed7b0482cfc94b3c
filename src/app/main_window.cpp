// The main window's controls and menus, and what each of them is bound to.

#include "app/main_window.h"

#include "about/help.h"
#include "power/executor.h"
#include "win32/application.h"
#include "win32/program_icon.h"

using morvane::PowerOperation;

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

std::vector<std::wstring> Numbers(int first, int last)
{
    std::vector<std::wstring> items;
    for (int i = first; i <= last; ++i)
        items.push_back(std::to_wstring(i));
    return items;
}

// The fields' own font: Tahoma 8 pt bold.
constexpr ui::FontSpec kFieldFont{.height = -11, .weight = FW_BOLD};

// Digits only; Backspace still deletes. Everything else, the control characters
// of Ctrl shortcuts included, never reaches the field.
void DigitsOnly(wchar_t& key)
{
    if ((key < L'0' || key > L'9') && key != L'\b')
        key = L'\0';
}

}  // namespace

MainWindow::MainWindow(ui::Application& app, const ui::Platform& platform)
    : ui::Form(app, platform, L"Fmain", L"Morvane", MainWindowStyle()), alarm_(app)
{
    fieldFont_.Reset(ui::CreateScaledFont(kFieldFont, Dpi()));
    trayPicture_.Reset(ui::LoadProgramIcon(::GetSystemMetrics(SM_CXSMICON)));

    ReadSettingsBeforeControls();
    CreateControls();
    CreateMenus();
    BindFields();

    tickTimer_ = &Add<ui::Timer>(L"TimerTime", 50);
    tickTimer_->OnTimer = [this] { Tick(); };
    // The alarm rings from the message loop itself, outside any window
    // procedure: its errors are reported here, or they would end the program.
    alarm_.OnRing = [this] { Guarded([this] { Tick(); }); };
    trayIcon_ = &Add<ui::TrayIcon>(L"TrayIcon1", trayPicture_.Get(), L"Morvane");
    trayIcon_->popupMenu = trayMenu_;
    trayIcon_->OnClick = [this] { TrayIconClicked(); };
    trayIcon_->OnDblClick = [this] { ShowFromTray(); };
    trayIcon_->OnMouseMove = [this] { ShowTrayHint(); };
    // Added once the loop runs: a window shown at start need not wait for the shell.
    trayIcon_->SetVisibleSoon();
    statusBar_->SetSimpleText(kIdleBanner);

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
    for (ui::Control* field :
         std::initializer_list<ui::Control*>{hourBox_, minuteBox_, countBox_, unitBox_, datePicker_})
        ::SendMessageW(field->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    fieldFont_ = std::move(font);
}

void MainWindow::CreateControls()
{
    using ui::DesignRect;
    // Created in tab order, panel by panel: the dialog keys walk the windows in
    // creation order.
    auto* operationPanel = &Add<ui::Panel>(L"TntPanel2", nullptr, DesignRect{0, 186, 268, 173});
    auto* schedulePanel = &Add<ui::Panel>(L"TntPanel1", nullptr, DesignRect{0, 0, 268, 186});
    auto* commandPanel = &Add<ui::Panel>(L"TntPanel3", nullptr, DesignRect{0, 359, 268, 45});
    statusBar_ = &Add<ui::StatusBar>(L"TntStatusBar1", nullptr, DesignRect{0, 404, 268, 19});

    const auto radio = [&](PowerOperation operation, const wchar_t* name, DesignRect place, const wchar_t* caption,
                           bool firstOfGroup) {
        operationRadios_[static_cast<size_t>(operation)] = &Add<ui::RadioButton>(
            name, ui::RadioButton::CreateArgs{.parent = operationPanel,
                                              .bounds = place,
                                              .caption = caption,
                                              .firstOfGroup = firstOfGroup});
    };
    radio(PowerOperation::Shutdown, L"RShutdown", DesignRect{8, 17, 116, 17}, L"Shutdown", true);
    radio(PowerOperation::Hibernation, L"Rhibernation", DesignRect{151, 58, 113, 17}, L"Hibernation", false);
    radio(PowerOperation::Restart, L"RReboot", DesignRect{151, 17, 113, 17}, L"Restart", false);
    radio(PowerOperation::Lock, L"RLock", DesignRect{8, 96, 135, 17}, L"Lock/Swich User", false);
    radio(PowerOperation::LogOff, L"RLogoff", DesignRect{8, 58, 113, 17}, L"Log Off", false);
    radio(PowerOperation::CloseMonitor, L"RCloseMonitor", DesignRect{151, 96, 113, 17}, L"Close Monitor", false);
    radio(PowerOperation::Sleep, L"RSleep", DesignRect{8, 134, 116, 17}, L"Sleep", false);
    operationRadios_[static_cast<size_t>(PowerOperation::Shutdown)]->SetIsChecked(true);

    const HFONT bold = fieldFont_.Get();
    // The fields' lists: rows 13 units high, in the fields' own font.
    const auto field = [&](const wchar_t* name, DesignRect place, std::vector<std::wstring> items) {
        return &Add<ui::ComboBox>(name, ui::ComboBox::CreateArgs{.parent = schedulePanel,
                                                                 .bounds = place,
                                                                 .items = std::move(items),
                                                                 .itemHeight = 13,
                                                                 .font = bold});
    };
    hourBox_ = field(L"CBHour", DesignRect{58, 77, 52, 21}, Numbers(0, 23));
    minuteBox_ = field(L"CBMinute", DesignRect{148, 77, 52, 21}, Numbers(0, 59));
    timingRadio_ = &Add<ui::RadioButton>(L"Rtiming", ui::RadioButton::CreateArgs{.parent = schedulePanel,
                                                                                 .bounds = DesignRect{13, 9, 183, 17},
                                                                                 .caption = L"Timing Shutdown",
                                                                                 .firstOfGroup = true});
    countdownRadio_ = &Add<ui::RadioButton>(L"Rtimecount",
                                            ui::RadioButton::CreateArgs{.parent = schedulePanel,
                                                                        .bounds = DesignRect{13, 117, 183, 17},
                                                                        .caption = L"Time Shutdown"});
    unitBox_ = field(L"CBUnit", DesignRect{142, 143, 64, 21},
                     {L"Minute", L"Hour", L"Second", L"Day", L"Week", L"Month", L"Year"});
    countBox_ = field(L"CBCount", DesignRect{58, 143, 52, 21}, Numbers(1, 60));
    datePicker_ = &Add<ui::DatePicker>(
        L"DateTimePicker1",
        ui::DatePicker::CreateArgs{.parent = schedulePanel, .bounds = DesignRect{58, 39, 186, 21}, .font = bold});
    Add<ui::Label>(L"LDate", schedulePanel, DesignRect{16, 42, 35, 13}, L"Date\uFF1A");
    Add<ui::Label>(L"Ltime", schedulePanel, DesignRect{16, 80, 34, 13}, L"Time\uFF1A");
    Add<ui::Label>(L"LHour", schedulePanel, DesignRect{118, 80, 23, 13}, L"Hour");
    Add<ui::Label>(L"LMinute", schedulePanel, DesignRect{206, 80, 32, 13}, L"Minute");
    // The dash between the count and its unit.
    Add<ui::Bevel>(L"Bevel1", schedulePanel, DesignRect{116, 152, 20, 3});
    Add<ui::Label>(L"Llater", schedulePanel, DesignRect{211, 146, 25, 13}, L"Later");
    timingRadio_->SetIsChecked(true);
    hourBox_->SetText(L"0");
    minuteBox_->SetText(L"0");
    countBox_->SetText(L"1");

    auto* startButton = &Add<ui::Button>(L"BStart", commandPanel, DesignRect{20, 9, 75, 25}, L"Start");
    auto* stopButton = &Add<ui::Button>(L"BStop", commandPanel, DesignRect{153, 9, 75, 25}, L"Stop");
    startButton->OnClick = [this] { Start(); };
    stopButton->OnClick = [this] { Stop(); };

    // An empty menu kept under its name, which the language files may address;
    // the fields show no context menu of any kind.
    Add<ui::PopupMenu>(L"PopupMenu1");

    const auto& r = operationRadios_;
    const auto at = [&r](PowerOperation operation) { return r[static_cast<size_t>(operation)]; };
    SetTabOrder({at(PowerOperation::Shutdown), at(PowerOperation::Hibernation), at(PowerOperation::Restart),
                 at(PowerOperation::Lock), at(PowerOperation::LogOff), at(PowerOperation::CloseMonitor),
                 at(PowerOperation::Sleep), hourBox_, minuteBox_, timingRadio_, countdownRadio_, unitBox_, countBox_,
                 datePicker_, startButton, stopButton});
}

void MainWindow::CreateMenus()
{
    mainMenu_ = &Add<ui::MainMenu>(L"TntMainMenu1");
    const auto mainItems = BuildMenu(*this, *mainMenu_, MenuSide::Main);
    mainMenu_->Attach();
    trayMenu_ = &Add<ui::PopupMenu>(L"TntPopupMenu1");
    const auto trayItems = BuildMenu(*this, *trayMenu_, MenuSide::Tray);

    // Where the system cannot hibernate or sleep, neither a task nor a one-key
    // command offers it.
    const bool canHibernate = OperationOffered(Sys().power, PowerOperation::Hibernation);
    const bool canSleep = OperationOffered(Sys().power, PowerOperation::Sleep);
    const auto withhold = [this](PowerOperation operation, const wchar_t* reason) {
        ui::RadioButton* radio = operationRadios_[static_cast<size_t>(operation)];
        radio->SetEnabled(false);
        radio->SetHint(reason);
        radio->ShowHintAsTooltip();
    };
    if (!canHibernate)
        withhold(PowerOperation::Hibernation, L"Hibernation is not available on this computer.");
    if (!canSleep)
        withhold(PowerOperation::Sleep, L"Sleep is not available on this computer.");

    const auto rows = MenuRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow& row = rows[i];
        ui::MenuItem* mainItem = mainItems[i];
        ui::MenuItem* trayItem = trayItems[i];
        const auto choice = [&](ui::RadioButton* radio) {
            return std::make_unique<ui::MirroredChoice>(radio, *mainItem, *trayItem);
        };
        switch (row.command) {
        case MenuCommand::TimingMode:
            timingMode_ = choice(timingRadio_);
            timingMode_->onRadioChecked = [this] {
                // In the tray there is no focus to move.
                if (IsShowing())
                    datePicker_->SetFocus();
            };
            break;
        case MenuCommand::CountdownMode:
            countdownMode_ = choice(countdownRadio_);
            countdownMode_->onRadioChecked = [this] {
                if (IsShowing())
                    countBox_->SetFocus();
            };
            break;
        case MenuCommand::OperationType: {
            const auto index = static_cast<size_t>(row.operation.value());
            operationType_[index] = choice(operationRadios_[index]);
            break;
        }
        case MenuCommand::OperationHints:
            operationHints_ = choice(nullptr);
            break;
        case MenuCommand::AutoRun:
            autoRun_ = choice(nullptr);
            autoRun_->onPicked = [this](bool fromTray) { AutoRunPicked(fromTray); };
            break;
        case MenuCommand::WarnBeforeFiring:
            warnBeforeFiring_ = choice(nullptr);
            warnBeforeFiring_->onPicked = [this](bool) {
                UpdateWarning();
                Reschedule();
            };
            break;
        default:
            for (ui::MenuItem* item : {mainItem, trayItem})
                if (item)
                    BindMenuCommand(row, item);
            break;
        }
        const bool offersOperation = row.command == MenuCommand::OperationType || row.command == MenuCommand::OneKey;
        const bool withheld = (row.operation == PowerOperation::Hibernation && !canHibernate) ||
                              (row.operation == PowerOperation::Sleep && !canSleep);
        if (offersOperation && withheld) {
            mainItem->SetIsEnabled(false);
            trayItem->SetIsEnabled(false);
        }
        if (row.command == MenuCommand::Start)
            startItem_ = trayItem;
        if (row.command == MenuCommand::Stop)
            stopItem_ = trayItem;
    }
}

void MainWindow::BindMenuCommand(const MenuRow& row, ui::MenuItem* item)
{
    switch (row.command) {
    case MenuCommand::Restore:
        item->OnClick = [this] { ShowFromTray(); };
        break;
    case MenuCommand::Start:
        item->OnClick = [this] { Start(); };
        break;
    case MenuCommand::Stop:
        item->OnClick = [this] { Stop(); };
        break;
    case MenuCommand::Exit:
        // No question, also with a task armed: the task is dropped.
        item->OnClick = [this] { App().Terminate(); };
        break;
    case MenuCommand::OneKey:
        item->OnClick = [this, operation = row.operation.value()] { OneKey(operation); };
        break;
    case MenuCommand::Language:
        item->OnClick = [this, item] { LanguagePicked(*item); };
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

void MainWindow::BindFields()
{
    hourBox_->OnKeyPress = minuteBox_->OnKeyPress = countBox_->OnKeyPress = DigitsOnly;
    // The unit changes only by picking an entry.
    unitBox_->OnKeyPress = [](wchar_t& key) { key = L'\0'; };

    // Entering a field selects its mode.
    datePicker_->OnEnter = hourBox_->OnEnter = minuteBox_->OnEnter = [this] { timingRadio_->SetIsChecked(true); };
    countBox_->OnEnter = unitBox_->OnEnter = [this] { countdownRadio_->SetIsChecked(true); };

    hourBox_->OnExit = [this] { RangeTestOnExit(*hourBox_, 23); };
    minuteBox_->OnExit = [this] { RangeTestOnExit(*minuteBox_, 59); };
    countBox_->OnExit = [this] { RangeTestOnExit(*countBox_, INT32_MAX); };

    // The next field after a drop-down closes, while the window shows.
    const auto focusWhenShowing = [this](ui::Control* next) {
        return [this, next] {
            if (IsShowing())
                next->SetFocus();
        };
    };
    datePicker_->OnCloseUp = focusWhenShowing(hourBox_);
    hourBox_->OnCloseUp = focusWhenShowing(minuteBox_);
    countBox_->OnCloseUp = focusWhenShowing(unitBox_);

    datePicker_->OnChange = hourBox_->OnChange = minuteBox_->OnChange = [this] { TimingFieldEdited(); };
    countBox_->OnChange = unitBox_->OnChange = [this] { CountdownFieldEdited(); };
}
