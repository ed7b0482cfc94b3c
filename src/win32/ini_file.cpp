#include "win32/ini_file.h"

#include <windows.h>

#include <cwctype>

#include "common/app_error.h"
#include "common/int_text.h"

namespace ui {

namespace {

bool Attributes(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    return ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) != FALSE;
}

// The reader drops white space around a value and one pair of quotes around
// it: a value with either at an end goes inside quotes of its own, so that it
// reads back as it was written.
std::wstring Protected(const std::wstring& value)
{
    const auto dropped = [](wchar_t c) { return c == L'"' || c == L'\'' || c == 0x1A || std::iswspace(c); };
    if (!value.empty() && (dropped(value.front()) || dropped(value.back())))
        return L'"' + value + L'"';
    return value;
}

}  // namespace

std::wstring IniFile::ReadString(const std::wstring& section, const std::wstring& key,
                                 const std::wstring& fallback) const
{
    wchar_t buffer[2048];
    const DWORD length = ::GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback.c_str(), buffer,
                                                    static_cast<DWORD>(std::size(buffer)), path_.c_str());
    return std::wstring(buffer, length);
}

int IniFile::ReadInteger(const std::wstring& section, const std::wstring& key, int fallback) const
{
    return morvane::ParseInt32(ReadString(section, key, L"")).value_or(fallback);
}

bool IniFile::ReadBool(const std::wstring& section, const std::wstring& key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value) const
{
    // A read-only file stays as it is, also for an account that could write it anyway.
    WIN32_FILE_ATTRIBUTE_DATA data;
    const bool readOnly = Attributes(path_, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly || !::WritePrivateProfileStringW(section.c_str(), key.c_str(), Protected(value).c_str(),
                                                 path_.c_str()))
        throw morvane::AppError(L"Unable to write to " + path_);
}

bool IniFile::HasKey(const std::wstring& section, const std::wstring& key) const
{
    // No value can be both of these texts at once.
    return ReadString(section, key, L"\x01") != L"\x01" || ReadString(section, key, L"\x02") != L"\x02";
}

void IniFile::DeleteKey(const std::wstring& section, const std::wstring& key) const
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    const bool readOnly = Attributes(path_, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly || !::WritePrivateProfileStringW(section.c_str(), key.c_str(), nullptr, path_.c_str()))
        throw morvane::AppError(L"Unable to write to " + path_);
}

void IniFile::WriteInteger(const std::wstring& section, const std::wstring& key, int value) const
{
    WriteString(section, key, std::to_wstring(value));
}

void IniFile::WriteBool(const std::wstring& section, const std::wstring& key, bool value) const
{
    WriteString(section, key, value ? L"1" : L"0");
}

void IniFile::Flush() const { ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str()); }

}  // namespace ui
