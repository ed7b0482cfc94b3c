#include "win32/controls/panel.h"

#include "win32/window_class.h"

namespace ui {

namespace {
constexpr wchar_t kPanelClass[] = L"MorvanePanel";
constexpr wchar_t kPanelFontProperty[] = L"MorvanePanelFont";
}  // namespace

Panel::Panel(Form* owner, std::wstring name, Control* parent, DesignRect bounds)
    : Control(owner, std::move(name), Kind::Panel, parent, bounds)
{
    RegisterWindowClass(
        {.name = kPanelClass, .procedure = &Panel::WindowProc, .arrowCursor = true, .buttonFaceBackground = true});
    // WS_EX_CONTROLPARENT lets Tab and the arrow keys walk into the panel's controls.
    CreateWindowFor(kPanelClass, L"", WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
}

void Panel::SetCaption(const std::wstring& caption)
{
    SetWindowTextTo(caption);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT CALLBACK Panel::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The form hands its controls' messages to them, wherever they sit.
        return ::SendMessageW(::GetParent(hwnd), msg, wp, lp);
    case WM_PAINT:
        return PaintEdge(hwnd, BDR_RAISEDINNER, BF_RECT);
    case WM_SETFONT:
        // Kept for the caption, which follows the window font like the labels.
        ::SetPropW(hwnd, kPanelFontProperty, reinterpret_cast<HANDLE>(wp));
        if (LOWORD(lp))
            ::InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(::GetPropW(hwnd, kPanelFontProperty));
    case WM_NCDESTROY:
        ::RemovePropW(hwnd, kPanelFontProperty);
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    default:
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace ui
