// Language files beside the executable and in "Language\", applied to open
// windows, and the Language menu.

#include <filesystem>
#include <thread>

#include "about/about_window.h"
#include "file_helpers.h"
#include "i18n/language_files.h"
#include "settings/program_folders.h"
#include "window_fixture.h"

namespace {

// The helpers write language files under the Program folder of the test's own shell root, so the
// paths match the executable path that Apply hands to ApplyLanguage.
class LanguageTest : public MainWindowTest {
protected:
    std::wstring Beside(const std::wstring& name) const { return world.shell.root + L"\\Program\\" + name + L".ini"; }
    // Unlike Beside, this creates the Language folder as a side effect, so a file can be written
    // there at once. A test that uses only Beside runs without that folder.
    std::wstring InFolder(const std::wstring& name) const
    {
        std::filesystem::create_directories(world.shell.root + L"\\Program\\Language");
        return world.shell.root + L"\\Program\\Language\\" + name + L".ini";
    }
    std::wstring Caption(std::wstring_view name) const { return form->Find(name)->GetProperty(L"Caption").value(); }
    // The language's name when any of its files was found, empty otherwise.
    std::wstring Apply(const std::wstring& name)
    {
        // All open forms are passed, not just the fixture's own, so a test that opens a second
        // window sees it translated too.
        return ApplyLanguage(ProgramFolders(world.shell).Executable(), name, world.App().Forms()) ? name : L"";
    }
    int FontPoints() const
    {
        LOGFONTW lf{};
        ::GetObjectW(form->Font(), sizeof lf, &lf);
        // A negative lfHeight is a character height in pixels, turned into points at 96 dpi and
        // rounded: -12 gives 9 and -11 gives 8.25, so 8. The tests tell a window with a language
        // file (9) from one without (8) by this.
        return -::MulDiv(lf.lfHeight, 72, 96);
    }
};

}  // namespace

TEST_F(LanguageTest, BothPlacesApplyAndTheFolderHasTheLastWord)
{
    WriteBytes(Beside(L"German"), "[Language]\r\nFmain.BStart.Caption=Los\r\nFmain.BStop.Caption=Halt\r\n");
    // BStop is in both files and shows which one wins. BStart is only in the file beside the
    // executable, so its caption shows that the folder's file adds to the first instead of
    // replacing it.
    WriteBytes(InFolder(L"German"), "[Language]\r\nFmain.BStop.Caption=Anhalten\r\nfmain.lhour.CAPTION=Std.\r\n");
    const std::wstring reported = Apply(L"German");
    EXPECT_EQ(reported, L"German");
    EXPECT_EQ(Caption(L"BStart"), L"Los");
    EXPECT_EQ(Caption(L"BStop"), L"Anhalten");
    EXPECT_EQ(Caption(L"LHour"), L"Std.");  // keys in any letter case
    EXPECT_EQ(FontPoints(), 9);
}

TEST_F(LanguageTest, EveryKindTakesItsOwnPropertiesAndEmptyValuesChangeNothing)
{
    // The values "no" belong to properties the component does not take, or to a component that
    // does not exist. They sit among good keys, which must still be applied.
    WriteBytes(InFolder(L"French"),
               "[Language]\r\nFmain.Caption=Minuterie\r\nFmain.NExit.Caption=Quitter\r\nFmain.NExit.Hint=Fin\r\n"
               "Fmain.CBHour.Text=12\r\nFmain.CBHour.Caption=no\r\nFmain.TntStatusBar1.SimpleText=Pret\r\n"
               "Fmain.TrayIcon1.Hint=Minuterie\r\nFmain.TimerTime.Hint=no\r\nFmain.BStop.Caption=\r\n"
               "Fmain.Nothing.Caption=no\r\n");
    const std::wstring reported = Apply(L"French");
    EXPECT_EQ(form->Caption(), L"Minuterie");
    EXPECT_EQ(Caption(L"NExit"), L"Quitter");
    EXPECT_EQ(form->Find(L"NExit")->Hint(), L"Fin");
    EXPECT_EQ(Get<ui::ComboBox>(L"CBHour").Text(), L"12");
    EXPECT_EQ(Get<ui::StatusBar>(L"TntStatusBar1").SimpleText(), L"Pret");
    EXPECT_EQ(Get<ui::TrayIcon>(L"TrayIcon1").Hint(), L"Minuterie");
    EXPECT_EQ(Caption(L"BStop"), L"Stop");
}

TEST_F(LanguageTest, AUnicodeFileCarriesAnyScript)
{
    WriteUtf16(InFolder(L"Japanese"), L"[Language]\r\nFmain.BStart.Caption=\u958B\u59CB\r\nFmain.NNJapanese.Caption="
                                      L"\u65E5\u672C\u8A9E(Japanese)\r\n");
    const std::wstring reported = Apply(L"Japanese");
    EXPECT_EQ(Caption(L"BStart"), L"\u958B\u59CB");
}

TEST_F(LanguageTest, AFileWithoutKeysStillSetsTheFont)
{
    // Zero bytes are enough: the file's existence alone makes the language count as found and
    // moves the window from 8 to 9 points.
    WriteBytes(Beside(L"Italian"), "");
    const std::wstring reported = Apply(L"Italian");
    EXPECT_EQ(reported, L"Italian");
    EXPECT_EQ(FontPoints(), 9);
    // Fields with a font of their own keep it.
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(Get<ui::ComboBox>(L"CBHour").Handle(), WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    ::GetObjectW(font, sizeof lf, &lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    // Still 8 points at 96 dpi, although the form around the field went to 9.
    EXPECT_EQ(lf.lfHeight, -11);
}

// A window started with its language file takes the file's font before its
// controls are made: it must come out as the same file applied afterwards.
TEST_F(LanguageTest, AFileFoundAtStartGivesTheWindowTheFileAppliedLaterGives)
{
    // Puts the form's font size and each control's place and font into one string, so two windows
    // can be compared with a single check.
    const auto layout = [this] {
        std::wstring shape = std::to_wstring(FontPoints());
        for (const auto& component : form->Components()) {
            const auto* control = dynamic_cast<const ui::Control*>(component.get());
            if (!control)
                continue;
            // Screen coordinates are mapped to the form's client area, both corners at once.
            // Otherwise two windows opened at different spots on the screen would never compare
            // equal.
            RECT rc;
            ::GetWindowRect(control->Handle(), &rc);
            ::MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&rc), 2);
            LOGFONTW lf{};
            ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control->Handle(), WM_GETFONT, 0, 0)), sizeof lf, &lf);
            shape += L"\n" + control->Name() + L" " + std::to_wstring(rc.left) + L"," + std::to_wstring(rc.top) + L"," +
                     std::to_wstring(rc.right) + L"," + std::to_wstring(rc.bottom) + L" " + lf.lfFaceName + L" " +
                     std::to_wstring(lf.lfHeight) + L" " + std::to_wstring(lf.lfWeight);
        }
        return shape;
    };
    const std::string file = "[Language]\r\nFmain.LHour.Caption=Hours of the day\r\nFmain.Llater.Caption=later\r\n";
    WriteBytes(Beside(L"English"), file);  // the language of this world's user
    // The old window goes first: plain assignment would build the new one while the old was still
    // open.
    form.reset();
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    const std::wstring startedWithIt = layout();
    EXPECT_EQ(FontPoints(), 9);

    form.reset();
    std::filesystem::remove(Beside(L"English"));
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    // Proves that the second window really started without the file. If it had not, the comparison
    // below would set the same route against itself.
    EXPECT_EQ(FontPoints(), 8);
    WriteBytes(Beside(L"English"), file);
    Apply(L"English");
    EXPECT_EQ(layout(), startedWithIt);
}

TEST_F(LanguageTest, NoFileNoDirectoryAndNoWayOutChangeNothing)
{
    std::filesystem::create_directories(Beside(L"Spanish"));  // a folder of that name is no file
    // Both files exist so that the names below are refused for their form and not for want of a
    // file. Seen from Program, "..\x" leads to the x.ini in the root and "Language\..\x" to the
    // one in Program; seen from Language, "..\x" also leads to the latter.
    WriteBytes(world.shell.root + L"\\x.ini", "[Language]\r\nFmain.BStart.Caption=Out\r\n");
    WriteBytes(world.shell.root + L"\\Program\\x.ini", "[Language]\r\nFmain.BStart.Caption=Out\r\n");
    for (const wchar_t* name : {L"Spanish", L"Korean", L"..\\x", L"../x", L"Language\\..\\x", L"C:x"}) {
        const std::wstring reported = Apply(name);
        EXPECT_EQ(reported, L"");
    }
    EXPECT_EQ(Caption(L"BStart"), L"Start");
    EXPECT_EQ(FontPoints(), 8);
}

TEST_F(LanguageTest, EveryOpenWindowIsTranslated)
{
    // Opened before the language is applied and never handed to Apply, so it is reached only
    // through the application's list of forms. The prefix of each key picks the window.
    AboutWindow about(world.App(), world.Platform(), form->Handle());
    WriteBytes(InFolder(L"German"), "[Language]\r\nFAbout.Caption=Info\r\nFmain.BStart.Caption=Los\r\n");
    const std::wstring reported = Apply(L"German");
    EXPECT_EQ(about.Caption(), L"Info");
    EXPECT_EQ(Caption(L"BStart"), L"Los");
}

TEST_F(LanguageTest, TheLanguageMenuTakesTheNameFromTheItemsCaption)
{
    // The two escaped bytes are one UTF-8 letter. A hex escape runs on until a character that is
    // no hex digit, which here is the "s".
    WriteBytes(InFolder(L"German"),
               "[Language]\r\nFmain.BStart.Caption=Los\r\nFmain.NNFrench.Caption=Franz\xC3\xB6sisch\r\n");
    Pick(L"NNSpanish");  // no file: nothing changes
    EXPECT_EQ(form->CurrentLanguage(), L"");
    // Must come before NNFrench is picked, because applying German is what takes the parentheses
    // out of that item's caption.
    Pick(L"NDeutsch");
    EXPECT_EQ(form->CurrentLanguage(), L"German");
    EXPECT_EQ(Caption(L"BStart"), L"Los");

    // A caption translated without its parentheses names no language.
    Pick(L"NNFrench");
    EXPECT_EQ(form->CurrentLanguage(), L"German");

    // Picking German did not move the mark, which stays on NNEnglish. The name is wrapped in a
    // wstring because comparing two plain pointers would compare addresses.
    for (const wchar_t* item : {L"NEnglish", L"NDeutsch", L"NNEnglish", L"NNGerman", L"NNFrench"})
        EXPECT_EQ(Marked(item), std::wstring(item) == L"NNEnglish");
}

// The window has to be visible, since GetPixel returns CLR_INVALID for clipped pixels, whose red
// value of 0xFF would count as no ink.
TEST_F(LanguageTest, APanelDrawsTheCaptionALanguageFileGivesIt)
{
    ::ShowWindow(form->Handle(), SW_SHOW);
    const HWND panel = Get<ui::Panel>(L"TntPanel3").Handle();
    // Dark pixels in the gap between the two buttons, where a centred caption shows.
    const auto inkBetweenTheButtons = [panel] {
        ::RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        // The redraw above has already painted by the time it returns, so the pixels read here
        // show the current caption.
        const HDC dc = ::GetDC(panel);
        int ink = 0;
        for (int x = 100; x < 150; ++x)
            for (int y = 5; y < 40; ++y)
                if (GetRValue(::GetPixel(dc, x, y)) < 0x80)
                    ++ink;
        ::ReleaseDC(panel, dc);
        return ink;
    };
    // The gap may hold dark pixels already, so the caption has to add more than ten to this count.
    const int before = inkBetweenTheButtons();
    WriteBytes(InFolder(L"German"), "[Language]\r\nFmain.TntPanel3.Caption=MM\r\n");
    Apply(L"German");
    EXPECT_EQ(Caption(L"TntPanel3"), L"MM");
    EXPECT_GT(inkBetweenTheButtons(), before + 10);
}

TEST_F(LanguageTest, AboutMadeAtItsFirstShowingTakesTheLanguagePickedBefore)
{
    WriteBytes(InFolder(L"German"), "[Language]\r\nFAbout.Caption=Info\r\nFAbout.BtnClose.Caption=Zumachen\r\n");
    Pick(L"NDeutsch");
    // Closes the About window once it shows, from outside its modal loop.
    std::thread closer([&] {
        // Tries for about five seconds. The search is by the translated title, so the window is
        // found only when the language reached it before it was shown.
        for (int tries = 0; tries < 100; ++tries, ::Sleep(50)) {
            if (const HWND about = ::FindWindowW(L"MorvaneForm", L"Info"); about && ::IsWindowVisible(about)) {
                ::PostMessageW(about, WM_CLOSE, 0, 0);
                return;
            }
        }
    });
    // Blocks in the modal loop until the other thread posts the close, so that thread has to be
    // running first.
    Pick(L"NAbout");
    // Joined before the assertion below, which may leave the test early: destroying a thread that
    // is still joinable ends the whole program.
    closer.join();
    // Closing only hides the window. Its object stays in the list of forms, where its captions can
    // still be read.
    AboutWindow* about = nullptr;
    for (ui::Form* open : world.App().Forms())
        if (auto* window = dynamic_cast<AboutWindow*>(open))
            about = window;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->Caption(), L"Info");
    EXPECT_EQ(about->Get<ui::Button>(L"BtnClose").Caption(), L"Zumachen");
    EXPECT_FALSE(about->IsShowing());
}

TEST_F(LanguageTest, AListsItemsAreTranslatedInPlaceOnlyWhenTheyAreAllThere)
{
    auto& events = Get<ui::ComboBox>(L"CBEvent");
    // A selection made beforehand shows that the items are replaced in place: index 1 stays chosen
    // while its text becomes the second German item.
    events.SetItemIndex(1);
    // Items are separated by "|", and the eight names here match the eight entries of CBEvent.
    WriteBytes(InFolder(L"German"), "[Language]\r\nFmain.CBEvent.Items=Keine Eingabe|Netz ruhig|Programm beendet|"
                                    "CPU ruhig|Platte ruhig|Programm ruhig|Akku unter|Akkubetrieb\r\n"
                                    "Fmain.CBEventUnit.Items=Minuten\r\n");
    Apply(L"German");
    EXPECT_EQ(events.ItemCount(), 8);
    EXPECT_EQ(events.Item(2), L"Programm beendet");
    EXPECT_EQ(events.ItemIndex(), 1);
    EXPECT_EQ(events.Text(), L"Netz ruhig");
    // One item for a list of two: the places would no longer say what they mean.
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEventUnit").GetProperty(L"Items"), L"Minutes|Hours");
}
