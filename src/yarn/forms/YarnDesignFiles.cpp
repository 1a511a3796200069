// The yarn designer's file side: its File and Exit buttons show and hide the
// yarn table, whose picks run the designer's file commands
// (YarnFileCommands), and a yarn read from a file is shown here.

#include "yarn/forms/YarnDesignForm.h"

#include "common/forms/ShowStatusCode.h"
#include "platform/ui/Dialogs.h"
#include "yarn/YanFile.h"
#include "yarn/YarnMake.h"
#include "yarn/forms/YarnTableForm.h"

#include <algorithm>
#include <vector>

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
    // A dyed yarn is painted in the fancy layer, which the dyed mode edits;
    // until that mode is here, it is not opened.
    if (Yarn.Dyed) {
        platform::Dialogs::Message(platform::MessageKind::Warning,
                                   StringTableText(Texts, 38, "A dyed yarn cannot be opened here yet."));
        return false;
    }
    YarnView view;
    std::unique_ptr<TDravinaBitmap> picture;
    if (RemakeLoadedYarn(Yarn, view, picture) != MakeOutcome::Made || !picture) {
        ShowStatusCode(kStatusOutOfMemory);
        return false;
    }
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
    PlyCount = std::clamp<std::int32_t>(Yarn.PlyCount, 1, kMaxPlies);
    seYarnNumber.setValue(PlyCount);
    EnsurePlyRecords();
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
    // The box takes the file's state without asking.
    FancyAnswered = 1;
    cbFancy.setChecked(Yarn.Fancy != 0);
    FancyAnswered = 0;

    // A move, a selection or a repeat range of the old picture ends here.
    CancelMoveCopy();
    if (WorkArea)
        WorkArea->ClearRegion();
    EnableSelectionButtons(false);
    clearRepeatRange();
    Geometry = view.Geometry;
    PeriodLcm = view.PeriodLcm;
    DiameterPx = view.DiameterPx;
    PictureScale = view.PictureScale;
    PartZoom = view.PartZoom;
    if (!ShowYarnPicture(*picture))
        return false;
    // The stored fancy layer: its non-zero pixels are painted.
    const std::int32_t w = picture->Width;
    if (Yarn.Fancy == 1 && FancyLayer && FancyMask
        && static_cast<std::int64_t>(Yarn.FancyPicture.size()) == std::int64_t(w) * 300) {
        const std::int32_t rows = yarnview::kPictureRows;
        const std::int64_t stride = std::int64_t(w) * 3, maskStride = (w + 7) / 8;
        const TRect all{0, 0, w, rows};
        std::vector<std::uint8_t> layer(static_cast<std::size_t>(stride * rows));
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(maskStride * rows));
        FancyLayer->GetRectRows(layer.data(), stride, all);
        FancyMask->GetRectRowsPacked(mask.data(), maskStride, all);
        for (std::int32_t y = 0; y < rows; ++y)
            for (std::int32_t x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * stride + x * 3);
                const std::uint8_t* p = &Yarn.FancyPicture[i];
                if (p[0] || p[1] || p[2]) {
                    std::copy_n(p, 3, layer.begin() + std::ptrdiff_t(i));
                    mask[static_cast<std::size_t>(y * maskStride + x / 8)] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
                }
            }
        FancyLayer->PutRectRows(layer.data(), stride, all);
        FancyMask->PutRectRows(mask.data(), maskStride, all);
    }
    ComposeDisplay(true);
    YarnTop = view.YarnTop;
    YarnBottom = view.YarnBottom;
    sbGrid.setEnabled(PartZoom >= 5);
    ImageMade = 1;
    Yarn.Picture.clear();
    Yarn.Height = 100;
    UpdateUnitLabels();
    return true;
}
