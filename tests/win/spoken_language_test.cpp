// What the program says while it runs (the status, balloons, the warning,
// messages) in the language on show, and again after another is picked.

#include <filesystem>

#include "app/operation_texts.h"
#include "app/warning_window.h"
#include "file_helpers.h"
#include "i18n/language_files.h"
#include "i18n/text_catalogue.h"
#include "settings/program_folders.h"
#include "win32/system_error.h"
#include "window_fixture.h"

namespace {

using morvane::Text;

// Checks wording by comparing what the window, balloons, warning and message boxes show with a
// catalogue loaded from the same shipped file, so no translation is written out here. Ship must
// come before the language is picked or the window is made, and ExpectSpoken then walks one window
// through a whole task.
class SpokenLanguageTest : public MainWindowTest {
protected:
    // The shipped file beside the executable, and the texts it gives.
    morvane::TextCatalogue Ship(const std::wstring& language)
    {
        const std::wstring folder = ProgramFolders(world.shell).Executable();
        std::filesystem::copy_file(ShippedLanguageFolder() + language + L".ini", folder + language + L".ini",
                                   std::filesystem::copy_options::overwrite_existing);
        morvane::TextCatalogue texts;
        ApplyLanguage(folder, language, {}, &texts);
        return texts;
    }
    std::wstring WarningShown() const
    {
        const WarningWindow* warning = FindWarning();
        return warning && warning->IsShowing() ? warning->Get<ui::Label>(L"LWarn").Caption() : L"";
    }
    // Title and text joined by a bar, so one comparison covers both; empty when there was no
    // balloon.
    std::wstring LastBalloon() const
    {
        const auto balloons = world.shell.Balloons();
        return balloons.empty() ? L"" : balloons.back().title + L"|" + balloons.back().info;
    }
    // A countdown of 90 s from 10:00:00 with the warning on, taken into its last 30 s.
    void ArmIntoWarning()
    {
        world.clock.now = At(2026, 12, 15, 10, 0, 0);
        // ExpectSpoken runs three times on one window in the first test, so the item may be marked
        // already.
        if (!Marked(L"NWarn"))
            Pick(L"NWarn");
        ChooseOperation(morvane::PowerOperation::Shutdown);
        StartSecondsCountdown(L"90");
        world.time.AdvanceSeconds(60);
        Tick();
    }
    // Needs an idle window and leaves one: the countdown is stopped and the last start is refused,
    // so the next call finds the ready status again.
    void ExpectSpoken(const morvane::TextCatalogue& texts)
    {
        EXPECT_EQ(Status(), texts(Text::Ready));
        ArmIntoWarning();
        EXPECT_EQ(LastBalloon(), texts(Text::TaskBeginTitle) + L"|" + texts(Text::TaskBegin));
        // 90 s less the 60 s advanced leaves 30.
        EXPECT_EQ(Status(), texts(Text::Remaining, {{L"days", L"0"}, {L"minutes", L"0"}, {L"seconds", L"30"}}));
        EXPECT_EQ(WarningShown(), WarningText(texts(Text::Shutdown), 30, texts));
        Click(L"BStop");
        EXPECT_EQ(LastBalloon(), texts(Text::TaskStopTitle) + L"|" + texts(Text::TaskStop));
        EXPECT_EQ(Status(), texts(Text::Ready));

        // An error raised below the window; in English, word for word as raised.
        const morvane::AppError denied = ui::SystemError(ERROR_ACCESS_DENIED);
        const std::wstring said = world.App().Wording(denied);
        // ERROR_ACCESS_DENIED is 5, so the first 5 in the wording is where the code was filled in;
        // only the text before it is compared with the unfilled template.
        EXPECT_EQ(said.substr(0, said.find(L'5')), texts(Text::SystemError).substr(0, said.find(L'5')));
        // Compared by address: only a caller passing EnglishTexts() itself gets the exact check,
        // not one passing a catalogue from Ship.
        if (&texts == &morvane::EnglishTexts()) {
            EXPECT_EQ(said, denied.Message());
        }

        // A refusal, in a message box.
        ChooseMode(morvane::ScheduleMode::Timing);
        SetField(L"CBHour", L"");
        Click(L"BStart");
        ASSERT_FALSE(world.dialogs.boxes.empty());
        EXPECT_EQ(world.dialogs.boxes.back().text, texts(Text::IncompleteTime));
    }
};

}  // namespace

TEST_F(SpokenLanguageTest, TheRunningTextsSpeakThePickedLanguageAndComeBackToEnglish)
{
    // Only the file is wanted; the English expected below comes from EnglishTexts().
    Ship(L"English");
    for (const auto& [language, item] : {std::pair{L"German", L"NDeutsch"}, std::pair{L"Japanese", L"NNJapanese"}}) {
        SCOPED_TRACE(std::string(language, language + wcslen(language)));
        const morvane::TextCatalogue texts = Ship(language);
        // Had the catalogue stayed English, the comparisons below could pass without any
        // translation.
        ASSERT_NE(texts(Text::Ready), L"Ready");
        Pick(item);
        ExpectSpoken(texts);
        Pick(L"NEnglish");
        EXPECT_EQ(Status(), L"Ready");
    }
    ExpectSpoken(morvane::EnglishTexts());
}

TEST_F(SpokenLanguageTest, AStoredLanguageSpeaksFromTheStart)
{
    const morvane::TextCatalogue texts = Ship(L"Arabic");
    ASSERT_NE(texts(Text::TaskBegin), morvane::EnglishTexts()(Text::TaskBegin));
    // Stored before the new window is made, which has to speak Arabic with nothing picked.
    WriteBytes(world.shell.root + L"\\AppData\\morvane\\set.ini", "[set]\r\nLanguage=Arabic\r\n");
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    ExpectSpoken(texts);
}
