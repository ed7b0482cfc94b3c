#pragma once
// A text file read whole and written whole, in the encodings the profile
// functions read: UTF-16 after its byte-order mark (either byte order), UTF-8
// after its mark, or else the ANSI code page. The text is held in code units:
// UTF-16's, or one unit a byte for the other two, so that a byte that no code
// page decodes is carried through unchanged rather than lost in a round trip.

#include <optional>
#include <string>
#include <string_view>

namespace ui {

class TextFile {
public:
    enum class Encoding { CodePage, Utf8, Utf16, Utf16BigEndian };

    TextFile() = default;
    explicit TextFile(std::string_view bytes);

    Encoding Kind() const { return encoding_; }
    bool IsUtf16() const { return encoding_ == Encoding::Utf16 || encoding_ == Encoding::Utf16BigEndian; }
    const std::wstring& Units() const { return units_; }
    // Units of the file's own kind: in a file of bytes, none beyond 0xFF.
    void SetUnits(std::wstring units) { units_ = std::move(units); }
    // The file's bytes, its mark first; half a UTF-16 unit at the end of the
    // bytes it was read from is not among them.
    std::string Bytes() const;

    // Units of this file as text: a file of bytes is decoded from its code
    // page or from UTF-8. None when they cannot be decoded.
    std::optional<std::wstring> Decoded(std::wstring_view units) const;
    // Turns the file into UTF-16 with its mark, every line as the profile
    // functions read it before; one in UTF-16 already stays as it is. False,
    // and nothing changed, when the text cannot be decoded.
    bool MakeUtf16();

private:
    Encoding encoding_ = Encoding::CodePage;
    std::wstring units_;
};

// A file's bytes, read whole; Missing when there is no such file, Failed when
// it cannot be read (locked, a folder, too large for a text the program keeps).
struct FileBytes {
    enum class State { Read, Missing, Failed } state = State::Missing;
    std::string bytes;
};
FileBytes ReadWholeFile(const std::wstring& path);

// Puts bytes in the file's place in one step: written to a file beside it,
// flushed to the disk, then moved over the old one, so that a process ended
// or a power cut at any moment leaves the old file whole or the new one, never
// a mix or a cut. False when that cannot be done, a read-only file
// included; the old file is then as it was and nothing is left beside it.
// The step that puts the new file over an existing one is the system's
// ReplaceFileW unless another is handed in; where it fails, a move does it.
using ReplaceStep = bool (*)(const std::wstring& replaced, const std::wstring& replacement);
bool ReplaceWholeFile(const std::wstring& path, std::string_view bytes, ReplaceStep replace = nullptr);

}  // namespace ui
