// The designer's editing tools on the fancy layer: painting and picking,
// eraser, grid, undo with the mask, the repeat range and its repeat, the
// rectangle selection with move and copy, the Fancy and "LF" boxes and the
// real-size print. The pixel work is yarn/YarnFancyTools.

#include "yarn/forms/YarnDesignForm.h"

#include "common/Common.h"
#include "common/StringTable.h"
#include "common/forms/ShowStatusCode.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/Printer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "yarn/YanFile.h"
#include "yarn/YarnFancyTools.h"
#include "yarn/forms/YarnPrintForm.h"
#include "yarn/forms/ToolFrames.h"
#include "yarn/forms/YarnRepeatForm.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr StatusCode kOutOfMemory = 0x40000010;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Makes target a copy of source, creating the target bitmap the first time it is needed. Returns
// false when there is no source, otherwise Assign's result.
bool Copy(std::unique_ptr<TDravinaBitmap>& target, TDravinaBitmap* source)
{
    if (!source)
        return false;
    if (!target)
        target = std::make_unique<TDravinaBitmap>();
    return target->Assign(source);
}

} // namespace

// Connects the mouse, button and timer events of the tools to their handlers, then sets the toggle
// groups and starting states. Repeat and the selection buttons start disabled because no range and
// no rectangle exist yet.
void TYarnDesignForm::bindToolHandlers()
{
    PartImage.OnMouseDown = [this](TGraphicControl*, TMouseButton b, TShiftState s, int x, int y) {
        PartImageMouseDown(b, s, x, y);
    };
    PartImage.OnMouseMove = [this](TGraphicControl*, TShiftState, int x, int y) { PartImageMouseMove(x, y); };
    PartImage.OnMouseUp = [this](TGraphicControl*, TMouseButton, TShiftState, int x, int y) {
        PartImageMouseUp(x, y);
    };
    // The overview scrolls only while the left button is held, so moving over it without a button
    // does nothing.
    FullImage.OnMouseMove = [this](TGraphicControl*, TShiftState s, int x, int) {
        if (s.Left)
            ScrollFullView(x);
    };
    RepeatImage.onMouseDown = [this](platform::MouseButton, platform::ShiftState, int x, int) {
        RepeatImageMouseDown(x);
    };
    RepeatImage.onMouseMove = [this](platform::ShiftState, int x, int) { RepeatImageMouseMove(x); };
    sbGrid.onClick = [this] { sbGridClick(); };
    sbUndo.onClick = [this] { sbUndoClick(); };
    sbRepeat.onClick = [this] { sbRepeatClick(); };
    sbWindow.onClick = [this] { sbWindowClick(); };
    sbMove.onClick = [this] { sbMoveCopyClick(sbMove); };
    sbCopy.onClick = [this] { sbMoveCopyClick(sbCopy); };
    sbOff.onClick = [this] { sbOffClick(); };
    sbWinExit.onClick = [this] { sbWinClick(); };
    sbErase.onClick = [this] { sbEraseClick(); };
    cbFancy.onClick = [this] { cbFancyToggled(); };
    cbLeaveFancy.onClick = [this] { cbLeaveFancyClick(); };
    sbYarnPrint.onClick = [this] { sbYarnPrintClick(); };
    sbDyedYarn.onClick = [this] { sbDyedYarnClick(); };
    // Each tick calls the part image's outline routine; sbWindowClick enables the timer when the
    // window tool goes down.
    Timer1.onTimer = [this] { PartImage.OutlineBitmapRgn(false); };
    // The overlay is painted only when a draw context is supplied.
    PartImage.OnPaintVector = [this](DrawContext* dc, int, int, int, int) {
        if (dc)
            PaintOverlay(*dc);
    };
    sbFancyThickMeasure.onClick = [this] { sbFancyThickMeasureClick(); };
    sbMeasureExit.onClick = [this] { sbMeasureExitClick(); };
    sbPoint1.onClick = [this] { sbPoint1Click(); };
    sbPoint2.onClick = [this] { sbPoint2Click(); };
    sbPointW.onClick = [this] { sbPointWClick(); };
    sbFThick.onClick = [this] { sbFThickClick(); };
    sbFWidth.onClick = [this] { sbFWidthClick(); };
    // The point buttons are toggles of their own.
    int group = 21;
    // Each point button gets its own group index (21, 22, 23), so with AllowAllUp each one toggles
    // up and down without affecting the others.
    for (platform::Button* b : {&sbPoint1, &sbPoint2, &sbPointW}) {
        b->setGroupIndex(group++);
        b->setAllowAllUp(true);
    }
    sbFThick.setEnabled(false);
    sbFWidth.setEnabled(false);
    // The grid is a toggle of its own; window, move, copy and measuring are
    // one group, at most one of them down.
    sbGrid.setGroupIndex(11);
    sbGrid.setAllowAllUp(true);
    for (platform::Button* b : {&sbWindow, &sbMove, &sbCopy, &sbFancyThickMeasure}) {
        b->setGroupIndex(4);
        b->setAllowAllUp(true);
    }
    sbRect.setGroupIndex(5);
    // There is no repeat range yet; the second click in RepeatImageMouseDown enables this button.
    sbRepeat.setEnabled(false);
    EnableSelectionButtons(false);
}

// Returns nothing while there is no yarn picture. Otherwise it passes the zoom, diameter, scroll
// position and picture size to yarntools and returns that optional result unchanged.
std::optional<TPoint> TYarnDesignForm::ScreenToPicture(int x, int y) const
{
    if (!YarnPicture)
        return std::nullopt;
    return yarntools::ScreenToPicture(x, y, PartZoom, DiameterPx, PartImage.PositionX, YarnPicture->Width,
                                      YarnPicture->Height);
}

// Goes the other way, with no picture bounds; used for the screen corners of the selection
// outline.
TPoint TYarnDesignForm::PictureToScreen(int x, int y) const
{
    return yarntools::PictureToScreen(x, y, PartZoom, DiameterPx, PartImage.PositionX);
}

void TYarnDesignForm::refreshLayers()
{
    // The before-bitmap is rebuilt first so the composed display shows the current fancy layer.
    PartImage.MakeBeforeBitmap();
    ComposeDisplay(false);
}

// Stores an undo snapshot of the fancy layer over its full width and kPictureRows rows, and saves
// the mask with it. On false nothing was stored; the callers in this file then report out of
// memory and make no edit.
bool TYarnDesignForm::snapshotFancy()
{
    if (!Undo || !FancyLayer)
        return false;
    // Attach is repeated before each snapshot so the undo works on the current layer and work
    // area.
    Undo->Attach(FancyLayer, WorkArea.get());
    if (!Undo->ResetSnapshot({0, 0, FancyLayer->Width, yarnview::kPictureRows}))
        return false;
    SaveFancyMask(false);
    return true;
}

// ---- painting -------------------------------------------------------------

void TYarnDesignForm::PartImageMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The mouse handlers convert the pointer with y - 1; WindowClick adds the 1 back when it turns
    // picture corners into screen points.
    const auto p = ScreenToPicture(x, y - 1);
    if (!p)
        return;
    // Stored before the mode switch, so each mode and the pen start below see the same click
    // point.
    MousePoint = *p;
    // Mode 1 is the rectangle window, 2 and 3 the floating move and copy piece, and 4 goes to
    // measuring; any other mode falls through to the pen.
    switch (EditMode) {
    case 1:
        if (button == mbLeft)
            WindowClick(*p);
        return;
    case 4:
        MeasureClick(*p);
        return;
    case 2:
    case 3:
        // DropPiece puts the backups back and then takes a second snapshot, so undo returns the
        // layer without the preview.
        if (!snapshotFancy()) {
            ShowStatusCode(kOutOfMemory);
            return;
        }
        DropPiece(*p);
        return;
    default:
        break;
    }
    // The middle button, or Shift with the left button, picks a colour instead of painting. The
    // eraser is lifted first through its own handler, so its saved colour returns before the pick
    // overwrites the pen.
    if (button == mbMiddle || (button == mbLeft && shift.Shift)) {
        if (sbErase.down()) {
            sbErase.setDown(false);
            sbEraseClick();
        }
        // Dyed yarn picks from the fancy layer at 8 screen pixels per picture pixel plus the
        // scroll. For example x 40, y 17 and PositionX 100 give (105, 2). Otherwise the picture
        // pixel is matched to the nearest ply colour.
        if (Yarn.Dyed)
            pickDyedColor(x / 8 + PartImage.PositionX, y / 8);
        else
            PickPlyColor(yarntools::PixelAt(*YarnPicture, p->x, p->y));
        return;
    }
    if (button != mbLeft)
        return;
    // Painting marks a stroke in progress for the move and up handlers. It is cleared again if the
    // snapshot fails, so later moves do not paint without undo.
    Painting = 1;
    // yarntools::PenExtent fills PenBefore and PenAfter from the width spinner.
    yarntools::PenExtent(static_cast<std::int32_t>(spPenWidth.value()), PenBefore, PenAfter);
    if (!snapshotFancy()) {
        Painting = 0;
        ShowStatusCode(kOutOfMemory);
        return;
    }
    // Seeding LastPenPoint with the click gives PenLine the start of this stroke.
    LastPenPoint = MousePoint;
    PenLine(MousePoint.x, MousePoint.y);
}

void TYarnDesignForm::PartImageMouseMove(int x, int y)
{
    const auto p = ScreenToPicture(x, y - 1);
    if (!p)
        return;
    // While the first corner waits, the move records the drag corner and stretches the outline in
    // screen coordinates.
    if (EditMode == 1) {
        DragCorner = *p;
        WindowRubberBand(x, y);
        return;
    }
    if (EditMode == 4) {
        MeasureMove(*p);
        return;
    }
    if (EditMode == 2 || EditMode == 3) {
        PreviewPiece(*p);
        return;
    }
    // During a stroke each move rebuilds only the before-bitmap and invalidates; the full
    // ComposeDisplay waits for mouse up.
    if (Painting) {
        PenLine(p->x, p->y);
        PartImage.MakeBeforeBitmap();
        PartImageHost.invalidate();
    }
}

void TYarnDesignForm::PartImageMouseUp(int, int)
{
    // Any measuring drag ends with the button.
    MeasurePointState = 0;
    if (Painting) {
        // The stroke's last point is reset, so the next stroke starts from its own click.
        LastPenPoint.x = -1;
        refreshLayers();
        Painting = 0;
    }
}

void TYarnDesignForm::pickDyedColor(int x, int y)
{
    // Coordinates outside the fancy layer, such as a click past its end, are ignored.
    if (!FancyLayer || x < 0 || y < 0 || x >= FancyLayer->Width || y >= FancyLayer->Height)
        return;
    PenColor = yarntools::PixelAt(*FancyLayer, x, y);
    Shape.setBrushColor(yarntools::ToControlColor(PenColor));
    // The dyed pen takes both the colour and the texture picked at that pixel.
    DyedPenPattern = yarntools::PickTexture(*FancyLayer, x, y);
}

// Collects ply colours in ply order: at most kMaxPlies plies and kMaxPlyColors colours each,
// skipping empty ply records and keeping only the low 24 bits. For example, two plies with 3 and 2
// colours give a list of 5.
std::vector<std::uint32_t> TYarnDesignForm::plyColors() const
{
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < PlyCount && i < kMaxPlies; ++i) {
        const auto& ply = PlyInfor[static_cast<std::size_t>(i)];
        if (!ply)
            continue;
        for (int k = 0; k < ply->ColorCount && k < kMaxPlyColors; ++k)
            colours.push_back(ply->Colors[static_cast<std::size_t>(k)] & kWhite);
    }
    return colours;
}

void TYarnDesignForm::PickPlyColor(std::uint32_t colour)
{
    const auto colours = plyColors();
    // With no match the pen colour stays as it was, but the eraser is released either way.
    if (const auto match = yarntools::NearestYarnColor(colour, colours)) {
        PenColor = *match;
        Shape.setBrushColor(yarntools::ToControlColor(PenColor));
    }
    sbErase.setDown(false);
}

void TYarnDesignForm::sbEraseClick()
{
    // Going down saves the pen colour and paints white. Coming up restores the saved colour only
    // if the pen is still white, so a colour picked in the meantime is kept.
    if (sbErase.down()) {
        SavedPenColor = PenColor;
        PenColor = kWhite;
    } else if (PenColor == kWhite) {
        PenColor = SavedPenColor;
    }
}

void TYarnDesignForm::sbGridClick()
{
    // A gap of one puts a grid line at each picture pixel.
    PartImage.SetGridGapX(1);
    PartImage.SetGridGapY(1);
    PartImage.SetGrid(sbGrid.down());
    SetToolFrame(ShapeGrid, sbGrid.down());
    PartImageHost.invalidate();
}

void TYarnDesignForm::SetToolFrame(platform::Shape& frame, bool on) { yarnforms::SetToolFrame(frame, on); }

void TYarnDesignForm::sbUndoClick()
{
    // A floating piece is first put back from its backups, so undo never works on a preview.
    if (EditMode == 2 || EditMode == 3)
        CancelMoveCopy();
    // The hint alternates between two texts on each click; UndoHintTag records which one is
    // showing.
    if (UndoHintTag == 1) {
        sbUndo.setHint(StringTableText(Texts, 19));
        UndoHintTag = 0;
    } else {
        sbUndo.setHint(StringTableText(CommonStrings, 30));
        UndoHintTag = 1;
    }
    if (!Undo || !FancyLayer)
        return;
    Undo->Attach(FancyLayer, WorkArea.get());
    // The mask goes back only with a picture that was restored; with nothing
    // stored the masks would trade kept painting for an old one.
    const bool restores = Undo->LastSnapshot() != nullptr;
    if (Undo->UndoSnapshot({0, 0, FancyLayer->Width, yarnview::kPictureRows}) && restores)
        SaveFancyMask(true);
    // After undo the rectangle selection is dropped and the window tool closes.
    sbOffClick();
}

// ---- repeat -----------------------------------------------------------------

void TYarnDesignForm::RepeatImageMouseDown(int x)
{
    if (!ImageMade || !FancyLayer)
        return;
    // The range takes two clicks. The first records the screen x and the scroll position and draws
    // a loose marker; the second fixes the marker and computes the range.
    if (!RepeatPicking) {
        RepeatPicking = 1;
        RepeatClickX = x;
        RepeatClickOffset = ScrollBar.position();
        DrawRepeatMarker(x, false);
        return;
    }
    RepeatPicking = 0;
    DrawRepeatMarker(x, true);
    sbRepeat.setEnabled(true);
    sbOffClick();
    // Both clicks, each with its own scroll position, go to RepeatRange with the picture scale and
    // layer width. With no range the bounds are zeroed and repeat is disabled again.
    const auto range = yarntools::RepeatRange(RepeatClickX, RepeatClickOffset, x, ScrollBar.position(), PictureScale,
                                              FancyLayer->Width);
    if (!range) {
        RepeatStart = RepeatEnd = 0;
        sbRepeat.setEnabled(false);
        return;
    }
    RepeatStart = range->first;
    RepeatEnd = range->second;
    // Picking a range repeats it over the layer at once, after a snapshot so undo can take it
    // back.
    if (!snapshotFancy()) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    TDravinaBitmap piece, maskPiece;
    // The piece is 24-bit and its mask 1-bit; both are as wide as the range and kPictureRows tall.
    if (!piece.Create(RepeatEnd - RepeatStart, yarnview::kPictureRows, 24) ||
        !maskPiece.Create(RepeatEnd - RepeatStart, yarnview::kPictureRows, 1)) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    // The mask is cleared first, then the range's columns are copied from FancyLayer and FancyMask
    // starting at RepeatStart.
    yarntools::ClearMask(maskPiece);
    piece.BlitFrom(FancyLayer, RepeatStart, 0, SRCCOPY);
    maskPiece.BlitFrom(FancyMask, RepeatStart, 0, SRCCOPY);
    ApplyRepeat(piece, maskPiece);
}

void TYarnDesignForm::RepeatImageMouseMove(int x)
{
    if (RepeatPicking)
        DrawRepeatMarker(x, false);
}

// Resets the range, the picking state and the marker. It is called when the fancy layer is wiped
// or dyed mode changes, where an old range would point at content that is gone.
void TYarnDesignForm::clearRepeatRange()
{
    RepeatPicking = 0;
    RepeatStart = RepeatEnd = 0;
    sbRepeat.setEnabled(false);
    DrawRepeatMarker(0, true);
}

void TYarnDesignForm::sbRepeatClick()
{
    sbOffClick();
    // Needs a non-empty range inside the layer; for example 120..200 on an 800-wide layer gives an
    // 80-pixel strip.
    if (!FancyLayer || !FancyMask || !YarnPicture || RepeatEnd <= RepeatStart || RepeatEnd > FancyLayer->Width)
        return;
    auto* window = platform::CreateForm<TYarnRepeatForm>();
    const auto colours = plyColors();
    // At most 32 yarn colours are handed to the repeat dialog.
    window->YarnColorCount = std::min<std::int32_t>(static_cast<std::int32_t>(colours.size()), 32);
    for (std::int32_t i = 0; i < window->YarnColorCount; ++i)
        window->YarnColors[static_cast<std::size_t>(i)] = colours[static_cast<std::size_t>(i)];
    const std::int32_t w = RepeatEnd - RepeatStart;
    // Fancy, mask and base are cut from the range. After OK, ApplyRepeat uses the same fancy and
    // mask buffers that were handed to the dialog.
    TDravinaBitmap fancy, mask, base;
    if (!fancy.Create(w, yarnview::kPictureRows, 24) || !mask.Create(w, yarnview::kPictureRows, 1) ||
        !base.Create(w, yarnview::kPictureRows, 24)) {
        // Each failure after the dialog is created frees it before returning.
        platform::Form::Free(window);
        ShowStatusCode(kOutOfMemory);
        return;
    }
    fancy.BlitFrom(FancyLayer, RepeatStart, 0, SRCCOPY);
    yarntools::ClearMask(mask);
    mask.BlitFrom(FancyMask, RepeatStart, 0, SRCCOPY);
    base.BlitFrom(YarnPicture, RepeatStart, 0, SRCCOPY);
    if (!window->SetRepeatPicture(&fancy, &mask, PictureScale, Yarn.Dyed != 0, &base)) {
        platform::Form::Free(window);
        ShowStatusCode(kOutOfMemory);
        return;
    }
    const bool ok = window->showModal() == platform::ModalResult::Ok;
    platform::Form::Free(window);
    if (!ok)
        return;
    // The snapshot is taken only after OK, so cancelling the dialog leaves undo untouched.
    if (!snapshotFancy()) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    ApplyRepeat(fancy, mask);
}

// ---- rectangle selection, move and copy ----------------------------------

bool TYarnDesignForm::selectionActive() const { return WorkArea && WorkArea->Mask != nullptr; }

void TYarnDesignForm::EnableSelectionButtons(bool on)
{
    sbMove.setEnabled(on);
    sbCopy.setEnabled(on);
    sbOff.setEnabled(on);
}

// Going down enters mode 1, after closing measuring and any floating piece. Going up only leaves
// the tool through sbWinClick.
void TYarnDesignForm::sbWindowClick()
{
    if (MeasurePanel.visible())
        sbMeaClick();
    if (EditMode == 2 || EditMode == 3)
        CancelMoveCopy();
    if (!sbWindow.down()) {
        sbWinClick();
        return;
    }
    EditMode = 1;
    WinPanel.show();
    WinPanel.bringToFront();
    SetToolFrame(ShapeWindow, true);
    sbRect.setDown(true);
    // The timer keeps calling the outline routine while the window tool is down.
    Timer1.setEnabled(true);
}

// The first click clears the old region and records corner 1 with its screen outline start. The
// second click sets corner 2, builds the rectangular region and enables move, copy and off.
void TYarnDesignForm::WindowClick(TPoint p)
{
    if (!WorkArea || !FancyLayer)
        return;
    PartPosition = PartImage.PositionX;
    if (!CornerPending) {
        WorkArea->ClearRegion();
        Corner1 = p;
        DragCorner = p;
        // p.y + 1 undoes the y - 1 applied in the mouse handlers.
        OutlineFrom = PictureToScreen(p.x, p.y + 1);
        ViewFrameShown = 0;
        CornerPending = 1;
        return;
    }
    Corner2 = p;
    OutlineTo = PictureToScreen(p.x, p.y + 1);
    // Pointer rows count from 1; the rectangle takes the rows under it.
    Corner1.y = std::max(Corner1.y - 1, 0);
    Corner2.y = std::max(Corner2.y - 1, 0);
    // Uses both corners after the row shift; for example clicks on rows 5 and 9 give rows 4 to 8.
    WorkArea->SetRectRegion(FancyLayer, {Corner1.x, Corner1.y, Corner2.x, Corner2.y});
    EnableSelectionButtons(true);
    CornerPending = 0;
    PartImageHost.invalidate();
}

void TYarnDesignForm::WindowRubberBand(int x, int y)
{
    if (!CornerPending)
        return;
    // The outline end follows the raw pointer, with the same one-row offset.
    OutlineTo = {x, y + 1};
    PartImageHost.invalidate();
}

void TYarnDesignForm::sbOffClick()
{
    // Drops the region, lowers all three tool frames, disables move, copy and off, leaves window
    // mode and recomposes the display.
    if (WorkArea)
        WorkArea->ClearRegion();
    for (platform::Shape* frame : {&ShapeWindow, &ShapeMove, &ShapeCopy})
        SetToolFrame(*frame, false);
    EnableSelectionButtons(false);
    sbWinClick();
    ComposeDisplay(false);
}

void TYarnDesignForm::sbWinClick()
{
    sbWindow.setDown(false);
    // Window mode is left only if it is the current mode; the window frame stays lit while a
    // selection region still exists.
    if (EditMode == 1)
        EditMode = 0;
    CornerPending = 0;
    WinPanel.hide();
    if (!selectionActive())
        SetToolFrame(ShapeWindow, false);
    pcDetail.setEnabled(true);
    PartImageHost.invalidate();
}

void TYarnDesignForm::sbMoveCopyClick(platform::Button& button)
{
    // Move and copy share this handler; a floating piece from either button is undone from its
    // backups first.
    if (EditMode == 2 || EditMode == 3)
        restoreFromBackups();
    // Going up ends the float with mode 0 and keeps the layer as just restored.
    if (!button.down()) {
        EditMode = 0;
        SetToolFrame(ShapeMove, false);
        SetToolFrame(ShapeCopy, false);
        return;
    }
    if (!selectionActive() || !FancyLayer || !FancyMask) {
        // Without a region or layers the button pops back up and nothing is lifted.
        button.setDown(false);
        return;
    }
    sbWinClick();
    // The piece and its mask are cut to the region's bounds, and whole-layer copies of layer and
    // mask become the backups that previews are drawn over.
    const TRect b = WorkArea->Bounds;
    auto piece = std::make_unique<TDravinaBitmap>();
    auto pieceMask = std::make_unique<TDravinaBitmap>();
    std::unique_ptr<TDravinaBitmap> layer, mask;
    // All allocations and copies happen before any member is replaced, so a failure leaves the
    // previous float state as it was.
    if (b.Width() <= 0 || b.Height() <= 0 || !piece->Create(b.Width(), b.Height(), 24) ||
        !pieceMask->Create(b.Width(), b.Height(), 1) || !Copy(layer, FancyLayer) || !Copy(mask, FancyMask)) {
        button.setDown(false);
        ShowStatusCode(kOutOfMemory);
        return;
    }
    piece->BlitFrom(FancyLayer, b.Left, b.Top, SRCCOPY);
    yarntools::ClearMask(*pieceMask);
    pieceMask->BlitFrom(FancyMask, b.Left, b.Top, SRCCOPY);
    FloatPiece = std::move(piece);
    FloatMask = std::move(pieceMask);
    BackupLayer = std::move(layer);
    BackupMask = std::move(mask);
    // Mode 2 is move and 3 is copy.
    EditMode = &button == &sbMove ? 2 : 3;
    SetToolFrame(ShapeMove, EditMode == 2);
    SetToolFrame(ShapeCopy, EditMode == 3);
}

void TYarnDesignForm::restoreFromBackups()
{
    // Layer and mask return to their state when the piece was lifted or at the last copy drop, and
    // then the display is rebuilt.
    if (BackupLayer && FancyLayer)
        FancyLayer->Assign(BackupLayer.get());
    if (BackupMask && FancyMask)
        FancyMask->Assign(BackupMask.get());
    refreshLayers();
}

void TYarnDesignForm::PreviewPiece(TPoint p)
{
    if (!FloatPiece || !FloatMask || !BackupLayer || !FancyLayer)
        return;
    // Each preview starts from the backups so earlier previews never pile up; PreviewPlace fits
    // the piece to the layer from the pointer.
    FancyLayer->Assign(BackupLayer.get());
    FancyMask->Assign(BackupMask.get());
    const std::int32_t x = yarntools::PreviewPlace(p.x, FloatPiece->Width, FancyLayer->Width);
    const std::int32_t y = yarntools::PreviewPlace(p.y, FloatPiece->Height, FancyLayer->Height);
    yarntools::StampPiece(*FancyLayer, *FancyMask, *FloatPiece, *FloatMask, x, y);
    refreshLayers();
}

void TYarnDesignForm::DropPiece(TPoint p)
{
    if (!FloatPiece || !FloatMask || !BackupLayer || !BackupMask || !FancyLayer)
        return;
    // The clean state is restored and snapshotted for undo before the piece is stamped at
    // DropPlace.
    FancyLayer->Assign(BackupLayer.get());
    FancyMask->Assign(BackupMask.get());
    if (!snapshotFancy()) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    const TRect bounds = WorkArea->Bounds;
    if (EditMode == 2) {
        // A move whitens the source rectangle in both layer and mask; a copy keeps it.
        FancyLayer->FillRect(0xFFFFFF, bounds);
        FancyMask->FillRect(0xFFFFFF, bounds);
    }
    const std::int32_t w = FloatPiece->Width, h = FloatPiece->Height;
    const std::int32_t x = yarntools::DropPlace(p.x, w, FancyLayer->Width);
    const std::int32_t y = yarntools::DropPlace(p.y, h, FancyLayer->Height);
    yarntools::StampPiece(*FancyLayer, *FancyMask, *FloatPiece, *FloatMask, x, y);
    // Copy stays active: the stamped result becomes the new backup, so the next drop adds another
    // copy on top.
    if (EditMode == 3) {
        BackupLayer->Assign(FancyLayer);
        BackupMask->Assign(FancyMask);
        refreshLayers();
        return;
    }
    // A move ends with the region rebuilt around the dropped piece, so it can be moved or copied
    // again. For example, a 10 by 6 piece dropped at (50, 20) gives columns 50..59 and rows
    // 20..25.
    sbMove.setDown(false);
    SetToolFrame(ShapeMove, false);
    EditMode = 0;
    WorkArea->ClearRegion();
    WorkArea->SetRectRegion(FancyLayer, {x, y, x + w - 1, y + h - 1});
    PartPosition = PartImage.PositionX;
    Corner1 = {x, y};
    Corner2 = {x + w, y + h};
    OutlineFrom = PictureToScreen(x, y + 2);
    OutlineTo = PictureToScreen(x + w - 1, y + h + 1);
    refreshLayers();
}

void TYarnDesignForm::CancelMoveCopy()
{
    // Does nothing outside move and copy; otherwise it restores the backups, lifts both buttons
    // and clears both frames.
    if (EditMode != 2 && EditMode != 3)
        return;
    restoreFromBackups();
    sbCopy.setDown(false);
    sbMove.setDown(false);
    SetToolFrame(ShapeMove, false);
    SetToolFrame(ShapeCopy, false);
    EditMode = 0;
}

// ---- the Fancy and LF boxes ----------------------------------------------

void TYarnDesignForm::cbFancyMouseDown()
{
    // Only a ticked box asks. On OK, FancyAnswered lets the untick pass through cbFancyToggled to
    // cbFancyClick.
    if (!cbFancy.checked())
        return;
    if (platform::Dialogs::Message(platform::MessageKind::Warning, StringTableText(Texts, 32), platform::Buttons::OkCancel,
                                   "Warning") != platform::ModalResult::Ok)
        return;
    FancyAnswered = 1;
    cbFancy.setChecked(false);  // runs cbFancyClick through the box's handler
    FancyAnswered = 0;
}

void TYarnDesignForm::cbFancyToggled()
{
    // With FancyAnswered set, or with the box ticked, the click goes straight to cbFancyClick.
    if (FancyAnswered || cbFancy.checked()) {
        cbFancyClick();
        return;
    }
    // Unticked by the mouse or the keyboard: the box stays ticked until the
    // question is answered.
    FancyAnswered = 1;
    cbFancy.setChecked(true);
    FancyAnswered = 0;
    cbFancyMouseDown();
}

// Unticking wipes the fancy layer. A full-height undo snapshot and the saved mask are taken first;
// then the layer goes white, the mask is cleared, and the range, region and selection buttons are
// reset.
void TYarnDesignForm::cbFancyClick()
{
    if (cbFancy.checked() || !FancyLayer || !FancyMask)
        return;
    if (Undo) {
        Undo->Attach(FancyLayer, WorkArea.get());
        Undo->ResetSnapshot({0, 0, FancyLayer->Width, FancyLayer->Height});
    }
    SaveFancyMask(false);
    FancyLayer->FillRect(0xFFFFFF, {0, 0, FancyLayer->Width, FancyLayer->Height});
    yarntools::ClearMask(*FancyMask);
    clearRepeatRange();
    if (WorkArea)
        WorkArea->ClearRegion();
    EnableSelectionButtons(false);
    PartImage.MakeBeforeBitmap();
    ComposeDisplay(true);
}

void TYarnDesignForm::cbLeaveFancyClick()
{
    // Ticking LF while Fancy is on keeps a copy of the fancy picture.
    if (cbLeaveFancy.checked() && cbFancy.checked())
        KeepFancy();
}

void TYarnDesignForm::KeepFancy()
{
    // Copies layer and mask, then records the ply colours they were drawn with, up to
    // KeptColors.size(); the unused slots are 0xFFFFFFFF.
    if (!Copy(KeptFancy, FancyLayer) || !Copy(KeptFancyMask, FancyMask)) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    KeptColors.fill(0xFFFFFFFF);
    const auto colours = plyColors();
    KeptColorCount = static_cast<std::int32_t>(std::min<std::size_t>(colours.size(), KeptColors.size()));
    std::copy_n(colours.begin(), KeptColorCount, KeptColors.begin());
}

void TYarnDesignForm::RecolorKeptFancy()
{
    // Maps the kept picture from the recorded colours to the current ply colours, then records the
    // current ones so the next recolour starts from them.
    if (!KeptFancy)
        return;
    const auto colours = plyColors();
    yarntools::RecolorPicture(*KeptFancy, {KeptColors.data(), static_cast<std::size_t>(KeptColorCount)}, colours);
    KeptColors.fill(0xFFFFFFFF);
    KeptColorCount = static_cast<std::int32_t>(std::min<std::size_t>(colours.size(), KeptColors.size()));
    std::copy_n(colours.begin(), KeptColorCount, KeptColors.begin());
}

bool TYarnDesignForm::RestoreFancyColors()
{
    if (!FancyLayer || !FancyMask)
        return false;
    const auto colours = plyColors();
    // Rebuilds layer and mask from the yarn's fancy block, using the geometry length and the
    // current ply colours.
    if (!yarntools::RestoreFancyBlock(*FancyLayer, *FancyMask, Yarn.FancyPicture, Geometry.Length, colours)) {
        // A block shorter than the picture it claims is left out, and the
        // file is reported as damaged.
        ShowStatusCode(kStatusReadError);
        return false;
    }
    PartImage.MakeBeforeBitmap();
    return true;
}

// ---- printing ---------------------------------------------------------------

bool TYarnDesignForm::PrintYarn(IPrinter& printer)
{
    // Printing is at real size: yarntools sizes the bitmap from the picture length, the scale and
    // the printer's dpi and page, and nothing is printed if that size is empty.
    if (!YarnPicture || !FancyLayer || !FancyMask)
        return false;
    const PrinterPage page = printer.Page();
    const std::int32_t length = YarnPicture->Width;
    const TPoint size = yarntools::PrintPictureSize(length, PictureScale, page.dpiX, page.dpiY, page.width,
                                                    page.height);
    if (size.x <= 0 || size.y <= 0)
        return false;
    printer.SetTitle(Yarn.Name);
    if (!printer.BeginDoc()) {
        if (!printer.LastError().empty())
            platform::Dialogs::Message(platform::MessageKind::Error, printer.LastError());
        return false;
    }
    TDravinaBitmap print;
    if (!print.Create(size.x, size.y, 24)) {
        printer.Abort();
        ShowStatusCode(kOutOfMemory);
        return false;
    }
    // For example, 600 dpi with PictureScale 2 gives 600 × 0.00625 / 2 = 1.875 as the zoom.
    const double zoomX = page.dpiX * 0.00625 / PictureScale;
    const double zoomY = page.dpiY * 0.00625 / PictureScale;
    yarntools::ComposePrintPicture(print, *YarnPicture, *FancyLayer, *FancyMask, zoomX, zoomY);
    // The bitmap already has the printed size, so it is drawn pre-scaled into its own rectangle.
    const bool drawn = printer.DrawPicture(*print.GetHandle(), {0, 0, size.x, size.y}, PrintScaling::PreScaled);
    // On failure the job is aborted only if it is still printing, and the printer's error text is
    // shown.
    if (!drawn || !printer.EndDoc()) {
        if (printer.Printing())
            printer.Abort();
        platform::Dialogs::Message(platform::MessageKind::Error, printer.LastError());
        return false;
    }
    ComposeDisplay(false);
    return true;
}

void TYarnDesignForm::sbYarnPrintClick()
{
    IPrinter* printer = Printer();
    // Nothing happens without a printer or when the printer list is empty.
    if (!printer || printer->Printers().empty())
        return;
    auto* dialog = platform::CreateForm<TYarnPrintForm>();
    const bool ok = dialog->showModal() == platform::ModalResult::Ok;
    platform::Form::Free(dialog);
    if (ok)
        PrintYarn(*printer);
}

// ---- dyed-yarn mode -----------------------------------------------------------

void TYarnDesignForm::sbDyedYarnClick()
{
    // The selection, floating piece and repeat range are dropped before the switch, because the
    // layers are about to be replaced.
    sbOffClick();
    CancelMoveCopy();
    clearRepeatRange();
    SetDyedMode(sbDyedYarn.down());
}

void TYarnDesignForm::SetDyedMode(bool on)
{
    // Dyed mode disables the four ply rows. Leaving it re-enables the rows up to the old PlyCount,
    // then resets to one ply of count 1 in the current unit.
    if (on) {
        for (std::size_t k = 0; k < 4; ++k) {
            lbYarn[k]->setEnabled(false);
            sbYarn[k]->setEnabled(false);
            lbYarnUnit[k]->setEnabled(false);
        }
    } else {
        for (std::size_t k = 0; k < 4 && static_cast<std::int32_t>(k) < PlyCount; ++k) {
            lbYarn[k]->setEnabled(true);
            sbYarn[k]->setEnabled(true);
        }
        PlyCount = 1;
        seYarnNumber.setValue(1);
        EnsurePlyRecords();
        if (PlyInfor[0]) {
            PlyInfor[0]->CountUnit = CountUnit;
            PlyInfor[0]->Count = 1;
        }
        lbYarnUnit[0]->setEnabled(true);
        MakeButton.show();
        cbSameUnit.setChecked(false);
        UpdateUnitLabels();
    }
    // Every layer takes the blank 800-pixel picture with its mask, and so
    // does the saved mask, so that a later undo swaps masks of one size.
    auto overview = std::make_unique<TDravinaBitmap>();
    auto saved = std::make_unique<TDravinaBitmap>();
    if (!overview->Create(yarnview::kOverviewWidth, yarnview::kPictureRows, 24) ||
        !saved->Create(yarnview::kOverviewWidth, yarnview::kPictureRows, 1)) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    overview->FillRect(0xFFFFFF, {0, 0, yarnview::kOverviewWidth, yarnview::kPictureRows});
    yarntools::ClearMask(*saved);
    PartImage.ResizeLayer(yarnview::kOverviewWidth, yarnview::kPictureRows, kWhite);
    // ResizeLayer replaces the layers, so the pointers are checked after it; a mask of another
    // width is reported like a failed allocation.
    if (!YarnPicture || !FancyLayer || !FancyMask || FancyMask->Width != yarnview::kOverviewWidth) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    YarnPicture->FillRect(0xFFFFFF, {0, 0, YarnPicture->Width, YarnPicture->Height});
    FancyLayer->FillRect(0xFFFFFF, {0, 0, FancyLayer->Width, FancyLayer->Height});
    yarntools::ClearMask(*FancyMask);
    // The blank saved mask has the new mask's width, which keeps undo's mask swap the same size.
    SavedFancyMask = std::move(saved);
    DeleteBitmap(FullImage.Bitmap);
    // The old overview bitmap is deleted, and the new one's raw pointer is held by both FullImage
    // and OverviewPicture.
    FullImage.Bitmap = OverviewPicture = overview.release();
    PenColor = kWhite;
    Shape.setBrushColor(0xFFFFFF);
    // These controls are disabled in dyed mode and enabled outside it.
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             &Label1, &cbSameUnit, &lbSameUnit, &sbSameUnit, &Label2, &seLength, &lbLengthUnit, &Label3,
             &seYarnNumber, &Label9, &lbCount, &lbUnit, &seCount, &Label4, &stTwist, &Label5, &seTPI, &cbHair,
             &Label7, &Label8, &seHairLength, &seHairDensity, &MakeButton, &cbFancy, &sbCountUnit})
        c->setEnabled(!on);
    if (Undo) {
        // The old snapshots have the previous sizes, so they are cleared and undo is attached to
        // the new layer.
        Undo->ClearSnapshots();
        Undo->Attach(FancyLayer, WorkArea.get());
    }
    SetImageMade(false);
    cbSuper.setEnabled(false);
    if (MeasurePanel.visible())
        sbMeaClick();
    PartImage.MakeBeforeBitmap();
    ComposeDisplay(true);
}
