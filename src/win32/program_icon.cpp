/*
 * Loads the icon from the executable's resources, falling back to a system one.
 */
#include "win32/program_icon.h"

namespace ui {

HICON LoadProgramIcon(int size)
{
    auto icon = static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    // LoadIconW's icon is shared, so the caller gets a copy it can destroy.
    if (!icon)
        icon = static_cast<HICON>(::CopyImage(::LoadIconW(nullptr, IDI_APPLICATION), IMAGE_ICON, size, size, 0));
    return icon;
}

}  // namespace ui
