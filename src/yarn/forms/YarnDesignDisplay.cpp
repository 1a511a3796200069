// The designer's views: the yarn picture put into the detail view, the
// overview composed from the three pictures, the frame of the detail window
// on the overview, the repeat marker, the repeat, the pen and the saved mask.

#include "yarn/forms/YarnDesignForm.h"

#include "common/forms/ShowStatusCode.h"
#include "pictures/DravinaBitmap.h"

#include <algorithm>
#include <cstring>

namespace {

// Status shown whenever a picture cannot be made or a yarnview helper reports failure.
constexpr StatusCode kOutOfMemory = 0x40000010;
constexpr std::uint32_t kWhite = 0xFFFFFF;

} // namespace

// Takes a yarn picture of any width. The overview keeps at least kOverviewWidth columns, and the
// scroll bar is used only for a wider picture. The detail view's layers are resized, the yarn is
// copied in, the fancy layer is whitened and its mask is fully set. Returns false, after showing
// the status, when a picture could not be had; the layers may by then be resized but not filled.
bool TYarnDesignForm::ShowYarnPicture(TDravinaBitmap& picture)
{
    const std::int32_t w = picture.Width;
    // A picture narrower than the overview is drawn into an overview of kOverviewWidth columns,
    // with the scroll bar parked at 0 and disabled; a wider one gets an overview of its own width.
    const std::int32_t overviewWidth = std::max(w, yarnview::kOverviewWidth);
    if (w <= yarnview::kOverviewWidth) {
        ScrollBar.setPosition(0);
        ScrollBar.setEnabled(false);
    }
    // The overview is remade only when its width changes. The old bitmap is deleted only after the
    // new one exists, so a failed Create leaves FullImage showing the old overview.
    if (!OverviewPicture || OverviewPicture->Width != overviewWidth) {
        auto overview = std::make_unique<TDravinaBitmap>();
        if (!overview->Create(overviewWidth, yarnview::kPictureRows, 24)) {
            ShowStatusCode(kOutOfMemory);
            return false;
        }
        DeleteBitmap(FullImage.Bitmap);
        FullImage.Bitmap = OverviewPicture = overview.release();
    }
    if (w > yarnview::kOverviewWidth) {
        ScrollBar.setRange(0, yarnview::ScrollBarMaximum(w, PictureScale));
        ScrollBar.setEnabled(true);
    }
    // The yarn and the fancy layer with its mask take the new size; the
    // fancy layer starts empty.
    PartImage.ResizeLayer(w, yarnview::kPictureRows, kWhite);
    // ResizeLayer reports nothing, so its success is read afterwards from the widths of the three
    // layers.
    if (!YarnPicture || YarnPicture->Width != w || !FancyLayer || FancyLayer->Width != w || !FancyMask ||
        FancyMask->Width != w) {
        ShowStatusCode(kOutOfMemory);
        return false;
    }
    YarnPicture->Assign(&picture);
    FancyLayer->FillRect(kWhite, FancyLayer->GetHandle()->bounds());
    ImageRecord& mask = *FancyMask->GetHandle();
    // Every mask byte is set to 255, whatever the mask's bit depth.
    std::memset(mask.pixels.get(), 255, static_cast<std::size_t>(mask.byteSize()));
    PartImage.MakeBeforeBitmap();
    return true;
}

// Rebuilds the whole overview from the layers, then draws the detail window's frame on it and
// marks the frame shown. With resetScroll, both views, the scroll bar and ScrollOffset go back to
// the start. The list picture is composed only when the designer works for the yarn list.
void TYarnDesignForm::ComposeDisplay(bool resetScroll)
{
    if (!OverviewPicture || !yarnview::ComposeOverview(*OverviewPicture, layers(), PictureScale, DiameterPx)) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    if (resetScroll) {
        FullImage.SetPositionX(0);
        PartImage.SetPositionX(0);
        if (ScrollBar.enabled())
            ScrollBar.setPosition(0);
        ScrollOffset = 0;
    }
    // The detail view shows a dyed yarn at 8 screen pixels a yarn pixel,
    // any other at 16; its ruler follows.
    RulerZoom.SetZoom(Yarn.Dyed ? 8 : 16);
    DrawViewFrame();
    ViewFrameShown = 1;
    FullImageHost.invalidate();
    PartImageHost.invalidate();
    if (ForYarnList)
        ComposeListPicture();
}

void TYarnDesignForm::ComposeListPicture()
{
    if (!yarnview::ComposeListPicture(ListPicture, layers(), DiameterPx))
        ShowStatusCode(kOutOfMemory);
}

void TYarnDesignForm::DrawViewFrame()
{
    if (!OverviewPicture || !yarnview::DrawViewFrame(*OverviewPicture, ScrollOffset, viewBand()))
        ShowStatusCode(kOutOfMemory);
}

// The frame at the old offset is drawn again to take it off; then the new offset is computed and
// the frame is drawn there. A dyed yarn's detail view starts at the offset, any other yarn's at
// the offset times PictureScale, so offset 40 at scale 2.5 gives 100.
void TYarnDesignForm::ScrollFullView(int x)
{
    if (ViewFrameShown)
        DrawViewFrame();
    const std::int32_t W = YarnPicture ? YarnPicture->Width : 0;
    ScrollOffset = yarnview::ScrollOffsetFor(x, FullImage.PositionX, viewBand(), W, PictureScale);
    DrawViewFrame();
    ViewFrameShown = 1;
    PartImage.SetPositionX(Yarn.Dyed ? ScrollOffset : static_cast<std::int32_t>(ScrollOffset * PictureScale));
    RulerZoom.SetStart(ScrollOffset);
    FullImageHost.invalidate();
    PartImageHost.invalidate();
    RulerZoomHost.invalidate();
}

void TYarnDesignForm::FullImageMouseDown(int x, int) { ScrollFullView(x); }

void TYarnDesignForm::showRepeatStrip()
{
    if (RepeatPicture)
        RepeatImage.showPicture(RepeatPicture->GetHandle());
    RepeatImage.invalidate();
}

void TYarnDesignForm::DrawRepeatMarker(int x, bool clear)
{
    if (!RepeatPicture)
        return;
    yarnview::DrawRepeatMarker(*RepeatPicture, RepeatClickX, RepeatClickOffset, x, ScrollBar.position(), clear);
    showRepeatStrip();
}

// Uses the last undo snapshot as the piece's source area; with no undo store or no snapshot, only
// the status is shown. Pieces merge into the yarn picture only for version 400 or later, not dyed,
// not fancy.
void TYarnDesignForm::ApplyRepeat(TDravinaBitmap& piece, TDravinaBitmap& maskPiece)
{
    const TSimpleUndoData* snapshot = Undo ? Undo->LastSnapshot() : nullptr;
    yarnview::RepeatOptions options;
    options.Super = cbSuper.checked();
    options.Thickness = Yarn.Thickness;
    options.MergeIntoYarn = Yarn.Version >= 400 && !Yarn.Dyed && !cbFancy.checked();
    if (!snapshot || !yarnview::ApplyRepeat(layers(), piece, maskPiece, snapshot->Copy.get(), snapshot->Left,
                                            snapshot->Top, options)) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    PartImage.MakeBeforeBitmap();
    ComposeDisplay(true);
}

yarnview::PenSpec TYarnDesignForm::pen() const
{
    yarnview::PenSpec spec;
    spec.Before = PenBefore;
    spec.After = PenAfter;
    spec.Color = PenColor;
    spec.Dyed = Yarn.Dyed != 0;
    spec.DyedPattern = DyedPenPattern;
    return spec;
}

void TYarnDesignForm::PenDab(int x, int y)
{
    // The pen paints only in fancy or dyed mode; DabRect keeps the area it touched.
    if (!cbFancy.checked() && !Yarn.Dyed)
        return;
    DabRect = yarnview::PenDab(layers(), x, y, pen());
}

void TYarnDesignForm::PenLine(int x, int y)
{
    if (!Painting || (!cbFancy.checked() && !Yarn.Dyed))
        return;
    const TRect area = yarnview::PenLine(layers(), LastPenPoint, x, y, pen());
    // An empty stroke leaves DabRect and the pictures as they were.
    if (area.Width() <= 0)
        return;
    DabRect = area;
    // Only the stroke's columns of the overview are composed again; the
    // frame is taken off around it so that it stays whole.
    if (ViewFrameShown)
        DrawViewFrame();
    if (!OverviewPicture || !yarnview::ComposeOverviewArea(*OverviewPicture, layers(), PictureScale, DiameterPx, area))
        ShowStatusCode(kOutOfMemory);
    if (ViewFrameShown)
        DrawViewFrame();
    FullImageHost.invalidate();
    PartImageHost.invalidate();
}

void TYarnDesignForm::SaveFancyMask(bool swap)
{
    if (!FancyMask || !SavedFancyMask || !yarnview::SaveFancyMask(*FancyMask, *SavedFancyMask, swap))
        ShowStatusCode(kOutOfMemory);
}

// The zoom is ZoomIn over ZoomOut, with ZoomOut taken as at least 1. For example, ZoomIn 16,
// ZoomOut 1 and PositionX 10 give a zoom of 16 and an x position of 160.
TRect TYarnDesignForm::SelectionViewArea(const TRect& pictureArea) const
{
    const double zoom = static_cast<double>(PartImage.ZoomIn) / std::max(PartImage.ZoomOut, 1);
    return yarnview::PictureToView(pictureArea, zoom, static_cast<std::int32_t>(PartImage.PositionX * zoom),
                                   static_cast<std::int32_t>(PartImage.PositionY * zoom));
}
