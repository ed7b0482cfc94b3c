// The Startup-folder shortcut behind "Auto Run".

#include <filesystem>

#include "autorun/shortcut.h"
#include "common/app_error.h"
#include "file_helpers.h"
#include "shell_link.h"
#include "window_fixture.h"

namespace {

// The fake shell's Startup folder lies under the test's own root, so a shortcut the window writes
// there can be looked for and read back from the disk. The name below must be the one the window
// uses.
class AutoRunTest : public MainWindowTest {
protected:
    std::wstring Link() const { return world.shell.root + L"\\Startup\\morvane.lnk"; }
    bool LinkExists() const { return std::filesystem::exists(Link()); }
};

}  // namespace

TEST_F(AutoRunTest, AShortcutCarriesItsFourProperties)
{
    const std::wstring target = world.shell.root + L"\\Program\\morvane.exe";
    // Two bytes are enough, as the target is only pointed at and not run.
    WriteBytes(target, "MZ");
    const std::wstring link = world.shell.root + L"\\Startup\\x.Lnk";  // any letter case
    CreateShortcut(target, L" -s", link, L"Morvane");
    const auto properties = ReadShortcut(link);
    EXPECT_EQ(properties.path, target);
    EXPECT_EQ(properties.arguments, L" -s");
    // Not passed in: it is taken from the target's path, with the closing backslash kept.
    EXPECT_EQ(properties.workingDirectory, world.shell.root + L"\\Program\\");
    EXPECT_EQ(properties.description, L"Morvane");
}

TEST_F(AutoRunTest, OnlyLnkFilesAreWritten)
{
    // The ending has to be that of the file name itself. The last two names hold ".lnk" in the
    // middle or in a folder's name, which a plain search in the path would accept.
    for (const wchar_t* name : {L"x.txt", L"x", L"x.lnk.bak", L"dir.lnk\\x"}) {
        const std::wstring path = world.shell.root + L"\\Startup\\" + name;
        try {
            CreateShortcut(world.shell.executablePath, L"", path, L"Morvane");
            // Recorded without leaving the loop, so the remaining names are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const morvane::AppError& error) {
            EXPECT_EQ(error.Message(), L"File Ext Must Be: \u2032\u2032LNK\u2032\u2032!");
        }
        // The refusal comes before anything is written.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST_F(AutoRunTest, EitherMenuSwitchesAndTheOtherFollows)
{
    EXPECT_FALSE(Marked(L"NAutoRun"));
    Pick(L"NAutoRun");
    EXPECT_TRUE(Marked(L"NAutoRun"));
    EXPECT_TRUE(Marked(L"NNAutoRun"));
    ASSERT_TRUE(LinkExists());
    const auto fromMain = ReadShortcut(Link());
    // The menu picked decides the arguments: this item writes " -s", while the other, further
    // down, writes none.
    EXPECT_EQ(fromMain.arguments, L" -s");
    EXPECT_EQ(fromMain.description, L"Morvane");

    Pick(L"NNAutoRun");  // off from the other menu
    EXPECT_FALSE(Marked(L"NAutoRun"));
    EXPECT_FALSE(Marked(L"NNAutoRun"));
    EXPECT_FALSE(LinkExists());

    Pick(L"NNAutoRun");
    ASSERT_TRUE(LinkExists());
    EXPECT_EQ(ReadShortcut(Link()).arguments, L"");
    // Both items share one switch. It is on, though set from the other menu, so this pick deletes
    // the shortcut and does not rewrite it with its own arguments.
    Pick(L"NAutoRun");
    EXPECT_FALSE(LinkExists());
    Pick(L"NAutoRun");  // over a shortcut left behind: written anew
    EXPECT_EQ(ReadShortcut(Link()).arguments, L" -s");
}

TEST_F(AutoRunTest, TheStartUpMarksFollowTheShortcutsExistence)
{
    // An empty file will do, as only its existence is looked at, not what it holds.
    WriteBytes(Link(), "");
    // The marks are read from the disk when a window is built, so a new one is needed to see the
    // file.
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    EXPECT_TRUE(Marked(L"NAutoRun"));
    EXPECT_TRUE(Marked(L"NNAutoRun"));
    std::filesystem::remove(Link());
    Pick(L"NNAutoRun");  // off with no file: only the marks change
    EXPECT_FALSE(Marked(L"NAutoRun"));
    EXPECT_FALSE(LinkExists());
}

// A shortcut that could not be written or deleted is reported, and the marks
// say what is on the disk: the next start reads them from there.
TEST_F(AutoRunTest, AFailedWriteOrDeleteIsReportedAndTheMarksFollowTheDisk)
{
    const std::wstring startup = world.shell.folders[CSIDL_STARTUP];
    // A folder that was not made, so that writing the shortcut fails.
    world.shell.folders[CSIDL_STARTUP] = world.shell.root + L"\\NoStartupFolder";
    Pick(L"NAutoRun");
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);
    // Searching from position 0 backwards can match only at the very start, so this checks the
    // beginning of the message and leaves the reason after it open.
    EXPECT_EQ(world.dialogs.boxes[0].text.rfind(
                  L"Unable to write the shortcut " + world.shell.root + L"\\NoStartupFolder\\morvane.lnk", 0),
              0u);
    EXPECT_EQ(BoxKind(world.dialogs.boxes[0]), static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The pick had asked for on, but no file came of it, so both marks go back to off.
    EXPECT_FALSE(Marked(L"NAutoRun"));
    EXPECT_FALSE(Marked(L"NNAutoRun"));

    world.shell.folders[CSIDL_STARTUP] = startup;
    Pick(L"NNAutoRun");
    ASSERT_TRUE(LinkExists());
    // Drops the box of the failed write, so that the one counted below is about the delete.
    world.dialogs.boxes.clear();
    world.shell.refuseDeletes = true;
    Pick(L"NAutoRun");
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);
    EXPECT_EQ(world.dialogs.boxes[0].text, L"Unable to delete the shortcut " + Link() + L".");
    EXPECT_TRUE(LinkExists());
    // The file is still there, so the marks stay on even though the pick asked for off.
    EXPECT_TRUE(Marked(L"NAutoRun"));
    EXPECT_TRUE(Marked(L"NNAutoRun"));
}
