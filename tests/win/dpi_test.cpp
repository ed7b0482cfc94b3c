// High DPI: every place, size and font follows the window's DPI from its
// 96-dpi design, at start and when the window moves to another monitor.

#include <cmath>

#include "layout_table.h"
#include "win32/dpi.h"
#include "window_fixture.h"

namespace {

class DpiTest : public ::testing::Test {
protected:
    void TearDown() override { ui::SetLayoutDpi(96); }

    // Each edge of the design rectangle scaled on its own and rounded.
    static RECT Scaled(const RECT& design, double factor)
    {
        return RECT{std::lround(design.left * factor), std::lround(design.top * factor),
                    std::lround(design.right * factor), std::lround(design.bottom * factor)};
    }
    static void ExpectLayout(const MainWindow& form, double factor)
    {
        RECT client;
        ::GetClientRect(form.Handle(), &client);
        EXPECT_EQ(client.right, std::lround(268 * factor));
        EXPECT_EQ(client.bottom, std::lround(423 * factor));
        for (const auto& placed : kLayout) {
            const auto* control = dynamic_cast<const ui::Control*>(form.Find(placed.name));
            RECT actual;
            ::GetWindowRect(control->Handle(), &actual);
            ::MapWindowPoints(HWND_DESKTOP, form.Handle(), reinterpret_cast<POINT*>(&actual), 2);
            RECT expected = Scaled(placed.rect, factor);
            // A closed combo box is never lower than its font needs, whatever it is
            // asked for; the system rounds that up by a pixel or two.
            if (placed.kind == ui::Kind::ComboBox && actual.bottom > expected.bottom &&
                actual.bottom <= expected.bottom + 2)
                expected.bottom = actual.bottom;
            EXPECT_TRUE(::EqualRect(&actual, &expected))
                << std::string(control->Name().begin(), control->Name().end()) << " at " << actual.left << ","
                << actual.top << "," << actual.right << "," << actual.bottom;
        }
        LOGFONTW lf{};
        ::GetObjectW(form.Font(), sizeof lf, &lf);
        EXPECT_EQ(lf.lfHeight, std::lround(-11 * factor));
    }

    FakeWorld world;
};

}  // namespace

TEST_F(DpiTest, At144DpiEveryPlaceIsOneAndAHalfTimesItsDesign)
{
    ui::SetLayoutDpi(144);
    MainWindow form(world.Platform());
    ExpectLayout(form, 1.5);
}

TEST_F(DpiTest, MovingToAMonitorOfAnotherDpiLaysTheWindowOutAgain)
{
    MainWindow form(world.Platform());
    for (int dpi : {192, 144, 96}) {
        SCOPED_TRACE(dpi);
        RECT suggested{0, 0, 800, 900};
        ::SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        ExpectLayout(form, dpi / 96.0);
        const auto fieldFont = reinterpret_cast<HFONT>(
            ::SendMessageW(form.Get<ui::ComboBox>(L"CBHour").Handle(), WM_GETFONT, 0, 0));
        LOGFONTW lf{};
        ::GetObjectW(fieldFont, sizeof lf, &lf);
        EXPECT_EQ(lf.lfHeight, std::lround(-11 * dpi / 96.0));
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
    }
}
