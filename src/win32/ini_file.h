#pragma once
// An INI file read through the system's private-profile functions (the
// language files): each call opens the file and closes it again, so a whole
// section is read at once where many keys are wanted.

#include <map>
#include <optional>
#include <string>

namespace ui {

class IniFile {
public:
    explicit IniFile(std::wstring path) : path_(std::move(path)) {}
    const std::wstring& Path() const { return path_; }

    // A present but empty value reads as the empty text, a missing one as the default.
    std::wstring ReadString(const std::wstring& section, const std::wstring& key, const std::wstring& fallback) const;
    // Decimal or hexadecimal; the default for anything else.
    int ReadInteger(const std::wstring& section, const std::wstring& key, int fallback) const;
    bool ReadBool(const std::wstring& section, const std::wstring& key, bool fallback) const;

    // Every key of a section with the value ReadString would give for it, read
    // in one pass; keys in capitals (they match in any letter case), the first
    // of repeated keys winning. nullopt for a section too large to read whole.
    std::optional<std::map<std::wstring, std::wstring>> ReadSection(const std::wstring& section) const;
    static std::wstring KeyOf(std::wstring key);

private:
    std::wstring path_;
};

// One section's keys, read in one pass, answering as IniFile's reads of them
// would; a section too large to read whole is read a key at a time.
class IniSection {
public:
    IniSection(const IniFile& file, std::wstring section);
    std::wstring ReadString(const std::wstring& key, const std::wstring& fallback) const;
    int ReadInteger(const std::wstring& key, int fallback) const;
    bool ReadBool(const std::wstring& key, bool fallback) const;
    // The section's keys (upper case) and values as read; none when it was too large to read whole.
    const std::optional<std::map<std::wstring, std::wstring>>& Keys() const { return keys_; }

private:
    const IniFile& file_;
    std::wstring section_;
    std::optional<std::map<std::wstring, std::wstring>> keys_;
};

}  // namespace ui
