#pragma once
// The yarn colour change window: recolours a designed yarn's picture as a
// whole. It shows the picture as it was and as recoloured, lets the user
// choose a colour with the HLS picker or with cyan, magenta and yellow, and
// moves every non-white pixel by the chosen colour minus the picture's
// average. The caller reads ResultPicture and ResultColor after OK.
//
// Its texts are fixed English; it loads no language section.

#include "colour/VCMY.h"
#include "colour/VHLS.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/StdControls.h"

#include <cstdint>
#include <memory>
#include <vector>

class TYarnArrangeForm : public platform::Form {
public:
    // A picture block of `size` bytes: 100 rows of size / 300 pixels. Throws
    // std::invalid_argument for a block that is no positive multiple of 300
    // and std::bad_alloc when the pictures cannot be made.
    TYarnArrangeForm(platform::Form* owner, std::int32_t size, const std::uint8_t* pixels);
    ~TYarnArrangeForm() override;

    void InitColors();
    void ShiftColors(std::int16_t dR, std::int16_t dG, std::int16_t dB);
    void ShowPreview();
    void VHLSColorChange();
    void RxseHueChange();
    void RxseLightnessChange();
    void RxseSaturationChange();
    void seCyanChange();
    void seMagentaChange();
    void seYellowChange();
    void VCMYChange(int bar);
    void Label7Click();
    void Image2Click();
    void sbOKbuttonClick();

    // The recoloured block, rows as the caller's block.
    std::vector<std::uint8_t> ResultRows() const;

    platform::Panel Panel2;
    platform::Panel Panel1;
    platform::Image Image1;
    platform::Image Image2;
    platform::Panel Bevel1;
    platform::Label Label7;
    platform::Panel Panel3;
    platform::Panel VCMYHost;
    platform::Label lbCyan, lbMagenta, lbYellow;
    platform::SpinEdit seCyan, seMagenta, seYellow;
    platform::Panel Panel4;
    platform::Panel VHLSHost;
    platform::Label lbH, lbL, lbS;
    platform::SpinEdit RxseHue, RxseLightness, RxseSaturation;
    platform::Button sbOKbutton;
    TVCMY VCMY1;
    TVHLS VHLS2;

    std::int32_t HLSNumber = 1;
    bool HLSShown = true;
    std::int32_t AverageRed = 255, AverageGreen = 255, AverageBlue = 255;
    std::int32_t ResultColor = 0xFFFFFF; // red in the low byte
    std::unique_ptr<TDravinaBitmap> ResultPicture;
    std::unique_ptr<TDravinaBitmap> SourcePicture;

private:
    void TakeHLSValues();
    void TakeCMYValues(int r, int g, int b);
    void ClampedBox(platform::SpinEdit& box, const std::function<void(int)>& apply);

    // What Image1 and Image2 show: their picture on a framed canvas.
    TDravinaBitmap canvas1_, canvas2_;
    std::vector<std::uint8_t> source_;
    std::vector<std::uint8_t> result_;
    std::int32_t width_ = 0;
    bool quiet_ = false; // values set by the window itself, not the user
};

// The colour change window open from the yarn list, null otherwise.
extern TYarnArrangeForm* YarnArrangeForm;
