// High DPI: every place, size and font follows the window's DPI from its
// 96-dpi design, at start and when the window moves to another monitor; each
// window keeps its own.

#include <cmath>

#include "about/about_window.h"
#include "layout_table.h"
#include "win32/dpi.h"
#include "window_fixture.h"

namespace {

class DpiTest : public ::testing::Test {
protected:
    // Each edge of the design rectangle scaled on its own and rounded.
    static RECT Scaled(const RECT& design, double factor)
    {
        return RECT{std::lround(design.left * factor), std::lround(design.top * factor),
                    std::lround(design.right * factor), std::lround(design.bottom * factor)};
    }
    static void MoveToDpi(const ui::Form& form, int dpi)
    {
        RECT suggested{0, 0, 800, 900};
        ::SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }
    static SIZE ClientSize(const ui::Form& form)
    {
        RECT client;
        ::GetClientRect(form.Handle(), &client);
        return {client.right, client.bottom};
    }
    static void ExpectLayout(const MainWindow& form, double factor)
    {
        RECT client;
        ::GetClientRect(form.Handle(), &client);
        EXPECT_EQ(client.right, std::lround(268 * factor));
        EXPECT_EQ(client.bottom, std::lround(537 * factor));
        // Made at the DPI of the moment the first time, laid out again after.
        MakeEveryWindow(form);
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
    world.App().SetStartDpi(ui::DpiScale(144));
    MainWindow form(world.App(), world.Platform());
    ExpectLayout(form, 1.5);
}

TEST_F(DpiTest, MovingToAMonitorOfAnotherDpiLaysTheWindowOutAgain)
{
    MainWindow form(world.App(), world.Platform());
    for (int dpi : {192, 144, 96}) {
        SCOPED_TRACE(dpi);
        MoveToDpi(form, dpi);
        ExpectLayout(form, dpi / 96.0);
        const auto fieldFont = reinterpret_cast<HFONT>(
            ::SendMessageW(form.Get<ui::ComboBox>(L"CBHour").Handle(), WM_GETFONT, 0, 0));
        LOGFONTW lf{};
        ::GetObjectW(fieldFont, sizeof lf, &lf);
        EXPECT_EQ(lf.lfHeight, std::lround(-11 * dpi / 96.0));
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
    }
}

// Two windows on two monitors: the one that moved is laid out for its new DPI,
// the other keeps its own through a new layout of its own, and a box opened
// over each starts at its owner's DPI.
TEST_F(DpiTest, EachWindowKeepsItsOwnDpi)
{
    MainWindow moved(world.App(), world.Platform());
    MainWindow stayed(world.App(), world.Platform());
    MoveToDpi(moved, 192);
    stayed.Rescale();
    ExpectLayout(moved, 2.0);
    ExpectLayout(stayed, 1.0);

    AboutWindow overMoved(world.App(), world.Platform(), moved.Handle());
    AboutWindow overStayed(world.App(), world.Platform(), stayed.Handle());
    EXPECT_EQ(ClientSize(overMoved).cx, 2 * ClientSize(overStayed).cx);
    EXPECT_EQ(ClientSize(overMoved).cy, 2 * ClientSize(overStayed).cy);
    EXPECT_EQ(ClientSize(overStayed).cx, 279);
}
