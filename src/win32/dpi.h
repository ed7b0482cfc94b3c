#pragma once
// Layout is written in 96-dpi units; Scale() is the one place that maps them
// to device pixels.

namespace ui {

constexpr int kDesignDpi = 96;

// The DPI the windows are laid out for.
int LayoutDpi();
void SetLayoutDpi(int dpi);

int Scale(int designUnits);

// The DPI of the primary display, as this per-monitor aware program sees it.
int SystemDpi();

}  // namespace ui
