/*
 * Hands the help, the homepage and the support mail to the dialogs and shell the caller passes in,
 * with both addresses taken from the build settings.
 */
#include "about/help.h"

#include <windows.h>

#include "build_settings.h"

std::wstring HelpText(const morvane::TextCatalogue& texts)
{
    return texts(morvane::Text::Help, {{L"rule", std::wstring(79, L'-')},
                                       {L"support", MORVANE_SUPPORT_ADDRESS},
                                       {L"homepage", MORVANE_HOMEPAGE_ADDRESS}});
}

// No owner: the main window stays usable while the help is open.
void ShowHelp(ui::Dialogs& dialogs, const morvane::TextCatalogue& texts)
{
    dialogs.ShowMessageBox(nullptr, HelpText(texts), texts(morvane::Text::HelpTitle), MB_OK);
}

void OpenHomepage(ui::Shell& shell)
{
    shell.ShellExecute(nullptr, L"open", MORVANE_HOMEPAGE_ADDRESS, L"", L"", SW_SHOWMAXIMIZED);
}

void OpenSupportMail(ui::Shell& shell)
{
    // The prefix joins the address at compile time, so MORVANE_SUPPORT_ADDRESS must stay a wide
    // string literal.
    shell.ShellExecute(nullptr, L"open", L"mailto:" MORVANE_SUPPORT_ADDRESS, L"", L"", SW_SHOW);
}
