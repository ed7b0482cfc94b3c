#include "i18n/language_catalogue.h"

#include <cstddef>
#include <initializer_list>

namespace morvane {
namespace {

struct CatalogueRow {
    std::wstring_view name;
    std::initializer_list<std::wstring_view> codes;
};

// Rows are tested top to bottom; the codes use upper-case hex on purpose, so a
// lower-case code matches nothing.
const CatalogueRow kCatalogue[] = {
    {L"English",
     {L"0C09", L"2809", L"1009", L"2409", L"1809", L"2009", L"1409", L"3409", L"1C09", L"2C09", L"0809", L"0409",
      L"3009"}},
    {L"French", {L"000C", L"080C", L"0C0C", L"040C", L"140C", L"180C", L"100C"}},
    {L"German", {L"0007", L"0C07", L"0407", L"1407", L"1007", L"0807"}},
    {L"Japanese", {L"0011", L"0411"}},
    {L"Spanish",
     {L"2C0A", L"400A", L"340A", L"240A", L"140A", L"1C0A", L"300A", L"440A", L"100A", L"480A", L"080A", L"4C0A",
      L"180A", L"3C0A", L"280A", L"500A", L"0C0A", L"380A", L"200A"}},
    {L"Italian", {L"0010", L"0410", L"0810"}},
    {L"ChineseSimplified", {L"0C04", L"1404", L"0804", L"0004", L"1004"}},
    {L"ChineseTraditional", {L"0404", L"7C04"}},
    {L"Arabic",
     {L"1401", L"3C01", L"0C01", L"0801", L"2C01", L"3401", L"3001", L"1001", L"1801", L"2001", L"4001", L"0401",
      L"2801", L"1C01", L"3801", L"2401"}},
    {L"Portuguese", {L"0016", L"0416", L"0816"}},
    {L"Russian", {L"0019", L"0419"}},
    {L"Korean", {L"0012", L"0412"}},
};

}  // namespace

std::wstring DefaultLanguageName(std::wstring_view userLanguageCode)
{
    for (const auto& row : kCatalogue) {
        for (const auto code : row.codes) {
            if (code == userLanguageCode)
                return std::wstring(row.name);
        }
    }
    return L"English";
}

bool IsRefusedLanguageCode(std::wstring_view code) { return code == L"0804"; }

std::wstring LanguageNameFromCaption(std::wstring_view caption)
{
    // 1-based positions, 0 when absent: a caption without "(" then reads from
    // its first character, which translated captions rely on.
    const auto position = [caption](wchar_t c) -> std::ptrdiff_t {
        const auto at = caption.find(c);
        return at == std::wstring_view::npos ? 0 : static_cast<std::ptrdiff_t>(at) + 1;
    };
    const std::ptrdiff_t open = position(L'(');
    const std::ptrdiff_t count = position(L')') - open - 1;
    if (count <= 0)
        return {};
    return std::wstring(caption.substr(static_cast<std::size_t>(open), static_cast<std::size_t>(count)));
}

namespace {

// "COM1.ini" opens the serial port on many Windows versions: a name that is a
// device is no language.
bool IsDeviceName(std::wstring_view name)
{
    std::wstring upper;
    for (wchar_t ch : name)
        upper.push_back(ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch);
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (upper == device)
            return true;
    return upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT")) && upper[3] >= L'0' &&
           upper[3] <= L'9';
}

}  // namespace

bool IsSafeLanguageName(std::wstring_view name)
{
    return name.find_first_of(L"\\/:") == std::wstring_view::npos && name.find(L"..") == std::wstring_view::npos &&
           !IsDeviceName(name);
}

}  // namespace morvane
