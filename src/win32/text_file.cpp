#include "win32/text_file.h"

#include <windows.h>

#include <algorithm>

#include "win32/handles.h"

namespace ui {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written != chunk)
            return false;
        bytes.remove_prefix(chunk);
    }
    return true;
}

bool SystemReplace(const std::wstring& replaced, const std::wstring& replacement)
{
    return ::ReplaceFileW(replaced.c_str(), replacement.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                          nullptr) != FALSE;
}

}  // namespace

TextFile::TextFile(std::string_view bytes)
{
    // The marks in the order the profile functions look for them.
    if (bytes.starts_with(kUtf8Mark)) {
        encoding_ = Encoding::Utf8;
        bytes.remove_prefix(kUtf8Mark.size());
    } else if (bytes.starts_with(kUtf16Mark) || bytes.starts_with(kUtf16BigEndianMark)) {
        encoding_ = bytes.starts_with(kUtf16Mark) ? Encoding::Utf16 : Encoding::Utf16BigEndian;
        bytes.remove_prefix(kUtf16Mark.size());
        const int high = encoding_ == Encoding::Utf16 ? 1 : 0;
        units_.reserve(bytes.size() / 2);
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            units_.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i + 1 - high]) |
                                                  static_cast<unsigned char>(bytes[i + high]) << 8));
        return;
    }
    units_.reserve(bytes.size());
    for (const char byte : bytes)
        units_.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
}

std::string TextFile::Bytes() const
{
    std::string bytes;
    switch (encoding_) {
    case Encoding::CodePage:
        break;
    case Encoding::Utf8:
        bytes = kUtf8Mark;
        break;
    case Encoding::Utf16:
    case Encoding::Utf16BigEndian: {
        const bool little = encoding_ == Encoding::Utf16;
        bytes = little ? kUtf16Mark : kUtf16BigEndianMark;
        bytes.reserve(bytes.size() + units_.size() * 2);
        for (const wchar_t unit : units_) {
            const char low = static_cast<char>(unit & 0xFF);
            const char high = static_cast<char>((unit >> 8) & 0xFF);
            bytes.push_back(little ? low : high);
            bytes.push_back(little ? high : low);
        }
        return bytes;
    }
    }
    bytes.reserve(bytes.size() + units_.size());
    for (const wchar_t unit : units_)
        bytes.push_back(static_cast<char>(unit));
    return bytes;
}

std::optional<std::wstring> TextFile::Decoded(std::wstring_view units) const
{
    if (IsUtf16() || units.empty())
        return std::wstring(units);
    std::string bytes;
    bytes.reserve(units.size());
    for (const wchar_t unit : units)
        bytes.push_back(static_cast<char>(unit));
    // No code page makes more characters than bytes.
    const int size = static_cast<int>(bytes.size());
    std::wstring text(bytes.size(), L'\0');
    const UINT codePage = encoding_ == Encoding::Utf8 ? CP_UTF8 : CP_ACP;
    const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), size);
    if (length <= 0)
        return std::nullopt;
    text.resize(static_cast<size_t>(length));
    return text;
}

bool TextFile::MakeUtf16()
{
    if (IsUtf16())
        return true;
    std::optional<std::wstring> text = Decoded(units_);
    if (!text)
        return false;
    encoding_ = Encoding::Utf16;
    units_ = std::move(*text);
    return true;
}

FileBytes ReadWholeFile(const std::wstring& path)
{
    const HANDLE opened = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? FileBytes::State::Missing : FileBytes::State::Failed, {}};
    }
    const UniqueHandle file(opened);
    // Far more than a settings file holds.
    constexpr LONGLONG kLargest = 256LL * 1024 * 1024;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargest)
        return {FileBytes::State::Failed, {}};
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return {FileBytes::State::Failed, {}};
    return {FileBytes::State::Read, std::move(bytes)};
}

bool ReplaceWholeFile(const std::wstring& path, std::string_view bytes, ReplaceStep replace)
{
    // Nor is a read-only file replaced for an account that could: it stays as
    // its owner marked it.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    // A file another program holds open without letting it go can be neither
    // replaced nor moved over: nothing is tried. (Wine's ReplaceFileW, failing
    // so, leaves a file of its own beside it.)
    if (exists) {
        const HANDLE probe = ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE)
            return false;
        ::CloseHandle(probe);
    }
    // One name for every write: a file left by a process ended in the middle
    // of one is overwritten by the next, not left to pile up.
    const std::wstring beside = path + L".new";
    {
        const HANDLE created = ::CreateFileW(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE)
            return false;
        UniqueHandle file(created);
        if (!WriteAll(file.Get(), bytes) || !::FlushFileBuffers(file.Get())) {
            file.Reset();
            ::DeleteFileW(beside.c_str());
            return false;
        }
    }
    // ReplaceFile keeps the old file's attributes, security and streams. It
    // needs an old file, and some file systems refuse it where a move works
    // (it may then have taken the old file away already): a move over the old
    // one, written through, is the way left.
    if (exists && (replace ? replace : SystemReplace)(path, beside))
        return true;
    if (::MoveFileExW(beside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    ::DeleteFileW(beside.c_str());
    return false;
}

}  // namespace ui
