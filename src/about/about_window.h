#pragma once
// The About window FAbout: created hidden once at start, owned by the main window
// (so it has no taskbar button of its own), shown modally on request.

#include "win32/controls/bevel.h"
#include "win32/controls/button.h"
#include "win32/controls/image.h"
#include "win32/controls/label.h"
#include "win32/form.h"
#include "win32/handles.h"

class AboutWindow : public ui::Form {
public:
    AboutWindow(ui::Application& app, const ui::Platform& platform, HWND owner);

    // Shows the window centred and returns when it is closed; the program's
    // other windows wait meanwhile.
    void ShowModal();

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void RescaleOwnResources() override;

private:
    void Close();
    void MakeOwnResources();
    void ApplyOwnResources();
    ui::UniqueIcon icon_;
    ui::UniqueFont nameFont_;
    ui::UniqueFont linkFont_;

    ui::Image* picture_;
    ui::Label* name_;
    ui::Label* homepageLink_;
    ui::Label* mailLink_;
    ui::Button* closeButton_;
};
