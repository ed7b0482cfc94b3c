// A file written whole, and the encodings a text file comes in.

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "fakes/fake_shell.h"
#include "file_helpers.h"
#include "win32/text_file.h"

namespace {

using namespace std::string_literals;

// The system's ReplaceFileW refusing, as it does on some file systems: first
// with the old file left, then having taken it away already.
bool RefusingReplace(const std::wstring&, const std::wstring&) { return false; }
bool ReplaceThatLosesTheOldFile(const std::wstring& replaced, const std::wstring&)
{
    ::DeleteFileW(replaced.c_str());
    return false;
}
// Another program opens the old file the moment before, so that no move gets
// past it either.
HANDLE lateHolder = INVALID_HANDLE_VALUE;
bool ReplaceWithTheFileTakenMeanwhile(const std::wstring& replaced, const std::wstring&)
{
    lateHolder = ::CreateFileW(replaced.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    return false;
}

}  // namespace

TEST(TextFileTest, ANewFileTakesTheOldOnesPlaceWholeAndNothingIsLeftBeside)
{
    const FakeShell shell;
    const std::wstring folder = shell.root + L"\\AppData";
    const std::wstring path = folder + L"\\set.ini";
    const auto names = [&] {
        std::vector<std::wstring> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path().filename().wstring());
        return found;
    };
    const struct {
        const char* name;
        const char* old;  // none: no file yet
        ui::ReplaceStep replace = nullptr;
        DWORD attributes = FILE_ATTRIBUTE_NORMAL;
        // Another program has the old file open, sharing reading only: it can
        // be neither replaced nor moved over.
        bool held = false;
        bool replaced = true;
    } cases[] = {
        {.name = "no file yet", .old = nullptr},
        {.name = "an old file", .old = "old"},
        {.name = "ReplaceFileW refused", .old = "old", .replace = RefusingReplace},
        {.name = "ReplaceFileW refused, the old file gone", .old = "old", .replace = ReplaceThatLosesTheOldFile},
        {.name = "a read-only file", .old = "old", .attributes = FILE_ATTRIBUTE_READONLY, .replaced = false},
        {.name = "a file held open", .old = "old", .held = true, .replaced = false},
        {.name = "a file taken meanwhile",
         .old = "old",
         .replace = ReplaceWithTheFileTakenMeanwhile,
         .replaced = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.old) {
            WriteBytes(path, c.old);
            ::SetFileAttributesW(path.c_str(), c.attributes);
        }
        const HANDLE held = c.held ? ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr)
                                   : INVALID_HANDLE_VALUE;
        EXPECT_EQ(ui::ReplaceWholeFile(path, "[set]\r\nHour=7\r\n", c.replace), c.replaced);
        for (const HANDLE holder : {held, std::exchange(lateHolder, INVALID_HANDLE_VALUE)})
            if (holder != INVALID_HANDLE_VALUE)
                ::CloseHandle(holder);
        EXPECT_EQ(ReadBytes(path), c.replaced ? "[set]\r\nHour=7\r\n" : c.old);
        EXPECT_EQ(names(), std::vector<std::wstring>{L"set.ini"});
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove(path);
    }
    // A folder that is not there takes no file, and the write says so.
    EXPECT_FALSE(ui::ReplaceWholeFile(folder + L"\\gone\\set.ini", "x"));
}

// The bytes come back as they were read, and a file of bytes turns into
// UTF-16 with every letter its code page or UTF-8 gave.
TEST(TextFileTest, TheBytesComeBackAsReadAndTurnUtf16AsDecoded)
{
    // The letter as this system's code page has it.
    wchar_t e = 0;
    ::MultiByteToWideChar(CP_ACP, 0, "\xE9", 1, &e, 1);
    const struct {
        const char* name;
        std::string bytes;
        ui::TextFile::Encoding encoding;
        std::wstring text;
    } cases[] = {
        {"code page", "a=\xE9\r\n", ui::TextFile::Encoding::CodePage, L"a=" + std::wstring(1, e) + L"\r\n"},
        {"UTF-8",
         "\xEF\xBB\xBF"
         "a=\xC5\x81\r\n",
         ui::TextFile::Encoding::Utf8, L"a=\u0141\r\n"},
        {"UTF-16",
         "\xFF\xFE"
         "a\0=\0\x41\x01"s,
         ui::TextFile::Encoding::Utf16, L"a=\u0141"},
        {"UTF-16, big end first", "\xFE\xFF\0a\0=\x01\x41"s, ui::TextFile::Encoding::Utf16BigEndian, L"a=\u0141"},
        {"empty", "", ui::TextFile::Encoding::CodePage, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::TextFile file(c.bytes);
        EXPECT_EQ(file.Kind(), c.encoding);
        EXPECT_EQ(file.Bytes(), c.bytes);
        EXPECT_EQ(file.Decoded(file.Units()), c.text);
        ASSERT_TRUE(file.MakeUtf16());
        EXPECT_EQ(file.Units(), c.text);
        EXPECT_EQ(file.Bytes().substr(0, 2),
                  file.Kind() == ui::TextFile::Encoding::Utf16BigEndian ? "\xFE\xFF" : "\xFF\xFE");
    }
    // Half a UTF-16 unit at the end is no letter: it does not come back.
    EXPECT_EQ(ui::TextFile("\xFF\xFE"
                           "a\0b"s)
                  .Bytes(),
              "\xFF\xFE"
              "a\0"s);
}
