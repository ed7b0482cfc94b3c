/*
 * Gets INI values by two routes that must yield the same text. IniFile asks the system on every
 * call; IniSection takes one ReadSection snapshot at construction, looks keys up in it, and goes
 * back to IniFile only when there is no snapshot. Number and truth reads build on the text reads.
 */
#include "win32/ini_file.h"

#include <windows.h>

#include <string_view>
#include <utility>

#include "common/int_text.h"

namespace ui {

namespace {

// As ReadString gives a value: one pair of matching quotes taken off, cut to
// its buffer.
std::wstring AsRead(std::wstring_view value)
{
    constexpr size_t kBuffer = 2048;
    bool quoted = false;
    if (value.size() > 1 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front()) {
        quoted = true;
        // The closing quote stays on until after the cut: "ab" is ab" here and ab at the end.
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
    // Keep this size equal to kBuffer in AsRead, or long values would differ between the two
    // routes.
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
    // The fallback travels as 1 or 0; any nonzero number reads as true.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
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
        // A cut-off read returns the buffer size less 2, so 32766 of 32768 fails this test and the
        // buffer doubles, up to 4194304 characters.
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
        // The first equals sign splits the line: a=b=c gives key A and value b=c.
        const size_t equals = line.find(L'=');
        if (equals != std::wstring_view::npos && equals > 0)
            keys.emplace(KeyOf(std::wstring(line.substr(0, equals))), AsRead(line.substr(equals + 1)));
        start = end + 1;
    }
    return keys;
}

// section_ must stay declared before keys_, which is read through it once the argument has been
// moved from. The file is held by reference and must outlive this object.
IniSection::IniSection(const IniFile& file, std::wstring section)
    : file_(file), section_(std::move(section)), keys_(file.ReadSection(section_))
{
}

std::wstring IniSection::ReadString(const std::wstring& key, const std::wstring& fallback) const
{
    if (!keys_)
        return file_.ReadString(section_, key, fallback);
    // The map's keys are in capitals, so the lookup must fold its key the same way.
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

}  // namespace ui
