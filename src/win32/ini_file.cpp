#include "win32/ini_file.h"

#include <windows.h>

#include <cwctype>
#include <utility>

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

// As ReadString gives a value: one pair of matching quotes taken off, cut to
// its buffer.
std::wstring AsRead(std::wstring_view value)
{
    constexpr size_t kBuffer = 2048;
    bool quoted = false;
    if (value.size() > 1 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front()) {
        quoted = true;
        value.remove_prefix(1);
    }
    std::wstring copy(value.substr(0, kBuffer - 1));
    if (quoted && kBuffer >= value.size())
        copy.pop_back();
    return copy;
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
    Write(section, key, Protected(value).c_str());
}

void IniFile::Write(const std::wstring& section, const std::wstring& key, const wchar_t* value) const
{
    // A read-only file stays as it is, also for an account that could write it anyway.
    WIN32_FILE_ATTRIBUTE_DATA data;
    const bool readOnly = Attributes(path_, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly || !::WritePrivateProfileStringW(section.c_str(), key.c_str(), value, path_.c_str()))
        throw morvane::AppError(L"Unable to write to " + path_);
}

std::wstring IniFile::KeyOf(std::wstring key)
{
    ::CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    return key;
}

std::optional<std::map<std::wstring, std::wstring>> IniFile::ReadSection(const std::wstring& section) const
{
    // One read of the whole section instead of one opening of the file per key.
    std::wstring buffer(32768, L'\0');
    for (;;) {
        const DWORD length = ::GetPrivateProfileSectionW(section.c_str(), buffer.data(),
                                                         static_cast<DWORD>(buffer.size()), path_.c_str());
        if (length + 2 < buffer.size()) {
            buffer.resize(length);
            break;
        }
        if (buffer.size() >= (std::size_t{1} << 22))
            return std::nullopt;
        buffer.assign(buffer.size() * 2, L'\0');
    }
    std::map<std::wstring, std::wstring> keys;
    for (size_t start = 0; start < buffer.size();) {
        size_t end = buffer.find(L'\0', start);
        if (end == std::wstring::npos)
            end = buffer.size();
        const std::wstring_view line(buffer.data() + start, end - start);
        const size_t equals = line.find(L'=');
        if (equals != std::wstring_view::npos && equals > 0)
            keys.emplace(KeyOf(std::wstring(line.substr(0, equals))), AsRead(line.substr(equals + 1)));
        start = end + 1;
    }
    return keys;
}

bool IniFile::HasKey(const std::wstring& section, const std::wstring& key) const
{
    // No value can be both of these texts at once.
    return ReadString(section, key, L"\x01") != L"\x01" || ReadString(section, key, L"\x02") != L"\x02";
}

void IniFile::DeleteKey(const std::wstring& section, const std::wstring& key) const { Write(section, key, nullptr); }

void IniFile::WriteInteger(const std::wstring& section, const std::wstring& key, int value) const
{
    WriteString(section, key, std::to_wstring(value));
}

void IniFile::WriteBool(const std::wstring& section, const std::wstring& key, bool value) const
{
    WriteString(section, key, value ? L"1" : L"0");
}

IniSection::IniSection(const IniFile& file, std::wstring section)
    : file_(file), section_(std::move(section)), keys_(file.ReadSection(section_))
{
}

std::wstring IniSection::ReadString(const std::wstring& key, const std::wstring& fallback) const
{
    if (!keys_)
        return file_.ReadString(section_, key, fallback);
    const auto found = keys_->find(IniFile::KeyOf(key));
    return found == keys_->end() ? fallback : found->second;
}

int IniSection::ReadInteger(const std::wstring& key, int fallback) const
{
    return morvane::ParseInt32(ReadString(key, L"")).value_or(fallback);
}

bool IniSection::ReadBool(const std::wstring& key, bool fallback) const
{
    return ReadInteger(key, fallback ? 1 : 0) != 0;
}

void IniFile::Flush() const { ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str()); }

}  // namespace ui
