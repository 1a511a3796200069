// The yarn designer's file side: its File and Exit buttons show and hide the
// yarn table, whose picks run the designer's file commands
// (YarnFileCommands), and a yarn read from a file is shown here.

#include "yarn/forms/YarnDesignForm.h"

#include "common/forms/ShowStatusCode.h"
#include "platform/ui/Dialogs.h"
#include "yarn/YanFile.h"
#include "yarn/YarnFancyTools.h"
#include "yarn/YarnMake.h"
#include "yarn/forms/YarnTableForm.h"

#include <algorithm>
#include <cmath>

namespace {

// The designer as the file commands see it.
class DesignerFiles : public IYarnFileDesigner {
public:
    explicit DesignerFiles(TYarnDesignForm& form) : form_(form) {}
    bool ImageMade() const override { return form_.ImageMade != 0; }
    TYarnData& DesignedYarn() override { return form_.Yarn; }
    bool SaveLayers(YarnSaveLayers& layers) override
    {
        if (!form_.ImageMade || !form_.YarnPicture || !form_.FancyLayer || !form_.FancyMask)
            return false;
        layers.YarnPicture = form_.YarnPicture;
        layers.FancyLayer = form_.FancyLayer;
        layers.FancyMask = form_.FancyMask;
        layers.Length = form_.YarnPicture->Width;
        layers.PictureScale = form_.PictureScale;
        layers.HairChecked = form_.cbHair.checked();
        layers.FancyChecked = form_.cbFancy.checked();
        layers.HairDensity = static_cast<std::int32_t>(form_.seHairDensity.value());
        layers.HairLength = static_cast<std::int32_t>(form_.seHairLength.value());
        return true;
    }
    bool ShowLoadedYarn() override { return form_.ShowLoadedYarn(); }
    void PrepareForTable() override { form_.PrepareForYarnTable(); }
    void HideFilePanel() override { form_.FilePanel.hide(); }

private:
    TYarnDesignForm& form_;
};

} // namespace

void TYarnDesignForm::BindFileCommands()
{
    FileDesigner = std::make_unique<DesignerFiles>(*this);
    sbFile.onClick = [this] { sbFileClick(); };
    sbExit.onClick = [this] { sbExitClick(); };
}

void TYarnDesignForm::sbFileClick()
{
    if (!YarnTableForm)
        return;
    if (!FileCommands)
        FileCommands = std::make_unique<YarnFileCommands>(*FileDesigner, *YarnTableForm);
    FileCommands->ShowYarnTable();
    if (MeasurePanel.visible())
        sbMeaClick();
}

void TYarnDesignForm::sbExitClick()
{
    if (FileCommands)
        FileCommands->HideYarnTable();
    else if (YarnTableForm)
        YarnTableForm->hideForm();
}

void TYarnDesignForm::SetImageMade(bool made)
{
    ImageMade = made ? 1 : 0;
    if (FileCommands)
        FileCommands->FollowImageMade();
}

void TYarnDesignForm::OpenYarn(const std::string& path)
{
    if (!YarnTableForm)
        return;
    if (!FileCommands)
        FileCommands = std::make_unique<YarnFileCommands>(*FileDesigner, *YarnTableForm);
    FileCommands->LoadYarn(path);
}

bool TYarnDesignForm::ShowLoadedYarn()
{
    const bool dyed = Yarn.Dyed != 0;
    // What can fail is made before the designer changes: the picture of a
    // yarn remade from its plies, or the painting of a dyed yarn.
    YarnView view;
    std::unique_ptr<TDravinaBitmap> picture;
    TDravinaBitmap dyedLayer, dyedMask;
    const MakeOutcome outcome = dyed ? (PlaceDyedPicture(Yarn, dyedLayer, dyedMask) ? MakeOutcome::Made
                                                                                     : MakeOutcome::OutOfMemory)
                                     : RemakeLoadedYarn(Yarn, view, picture);
    if (outcome != MakeOutcome::Made || (!dyed && !picture)) {
        ShowMakeRefusal(outcome == MakeOutcome::Made ? MakeOutcome::OutOfMemory : outcome);
        return false;
    }

    // A move, a selection or a repeat range of the old picture ends here.
    CancelMoveCopy();
    if (WorkArea)
        WorkArea->ClearRegion();
    EnableSelectionButtons(false);
    clearRepeatRange();
    // Leaving dyed mode sets the designer back to one ply, so it comes
    // before the yarn's plies are taken.
    if (!dyed)
        SetDyedMode(false);
    ShowLoadedValues();

    bool shown = false;
    if (dyed) {
        MakeButton.hide();
        sbDyedYarn.setEnabled(true);
        sbDyedYarn.setDown(true);
        RulerZoom.SetZoom(8);
        SetDyedMode(true);
        shown = LoadDyedPicture(dyedLayer, dyedMask);
        if (shown) {
            SetImageMade(true);
            // What showing the table does to the designer, without showing
            // it: a read hides it right away, and a yarn opened for another
            // window must not leave it open with the designer's buttons.
            PrepareForYarnTable();
        }
    } else {
        MakeButton.show();
        sbDyedYarn.setDown(false);
        sbDyedYarn.setEnabled(false);
        RulerZoom.SetZoom(16);
        ComputeTotalCount(false);
        cbSameUnit.setChecked(SameUnit != 0);
        if (Undo)
            Undo->ClearSnapshots();
        shown = ShowMadeYarn(view, *picture);
        sbGrid.setEnabled(PartZoom >= 5);
    }
    if (!shown)
        return false;
    sbErase.setDown(false);
    Yarn.Picture.clear();
    Yarn.Height = 100;
    UpdateUnitLabels();
    return true;
}

void TYarnDesignForm::ShowLoadedValues()
{
    // The controls take the yarn's values; their handlers see a lock.
    CountUnit = Yarn.CountUnit;
    LoadedVersion = Yarn.Version;
    if (Yarn.HairDensity == 0)
        Yarn.HairDensity = 20;
    if (Yarn.HairLength == 0)
        Yarn.HairLength = 50;
    seHairDensity.setValue(Yarn.HairDensity);
    seHairLength.setValue(Yarn.HairLength);
    seLength.setValue(Yarn.Length * 0.00625 * (LengthUnit == 2 ? 2.54 : 1.0));
    Geometry.Length = Yarn.Length;
    PlyCount = std::clamp<std::int32_t>(Yarn.PlyCount, 1, kMaxPlies);
    seYarnNumber.setValue(PlyCount);
    EnsurePlyRecords();
    if (!Yarn.Dyed)
        for (int i = 0; i < PlyCount && i < static_cast<int>(Yarn.Plies.size()); ++i)
            if (PlyInfor[static_cast<std::size_t>(i)])
                PlyInfor[static_cast<std::size_t>(i)]->Assign(Yarn.Plies[static_cast<std::size_t>(i)]);
    CountLock = 1;
    seCount.setValue(Yarn.Count);
    CountLock = 0;
    TwistDirection = Yarn.TwistDirection != 0 ? kTwistZ : kTwistS;
    stTwist.setCaption(TwistDirection == kTwistZ ? "Z Direction" : "S Direction");
    TwistInTPI = Yarn.IsTwistInTPI() ? 1 : 0;
    lbTPI.setCaption(TwistInTPI ? "TPI" : "TPM");
    seTPI.setValue(TwistInTPI ? std::abs(Yarn.GetTPI()) : std::abs(Yarn.GetTPM()));
    cbHair.setChecked(Yarn.Hair != 0);
    sbRepeat.setEnabled(false);
    // The box takes the file's state without asking. It is set before the
    // pictures: unchecking it clears the fancy layer, which must not meet
    // the loaded painting.
    FancyAnswered = 1;
    cbFancy.setChecked(Yarn.Fancy != 0);
    FancyAnswered = 0;
}

bool TYarnDesignForm::LoadDyedPicture(TDravinaBitmap& layer, TDravinaBitmap& mask)
{
    PictureScale = 1.0;
    PartZoom = 8.0;
    Yarn.PictureWidth = Yarn.Length;
    Yarn.PictureHeight = yarnview::kPictureRows;
    PlaceDetailView(8, 1);
    // The yarn picture is white: the painting lives in the fancy layer. The
    // saved mask takes the mask's size, so that undo swaps masks of one size.
    const std::int32_t w = Yarn.Length;
    TDravinaBitmap blank;
    auto saved = std::make_unique<TDravinaBitmap>();
    if (!blank.Create(w, yarnview::kPictureRows, 24) || !saved->Create(w, yarnview::kPictureRows, 1)) {
        ShowStatusCode(kStatusOutOfMemory);
        return false;
    }
    blank.FillRect(0xFFFFFF, {0, 0, w, yarnview::kPictureRows});
    yarntools::ClearMask(*saved);
    if (!ShowYarnPicture(blank))
        return false;
    if (!FancyLayer->Assign(&layer) || !FancyMask->Assign(&mask)) {
        ShowStatusCode(kStatusOutOfMemory);
        return false;
    }
    SavedFancyMask = std::move(saved);
    if (Undo)
        Undo->Attach(FancyLayer, WorkArea.get());
    PartImage.MakeBeforeBitmap();
    ComposeDisplay(true);
    return true;
}

void TYarnDesignForm::PrepareForYarnTable()
{
    if (WorkArea)
        WorkArea->ClearRegion();
    ComposeDisplay(true);
    EnableSelectionButtons(false);
    sbWinClick();
}
