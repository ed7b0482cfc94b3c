#include "about/about_window.h"

#include "about/help.h"
#include "build_settings.h"
#include "win32/application.h"
#include "win32/program_icon.h"

namespace {

constexpr ui::FontSpec kNameFont{.height = -13, .weight = FW_BOLD};
constexpr ui::FontSpec kLinkFont{.height = -11, .underline = true};

}  // namespace

AboutWindow::AboutWindow(ui::Application& app, const ui::Platform& platform, HWND owner)
    : ui::Form(app, platform, L"FAbout", L"About Lindqvar", ui::DialogStyle(owner, 279, 227))
{
    using ui::DesignRect;
    MakeOwnResources();

    picture_ = &Add<ui::Image>(L"Image1", nullptr, DesignRect{24, 18, 33, 32}, icon_.Get());
    name_ = &Add<ui::Label>(L"LName", nullptr, DesignRect{63, 25, 156, 16}, L"Morvane " MORVANE_VERSION_TEXT);
    name_->SetTextColor(RGB(0, 0, 0));
    homepageLink_ = &Add<ui::Label>(L"Lurl", nullptr, DesignRect{26, 88, 154, 13}, MORVANE_HOMEPAGE_ADDRESS);
    mailLink_ = &Add<ui::Label>(L"Lemail", nullptr, DesignRect{26, 114, 141, 13}, MORVANE_SUPPORT_ADDRESS);
    for (ui::Label* link : {homepageLink_, mailLink_}) {
        link->SetTextColor(RGB(0, 0, 255), COLOR_HOTLIGHT);
        link->SetHandCursor(true);
    }
    ApplyOwnResources();
    // The addresses are the build's: each link is as wide as its address.
    homepageLink_->FitToText();
    mailLink_->FitToText();
    Add<ui::Bevel>(L"Bevel1", nullptr, DesignRect{0, 177, 279, 11});
    // Neither the default nor the cancel button: Enter and Esc do not press it.
    closeButton_ = &Add<ui::Button>(L"BtnClose", nullptr, DesignRect{199, 190, 75, 25}, L"Close");

    homepageLink_->OnClick = [this] { OpenHomepage(Sys().shell); };
    mailLink_->OnClick = [this] { OpenSupportMail(Sys().shell); };
    closeButton_->OnClick = [this] { Close(); };
    SetTabOrder({closeButton_});
}

void AboutWindow::MakeOwnResources()
{
    const int iconSize = Scale(32);
    icon_.Reset(ui::LoadProgramIcon(iconSize));
    nameFont_.Reset(ui::CreateScaledFont(kNameFont, Dpi()));
    linkFont_.Reset(ui::CreateScaledFont(kLinkFont, Dpi()));
}

void AboutWindow::RescaleOwnResources()
{
    // The controls let go of the old fonts and picture before those are deleted.
    ui::UniqueIcon oldIcon(icon_.Release());
    ui::UniqueFont oldName(nameFont_.Release());
    ui::UniqueFont oldLink(linkFont_.Release());
    MakeOwnResources();
    ApplyOwnResources();
}

void AboutWindow::ApplyOwnResources()
{
    ::SendMessageW(picture_->Handle(), STM_SETICON, reinterpret_cast<WPARAM>(icon_.Get()), 0);
    name_->SetOwnFont(nameFont_.Get());
    homepageLink_->SetOwnFont(linkFont_.Get());
    mailLink_->SetOwnFont(linkFont_.Get());
}

void AboutWindow::ShowModal()
{
    std::vector<HWND> disabled;
    for (ui::Form* form : App().Forms()) {
        if (form != this && !form->UsableOverModal() && ::IsWindowEnabled(form->Handle())) {
            ::EnableWindow(form->Handle(), FALSE);
            disabled.push_back(form->Handle());
        }
    }
    CenterOnDesktop();
    ::ShowWindow(Handle(), SW_SHOW);
    ::SetForegroundWindow(Handle());

    // The program's own loop, waits and all: an armed task still fires on the dot.
    App().RunWhile([this] { return IsShowing(); });

    for (HWND window : disabled)
        ::EnableWindow(window, TRUE);
    if (!disabled.empty())
        ::SetForegroundWindow(disabled.front());
}

void AboutWindow::Close() { ::ShowWindow(Handle(), SW_HIDE); }

LRESULT AboutWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    // The frame's close box closes, like the button: the window is kept for next time.
    if (msg == WM_CLOSE) {
        Close();
        return 0;
    }
    return Form::WindowProc(msg, wp, lp);
}
