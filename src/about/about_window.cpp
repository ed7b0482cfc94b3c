#include "about/about_window.h"

namespace {

ui::FormStyle AboutWindowStyle()
{
    ui::FormStyle style;
    // A fixed dialog frame: no resizing, no minimize or maximize box.
    style.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    style.exStyle = WS_EX_DLGMODALFRAME;
    style.clientWidth = 279;
    style.clientHeight = 227;
    style.fontHeight = -11;
    return style;
}

}  // namespace

TFAbout::TFAbout() : ui::Form(L"FAbout", L"About Lindqvar", AboutWindowStyle()) {}
