#pragma once
// Layout is written in 96-dpi units; DpiScale is the one place that maps them
// to device pixels. Each window holds its own: with per-monitor DPI, two
// windows on two monitors are laid out for two DPIs at once.

namespace ui {

constexpr int kDesignDpi = 96;

class DpiScale {
public:
    constexpr DpiScale() = default;
    // A DPI the system did not give (zero or less) lays out at the design's.
    constexpr explicit DpiScale(int dpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}

    constexpr int Dpi() const { return dpi_; }
    // Design units to device pixels, rounded to the nearest.
    int Scale(int designUnits) const;

private:
    int dpi_ = kDesignDpi;
};

// The DPI of the primary display, as this per-monitor aware program sees it.
int SystemDpi();

// The side of a small icon (the notification area's, a caption's) at a DPI.
int SmallIconSize(int dpi);

}  // namespace ui
