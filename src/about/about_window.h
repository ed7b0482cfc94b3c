#pragma once
// The About window FAbout: created hidden once at start, shown modally on request.

#include "win32/controls.h"
#include "win32/form.h"
#include "win32/handles.h"

class TFAbout : public ui::Form {
public:
    TFAbout();

    ui::Image* Image1;
    ui::Label* LName;
    ui::Label* Lurl;
    ui::Label* Lemail;
    ui::Bevel* Bevel1;
    ui::Button* BtnClose;

    // Shows the window centred and returns when it is closed; the program's
    // other windows wait meanwhile.
    void ShowModal();

    void LurlClick();
    void LemailClick();
    void BtnCloseClick();

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void RescaleOwnResources() override;

private:
    void MakeOwnResources();
    void ApplyOwnResources();
    ui::UniqueIcon icon_;
    ui::UniqueFont nameFont_;
    ui::UniqueFont linkFont_;
};
