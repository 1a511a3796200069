// The yarn parameters of the designer: plies, the count and its share per
// ply, twist, length, and Make.

#include "yarn/forms/YarnDesignForm.h"

#include "common/Common.h"
#include "common/forms/ShowStatusCode.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "yarn/YarnMake.h"
#include "yarn/forms/BaseYarnDesignForm.h"

#include <algorithm>

namespace {

// The status shown when Make fails for want of memory; ShowMakeRefusal falls back to it for any
// outcome it has no message for.
constexpr StatusCode kOutOfMemory = 0x40000010;
// Ply labels turn maroon when seYarnNumberChange enables them and navy once their ply window
// closes with OK, so the colour tells which plies have been set.
constexpr platform::Color kMaroon = 0x000080;
constexpr platform::Color kNavy = 0x800000;

// The font is fetched, changed and set back whole, so only its colour changes.
void SetFontColour(platform::Control& c, platform::Color colour)
{
    platform::Font f = c.font();
    f.color = colour;
    c.setFont(f);
}

} // namespace

// Forwards to the free function of the same name with the current ply count and unit; the leading
// :: keeps the member from calling itself.
void TYarnDesignForm::EnsurePlyRecords() { ::EnsurePlyRecords(PlyInfor, PlyCount, CountUnit); }

void TYarnDesignForm::ResetPly(int i)
{
    // Indexes outside 0..kMaxPlies-1 and empty ply slots are ignored.
    if (i >= 0 && i < kMaxPlies && PlyInfor[static_cast<std::size_t>(i)])
        ::ResetPly(*PlyInfor[static_cast<std::size_t>(i)], CountUnit);
}

void TYarnDesignForm::seYarnNumberChange()
{
    // An empty edit, as while the user is typing, is ignored, so the ply count keeps its last
    // value.
    if (seYarnNumber.text().empty())
        return;
    // A value outside 1..kMaxPlies is pulled to the nearest end before the ply records are made to
    // match it.
    PlyCount = std::clamp(static_cast<std::int32_t>(seYarnNumber.value()), 1, kMaxPlies);
    EnsurePlyRecords();
    // The four ply rows are enabled up to PlyCount, e.g. PlyCount 2 enables rows 1 and 2 and
    // disables 3 and 4; only enabled labels are recoloured.
    for (int k = 1; k <= 4; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const bool on = k <= PlyCount;
        lbYarn[i]->setEnabled(on);
        lbYarnUnit[i]->setEnabled(on);
        sbYarn[i]->setEnabled(on);
        if (on)
            SetFontColour(*lbYarn[i], kMaroon);
    }
    ComputeTotalCount(false);
    UpdateUnitLabels();
}

void TYarnDesignForm::sbYarnClick(int k)
{
    // Buttons of plies beyond PlyCount, or of slots without a record, do nothing.
    if (k < 1 || k > PlyCount || !PlyInfor[static_cast<std::size_t>(k - 1)])
        return;
    TInfor& ply = *PlyInfor[static_cast<std::size_t>(k - 1)];
    // The modal ply window edits the record in place through Infor; it is placed 10 pixels right
    // of the button and 25 above its top, in screen coordinates.
    auto* window = platform::CreateForm<TBaseYarnDesignForm>();
    window->SetPalette(WorkingPalette());
    window->Infor = &ply;
    platform::Button& button = *sbYarn[static_cast<std::size_t>(k - 1)];
    const platform::Point at = gbYarn.clientToScreen({button.left() + button.width() + 10, button.top() - 25});
    window->setLeft(at.x);
    window->setTop(at.y);
    window->SetCountUnit(LengthUnit == 1, ply.CountUnit.Value);
    if (window->showModal() == platform::ModalResult::Ok) {
        // When PlyUnitDiffers reports differing units, the first ply's unit becomes the yarn's
        // count unit.
        if (PlyUnitDiffers() && PlyInfor[0])
            CountUnit = PlyInfor[0]->CountUnit;
        // Any ply changed in its window sets LoadedVersion back to 0.
        LoadedVersion = 0;
        SetFontColour(*lbYarn[static_cast<std::size_t>(k - 1)], kNavy);
        ComputeTotalCount(false);
        if (SameUnit == 0)
            cbSameUnit.setChecked(false);
        UpdateUnitLabels();
    }
    // The window is freed whether or not it closed with OK.
    platform::Form::Free(window);
}

void TYarnDesignForm::seCountChange()
{
    // CountLock keeps the setValue below from re-entering this handler.
    if (CountLock || seCount.text().empty())
        return;
    double total = seCount.value();
    // An out-of-range total is clamped and written back, e.g. with limits 1..100 a typed 150
    // becomes 100.
    if (total > seCount.maxValue() || total < seCount.minValue()) {
        total = std::clamp(total, seCount.minValue(), seCount.maxValue());
        CountLock = 1;
        seCount.setValue(total);
        CountLock = 0;
    }
    // The total is shared out among the plies, equally when EqualPlies is set; true tells
    // ComputeTotalCount the change came from the count edit.
    DistributeCount(PlyInfor, PlyCount, CountUnit, total, EqualPlies != 0);
    ComputeTotalCount(true);
    if (Yarn.Count != 0) {
        // The geometry of the made yarn follows the new plies; the picture
        // length is worked out from the record's length, not from a length
        // that is already scaled.
        YarnView view;
        view.Geometry = Geometry;
        ComputePlyGeometry(Yarn, PlyCountValue, CountUnit, view);
        Geometry = view.Geometry;
        PeriodLcm = view.PeriodLcm;
        DiameterPx = view.DiameterPx;
        PictureScale = view.PictureScale;
        PartZoom = view.PartZoom;
    }
    // The edit's value is truncated toward zero, e.g. 5.9 gives 5.
    CountValue = static_cast<std::int32_t>(seCount.value());
    UpdateUnitLabels();
}

void TYarnDesignForm::stTwistClick()
{
    // A nonzero direction becomes kTwistS and zero becomes kTwistZ; the caption shows Z for a
    // nonzero direction.
    TwistDirection = TwistDirection ? kTwistS : kTwistZ;
    stTwist.setCaption(std::string(TwistDirection ? "Z " : "S ") + StringTableText(CommonStrings, 56));
}

void TYarnDesignForm::EditClick(platform::SpinEdit& edit) { edit.setFocus(); }

void TYarnDesignForm::seLengthChange()
{
    if (seLength.text().empty())
        return;
    bool tooShort = false;
    // LengthPixels turns the typed length in LengthUnit into pixels and flags one too short; then
    // the edit is set to its smallest value for the unit and the length to 16 pixels.
    Geometry.Length = LengthPixels(seLength.value(), LengthUnit, tooShort);
    if (tooShort) {
        seLength.setValue(LengthUnit == 2 ? 0.0254 : 0.01);
        Geometry.Length = 16;
    }
    // Any length change drops the made picture until Make runs again.
    SetImageMade(false);
}

void TYarnDesignForm::CollectYarnData()
{
    // Only the zoom ruler is set here; the control values are gathered in MakeYarnImage.
    RulerZoom.SetZoom(16);
}

bool TYarnDesignForm::MakeYarnImage()
{
    // A ply without a count has no thickness to draw.
    for (int i = 0; i < PlyCount; ++i)
        if (PlyCountValue[static_cast<std::size_t>(i)] <= 0) {
            platform::Dialogs::Message(platform::MessageKind::Warning,
                                       StringTableText(Texts, 36, "A ply has no count. Set the count of every ply."));
            return false;
        }
    // The ply records are copied, skipping empty slots, so MakeYarn works from values fixed at
    // this moment.
    YarnControls controls;
    for (int i = 0; i < PlyCount; ++i)
        if (PlyInfor[static_cast<std::size_t>(i)])
            controls.PlyInfor.push_back(*PlyInfor[static_cast<std::size_t>(i)]);
    controls.PlyCountValue = PlyCountValue;
    controls.CountUnit = CountUnit;
    controls.TwistDirection = TwistDirection;
    controls.TwistInTPI = TwistInTPI != 0;
    controls.Twist = seTPI.value();
    controls.Hair = cbHair.checked();
    controls.Count = seCount.value();
    controls.Length = seLength.value();
    controls.LengthUnit = LengthUnit;
    controls.HairDensity = static_cast<std::int32_t>(seHairDensity.value());
    controls.HairLength = static_cast<std::int32_t>(seHairLength.value());

    // The undo snapshots go before making, even when Make then fails.
    if (Undo)
        Undo->ClearSnapshots();
    YarnView view;
    view.Geometry = Geometry;
    std::unique_ptr<TDravinaBitmap> picture;
    MakeOutcome outcome;
    {
        // The busy cursor lasts only for the MakeYarn call and ends at the closing brace.
        platform::BusyCursor busy;
        outcome = MakeYarn(Yarn, controls, view, picture);
    }
    if (outcome != MakeOutcome::Made) {
        ShowMakeRefusal(outcome);
        return false;
    }
    // A made yarn has not come from a file.
    Yarn.Version = 0;
    return ShowMadeYarn(view, *picture);
}

void TYarnDesignForm::ShowMakeRefusal(MakeOutcome outcome)
{
    // Only a picture that could not be had is a lack of memory: a yarn too
    // fine or too long to draw says so.
    switch (outcome) {
    case MakeOutcome::TooFine:
        platform::Dialogs::Message(platform::MessageKind::Warning,
                                   StringTableText(Texts, 37, "The yarn is too fine to draw."));
        return;
    case MakeOutcome::TooWide:
        platform::Dialogs::Message(
            platform::MessageKind::Warning,
            StringTableText(Texts, 38, "The yarn is too long to draw. Enter a shorter length."));
        return;
    case MakeOutcome::OutOfMemory:
    case MakeOutcome::Made: break;
    }
    // OutOfMemory, and Made, which MakeYarnImage never passes here, both end in the memory status.
    ShowStatusCode(kOutOfMemory);
}

bool TYarnDesignForm::ShowMadeYarn(const YarnView& view, TDravinaBitmap& picture)
{
    // The geometry and scales are taken over first, because PlaceDetailView reads PartZoom and
    // DiameterPx.
    Geometry = view.Geometry;
    PeriodLcm = view.PeriodLcm;
    DiameterPx = view.DiameterPx;
    PictureScale = view.PictureScale;
    PartZoom = view.PartZoom;
    PlaceDetailView(view.ZoomIn, view.ZoomOut);
    // If the picture cannot be shown, the scales stay updated but the image is not marked made.
    if (!ShowYarnPicture(picture))
        return false;
    // A yarn read from a file brings its painting along; Make clears the
    // flag, so a made yarn starts unpainted.
    if (Yarn.Fancy == 1 && !Yarn.FancyPicture.empty())
        RestoreFancyColors();
    ComposeDisplay(true);
    // The yarn's top and bottom rows are stored only after the display is composed.
    YarnTop = view.YarnTop;
    YarnBottom = view.YarnBottom;
    cbSuper.setEnabled(true);
    SetImageMade(true);
    return true;
}

void TYarnDesignForm::PlaceDetailView(std::int32_t zoomIn, std::int32_t zoomOut)
{
    // n : 1 for a zoom of 2 and more, else a fraction.
    const int panelHeight = PanelPart.height();
    // At zoom 2 and above each picture row takes int(PartZoom) pixels, e.g. 2.5 gives 2; below it
    // the height follows the diameter, e.g. DiameterPx 0.5 gives kPictureRows x 0.8.
    const int viewHeight = PartZoom >= 2 ? static_cast<int>(PartZoom) * yarnview::kPictureRows
                                         : static_cast<int>(yarnview::kPictureRows * 16 * DiameterPx * 0.1);
    // Centred in its panel, which clips a view taller than itself.
    PartImageHost.setBounds(0, panelHeight / 2 - viewHeight / 2, PanelPart.width(), std::max(viewHeight, 1));
    PartImage.SetBounds(0, 0, PartImageHost.width(), PartImageHost.height());
    PartImage.SetZoom(zoomIn, zoomOut, nullptr);
    PartImage.SetPositionY(0);
}

void TYarnDesignForm::MakeButtonClick()
{
    // "LF" keeps the painting as it shows now, before any tool lets go of it.
    const bool keep = cbLeaveFancy.checked() && cbFancy.checked();
    if (keep)
        KeepFancy();
    // The measuring tool is closed, taking its guides and marks with it before the picture
    // changes.
    if (MeasurePanel.visible())
        sbMeaClick();
    if (Yarn.FancyThickness != 0) {
        Yarn.FancyThickness = 0;
        Yarn.FancyTop = 0;
        Yarn.FancyBottom = 0;
    }
    // The fancy width, pen colour, eraser, selection and any move or copy are reset, so none of
    // them carries over to the new picture.
    Yarn.FancyWidth = 0;
    PenColor = 0xFFFFFF;
    Shape.setBrushColor(0xFFFFFF);
    sbErase.setDown(false);
    sbOffClick();
    CancelMoveCopy();
    CollectYarnData();
    MakeYarnImage();
    if (keep)
        RecolorKeptFancy();
    // The kept painting goes back only if its widths match the new layers, e.g. a kept 400-pixel
    // layer is dropped when the new yarn is 500 wide.
    if (keep && KeptFancy && KeptFancyMask && FancyLayer && FancyMask &&
        KeptFancy->Width == FancyLayer->Width && KeptFancyMask->Width == FancyMask->Width) {
        FancyLayer->Assign(KeptFancy.get());
        FancyMask->Assign(KeptFancyMask.get());
        ComposeDisplay(true);
    }
    // The grid button works only at zoom 5 and above.
    sbGrid.setEnabled(PartZoom >= 5);
}

void TYarnDesignForm::ScrollBarScroll()
{
    // The overview and its ruler scroll together to the bar's position.
    FullImage.SetPositionX(ScrollBar.position());
    Ruler.SetStart(ScrollBar.position());
    FullImageHost.invalidate();
    RulerHost.invalidate();
}
