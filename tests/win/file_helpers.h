#pragma once
// Reading and writing whole files by their bytes, for tests of what the
// program leaves on disk.

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

inline std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// UTF-16LE with a byte-order mark, as Windows' Notepad saves "Unicode".
inline std::string Utf16WithMark(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t ch : text) {
        bytes.push_back(static_cast<char>(ch & 0xFF));
        bytes.push_back(static_cast<char>((ch >> 8) & 0xFF));
    }
    return bytes;
}

inline void WriteUtf16(const std::wstring& path, const std::wstring& text) { WriteBytes(path, Utf16WithMark(text)); }

// The language files the program ships, built beside the test program.
inline std::wstring ShippedLanguageFolder()
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"Language\\";
}
