// What the exe carries besides its code: the manifest, the version and the icon.

#include <string>

#include "build_settings.h"
#include "window_fixture.h"

namespace {

// The program, built beside the test program.
std::wstring ProgramPath()
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // The + 1 keeps the trailing backslash. With no backslash at all, npos + 1 wraps to 0 and the
    // bare file name is left.
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"morvane.exe";
}

// A string that is absent comes back empty, so the caller's comparison fails instead of reading a
// null pointer. The text found lies inside block and is copied out on return.
std::wstring VersionString(const std::vector<char>& block, const wchar_t* name)
{
    wchar_t* value = nullptr;
    UINT length = 0;
    // The hexadecimal part picks one language and code page table; strings stored under another
    // are not found.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!::VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
        return {};
    return value;
}

}  // namespace

TEST(ResourcesTest, TheExeCarriesItsManifest)
{
    // Mapped as data, the program's entry point does not run and its imports are not resolved; the
    // handle serves for reading resources.
    const HMODULE exe = ::LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    const HRSRC found = ::FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const auto* data = static_cast<const char*>(::LockResource(::LoadResource(exe, found)));
    // Resource bytes carry no terminating null, so the length must come from SizeofResource.
    const std::string manifest(data, ::SizeofResource(exe, found));
    for (const char* expected : {"Microsoft.Windows.Common-Controls", "PerMonitorV2", "asInvoker",
                                 "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"})
        EXPECT_NE(manifest.find(expected), std::string::npos) << expected;

    // The icon group holds every size the shell may ask for.
    const HRSRC group = ::FindResourceW(exe, L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    // The group starts with three WORDs, reserved, type and count, so index 2 is the number of
    // images.
    const auto* directory = static_cast<const WORD*>(::LockResource(::LoadResource(exe, group)));
    EXPECT_EQ(directory[2], 8);  // idCount
    ::FreeLibrary(exe);
}

TEST(ResourcesTest, TheExeCarriesItsVersion)
{
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(ProgramPath().c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(ProgramPath().c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root query points fixed into block, which must outlive it.
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Major fills the high word and minor the low one: 3.0 gives 0x00030000.
    EXPECT_EQ(fixed->dwProductVersionMS, static_cast<DWORD>((MORVANE_VERSION_MAJOR << 16) | MORVANE_VERSION_MINOR));
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), MORVANE_VERSION_PATCH);
    EXPECT_EQ(VersionString(block, L"ProductName"), L"Morvane");
    EXPECT_EQ(VersionString(block, L"ProductVersion"), L"3.0.0");
    EXPECT_FALSE(VersionString(block, L"FileDescription").empty());
    // The About window shows the same version.
    EXPECT_EQ(std::wstring(L"Morvane " MORVANE_VERSION_TEXT), L"Morvane 3.0");
}
