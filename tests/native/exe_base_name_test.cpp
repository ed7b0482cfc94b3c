#include <gtest/gtest.h>

#include <string>

#include "settings/exe_base_name.h"

namespace morvane {
namespace {

TEST(ExeBaseNameTest, StripsFolderAndLastExtension)
{
    const struct {
        const wchar_t* path;
        const wchar_t* expected;
    } cases[] = {
        {L"D:\\Tools\\Timer.exe", L"Timer"},
        {L"D:\\Tools\\my.timer.exe", L"my.timer"},
        {L"D:\\Tools\\timer", L"timer"},
        {L"D:\\Tools.x\\timer", L"timer"},  // a dot in a folder is no extension
        {L"C:x.exe", L"x"},                 // drive-relative
        {L"C:\\a:b.exe", L"b"},             // the later of "\\" and ":" wins
        {L"D:\\Tools\\x\\", L""},
        {L"Timer.exe", L"Timer"},
        {L"Timer", L"Timer"},
        {L".hidden", L""},
        {L"D:\\Tools\\timer.", L"timer"},
        {L"\\\\server\\share\\T\u00EFmer.exe", L"T\u00EFmer"},
        {L"D:/Tools/Timer.exe", L"/Tools/Timer"},  // "/" is no separator here
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExeBaseName(c.path), c.expected) << "path: \"" << std::wstring(c.path) << "\"";
}

}  // namespace
}  // namespace morvane
