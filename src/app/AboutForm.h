#pragma once
// The about box: the product title with version and edition, the kind of
// product, a copyright line and a link to the maker's web site.

#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/StdControls.h"

class TAboutBox : public platform::Form {
public:
    TAboutBox();
    ~TAboutBox() override;

    void FormCreate();
    void httpClick();
    // The maker's web address: key WebAddress of section Environment of
    // Environment.ini, with a default.
    static std::string WebAddress();

    platform::Panel Panel1{this};
    platform::Image ProgramIcon{&Panel1};
    platform::Label lbSystem{&Panel1};
    platform::Label lbType{&Panel1, "Tricot Design"};
    platform::Label Copyright{&Panel1};
    platform::Label http{&Panel1};
    platform::Button OKButton{this, "OK"};
};

extern TAboutBox* AboutBox;
