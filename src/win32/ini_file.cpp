#include "win32/ini_file.h"

#include <windows.h>

#include <cwctype>
#include <string_view>
#include <utility>

#include "common/app_error.h"
#include "common/int_text.h"
#include "win32/file_kinds.h"
#include "win32/handles.h"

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

// Text every code page holds alike: the profile functions keep it in a file of
// any kind.
bool Plain(const wchar_t* text)
{
    for (; text && *text; ++text)
        if (*text > 0x7F)
            return false;
    return true;
}

// The file's bytes; none when it cannot be read whole.
std::optional<std::string> Contents(const std::wstring& path)
{
    const HANDLE opened = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const UniqueHandle file(opened);
    // Far more than a settings file holds: beyond it the file is not turned.
    constexpr LONGLONG kLargest = 256LL * 1024 * 1024;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargest)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return std::nullopt;
    return bytes;
}

// None when the text cannot be decoded: better no file turned than one emptied.
std::optional<std::wstring> Decoded(std::string_view bytes, UINT codePage)
{
    if (bytes.empty())
        return std::wstring();
    // No code page makes more characters than bytes.
    const int size = static_cast<int>(bytes.size());
    std::wstring text(bytes.size(), L'\0');
    const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), size);
    if (length <= 0)
        return std::nullopt;
    text.resize(static_cast<size_t>(length));
    return text;
}

bool WriteAll(HANDLE file, const std::wstring& text)
{
    constexpr wchar_t kMark = 0xFEFF;
    DWORD written = 0;
    const auto bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    return ::WriteFile(file, &kMark, sizeof kMark, &written, nullptr) && written == sizeof kMark &&
           (text.empty() || (::WriteFile(file, text.data(), bytes, &written, nullptr) && written == bytes)) &&
           ::FlushFileBuffers(file);
}

// Makes the file UTF-16LE with a byte-order mark, which the profile functions
// read and write in UTF-16; they write any other file in the ANSI code page,
// losing what it does not hold. Every line stays as the profile functions read
// it before: in the ANSI code page, but a file that opens with UTF-8's mark in
// UTF-8, as Wine reads it and as whoever saved it so meant it. A file in UTF-16
// already stays as it is. The new text goes to a file beside and then takes
// the old one's place, so that a failure leaves the old one whole. False when
// that cannot be done.
bool MadeUnicode(const std::wstring& path)
{
    // The system may hold the file as it read it before: it lets go of it here,
    // so that the next call reads the new one.
    ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
    if (!IsFile(path)) {
        // A new file: the mark alone.
        const HANDLE created = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                             nullptr);
        if (created == INVALID_HANDLE_VALUE)
            return false;
        const UniqueHandle file(created);
        return WriteAll(file.Get(), L"");
    }
    const std::optional<std::string> bytes = Contents(path);
    if (!bytes)
        return false;
    const std::string_view view(*bytes);
    if (view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF"))
        return true;
    const std::optional<std::wstring> text = view.starts_with("\xEF\xBB\xBF") ? Decoded(view.substr(3), CP_UTF8)
                                                                              : Decoded(view, CP_ACP);
    if (!text)
        return false;

    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
    wchar_t beside[MAX_PATH + 1];
    if (!::GetTempFileNameW(folder.c_str(), L"ini", 0, beside))
        return false;
    bool written = false;
    {
        const HANDLE opened = ::CreateFileW(beside, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                            nullptr);
        if (opened != INVALID_HANDLE_VALUE) {
            const UniqueHandle file(opened);
            written = WriteAll(file.Get(), *text);
        }
    }
    // ReplaceFile keeps the old file's attributes and security.
    if (written && ::ReplaceFileW(path.c_str(), beside, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return true;
    ::DeleteFileW(beside);
    return false;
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
    // A read-only file stays as it is, also for an account that could write it
    // anyway: it is not turned UTF-16 either.
    WIN32_FILE_ATTRIBUTE_DATA data;
    const bool readOnly = Attributes(path_, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    // Only text that needs it turns the file: one of plain text keeps its bytes.
    const bool plain = !value || (Plain(section.c_str()) && Plain(key.c_str()) && Plain(value));
    if (readOnly || (!plain && !MadeUnicode(path_)) ||
        !::WritePrivateProfileStringW(section.c_str(), key.c_str(), value, path_.c_str()))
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
