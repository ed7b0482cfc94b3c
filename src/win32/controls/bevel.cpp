/*
 * Registers a window class whose one piece of behaviour is to answer WM_PAINT through the shared
 * PaintEdge with an etched top edge, leaving every other message to the system's default handling.
 */
#include "win32/controls/bevel.h"

#include "win32/window_class.h"

namespace ui {

namespace {
constexpr wchar_t kBevelClass[] = L"MorvaneBevel";
}  // namespace

Bevel::Bevel(Form* owner, std::wstring name, Control* parent, DesignRect bounds)
    : Control(owner, std::move(name), Kind::Bevel, parent, bounds)
{
    RegisterWindowClass(
        {.name = kBevelClass, .procedure = &Bevel::WindowProc, .arrowCursor = true, .buttonFaceBackground = true});
    CreateWindowFor(kBevelClass, L"", 0);
}

LRESULT CALLBACK Bevel::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return msg == WM_PAINT ? PaintEdge(hwnd, EDGE_ETCHED, BF_TOP) : ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace ui
