#include "app/main_window.h"

#include "win32/application.h"
#include "win32/dpi.h"
#include "win32/program_files.h"

namespace {

ui::FormStyle MainWindowStyle()
{
    ui::FormStyle style;
    // Fixed single border with only the close box.
    style.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    style.clientWidth = 268;
    style.clientHeight = 385;
    style.fontHeight = -11;  // Tahoma 8 pt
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
HFONT FieldFont()
{
    return ::CreateFontW(ui::Scale(-11), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
}

}  // namespace

TFmain::TFmain() : ui::Form(L"Fmain", L"Morvane", MainWindowStyle())
{
    fieldFont_.Reset(FieldFont());
    trayIcon_.Reset(ui::LoadProgramIcon(::GetSystemMetrics(SM_CXSMICON)));

    CreateControls();
    CreateMainMenu();
    CreateTrayMenu();
    BindEvents();

    TimerTime = &Add<ui::Timer>(L"TimerTime", 50);
    TimerTime->OnTimer = [this] { TimerTimeTimer(); };
    TrayIcon1 = &Add<ui::TrayIcon>(L"TrayIcon1", trayIcon_.Get(), L"Morvane");
    TrayIcon1->popupMenu = TntPopupMenu1;
    TrayIcon1->OnClick = [this] { TrayIcon1Click(); };
    TrayIcon1->OnDblClick = [this] { TrayIcon1DblClick(); };
    TrayIcon1->OnMouseMove = [this] { TrayIcon1MouseMove(); };
    TrayIcon1->SetVisible(true);
    TntStatusBar1->SetSimpleText(kIdleBanner);

    // An error here is shown, and the steps after it do not run: the window
    // opens with the state reached so far.
    ui::Guarded([this] { TntFormCreate(); });
}

void TFmain::RescaleOwnResources()
{
    ui::UniqueFont font(FieldFont());
    for (ui::Control* field : std::initializer_list<ui::Control*>{CBHour, CBMinute, CBCount, CBUnit, DateTimePicker1})
        ::SendMessageW(field->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    fieldFont_ = std::move(font);
}

TFmain::~TFmain() { ui::Guarded([this] { TntFormDestroy(); }); }

void TFmain::CreateControls()
{
    using ui::DesignRect;
    // Created in tab order, panel by panel: the dialog keys walk the windows in
    // creation order.
    TntPanel2 = &Add<ui::Panel>(L"TntPanel2", nullptr, DesignRect{0, 186, 268, 135});
    TntPanel1 = &Add<ui::Panel>(L"TntPanel1", nullptr, DesignRect{0, 0, 268, 186});
    TntPanel3 = &Add<ui::Panel>(L"TntPanel3", nullptr, DesignRect{0, 321, 268, 45});
    TntStatusBar1 = &Add<ui::StatusBar>(L"TntStatusBar1", nullptr, DesignRect{0, 366, 268, 19});

    auto* p2 = TntPanel2;
    RShutdown = &Add<ui::RadioButton>(L"RShutdown", p2, DesignRect{8, 17, 116, 17}, L"Shutdown", true);
    Rhibernation = &Add<ui::RadioButton>(L"Rhibernation", p2, DesignRect{151, 58, 113, 17}, L"Hibernation", false);
    RReboot = &Add<ui::RadioButton>(L"RReboot", p2, DesignRect{151, 17, 113, 17}, L"Restart", false);
    RLock = &Add<ui::RadioButton>(L"RLock", p2, DesignRect{8, 96, 135, 17}, L"Lock/Swich User", false);
    RLogoff = &Add<ui::RadioButton>(L"RLogoff", p2, DesignRect{8, 58, 113, 17}, L"Log Off", false);
    RCloseMonitor = &Add<ui::RadioButton>(L"RCloseMonitor", p2, DesignRect{151, 96, 113, 17}, L"Close Monitor", false);
    RShutdown->SetIsChecked(true);

    auto* p1 = TntPanel1;
    const HFONT bold = fieldFont_.Get();
    CBHour = &Add<ui::ComboBox>(L"CBHour", p1, DesignRect{58, 77, 52, 21}, Numbers(0, 23), 13, bold);
    CBMinute = &Add<ui::ComboBox>(L"CBMinute", p1, DesignRect{148, 77, 52, 21}, Numbers(0, 59), 13, bold);
    Rtiming = &Add<ui::RadioButton>(L"Rtiming", p1, DesignRect{13, 9, 183, 17}, L"Timing Shutdown", true);
    Rtimecount = &Add<ui::RadioButton>(L"Rtimecount", p1, DesignRect{13, 117, 183, 17}, L"Time Shutdown", false);
    CBUnit = &Add<ui::ComboBox>(L"CBUnit", p1, DesignRect{142, 143, 64, 21},
                                std::vector<std::wstring>{L"Minute", L"Hour", L"Second", L"Day", L"Week", L"Month",
                                                          L"Year"},
                                13, bold);
    CBCount = &Add<ui::ComboBox>(L"CBCount", p1, DesignRect{58, 143, 52, 21}, Numbers(1, 60), 13, bold);
    DateTimePicker1 = &Add<ui::DatePicker>(L"DateTimePicker1", p1, DesignRect{58, 39, 186, 21}, bold);
    LDate = &Add<ui::Label>(L"LDate", p1, DesignRect{16, 42, 35, 13}, L"Date\uFF1A");
    Ltime = &Add<ui::Label>(L"Ltime", p1, DesignRect{16, 80, 34, 13}, L"Time\uFF1A");
    LHour = &Add<ui::Label>(L"LHour", p1, DesignRect{118, 80, 23, 13}, L"Hour");
    LMinute = &Add<ui::Label>(L"LMinute", p1, DesignRect{206, 80, 32, 13}, L"Minute");
    Bevel1 = &Add<ui::Bevel>(L"Bevel1", p1, DesignRect{116, 152, 20, 3});
    Llater = &Add<ui::Label>(L"Llater", p1, DesignRect{211, 146, 25, 13}, L"Later");
    Rtiming->SetIsChecked(true);
    CBHour->SetText(L"0");
    CBMinute->SetText(L"0");
    CBCount->SetText(L"1");

    auto* p3 = TntPanel3;
    BStart = &Add<ui::Button>(L"BStart", p3, DesignRect{20, 9, 75, 25}, L"Start");
    BStop = &Add<ui::Button>(L"BStop", p3, DesignRect{153, 9, 75, 25}, L"Stop");

    // The combo boxes' context menu: it has no items, so a right-click shows nothing.
    PopupMenu1 = &Add<ui::PopupMenu>(L"PopupMenu1");

    SetTabOrder({RShutdown, Rhibernation, RReboot, RLock, RLogoff, RCloseMonitor, CBHour, CBMinute, Rtiming,
                 Rtimecount, CBUnit, CBCount, DateTimePicker1, BStart, BStop});
}

void TFmain::CreateMainMenu()
{
    using ui::MenuItem;
    using ui::MenuItemStyle;
    const MenuItemStyle radio1{true, 1, false};
    const MenuItemStyle radio0{true, 0, false};
    const MenuItemStyle check{};

    TntMainMenu1 = &Add<ui::MainMenu>(L"TntMainMenu1");
    auto* bar = TntMainMenu1;
    NItem = &Add<MenuItem>(L"NItem", bar, L"Option");
    N4 = &Add<MenuItem>(L"N4", NItem, L"Shutdown Mode");
    Ntiming = &Add<MenuItem>(L"Ntiming", N4, L"Timing Shutdown", radio1);
    Ntimecount = &Add<MenuItem>(L"Ntimecount", N4, L"Time shutdown", radio1);
    N8 = &Add<MenuItem>(L"N8", NItem, L"Shutdown Type");
    NShutdown = &Add<MenuItem>(L"NShutdown", N8, L"Shutdown", radio1);
    NReboot = &Add<MenuItem>(L"NReboot", N8, L"Restart", radio1);
    NLogOff = &Add<MenuItem>(L"NLogOff", N8, L"Log Off", radio1);
    NHibernation = &Add<MenuItem>(L"NHibernation", N8, L"Hibernation", radio1);
    NLock = &Add<MenuItem>(L"NLock", N8, L"Lock/Switch User", radio1);
    NcloseMonitor = &Add<MenuItem>(L"NcloseMonitor", N8, L"Close Monitor", radio1);
    N18 = &Add<MenuItem>(L"N18", NItem, L"-");
    NAutoRun = &Add<MenuItem>(L"NAutoRun", NItem, L"Auto Run", check);
    N5 = &Add<MenuItem>(L"N5", NItem, L"-");
    NExit = &Add<MenuItem>(L"NExit", NItem, L"Exit");

    NKeyShutDown = &Add<MenuItem>(L"NKeyShutDown", bar, L"OneKey");
    NShutdownKey = &Add<MenuItem>(L"NShutdownKey", NKeyShutDown, L"Shutdown", radio0);
    NReBootKey = &Add<MenuItem>(L"NReBootKey", NKeyShutDown, L"Restart", radio0);
    NLogOffKey = &Add<MenuItem>(L"NLogOffKey", NKeyShutDown, L"Logoff", radio0);
    NHibernationKey = &Add<MenuItem>(L"NHibernationKey", NKeyShutDown, L"Hibernation", radio0);
    NLockKey = &Add<MenuItem>(L"NLockKey", NKeyShutDown, L"Lock/Switch User", radio0);
    NCloseMonitorkey = &Add<MenuItem>(L"NCloseMonitorkey", NKeyShutDown, L"Close Monitor", radio0);
    N7 = &Add<MenuItem>(L"N7", NKeyShutDown, L"-");
    NShowHint = &Add<MenuItem>(L"NShowHint", NKeyShutDown, L"Operation Hints", MenuItemStyle{false, 0, true});

    Nlanguage = &Add<MenuItem>(L"Nlanguage", bar, L"Language");
    NEnglish = &Add<MenuItem>(L"NEnglish", Nlanguage, L"English(English)");
    NDeutsch = &Add<MenuItem>(L"NDeutsch", Nlanguage, L"Deutsch(German)");
    NFrench = &Add<MenuItem>(L"NFrench", Nlanguage, L"Fran\u00E7ais(French)");
    NSpanish = &Add<MenuItem>(L"NSpanish", Nlanguage, L"Espa\u00F1ol(Spanish)");
    NItalian = &Add<MenuItem>(L"NItalian", Nlanguage, L"Italiano(Italian)");
    NJapanese = &Add<MenuItem>(L"NJapanese", Nlanguage, L"\u65E5\u672C\u8A9E(Japanese)");

    Nhelp = &Add<MenuItem>(L"Nhelp", bar, L"Help");
    NHelps = &Add<MenuItem>(L"NHelps", Nhelp, L"Help");
    NHomePage = &Add<MenuItem>(L"NHomePage", Nhelp, L"Homepage");
    N20 = &Add<MenuItem>(L"N20", Nhelp, L"-");
    NAbout = &Add<MenuItem>(L"NAbout", Nhelp, L"About");

    TntMainMenu1->Attach();
}

void TFmain::CreateTrayMenu()
{
    using ui::MenuItem;
    using ui::MenuItemStyle;
    const MenuItemStyle radio0{true, 0, false};
    const MenuItemStyle radio1{true, 1, false};
    const MenuItemStyle radio2{true, 2, false};
    const MenuItemStyle check{};

    TntPopupMenu1 = &Add<ui::PopupMenu>(L"TntPopupMenu1");
    auto* menu = TntPopupMenu1;
    NNShowWindow = &Add<MenuItem>(L"NNShowWindow", menu, L"Restore");
    N2 = &Add<MenuItem>(L"N2", menu, L"-");
    NStart = &Add<MenuItem>(L"NStart", menu, L"Start", check);
    NStop = &Add<MenuItem>(L"NStop", menu, L"Stop", check);
    N1 = &Add<MenuItem>(L"N1", menu, L"-");

    NNitem = &Add<MenuItem>(L"NNitem", menu, L"Option");
    N9 = &Add<MenuItem>(L"N9", NNitem, L"Shutdown Mode");
    NNtiming = &Add<MenuItem>(L"NNtiming", N9, L"Timing Shutdown", radio1);
    NNtimecount = &Add<MenuItem>(L"NNtimecount", N9, L"Time Shutdown", radio1);
    N13 = &Add<MenuItem>(L"N13", NNitem, L"Shutdown Type");
    NNShutdown = &Add<MenuItem>(L"NNShutdown", N13, L"Shutdown", radio1);
    NNreboot = &Add<MenuItem>(L"NNreboot", N13, L"Restart", radio1);
    NNlogoff = &Add<MenuItem>(L"NNlogoff", N13, L"Log Off", radio1);
    NNHibernation = &Add<MenuItem>(L"NNHibernation", N13, L"Hibernation", radio1);
    NNLock = &Add<MenuItem>(L"NNLock", N13, L"Lock/Switch User", radio1);
    NNCloseMonitor = &Add<MenuItem>(L"NNCloseMonitor", N13, L"Close Monitor", radio1);
    N12 = &Add<MenuItem>(L"N12", NNitem, L"-");
    NNAutoRun = &Add<MenuItem>(L"NNAutoRun", NNitem, L"Auto Run", check);

    NNOneKey = &Add<MenuItem>(L"NNOneKey", menu, L"OneKey");
    NNShutdownkey = &Add<MenuItem>(L"NNShutdownkey", NNOneKey, L"Shutdown", radio0);
    NNRebootKey = &Add<MenuItem>(L"NNRebootKey", NNOneKey, L"Restart", radio0);
    NNLogoffKey = &Add<MenuItem>(L"NNLogoffKey", NNOneKey, L"Log Off", radio0);
    NNHibernationKey = &Add<MenuItem>(L"NNHibernationKey", NNOneKey, L"Hibernation", radio0);
    NNLockKey = &Add<MenuItem>(L"NNLockKey", NNOneKey, L"Lock/Switch User", radio0);
    NNCloseMonitorKey = &Add<MenuItem>(L"NNCloseMonitorKey", NNOneKey, L"Close Monitor", radio0);
    N22 = &Add<MenuItem>(L"N22", NNOneKey, L"-");
    NNShowHint = &Add<MenuItem>(L"NNShowHint", NNOneKey, L"Operation Hints", MenuItemStyle{false, 0, true});

    NNLanguage = &Add<MenuItem>(L"NNLanguage", menu, L"Language");
    NNEnglish = &Add<MenuItem>(L"NNEnglish", NNLanguage, L"English(English)", MenuItemStyle{true, 2, true});
    NNGerman = &Add<MenuItem>(L"NNGerman", NNLanguage, L"Deutsch(German)", radio2);
    NNFrench = &Add<MenuItem>(L"NNFrench", NNLanguage, L"Fran\u00E7ais(French)", radio2);
    NNSpanish = &Add<MenuItem>(L"NNSpanish", NNLanguage, L"Espa\u00F1ol(Spanish)", radio2);
    NNItalian = &Add<MenuItem>(L"NNItalian", NNLanguage, L"Italiano(Italian)", radio2);
    NNJapanese = &Add<MenuItem>(L"NNJapanese", NNLanguage, L"\u65E5\u672C\u8A9E(Japanese)", radio2);

    NNHelps = &Add<MenuItem>(L"NNHelps", menu, L"Help");
    NNHelp = &Add<MenuItem>(L"NNHelp", NNHelps, L"Help");
    NNHomepage = &Add<MenuItem>(L"NNHomepage", NNHelps, L"Homepage");
    N6 = &Add<MenuItem>(L"N6", NNHelps, L"-");
    NNAbout = &Add<MenuItem>(L"NNAbout", NNHelps, L"About");
    N3 = &Add<MenuItem>(L"N3", menu, L"-");
    NNExit = &Add<MenuItem>(L"NNExit", menu, L"Exit");
}

void TFmain::BindEvents()
{
    const auto handler = [this](void (TFmain::*method)()) { return [this, method] { (this->*method)(); }; };

    BStart->OnClick = NStart->OnClick = handler(&TFmain::BStartClick);
    BStop->OnClick = NStop->OnClick = handler(&TFmain::BStopClick);

    RShutdown->OnClick = handler(&TFmain::RShutdownClick);
    RReboot->OnClick = handler(&TFmain::RRebootClick);
    RLogoff->OnClick = handler(&TFmain::RLogoffClick);
    Rhibernation->OnClick = handler(&TFmain::RhibernationClick);
    RLock->OnClick = handler(&TFmain::RLockClick);
    RCloseMonitor->OnClick = handler(&TFmain::RCloseMonitorClick);
    NShutdown->OnClick = handler(&TFmain::NShutdownClick);
    NReboot->OnClick = handler(&TFmain::NRebootClick);
    NLogOff->OnClick = handler(&TFmain::NlogOffClick);
    NHibernation->OnClick = handler(&TFmain::NHibernationClick);
    NLock->OnClick = handler(&TFmain::NLockClick);
    NcloseMonitor->OnClick = handler(&TFmain::NCloseMonitorClick);
    NNShutdown->OnClick = handler(&TFmain::NNShutdownClick);
    NNreboot->OnClick = handler(&TFmain::NNReBootClick);
    NNlogoff->OnClick = handler(&TFmain::NNLogoffClick);
    NNHibernation->OnClick = handler(&TFmain::NNHibernationClick);
    NNLock->OnClick = handler(&TFmain::NNLockClick);
    NNCloseMonitor->OnClick = handler(&TFmain::NNCloseMonitorClick);

    NShutdownKey->OnClick = NNShutdownkey->OnClick = handler(&TFmain::NShutdownKeyClick);
    NReBootKey->OnClick = NNRebootKey->OnClick = handler(&TFmain::NReBootKeyClick);
    NLogOffKey->OnClick = NNLogoffKey->OnClick = handler(&TFmain::NLogOffKeyClick);
    NHibernationKey->OnClick = NNHibernationKey->OnClick = handler(&TFmain::NHibernationKeyClick);
    NLockKey->OnClick = NNLockKey->OnClick = handler(&TFmain::NLockKeyClick);
    NCloseMonitorkey->OnClick = NNCloseMonitorKey->OnClick = handler(&TFmain::NCloseMonitorkeyClick);
    NShowHint->OnClick = handler(&TFmain::NShowHintClick);
    NNShowHint->OnClick = handler(&TFmain::NNShowHintClick);

    for (ui::MenuItem* item : {NEnglish, NDeutsch, NFrench, NSpanish, NItalian, NJapanese, NNEnglish, NNGerman,
                               NNFrench, NNSpanish, NNItalian, NNJapanese})
        item->OnClick = [this, item] { NEnglishClick(item); };

    NNShowWindow->OnClick = handler(&TFmain::NNShowWindowClick);
    NAutoRun->OnClick = handler(&TFmain::NAutoRunClick);
    NNAutoRun->OnClick = handler(&TFmain::NNAutoRunClick);
    NHelps->OnClick = NNHelp->OnClick = handler(&TFmain::NHelpsClick);
    NHomePage->OnClick = NNHomepage->OnClick = handler(&TFmain::NHomePageClick);
    NAbout->OnClick = NNAbout->OnClick = handler(&TFmain::NAboutClick);
    NExit->OnClick = handler(&TFmain::NExitClick);
    NNExit->OnClick = handler(&TFmain::NNExitClick);

    Rtiming->OnClick = handler(&TFmain::RtimingClick);
    Rtimecount->OnClick = handler(&TFmain::RtimecountClick);
    Ntiming->OnClick = handler(&TFmain::NtimingClick);
    Ntimecount->OnClick = handler(&TFmain::NTimecountClick);
    NNtiming->OnClick = handler(&TFmain::NNTimingClick);
    NNtimecount->OnClick = handler(&TFmain::NNtimecountClick);

    DateTimePicker1->OnCloseUp = handler(&TFmain::DateTimePicker1CloseUp);
    DateTimePicker1->OnChange = handler(&TFmain::DateTimePicker1Change);
    DateTimePicker1->OnEnter = handler(&TFmain::DateTimePicker1Enter);
    CBHour->OnChange = handler(&TFmain::CBHourChange);
    CBHour->OnCloseUp = handler(&TFmain::CBHourCloseUp);
    CBHour->OnContextPopup = [this](bool& handled) { CBHourContextPopup(handled); };
    CBHour->OnEnter = handler(&TFmain::CBHourEnter);
    CBHour->OnExit = handler(&TFmain::CBHourExit);
    CBHour->OnKeyPress = [this](wchar_t& key) { CBHourKeyPress(key); };
    CBMinute->OnChange = handler(&TFmain::CBMinuteChange);
    CBMinute->OnEnter = handler(&TFmain::CBMinuteEnter);
    CBMinute->OnExit = handler(&TFmain::CBMinuteExit);
    CBMinute->OnKeyPress = [this](wchar_t& key) { CBMinuteKeyPress(key); };
    CBCount->OnChange = handler(&TFmain::CBCountChange);
    CBCount->OnCloseUp = handler(&TFmain::CBCountCloseUp);
    CBCount->OnEnter = handler(&TFmain::CBCountEnter);
    CBCount->OnExit = handler(&TFmain::CBCountExit);
    CBCount->OnKeyPress = [this](wchar_t& key) { CBCountKeyPress(key); };
    CBUnit->OnChange = handler(&TFmain::CBUnitChange);
    CBUnit->OnEnter = handler(&TFmain::CBUnitEnter);
    CBUnit->OnKeyPress = [this](wchar_t& key) { CBUnitKeyPress(key); };
}
