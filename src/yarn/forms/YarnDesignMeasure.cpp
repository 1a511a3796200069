// The designer's measuring tool: two rows mark the thickness of the fancy
// effect, one column the length of one fancy repeat. A guide line follows
// the mouse and stays at a clicked row or column as its mark. The guides,
// like the dotted frame of a selection, are drawn over the detail view and
// never into the yarn picture, so prints, saves and repeats do not carry
// them. The readouts are in the designer's length unit.

#include "yarn/forms/YarnDesignForm.h"

#include "pictures/DrawContext.h"
#include "yarn/YarnFancyTools.h"

#include <algorithm>

namespace {

// The states of MeasurePointState: what the next click on the picture sets.
constexpr std::uint8_t kNoPoint = 0, kFirstRow = 1, kSecondRow = 2, kWidthColumn = 3;

} // namespace

void TYarnDesignForm::showMeasure(platform::Label& readout, double value)
{
    readout.setCaption(yarntools::MeasureText(value, PictureScale, LengthUnit));
}

void TYarnDesignForm::sbFancyThickMeasureClick()
{
    // A piece being moved is put back first: its preview lies in the layer.
    CancelMoveCopy();
    if (selectionActive())
        sbOffClick();
    if (!sbFancyThickMeasure.down()) {
        sbMeaClick();
        return;
    }
    StartMeasuring();
    MeasurePanel.show();
    MeasurePanel.bringToFront();
    SetToolFrame(ShapeMeasure, true);
    MakeButton.setEnabled(false);
}

void TYarnDesignForm::StartMeasuring()
{
    SetHGuideRow(0);
    MeasureMode = 0;
    LastMeasureRow = 0;
    WidthMeasureMode = 0;
    LastMeasureColumn = 0;
    EditMode = 4;
    showMeasure(stFancyThick, Yarn.FancyThickness);
    showMeasure(stFancyWidth, Yarn.FancyWidth);
    sbFThick.setEnabled(false);
    sbFWidth.setEnabled(false);
    sbPointW.setEnabled(true);
}

void TYarnDesignForm::sbMeaClick()
{
    sbFancyThickMeasure.setDown(false);
    SetToolFrame(ShapeMeasure, false);
    MakeButton.setEnabled(true);
    MeasurePanel.hide();
    if (EditMode == 4)
        EditMode = 0;
    MeasurePointState = kNoPoint;
    if (MeasureMode)
        DrawHGuide();
    DrawVGuide();
    ClearMeasurePoint(Point1);
    ClearMeasurePoint(Point2);
    sbPoint1.setDown(false);
    sbPoint2.setDown(false);
    sbPointW.setDown(false);
    // Whatever the steps above left on show goes with the tool.
    Guides.Clear();
    PartImageHost.invalidate();
}

void TYarnDesignForm::SetHGuideRow(std::int32_t row)
{
    HGuide = {0, row, YarnPicture ? YarnPicture->Width - 1 : 0, row};
    DrawHGuide();
    MeasureMode = 0;
}

void TYarnDesignForm::DrawHGuide()
{
    if (!YarnPicture)
        return;
    // The row guide lies one row above its stored row: stored rows count
    // from 1, so a row of 0 shows nothing.
    Guides.Toggle(yarntools::GuideBand({HGuide.Left, HGuide.Top - 1}, {HGuide.Right, HGuide.Bottom - 1},
                                       YarnPicture->Width, YarnPicture->Height));
    PartImageHost.invalidate();
}

void TYarnDesignForm::DrawVGuide()
{
    if (!YarnPicture)
        return;
    Guides.Toggle(yarntools::GuideBand({VGuide.Left, VGuide.Top}, {VGuide.Right, VGuide.Bottom}, YarnPicture->Width,
                                       YarnPicture->Height));
    PartImageHost.invalidate();
}

void TYarnDesignForm::ClearMeasurePoint(TPoint point)
{
    const std::int32_t row = point.y;
    if (row != 0) {
        SetHGuideRow(row);  // takes away the mark left at that row
        SetHGuideRow(0);
        LastMeasureRow = 0;
    }
    if (Point1.y == row)
        Point1.y = 0;
    else
        Point2.y = 0;
}

void TYarnDesignForm::sbPointClick(platform::Button& button, platform::Button& other, TPoint& point,
                                   std::uint8_t state)
{
    if (!button.down()) {
        ClearMeasurePoint(point);
        MeasureMode = 0;
        if (!other.down())
            sbPointW.setEnabled(true);
        return;
    }
    MeasureMode = 1;
    if (MeasurePointState == state) {
        // The same point asked for again: the request is withdrawn.
        MeasurePointState = kNoPoint;
        DrawHGuide();
        SetHGuideRow(0);
        MeasureMode = 0;
    } else {
        if (MeasurePointState == (state == kFirstRow ? kSecondRow : kFirstRow)) {
            DrawHGuide();
            SetHGuideRow(0);
        }
        ClearMeasurePoint(point);
        MeasurePointState = state;
        MeasureMode = 1;
    }
    sbPointW.setEnabled(false);
}

void TYarnDesignForm::sbPoint1Click() { sbPointClick(sbPoint1, sbPoint2, Point1, kFirstRow); }

void TYarnDesignForm::sbPoint2Click() { sbPointClick(sbPoint2, sbPoint1, Point2, kSecondRow); }

void TYarnDesignForm::sbPointWClick()
{
    if (!sbPointW.down() || sbPoint1.down() || sbPoint2.down()) {
        WidthMeasureMode = 0;
        sbPoint1.setEnabled(true);
        sbPoint2.setEnabled(true);
        return;
    }
    WidthMeasureMode = 1;
    DrawVGuide();
    MeasurePointState = kWidthColumn;
    sbPoint1.setEnabled(false);
    sbPoint2.setEnabled(false);
}

void TYarnDesignForm::MeasureMove(TPoint p)
{
    if (WidthMeasureMode) {
        // The line a click left stays as the column's mark.
        if (VGuide.Left != LastMeasureColumn)
            DrawVGuide();
        VGuide = {p.x, 0, p.x, YarnPicture ? YarnPicture->Height - 1 : 0};
        DrawVGuide();
        WidthMeasureMode = 1;
        return;
    }
    if (Point1.y != 0 && Point2.y != 0) {
        MeasureMode = 0;
        return;
    }
    if (MeasureMode) {
        if (HGuide.Top != LastMeasureRow)
            DrawHGuide();
        HGuide = {0, p.y, YarnPicture ? YarnPicture->Width - 1 : 0, p.y};
        DrawHGuide();
        MeasureMode = 1;
    }
}

void TYarnDesignForm::MeasureClick(TPoint p)
{
    const std::uint8_t state = MeasurePointState;
    if (state == kFirstRow)
        Point1.y = p.y;
    else if (state == kSecondRow)
        Point2.y = p.y;
    else if (state == kWidthColumn)
        WidthColumn = p.x;
    LastMeasureRow = p.y;
    LastMeasureColumn = p.x;
    MeasureMode = 0;
    WidthMeasureMode = 0;
    if ((state == kFirstRow || state == kSecondRow) && sbPoint1.down() && sbPoint2.down())
        sbFThick.setEnabled(true);
    else if (state == kWidthColumn)
        sbFWidth.setEnabled(true);
    MeasurePointState = kNoPoint;
}

void TYarnDesignForm::sbFThickClick()
{
    Yarn.FancyTop = std::min(Point1.y, Point2.y);
    Yarn.FancyBottom = std::max(Point1.y, Point2.y);
    Yarn.FancyThickness = static_cast<double>(Yarn.FancyBottom - Yarn.FancyTop);
    showMeasure(stFancyThick, Yarn.FancyThickness);
    MeasurePointState = kNoPoint;
    ClearMeasurePoint(Point1);
    ClearMeasurePoint(Point2);
    MeasureMode = 0;
    sbPoint1.setDown(false);
    sbPoint2.setDown(false);
    sbPointW.setEnabled(true);
    sbFThick.setEnabled(false);
    PartImageHost.invalidate();
}

void TYarnDesignForm::sbFWidthClick()
{
    Yarn.FancyWidth = static_cast<double>(WidthColumn);
    showMeasure(stFancyWidth, Yarn.FancyWidth);
    MeasurePointState = kNoPoint;
    DrawVGuide();
    WidthMeasureMode = 0;
    sbPointW.setDown(false);
    sbPoint1.setEnabled(true);
    sbPoint2.setEnabled(true);
    sbFWidth.setEnabled(false);
    VGuide = {0, 0, 0, 0};
    PartImageHost.invalidate();
}

// ---- over the detail view -----------------------------------------------------

void TYarnDesignForm::PaintOverlay(DrawContext& dc)
{
    const TPoint viewSize{PartImage.Width, PartImage.Height};
    yarntools::InvertGuideBands(
        dc, Guides.Bands(), [this](const TRect& area) { return SelectionViewArea(area); }, viewSize);
    // The dotted frame: around the rectangle being dragged, from the first
    // corner to the pixel under the mouse (pointer rows count from 1), or
    // around the selection.
    TRect area;
    if (EditMode == 1 && CornerPending) {
        area = {std::min(Corner1.x, DragCorner.x), std::max(std::min(Corner1.y, DragCorner.y) - 1, 0),
                std::max(Corner1.x, DragCorner.x) + 1, std::max(Corner1.y, DragCorner.y)};
    } else if (selectionActive()) {
        area = WorkArea->Bounds;
    }
    if (area.Right > area.Left && area.Bottom > area.Top)
        yarntools::DrawDottedFrame(dc, SelectionViewArea(area));
}
