/*
 * A dialog that recolours one yarn picture block: it shows the untouched picture beside a preview
 * and shifts every pixel by the difference between the picture's average colour and a colour
 * chosen with HLS or CMY controls. The constructor copies the block into source_ and result_,
 * builds both bitmaps and starts the picker at the average colour. Each change ends in
 * VHLSColorChange, which recomputes result_ from source_, redraws the preview and fills the number
 * boxes; quiet_ keeps that filling from re-entering the box handlers. ResultRows hands back the
 * shifted block after OK.
 */
#include "yarn/forms/YarnArrangeForm.h"

#include "common/forms/GraphicControlHost.h"
#include "yarn/YarnColorChange.h"
#include "yarn/YarnFancyTools.h"

#include <algorithm>
#include <stdexcept>

TYarnArrangeForm* YarnArrangeForm = nullptr;

namespace {

// A yarn picture block holds 100 rows of 24-bit pixels, three bytes each.
constexpr std::int32_t kRows = 100;
// Both images are 109 pixels wide; a yarn picture shows from their left.
constexpr std::int32_t kImageWidth = 109;

// A colour keeps red in its low byte, green in the next and blue in the third; RGB(1, 2, 3) gives
// 0x030201.
int Red(std::uint32_t c) { return int(c & 0xFF); }
int Green(std::uint32_t c) { return int((c >> 8) & 0xFF); }
int Blue(std::uint32_t c) { return int((c >> 16) & 0xFF); }
std::uint32_t RGB(int r, int g, int b) { return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16; }

void SetUpBox(platform::SpinEdit& box, const char* name, int max, int left, int top)
{
    box.name = name;
    box.setMinValue(0);
    box.setMaxValue(max);
    box.setBounds(left, top, 52, 21);
}

} // namespace

TYarnArrangeForm::TYarnArrangeForm(platform::Form* owner, std::int32_t size, const std::uint8_t* pixels)
    : platform::Form(platform::FormKind::Dialog), Panel2(this), Panel1(&Panel2), Image1(&Panel1), Image2(&Panel1),
      Bevel1(&Panel1), Label7(&Panel1, "HLS"), Panel3(&Panel1), VCMYHost(&Panel3), lbCyan(&Panel3, "Cyan"),
      lbMagenta(&Panel3, "Magenta"), lbYellow(&Panel3, "Yellow"), seCyan(&Panel3), seMagenta(&Panel3),
      seYellow(&Panel3), Panel4(&Panel1), VHLSHost(&Panel4), lbH(&Panel4, "H"), lbL(&Panel4, "L"),
      lbS(&Panel4, "S"), RxseHue(&Panel4), RxseLightness(&Panel4), RxseSaturation(&Panel4),
      sbOKbutton(this, "OK", platform::Button::Kind::Speed)
{
    (void)owner;
    // Throws invalid_argument for a block that IsYarnPictureBlock rejects or for null pixels, and
    // bad_alloc below when a bitmap cannot be made; owner is not used.
    if (!IsYarnPictureBlock(size) || !pixels)
        throw std::invalid_argument("not a yarn picture block");
    name = "YarnArrangeForm";
    setCaption("Yarn Color Change");
    setClientSize(280, 248);
    platform::Font f = font();
    f.name = "MS Sans Serif";
    f.size = 8; // 11 pixels
    setFont(f);

    Panel2.setAlign(platform::Align::Client);
    Panel1.setAlign(platform::Align::Client);
    Image1.name = "Image1";
    Image1.setBounds(48, 3, 109, 100);
    Image2.name = "Image2";
    Image2.setBounds(156, 3, 109, 100);
    Bevel1.name = "Bevel1";
    Bevel1.setBevel(platform::Bevel::Lowered);
    Bevel1.setBounds(4, 36, 38, 24);
    Label7.name = "Label7";
    Label7.setBounds(8, 40, 30, 16);
    platform::Font red = f;
    red.color = platform::colors::Red;
    Label7.setFont(red);
    Panel3.setBounds(0, 104, 265, 81);
    // Both colour panels share one place; Panel4 (HLS) is shown on top and Label7 hides or shows
    // it.
    Panel4.setBounds(0, 104, 265, 81);
    VCMYHost.setBounds(2, 2, 150, 76);
    VHLSHost.setBounds(2, 2, 150, 76);
    const int labelLeft = 156, boxLeft = 205;
    platform::Label* cmyLabels[] = {&lbCyan, &lbMagenta, &lbYellow};
    platform::Label* hlsLabels[] = {&lbH, &lbL, &lbS};
    for (int i = 0; i < 3; ++i) {
        cmyLabels[i]->setBounds(labelLeft, 6 + 25 * i, 48, 16);
        hlsLabels[i]->setBounds(labelLeft, 6 + 25 * i, 48, 16);
    }
    SetUpBox(seCyan, "seCyan", 255, boxLeft, 3);
    SetUpBox(seMagenta, "seMagenta", 255, boxLeft, 28);
    SetUpBox(seYellow, "seYellow", 255, boxLeft, 53);
    SetUpBox(RxseHue, "RxseHue", 359, boxLeft, 3);
    SetUpBox(RxseLightness, "RxseLightness", 100, boxLeft, 28);
    SetUpBox(RxseSaturation, "RxseSaturation", 100, boxLeft, 53);
    sbOKbutton.name = "sbOKbutton";
    sbOKbutton.setAlign(platform::Align::Bottom);
    sbOKbutton.setHeight(28);
    HostGraphicControl(VCMY1, VCMYHost);
    HostGraphicControl(VHLS2, VHLSHost);
    Panel4.show();

    // The two pictures from the block.
    width_ = size / 300;
    // The width comes from size / 300 (100 rows of 3 bytes per pixel), so a 30000-byte block is
    // 100 pixels wide; the pixels are copied rather than the pointer kept.
    source_.assign(pixels, pixels + size);
    result_ = source_;
    ResultPicture = std::make_unique<TDravinaBitmap>();
    SourcePicture = std::make_unique<TDravinaBitmap>();
    if (!ResultPicture->Create(width_, kRows, 24) || !SourcePicture->Create(width_, kRows, 24))
        throw std::bad_alloc();
    const TRect all{0, 0, width_, kRows};
    // Rows lie width_ * 3 bytes apart, with no padding.
    ResultPicture->PutRectRows(result_.data(), width_ * 3, all);
    SourcePicture->PutRectRows(source_.data(), width_ * 3, all);

    // InitColors draws the preview; the source picture is framed for Image2 once, as it never
    // changes.
    InitColors();
    if (!yarntools::FramedPicture(canvas2_, *SourcePicture, kImageWidth, kRows))
        throw std::bad_alloc();
    Image2.showPicture(canvas2_.GetHandle());

    VHLS2.OnColorChange = [this](TGraphicControl*) { VHLSColorChange(); };
    VCMY1.OnCyanChange = [this](TGraphicControl*) { VCMYChange(0); };
    VCMY1.OnMagentaChange = [this](TGraphicControl*) { VCMYChange(1); };
    VCMY1.OnYellowChange = [this](TGraphicControl*) { VCMYChange(2); };
    RxseHue.onChange = [this] { RxseHueChange(); };
    RxseLightness.onChange = [this] { RxseLightnessChange(); };
    RxseSaturation.onChange = [this] { RxseSaturationChange(); };
    seCyan.onChange = [this] { seCyanChange(); };
    seMagenta.onChange = [this] { seMagentaChange(); };
    seYellow.onChange = [this] { seYellowChange(); };
    Label7.onClick = [this] { Label7Click(); };
    Image2.onClick = [this] { Image2Click(); };
    sbOKbutton.onClick = [this] { sbOKbuttonClick(); };
}

TYarnArrangeForm::~TYarnArrangeForm() = default;

// Sets the picker to the average colour of the source pixels and calls VHLSColorChange directly to
// fill the boxes and draw the preview.
void TYarnArrangeForm::InitColors()
{
    const YarnAverage average = AverageYarnPixels(source_.data(), std::int64_t(source_.size()));
    AverageRed = average.Red;
    AverageGreen = average.Green;
    AverageBlue = average.Blue;
    VHLS2.SetColor(RGB(AverageRed, AverageGreen, AverageBlue));
    VHLSColorChange();
}

void TYarnArrangeForm::ShiftColors(std::int16_t dR, std::int16_t dG, std::int16_t dB)
{
    // Always shifts from source_ into result_, so successive choices do not add up; only the
    // result bitmap is refreshed.
    ShiftYarnColors(source_.data(), result_.data(), std::int64_t(source_.size()), dR, dG, dB);
    ResultPicture->PutRectRows(result_.data(), width_ * 3, TRect{0, 0, width_, kRows});
}

void TYarnArrangeForm::ShowPreview()
{
    yarntools::FramedPicture(canvas1_, *ResultPicture, kImageWidth, kRows);
    Image1.showPicture(canvas1_.GetHandle());
    Image1.invalidate();
}

void TYarnArrangeForm::TakeHLSValues()
{
    // quiet_ makes the box change handlers skip while the boxes are filled from the picker.
    quiet_ = true;
    RxseHue.setValue(VHLS2.Hue());
    RxseLightness.setValue(VHLS2.Lig());
    RxseSaturation.setValue(VHLS2.Sat());
    quiet_ = false;
}

void TYarnArrangeForm::TakeCMYValues(int r, int g, int b)
{
    quiet_ = true;
    // CMY values are 255 minus the RGB components: red 200 gives cyan 55.
    seCyan.setValue(255 - r);
    seMagenta.setValue(255 - g);
    seYellow.setValue(255 - b);
    VCMY1.SetCyan(255 - r);
    VCMY1.SetMagenta(255 - g);
    VCMY1.SetYellow(255 - b);
    quiet_ = false;
}

void TYarnArrangeForm::VHLSColorChange()
{
    const std::uint32_t c = VHLS2.Color();
    const int r = Red(c), g = Green(c), b = Blue(c);
    TakeHLSValues();
    // The shift is the average minus the chosen colour per component: an average red of 120 and a
    // chosen red of 150 give dR = -30.
    ShiftColors(static_cast<std::int16_t>(AverageRed - r), static_cast<std::int16_t>(AverageGreen - g),
                static_cast<std::int16_t>(AverageBlue - b));
    ShowPreview();
    TakeCMYValues(r, g, b);
    ResultColor = static_cast<std::int32_t>(RGB(r, g, b));
}

void TYarnArrangeForm::ClampedBox(platform::SpinEdit& box, const std::function<void(int)>& apply)
{
    // An empty box, as while typing, is skipped. A value outside the range is put back inside it,
    // 300 in a 0 to 255 box becoming 255, under quiet_ so the correction does not run this again;
    // the value is then applied to the picker.
    if (quiet_ || box.text().empty())
        return;
    const double v = std::clamp(box.value(), box.minValue(), box.maxValue());
    if (v != box.value()) {
        quiet_ = true;
        box.setValue(v);
        quiet_ = false;
    }
    apply(static_cast<int>(v));
}

void TYarnArrangeForm::RxseHueChange() { ClampedBox(RxseHue, [this](int v) { VHLS2.SetHue(v); }); }
void TYarnArrangeForm::RxseLightnessChange() { ClampedBox(RxseLightness, [this](int v) { VHLS2.SetLig(v); }); }
void TYarnArrangeForm::RxseSaturationChange() { ClampedBox(RxseSaturation, [this](int v) { VHLS2.SetSat(v); }); }
void TYarnArrangeForm::seCyanChange() { ClampedBox(seCyan, [this](int v) { VCMY1.SetCyan(v); }); }
void TYarnArrangeForm::seMagentaChange()
{
    ClampedBox(seMagenta, [this](int v) { VCMY1.SetMagenta(v); });
}
void TYarnArrangeForm::seYellowChange()
{
    ClampedBox(seYellow, [this](int v) { VCMY1.SetYellow(v); });
}

void TYarnArrangeForm::VCMYChange(int bar)
{
    // Copies only the moved CMY bar into its own box, then sets the picker to the matching RGB
    // colour.
    if (quiet_)
        return;
    platform::SpinEdit* boxes[] = {&seCyan, &seMagenta, &seYellow};
    const int values[] = {VCMY1.Cyan(), VCMY1.Magenta(), VCMY1.Yellow()};
    quiet_ = true;
    boxes[bar]->setValue(values[bar]);
    quiet_ = false;
    // The picker raises its colour change, which shifts the picture.
    VHLS2.SetColor(RGB(255 - VCMY1.Cyan(), 255 - VCMY1.Magenta(), 255 - VCMY1.Yellow()));
}

void TYarnArrangeForm::Label7Click()
{
    // Hiding Panel4 uncovers the CMY panel beneath it.
    HLSShown = !HLSShown;
    Panel4.setVisible(HLSShown);
    Label7.setCaption(HLSShown ? "HLS" : "CMY");
}

void TYarnArrangeForm::Image2Click()
{
    // Clicking the source picture returns the picker to the average colour and redraws the preview
    // with a zero shift.
    VHLS2.SetColor(RGB(AverageRed, AverageGreen, AverageBlue));
    ShiftColors(0, 0, 0);
    ShowPreview();
}

void TYarnArrangeForm::sbOKbuttonClick() { setModalResult(platform::ModalResult::Ok); }

// Returns a copy of result_, laid out like the block passed to the constructor.
std::vector<std::uint8_t> TYarnArrangeForm::ResultRows() const { return result_; }
