#include "settings/exe_base_name.h"

namespace morvane {

std::wstring ExeBaseName(std::wstring_view path)
{
    // ":" counts as a separator so a drive-relative path like "C:x.exe" works.
    const auto separator = path.find_last_of(L"\\:");
    std::wstring_view name = separator == std::wstring_view::npos ? path : path.substr(separator + 1);
    const auto dot = name.rfind(L'.');
    if (dot != std::wstring_view::npos)
        name = name.substr(0, dot);
    return std::wstring(name);
}

}  // namespace morvane
