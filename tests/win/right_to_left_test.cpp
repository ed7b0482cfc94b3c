// A language that reads right to left lays out every window and menu from the
// right; a left-to-right one picked afterwards lays them out from the left again.

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <filesystem>

#include "about/about_window.h"
#include "app/schedule_window.h"
#include "app/warning_window.h"
#include "fakes/fake_schedule_book.h"
#include "file_helpers.h"
#include "layout_table.h"
#include "window_fixture.h"

namespace {

class RightToLeftTest : public MainWindowTest {
protected:
    // A main window started with the language stored in the settings file, the
    // shipped language files beside it.
    void StartIn(const std::string& language)
    {
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        const std::filesystem::path shipped = std::filesystem::path(self).parent_path() / L"Language";
        const std::wstring folder = world.shell.root + L"\\Program\\Language";
        std::filesystem::create_directories(folder);
        for (const wchar_t* name : {L"Arabic.ini", L"English.ini"})
            std::filesystem::copy_file(shipped / name, folder + L"\\" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories(world.shell.root + L"\\AppData\\morvane");
        WriteBytes(world.shell.root + L"\\AppData\\morvane\\set.ini", "[set]\r\nLanguage=" + language + "\r\n");
        form.reset();
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
    }
    static bool Mirrored(HWND window) { return (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }
    static UINT MenuType(const ui::MenuItem& item)
    {
        MENUITEMINFOW info{sizeof info};
        info.fMask = MIIM_FTYPE;
        ::GetMenuItemInfoW(item.Parent()->MenuHandle(), item.CommandId(), FALSE, &info);
        return info.fType;
    }
    // The layout the tray menu was last opened with, opened as the menu key does.
    UINT TrayMenuLayout()
    {
        ::SendMessageW(Get<ui::TrayIcon>(L"TrayIcon1").WindowHandle(), ui::TrayIcon::kCallbackMessage,
                       MAKEWPARAM(900, 1040), MAKELPARAM(WM_CONTEXTMENU, 1));
        return world.menus.popups.empty() ? ~0u : world.menus.popups.back().layout;
    }
    // Every window and menu of the main window is mirrored, or none.
    void ExpectMirrored(bool on)
    {
        EXPECT_EQ(Mirrored(form->Handle()), on);
        EXPECT_EQ(form->IsRightToLeft(), on);
        // A window made after the pick takes its direction from its parent.
        MakeEveryWindow(*form);
        for (const auto& component : form->Components()) {
            const std::string name(component->Name().begin(), component->Name().end());
            if (const auto* control = dynamic_cast<const ui::Control*>(component.get())) {
                EXPECT_EQ(Mirrored(control->Handle()), on) << name;
            }
            if (const auto* item = dynamic_cast<const ui::MenuItem*>(component.get())) {
                const bool onBar = dynamic_cast<const ui::MainMenu*>(item->Parent()) != nullptr;
                const UINT rightToLeft = MFT_RIGHTORDER | (onBar ? MFT_RIGHTJUSTIFY : 0u);
                EXPECT_EQ(MenuType(*item) & (MFT_RIGHTORDER | MFT_RIGHTJUSTIFY), on ? rightToLeft : 0u) << name;
            }
        }
        const UINT side = ::GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
        EXPECT_EQ(TrayMenuLayout(), side | (on ? TPM_LAYOUTRTL : 0u));
    }
};

}  // namespace

TEST_F(RightToLeftTest, AStartInArabicMirrorsEveryWindowAndMenuUntilEnglishIsPicked)
{
    StartIn("Arabic");
    ExpectMirrored(true);
    {
        AboutWindow about(world.App(), world.Platform(), form->Handle());
        WarningWindow warning(world.App(), world.Platform(), form->Handle());
        EXPECT_TRUE(Mirrored(about.Handle()));
        EXPECT_TRUE(Mirrored(warning.Handle()));
    }

    // Open windows follow the pick at once; those made afterwards start so.
    AboutWindow openAbout(world.App(), world.Platform(), form->Handle());
    Pick(L"NEnglish");
    ExpectMirrored(false);
    EXPECT_FALSE(Mirrored(openAbout.Handle()));
    WarningWindow warning(world.App(), world.Platform(), form->Handle());
    EXPECT_FALSE(Mirrored(warning.Handle()));
}

TEST_F(RightToLeftTest, ALeftToRightStartStaysAsItIs)
{
    StartIn("English");
    ExpectMirrored(false);
}

// Mirrored, each control keeps its designed place measured from the right edge
// of the client area, at 144 dpi as at 96; back in English, from the left.
TEST_F(RightToLeftTest, At144DpiTheMirroredLayoutHoldsBothWays)
{
    world.App().SetStartDpi(ui::DpiScale(144));
    StartIn("Arabic");
    const auto expectPlaces = [&](bool mirrored) {
        WINDOWINFO window{sizeof window};
        ::GetWindowInfo(form->Handle(), &window);
        const RECT& client = window.rcClient;  // on the screen, whatever the layout
        EXPECT_EQ(client.right - client.left, std::lround(268 * 1.5));
        MakeEveryWindow(*form);
        for (const auto& placed : kLayout) {
            const auto* control = dynamic_cast<const ui::Control*>(form->Find(placed.name));
            RECT actual;
            ::GetWindowRect(control->Handle(), &actual);
            const long fromEdge = mirrored ? client.right - actual.right : actual.left - client.left;
            const std::string name(control->Name().begin(), control->Name().end());
            EXPECT_EQ(fromEdge, std::lround(placed.rect.left * 1.5)) << name;
            // A label fits its text, which the language sets: its near edge holds.
            if (placed.kind != ui::Kind::Label) {
                EXPECT_EQ(actual.right - actual.left,
                          std::lround(placed.rect.right * 1.5) - std::lround(placed.rect.left * 1.5))
                    << name;
            }
            EXPECT_EQ(actual.top - client.top, std::lround(placed.rect.top * 1.5)) << name;
        }
    };
    expectPlaces(true);
    Pick(L"NEnglish");
    expectPlaces(false);
}

// The schedule's window and its dialog, made late as they are, start mirrored
// in Arabic, their list and its header too, and follow a pick back.
TEST_F(RightToLeftTest, TheScheduleWindowsFollowTheLanguagesDirection)
{
    StartIn("Arabic");
    FakeScheduleBook book;
    book.rows = {{morvane::ScheduleEntry{}, std::nullopt}};
    morvane::TextCatalogue texts;
    ScheduleWindow schedule(world.App(), world.Platform(), form->Handle(), book, texts);
    const auto expectAll = [&](bool on) {
        for (ui::Form* window : {static_cast<ui::Form*>(&schedule), static_cast<ui::Form*>(&schedule.EntryDialog())}) {
            EXPECT_EQ(Mirrored(window->Handle()), on);
            for (const auto& component : window->Components()) {
                if (const auto* control = dynamic_cast<const ui::Control*>(component.get())) {
                    EXPECT_EQ(Mirrored(control->Handle()), on)
                        << std::string(component->Name().begin(), component->Name().end());
                }
            }
        }
        const HWND header = reinterpret_cast<HWND>(
            ::SendMessageW(schedule.Get<ui::ListView>(L"LVEntries").Handle(), LVM_GETHEADER, 0, 0));
        EXPECT_EQ(Mirrored(header), on);
    };
    expectAll(true);
    Pick(L"NEnglish");
    expectAll(false);
}
