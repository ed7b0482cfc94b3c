// Help, Homepage and About in both menus.

#include "about/about_window.h"
#include "about/help.h"
#include "app/main_window.h"
#include "win32/application.h"

void TFmain::NHelpsClick() { ShowHelp(); }

void TFmain::NHomePageClick() { OpenHomepage(); }

void TFmain::NAboutClick()
{
    // ShowModal returns only once the window is hidden again, so a request made while it shows
    // must not enter it twice.
    for (ui::Form* form : ui::App().Forms()) {
        auto* about = dynamic_cast<TFAbout*>(form);
        if (about && !about->IsShowing())
            about->ShowModal();
    }
}
