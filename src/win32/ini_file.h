#pragma once
// An INI file read and written through the system's private-profile functions:
// each call opens the file and closes it again, so a whole section is read at
// once where many keys are wanted.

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

    // Throws "Unable to write to <path>" when the write fails. Text beyond plain
    // ASCII first turns a file not in UTF-16 into UTF-16, every line kept: the
    // system writes any other file in the ANSI code page, which may lack it.
    void WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value) const;
    void WriteInteger(const std::wstring& section, const std::wstring& key, int value) const;
    void WriteBool(const std::wstring& section, const std::wstring& key, bool value) const;
    bool HasKey(const std::wstring& section, const std::wstring& key) const;

    // Every key of a section with the value ReadString would give for it, read
    // in one pass; keys in capitals (they match in any letter case), the first
    // of repeated keys winning. nullopt for a section too large to read whole.
    std::optional<std::map<std::wstring, std::wstring>> ReadSection(const std::wstring& section) const;
    static std::wstring KeyOf(std::wstring key);
    // Throws "Unable to write to <path>" when the file cannot be written.
    void DeleteKey(const std::wstring& section, const std::wstring& key) const;
    // Writes out what the system still holds of the file.
    void Flush() const;

private:
    // A null value deletes the key.
    void Write(const std::wstring& section, const std::wstring& key, const wchar_t* value) const;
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

private:
    const IniFile& file_;
    std::wstring section_;
    std::optional<std::map<std::wstring, std::wstring>> keys_;
};

}  // namespace ui
