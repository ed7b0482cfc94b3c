#include "about/help.h"

#include <windows.h>

#include "build_settings.h"

std::wstring HelpText()
{
    return L"1.Select a shutdown mode.\r\n"
           L"2.Set the time.\r\n"
           L"3.Select a operation type.\r\n"
           L"4.Click \"Start\" button to start task.\r\n"
           L"5.Click \"Stop\" button to stop task.\r\n" +
           std::wstring(79, L'-') + L"\r\n" +
           L"Have another question, please contact us:" MORVANE_SUPPORT_ADDRESS L".\r\n"
           L"Welcome to visit :" MORVANE_HOMEPAGE_ADDRESS;
}

// No owner: the main window stays usable while the help is open.
void ShowHelp(ui::Dialogs& dialogs) { dialogs.ShowMessageBox(nullptr, HelpText(), L"Morvane Help", MB_OK); }

void OpenHomepage(ui::Shell& shell)
{
    shell.ShellExecute(nullptr, L"open", MORVANE_HOMEPAGE_ADDRESS, L"", L"", SW_SHOWMAXIMIZED);
}

void OpenSupportMail(ui::Shell& shell)
{
    shell.ShellExecute(nullptr, L"open", L"mailto:" MORVANE_SUPPORT_ADDRESS, L"", L"", SW_SHOW);
}
