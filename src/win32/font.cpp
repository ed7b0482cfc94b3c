/*
 * Makes GDI fonts from specs in 96-dpi units and finds a face able to draw a given text.
 * CreateScaledFontFor tries the face asked for first and tests it with HasGlyphsFor; only when a
 * letter is missing does it read the system's font links and walk those faces, then the fixed
 * list. Faces that fail the test are deleted as their wrappers leave scope, and the font handed
 * back is released to the caller.
 */
#include "win32/font.h"

#include <vector>

#include "win32/paint.h"
#include "win32/system_error.h"

namespace ui {

namespace {

// The faces the languages' own Windows show their windows in, for a system
// that links the face to none of them.
constexpr const wchar_t* kInterfaceFaces[] = {L"Meiryo UI",          L"Yu Gothic UI",          L"MS UI Gothic",
                                              L"Microsoft YaHei UI", L"Microsoft JhengHei UI", L"Malgun Gothic",
                                              L"Segoe UI",           L"Arial Unicode MS"};

// The faces the system links a face to, in its order: each entry of the
// SystemLink value reads "file,face[,scaling]"; one with a file alone names
// no face to ask for.
std::vector<std::wstring> LinkedFaces(const wchar_t* face)
{
    std::vector<std::wstring> faces;
    DWORD bytes = 0;
    constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink";
    // The first call asks for the size alone. A face without links gives an empty list, not an
    // error.
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kKey, face, RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &bytes) !=
            ERROR_SUCCESS ||
        bytes == 0)
        return faces;
    // Two spare zero characters keep the walk below inside the buffer: 10 bytes of data get 5 + 2
    // characters, and an empty entry ends the loop.
    std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 2, L'\0');
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kKey, face, RRF_RT_REG_MULTI_SZ, nullptr, value.data(), &bytes) !=
        ERROR_SUCCESS)
        return faces;
    for (const wchar_t* entry = value.data(); *entry; entry += wcslen(entry) + 1) {
        const std::wstring line = entry;
        const size_t comma = line.find(L',');
        if (comma == std::wstring::npos)
            continue;
        // For "MEIRYO.TTC,Meiryo,128,96" the commas are at 10 and 17, so 17 - 10 - 1 = 6
        // characters from 11 give "Meiryo". With no second comma the count is huge and substr
        // takes the rest.
        const std::wstring name = line.substr(comma + 1, line.find(L',', comma + 1) - comma - 1);
        if (!name.empty())
            faces.push_back(name);
    }
    return faces;
}

}  // namespace

HFONT CreateScaledFont(const FontSpec& spec, DpiScale dpi)
{
    return Created(::CreateFontW(dpi.Scale(spec.height), 0, 0, 0, spec.weight, FALSE, spec.underline, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, spec.face));
}

bool HasGlyphsFor(HFONT font, const std::wstring& text)
{
    std::wstring letters;
    for (const wchar_t letter : text)
        if (letter > L' ')
            letters += letter;
    if (letters.empty())
        return true;
    const UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    if (!dc.Get())
        return true;  // nothing to measure with: the face stays
    std::vector<WORD> glyphs(letters.size());
    DWORD found = GDI_ERROR;
    {
        const SelectedObject selected(dc.Get(), font);
        found = ::GetGlyphIndicesW(dc.Get(), letters.c_str(), static_cast<int>(letters.size()), glyphs.data(),
                                   GGI_MARK_NONEXISTING_GLYPHS);
    }
    if (found == GDI_ERROR)
        return true;
    // 0xFFFF is the mark the flag above asks for; one missing letter rejects the face.
    for (const WORD glyph : glyphs)
        if (glyph == 0xFFFF)
            return false;
    return true;
}

HFONT CreateScaledFontFor(const FontSpec& spec, DpiScale dpi, const std::wstring& text)
{
    UniqueFont own(CreateScaledFont(spec, dpi));
    if (HasGlyphsFor(own.Get(), text))
        return own.Release();
    std::vector<std::wstring> faces = LinkedFaces(spec.face);
    faces.insert(faces.end(), std::begin(kInterfaceFaces), std::end(kInterfaceFaces));
    for (const std::wstring& face : faces) {
        FontSpec other = spec;
        other.face = face.c_str();
        // GDI puts another face in place of one that is not installed, so the test judges the face
        // really selected.
        UniqueFont candidate(CreateScaledFont(other, dpi));
        if (HasGlyphsFor(candidate.Get(), text))
            return candidate.Release();
    }
    return own.Release();
}

}  // namespace ui
