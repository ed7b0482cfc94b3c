// The fields and choices of the main window, remembered in set.ini in the
// program folder: read once at start-up, written once at shut-down.

#include "app/main_window.h"
#include "i18n/language_files.h"
#include "i18n/user_language.h"
#include "settings/program_folders.h"
#include "win32/ini_file.h"

namespace {
const std::wstring kSection = L"set";
}

std::wstring TFmain::SettingsFilePath() { return ProgramFolder() + L"set.ini"; }

void TFmain::LoadSettings()
{
    const ui::IniFile ini(SettingsFilePath());
    CBHour->SetText(ini.ReadString(kSection, L"Hour", L"0"));
    CBMinute->SetText(ini.ReadString(kSection, L"Minute", L"0"));
    // An index outside the list selects nothing and leaves the box empty.
    const int unit = ini.ReadInteger(kSection, L"Unit", 0);
    CBUnit->SetItemIndex(unit >= 0 && unit < CBUnit->ItemCount() ? unit : -1);
    CBCount->SetText(ini.ReadString(kSection, L"Count", L"1"));

    // In read order: the last key of a group that reads true wins, and a group
    // whose keys all read false selects nothing.
    const auto restore = [&](const wchar_t* key, bool fallback, ui::RadioButton* radio, ui::MenuItem* mainItem,
                             ui::MenuItem* trayItem) {
        radio->SetIsChecked(ini.ReadBool(kSection, key, fallback));
        mainItem->SetIsChecked(radio->IsChecked());
        trayItem->SetIsChecked(radio->IsChecked());
    };
    restore(L"Timing", true, Rtiming, Ntiming, NNtiming);
    restore(L"TimeCount", false, Rtimecount, Ntimecount, NNtimecount);
    restore(L"ShutDown", true, RShutdown, NShutdown, NNShutdown);
    restore(L"LogOff", false, RLogoff, NLogOff, NNlogoff);
    restore(L"ReBoot", false, RReboot, NReboot, NNreboot);
    restore(L"Hibernation", false, Rhibernation, NHibernation, NNHibernation);
    restore(L"Lock", false, RLock, NLock, NNLock);
    restore(L"CloseMonitor", false, RCloseMonitor, NcloseMonitor, NNCloseMonitor);

    NShowHint->SetIsChecked(ini.ReadBool(kSection, L"ShowHint", true));
    NNShowHint->SetIsChecked(NShowHint->IsChecked());

    // Applied, not adopted: only the Language menu sets the current language.
    std::wstring reported;
    ApplyLanguage(ini.ReadString(kSection, L"Language", DefaultLanguageName()), reported);
}

void TFmain::SaveSettings()
{
    const ui::IniFile ini(SettingsFilePath());
    ini.WriteString(kSection, L"Hour", CBHour->Text());
    ini.WriteString(kSection, L"Minute", CBMinute->Text());
    ini.WriteString(kSection, L"Count", CBCount->Text());
    ini.WriteInteger(kSection, L"Unit", CBUnit->ItemIndex());
    ini.WriteBool(kSection, L"Timing", Rtiming->IsChecked());
    ini.WriteBool(kSection, L"TimeCount", Rtimecount->IsChecked());
    ini.WriteBool(kSection, L"ShutDown", RShutdown->IsChecked());
    ini.WriteBool(kSection, L"ReBoot", RReboot->IsChecked());
    ini.WriteBool(kSection, L"LogOff", RLogoff->IsChecked());
    ini.WriteBool(kSection, L"Hibernation", Rhibernation->IsChecked());
    ini.WriteBool(kSection, L"Lock", RLock->IsChecked());
    ini.WriteBool(kSection, L"CloseMonitor", RCloseMonitor->IsChecked());
    ini.WriteBool(kSection, L"ShowHint", NShowHint->IsChecked());
    // A language read at start-up and never changed stays stored as it was.
    if (!CurrentLanguage.empty())
        ini.WriteString(kSection, L"Language", CurrentLanguage);
    ini.Flush();
}
