/*
 * Edits one repeat of a fancy yarn picture in a two-layer image: layer 0 is the yarn base and
 * layer 1 is the painted fancy picture with its 1-bit mask. FormCreate must succeed (ready_)
 * before SetRepeatPicture copies the caller's fancy, mask and base in, each shifted by half the
 * width. OK shifts the result back and writes it into the caller's fancy and mask. Mode picks what
 * a press on the image does: 0 paints with the pen, 1 selects a rectangle, 2 moves, 3 copies, 4
 * changes a colour. Each stroke, drop and colour change first takes a snapshot, so one Undo can
 * swap the picture and the mask back together.
 */
#include "yarn/forms/YarnRepeatForm.h"

#include "colour/ColorConvert.h"
#include "common/Common.h"
#include "common/Random.h"
#include "common/forms/GraphicControlHost.h"
#include "common/forms/ShowStatusCode.h"
#include "pictures/DravinaBitmap.h"
#include "yarn/YarnDesignViews.h"
#include "yarn/YarnFancyTools.h"
#include "yarn/forms/ToolFrames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// This is the status shown whenever a working bitmap cannot be made, copied or shifted.
constexpr StatusCode kOutOfMemory = 0x40000010;
// The menu's six buttons, and under it the open tool's panel: its buttons
// and, for move and copy, the Proportion box.
constexpr int kMenuHeight = 182;
constexpr int kToolPanelHeight = 48;
// White is the eraser's colour. It is also the colour whose painted pixels set their mask bit,
// while any other colour clears it.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A swatch with pen width 2 is the chosen one and one with width 1 is the other, so the outline
// alone marks the choice.
void SetSwatch(platform::Shape& shape, std::uint32_t colour, int penWidth)
{
    TBrush brush;
    brush.Color = yarntools::ToControlColor(colour);
    shape.setBrush(brush);
    TPen pen;
    pen.Width = penWidth;
    shape.setPen(pen);
}

// The swatch's brush is read back in picture form, undoing ToControlColor.
std::uint32_t ColorOf(const platform::Shape& shape) { return yarntools::FromControlColor(shape.brush().Color); }

} // namespace

using Kind = platform::Button::Kind;

// Creates every control, loads the "YarnRepeat" texts with English fallbacks and wires each event
// to its handler. Common hints come from CommonStrings. The image's mouse events go through
// PicturePoint to the handlers of the current Mode.
TYarnRepeatForm::TYarnRepeatForm()
    : platform::Form(platform::FormKind::ToolWindow), RepeatPanel(this), RulerHost(&RepeatPanel),
      ImageHost(&RepeatPanel), ScrollBarH(this), ScrollBarV(this, platform::ScrollBar::Kind::Vertical),
      Panel3(this), gbMenu(&Panel3), sbGrid(&gbMenu, "Grid", Kind::Speed), sbWindow(&gbMenu, "Window", Kind::Speed),
      sbMove(&gbMenu, "Move", Kind::Speed), sbCopy(&gbMenu, "Copy", Kind::Speed),
      sbChangeColor(&gbMenu, "Change Color", Kind::Speed), sbUndo(&gbMenu, "Undo", Kind::Speed), gbPen(&Panel3),
      Label3(&gbPen), spPenWidth(&gbPen), Label2(&gbPen), shDark(&gbPen), shOriginal(&gbPen), Shape(&gbPen),
      sbErase(&gbPen, "Erase", Kind::Speed), sbColorBox(&gbPen), gbZoom(&Panel3), sbZoomIn(&gbZoom, "+", Kind::Speed),
      sbZoomOut(&gbZoom, "-", Kind::Speed), ZoomText(&gbZoom), bbOK(&Panel3, "OK"), bbCancel(&Panel3, "Cancel"),
      WinPanel(&Panel3), sbWinExit(&WinPanel, "X", Kind::Speed), sbRect(&WinPanel, "Rectangle", Kind::Speed),
      sbOff(&WinPanel, "Off", Kind::Speed), pnMoveCopy(&Panel3), sbMoveCopyExit(&pnMoveCopy, "X", Kind::Speed),
      cbProportion(&pnMoveCopy), sbNormalCopy(&pnMoveCopy, "Nor", Kind::Speed),
      sbLRMirror(&pnMoveCopy, "LR", Kind::Speed), sbTBMirror(&pnMoveCopy, "T/B", Kind::Speed),
      sbTBLRMirror(&pnMoveCopy, "180", Kind::Speed), pnChangeColor(&Panel3),
      sbChangeColorExit(&pnChangeColor, "X", Kind::Speed), shSrc(&pnChangeColor), shDst(&pnChangeColor),
      ShapeGrid(&gbMenu), ShapeWindow(&gbMenu), ShapeMove(&gbMenu), ShapeCopy(&gbMenu), ShapeUndo(&gbMenu),
      shChangeColor(&gbMenu), ShapeErase(&gbPen), Image1(&pnChangeColor), Timer1(this, 1000, true)
{
    name = "YarnRepeatForm";
    layoutControls();
    LoadLanguageTable(Texts, "YarnRepeat");
    platform::Font f = font();
    ApplyLanguageFont(f);
    f.bold = true;
    setFont(f);
    // T gives a YarnRepeat text with a fallback, and C gives a common text without one.
    auto T = [this](int i, const char* fallback) { return StringTableText(Texts, i, fallback); };
    auto C = [](int i) { return StringTableText(CommonStrings, i); };
    setCaption(T(0, "Fancy Repeat"));
    bbOK.setCaption(T(1, "OK"));
    bbCancel.setCaption(T(2, "Cancel"));
    Label3.setCaption(T(4, "Pen Width"));
    Label2.setCaption(T(6, "Pen Color"));
    sbRect.setCaption(T(8, "Rectangle"));
    sbOff.setCaption(T(9, "Off"));
    cbProportion.setCaption(T(11, "Proportion"));
    sbErase.setHint(T(7, "Erase"));
    sbChangeColor.setHint(T(10, "Change Color"));
    sbGrid.setHint(C(3));
    sbWindow.setHint(C(49));
    sbMove.setHint(C(64));
    sbCopy.setHint(C(63));
    sbUndo.setHint(C(30));

    onCreate = [this] { FormCreate(); };
    onClose = [this](platform::CloseAction&) { FormClose(); };
    onResize = [this] { FormResize(); };
    sbZoomIn.onClick = [this] { sbZoomClick(1); };
    sbZoomOut.onClick = [this] { sbZoomClick(0); };
    sbGrid.onClick = [this] { sbGridClick(); };
    ScrollBarH.onChange = [this] { ScrollBarHScroll(); };
    ScrollBarV.onChange = [this] { ScrollBarVScroll(); };
    Image.OnMouseDown = [this](TGraphicControl*, TMouseButton b, TShiftState s, int x, int y) {
        ImageMouseDown(b, s, x, y);
    };
    Image.OnMouseMove = [this](TGraphicControl*, TShiftState, int x, int y) { ImageMouseMove(x, y); };
    Image.OnMouseUp = [this](TGraphicControl*, TMouseButton, TShiftState, int, int) { ImageMouseUp(); };
    shDark.onMouseDown = [this](platform::MouseButton, platform::ShiftState, int, int) { shDarkMouseDown(); };
    shOriginal.onMouseDown = [this](platform::MouseButton, platform::ShiftState, int, int) { shOriginalMouseDown(); };
    sbErase.onClick = [this] { sbEraseClick(); };
    sbUndo.onClick = [this] { sbUndoClick(); };
    bbOK.onClick = [this] { bbOKClick(); };
    sbWindow.onClick = [this] { sbWindowClick(); };
    sbWinExit.onClick = [this] { sbWinExitClick(); };
    sbOff.onClick = [this] { sbOffClick(); };
    sbMove.onClick = [this] { sbMoveCopyClick(sbMove); };
    sbCopy.onClick = [this] { sbMoveCopyClick(sbCopy); };
    sbMoveCopyExit.onClick = [this] { sbMoveCopyExitClick(); };
    sbNormalCopy.onClick = [this] { sbNormalCopyClick(); };
    sbLRMirror.onClick = [this] { sbLRMirrorClick(); };
    sbTBMirror.onClick = [this] { sbTBMirrorClick(); };
    sbTBLRMirror.onClick = [this] { sbTBLRMirrorClick(); };
    sbChangeColor.onClick = [this] { sbChangeColorClick(); };
    sbChangeColorExit.onClick = [this] { sbChangeColorExitClick(); };
    shSrc.onMouseDown = [this](platform::MouseButton, platform::ShiftState, int, int) { shSrcMouseDown(); };
    shDst.onMouseDown = [this](platform::MouseButton, platform::ShiftState, int, int) { shDstMouseDown(); };
    // Each tick redraws the outline of the image's bitmap region.
    Timer1.onTimer = [this] { Image.OutlineBitmapRgn(false); };
    // The vector paint hook draws only the selection frame over the picture. The height argument
    // is not needed for it.
    Image.OnPaintVector = [this](DrawContext* dc, int px, int py, int vw, int) { paintFrame(dc, px, py, vw); };
    centerOnScreen();
}

TYarnRepeatForm::~TYarnRepeatForm() = default;

// Places the controls at fixed positions. The six menu buttons stack 26 px apart from y = 20, so
// the sixth sits at 20 + 5 × 26 = 150 and ends at 172, inside the 182-px menu box.
void TYarnRepeatForm::layoutControls()
{
    setClientSize(814, 630);
    RepeatPanel.name = "RepeatPanel";
    RepeatPanel.setColor(0xFFFFFF);
    RulerHost.name = "Ruler";
    HostGraphicControl(Ruler, RulerHost);
    Ruler.SetUnit(uInch);
    ImageHost.name = "Image";
    HostGraphicControl(Image, ImageHost);
    ScrollBarH.name = "ScrollBarH";
    ScrollBarV.name = "ScrollBarV";
    ScrollBarH.setEnabled(false);
    ScrollBarV.setEnabled(false);
    Panel3.name = "Panel3";
    gbMenu.setCaption("Menu");
    gbMenu.setBounds(35, 20, 200, kMenuHeight);
    int y = 20;
    platform::Shape* frames[] = {&ShapeGrid, &ShapeWindow, &ShapeMove, &ShapeCopy, &shChangeColor, &ShapeUndo};
    int i = 0;
    for (platform::Button* b : {&sbGrid, &sbWindow, &sbMove, &sbCopy, &sbChangeColor, &sbUndo}) {
        b->setBounds(12, y, 176, 22);
        yarnforms::FrameButton(*frames[i++], *b);
        y += 26;
    }
    // Grid toggles on its own in group 1. Window, Move, Copy and Change Color share group 4, so at
    // most one of them is down and all may be up. Undo belongs to no group.
    sbGrid.setGroupIndex(1);
    sbGrid.setAllowAllUp(true);
    for (platform::Button* b : {&sbWindow, &sbMove, &sbCopy, &sbChangeColor}) {
        b->setGroupIndex(4);
        b->setAllowAllUp(true);
    }
    // Move and Copy stay disabled until a rectangle is selected; SetMoveCopyButtons switches them.
    sbMove.setEnabled(false);
    sbCopy.setEnabled(false);
    gbPen.setCaption("Pen");
    gbPen.setBounds(250, 20, 300, 220);
    Label3.setBounds(10, 22, 80, 18);
    spPenWidth.name = "spPenWidth";
    spPenWidth.setBounds(94, 18, 50, 22);
    // The pen width runs from 1 to 5, and PenExtent turns it into the square's reach around the
    // pointer.
    spPenWidth.setMinValue(1);
    spPenWidth.setMaxValue(5);
    spPenWidth.setValue(1);
    Label2.setBounds(10, 50, 80, 18);
    shDark.setBounds(94, 46, 31, 23);
    shOriginal.setBounds(130, 46, 31, 23);
    // Shape covers the spot of both shDark and shOriginal (94 to 155). SetRepeatPicture shows
    // Shape instead of those two for a dyed yarn.
    Shape.setBounds(94, 46, 61, 23);
    Shape.hide();
    sbErase.setBounds(200, 46, 70, 24);
    yarnforms::FrameButton(ShapeErase, sbErase);
    sbErase.setGroupIndex(10);
    sbErase.setAllowAllUp(true);
    sbColorBox.name = "sbColorBox";
    sbColorBox.setBounds(10, 80, 280, 130);
    sbColorBox.setColor(0xFFFFFF);
    gbZoom.setCaption("Zoom");
    gbZoom.setBounds(614, 20, 170, 60);
    sbZoomIn.setBounds(10, 22, 40, 26);
    sbZoomOut.setBounds(56, 22, 40, 26);
    ZoomText.setBounds(104, 26, 40, 20);
    ZoomText.setCaption("4");
    sbZoomIn.setHint("Zoom In");
    sbZoomOut.setHint("Zoom Out");
    bbOK.name = "bbOK";
    bbOK.setDefault(true);
    bbOK.setModalResult(platform::ModalResult::Ok);
    bbCancel.name = "bbCancel";
    bbCancel.setCancel(true);
    bbCancel.setModalResult(platform::ModalResult::Cancel);
    // The three tool panels share the place under the menu box and stay hidden until showTool
    // opens one.
    for (platform::Panel* p : {&WinPanel, &pnMoveCopy, &pnChangeColor}) {
        p->setBounds(35, 20 + kMenuHeight, 200, kToolPanelHeight);
        p->hide();
    }
    sbWinExit.setBounds(0, 0, 24, 28);
    sbRect.setBounds(26, 0, 90, 28);
    sbRect.setGroupIndex(5);
    sbOff.setBounds(120, 0, 70, 28);
    sbOff.setEnabled(false);
    sbMoveCopyExit.setBounds(0, 0, 24, 28);
    int x = 26;
    // The four transform buttons are 34 px wide, set at x = 26, 62, 98 and 134.
    for (platform::Button* b : {&sbNormalCopy, &sbLRMirror, &sbTBMirror, &sbTBLRMirror}) {
        b->setBounds(x, 0, 34, 28);
        x += 36;
    }
    cbProportion.name = "cbProportion";
    cbProportion.setBounds(26, 30, 170, 18);
    sbChangeColorExit.setBounds(0, 0, 24, 28);
    shSrc.setBounds(40, 1, 45, 27);
    shDst.setBounds(120, 1, 45, 27);
    Image1.name = "Image1";
    // The arrow between the two colour-change swatches is shown only if its picture could be made.
    if (yarntools::MakeArrowPicture(arrow_, 26, 15))
        Image1.showPicture(arrow_.GetHandle());
    Image1.setBounds(89, 7, 26, 15);
    // FormResize applies the 700 × 600 minimum and lays out the parts that depend on the client
    // size.
    FormResize();
}

// Allocates the working bitmaps and an 8 × 8 two-layer image, which SetRepeatPicture later resizes
// to the repeat. Any failure shows the status and leaves ready_ false, so SetRepeatPicture then
// refuses every picture.
void TYarnRepeatForm::FormCreate()
{
    Piece = std::make_unique<TDravinaBitmap>();
    PieceMask = std::make_unique<TDravinaBitmap>();
    FancyBackup = std::make_unique<TDravinaBitmap>();
    MaskBackup = std::make_unique<TDravinaBitmap>();
    Image.BackgroundColor = kWhite;
    if (!Image.Create(8, 8, 24, kWhite, nullptr) || !Image.AddLayer("Fancy", 8, 8, 24, kWhite, nullptr)) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    Image.SetIndex(0);
    // The selection lies on the painted layer, above the yarn being shown.
    Image.OutlineLayer = 1;
    BackgroundImage = Image.GetLayerBitmap(0, nullptr);
    FancyImage = Image.GetLayerBitmap(1, &FancyMask);
    MaskUndo = std::make_unique<TDravinaBitmap>();
    if (!BackgroundImage || !FancyImage || !FancyMask) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    // The work area is given the address of the FancyImage pointer, not the bitmap itself.
    WorkArea = std::make_unique<TVWorkArea>(&FancyImage);
    Undo = std::make_unique<TSimpleUndo>();
    Undo->Attach(FancyImage, WorkArea.get());
    ready_ = true;
}

// Releases the undo, the work area and every piece and backup bitmap, and removes the colour
// boxes.
void TYarnRepeatForm::FormClose()
{
    WorkArea.reset();
    Undo.reset();
    Piece.reset();
    PieceMask.reset();
    FancyBackup.reset();
    MaskBackup.reset();
    MaskUndo.reset();
    ColorBoxes.clear();
}

// Loads a repeat. The fancy, mask and base must share the fancy's width, and layer 1's bitmap must
// match it after the resize. Each source is copied in shifted by half its width, the undo mask is
// reset, the zoom goes back to level 4, the colour boxes are rebuilt and the pen returns to white.
// It returns false on any refusal or failed allocation.
bool TYarnRepeatForm::SetRepeatPicture(TDravinaBitmap* fancy, TDravinaBitmap* mask, double scale, bool dyed,
                                       TDravinaBitmap* base)
{
    // A window whose creation failed is never shown.
    if (!ready_ || !fancy || !mask || !base)
        return false;
    // A dyed yarn picks its pen from the picture (Shape) rather than from the dark or original
    // swatches.
    Dyed = dyed ? 1 : 0;
    Shape.setVisible(dyed);
    shDark.setVisible(!dyed);
    shOriginal.setVisible(!dyed);
    SourceFancy = fancy;
    SourceMask = mask;
    SourceBase = base;
    RepeatWidth = fancy->Width;
    RepeatHeight = fancy->Height;
    // A picture with no width or height, or a mask or base of another width, is refused before any
    // layer changes.
    if (RepeatWidth <= 0 || RepeatHeight <= 0 || mask->Width != RepeatWidth || base->Width != RepeatWidth)
        return false;
    Image.ResizeLayer(RepeatWidth, RepeatHeight, kWhite);
    // The layer bitmaps are fetched again after the resize, and the width is checked, so every
    // pointer used afterwards belongs to the resized layers.
    BackgroundImage = Image.GetLayerBitmap(0, nullptr);
    FancyImage = Image.GetLayerBitmap(1, &FancyMask);
    if (!BackgroundImage || !FancyImage || !FancyMask || FancyImage->Width != RepeatWidth)
        return false;
    TDravinaBitmap shifted, shiftedMask, shiftedBase;
    if (!yarntools::ShiftHalf(*fancy, shifted, false) || !yarntools::ShiftHalf(*mask, shiftedMask, false) ||
        !yarntools::ShiftHalf(*base, shiftedBase, false))
        return false;
    FancyImage->Assign(&shifted);
    FancyMask->Assign(&shiftedMask);
    BackgroundImage->Assign(&shiftedBase);
    // The undo mask gets the repeat's size at 1 bit and is cleared, so the first undo swap has a
    // full-size mask to swap with.
    if (!MaskUndo->Create(RepeatWidth, RepeatHeight, 1))
        return false;
    yarntools::ClearMask(*MaskUndo);
    Undo->Attach(FancyImage, WorkArea.get());
    Scale = scale;
    // The level and the image zoom are set together here. Later zoom steps derive the zoom from
    // ZoomLevel through Ratio(), and the ruler scales by the same factor times Scale.
    ZoomLevel = 4;
    Image.SetZoom(8, 1, nullptr);
    Ruler.SetZoom(8 * Scale);
    ZoomText.setCaption("4");
    UpdateScrollBars();
    centreView();
    MakeColorBoxes();
    PenColor = kWhite;
    Painting = 0;
    repaint();
    return true;
}

// ---- view -------------------------------------------------------------------

void TYarnRepeatForm::UpdateScrollBars()
{
    // Each range is the zoomed picture size minus the view. For example, ratio 8, width 200 and a
    // 600-px view give 1600 − 600 = 1000. The vertical bar starts centred at max / 2, while the
    // horizontal one keeps its position.
    const int ratio = Ratio();
    const int vw = ImageHost.width(), vh = ImageHost.height();
    if (vw < ratio * RepeatWidth) {
        ScrollBarH.setRange(0, ratio * RepeatWidth - vw);
        ScrollBarH.setEnabled(true);
    } else {
        ScrollBarH.setRange(0, 0);
        ScrollBarH.setEnabled(false);
    }
    if (vh < ratio * RepeatHeight) {
        const int max = ratio * RepeatHeight - vh;
        ScrollBarV.setRange(0, max);
        ScrollBarV.setPosition(max / 2);
        ScrollBarV.setEnabled(true);
    } else {
        ScrollBarV.setRange(0, 0);
        ScrollBarV.setEnabled(false);
    }
}

// The 24-px ruler sits above the image. A picture shorter than the panel is centred and shown from
// row 0. For example, a 380-px panel gives panelH 356, and 8 × 30 = 240 rows give top = 24 + 58 =
// 82. A taller picture fills the panel from the scroll position divided by the ratio.
void TYarnRepeatForm::centreView()
{
    const int ratio = Ratio();
    const int panelH = RepeatPanel.height() - 24;
    const int h = ratio * RepeatHeight;
    int top = 24;
    if (h < panelH) {
        top = 24 + (panelH - h) / 2;
        Image.SetPositionY(0);
    } else {
        Image.SetPositionY(ScrollBarV.position() / ratio);
    }
    ImageHost.setBounds(0, top, RepeatPanel.width(), std::min(h, panelH));
    Image.SetPositionX(ScrollBarH.position() / ratio);
}

void TYarnRepeatForm::sbZoomClick(int tag)
{
    // The level is held between 1 and 4, so zooming in at 4 or out at 1 only redraws.
    ZoomLevel = std::clamp(ZoomLevel + (tag == 1 ? 1 : -1), 1, 4);
    const int ratio = Ratio();
    Image.SetZoom(ratio, 1, nullptr);
    ZoomText.setCaption(std::to_string(ZoomLevel));
    Ruler.SetZoom(ratio * Scale);
    UpdateScrollBars();
    centreView();
    repaint();
}

void TYarnRepeatForm::ScrollBarHScroll()
{
    const int ratio = Ratio();
    Image.SetPositionX(ScrollBarH.position() / ratio);
    // The ruler's start is in ruler units: the pixel position divided by ratio × Scale.
    Ruler.SetStart(static_cast<int>(ScrollBarH.position() / (ratio * Scale)));
    repaint();  // the frame follows: it is painted at the new position
}

void TYarnRepeatForm::ScrollBarVScroll()
{
    Image.SetPositionY(ScrollBarV.position() / Ratio());
    repaint();
}

void TYarnRepeatForm::sbGridClick()
{
    // The grid lines fall between single picture pixels.
    Image.SetGridGapX(1);
    Image.SetGridGapY(1);
    Image.SetGrid(sbGrid.down());
    yarnforms::SetToolFrame(ShapeGrid, sbGrid.down());
    repaint();
}

// Keeps the client area at least 700 × 600. The bottom 250 px hold the tools, 17-px scroll bars
// edge the picture, and OK, Cancel and Zoom stay 200 px from the right edge.
void TYarnRepeatForm::FormResize()
{
    int w = std::max(clientWidth(), 700), h = std::max(clientHeight(), 600);
    if (w != clientWidth() || h != clientHeight())
        setClientSize(w, h);
    Panel3.setBounds(0, h - 250, w, 250);
    RepeatPanel.setBounds(0, 0, w - 17, h - 250 - 17);
    RulerHost.setBounds(0, 0, w - 17, 24);
    ScrollBarH.setBounds(0, h - 250 - 17, w - 17, 17);
    ScrollBarV.setBounds(w - 17, 0, 17, h - 250 - 17);
    bbOK.setBounds(w - 200, 198, 85, 28);
    bbCancel.setBounds(w - 200 + 95, 198, 85, 28);
    gbZoom.setBounds(w - 200, 20, 170, 60);
    gbPen.setBounds(250, 20, 300, 220);
    gbMenu.setBounds(35, 20, 200, kMenuHeight);
    // The view is centred only once a picture has been loaded.
    if (RepeatWidth > 0)
        centreView();
}

// Rebuilds the image's cached bitmap before invalidating both hosts, so the next paint shows the
// current layers.
void TYarnRepeatForm::repaint()
{
    Image.MakeBeforeBitmap();
    ImageHost.invalidate();
    RulerHost.invalidate();
}

// Turns two picture corners into a screen rectangle relative to the first shown pixel, raising the
// top by one cell and widening the right by one. For example, a = (2,5), b = (4,3), first (0,0)
// and ratio 8 give left 16, top 3 × 8 − 8 = 16, right 4 × 8 + 8 = 40 and bottom 40. The raised top
// undoes the +1 row that the rectangle handlers add while a corner is being dragged.
TRect TYarnRepeatForm::SelectionFrameRect(TPoint a, TPoint b, int ratio, TPoint firstShown)
{
    const std::int32_t left = std::min(a.x, b.x) - firstShown.x, right = std::max(a.x, b.x) - firstShown.x;
    const std::int32_t top = std::min(a.y, b.y) - firstShown.y, bottom = std::max(a.y, b.y) - firstShown.y;
    return {ratio * left, ratio * top - ratio, ratio * right + ratio, ratio * bottom};
}

// The frame itself is drawn by paintFrame during the repaint that this invalidation causes.
void TYarnRepeatForm::DrawSelectionFrame() { ImageHost.invalidate(); }

void TYarnRepeatForm::paintFrame(DrawContext* dc, int left, int top, int width)
{
    // A negative width asks for the stack at picture scale (a full view), not
    // the screen: the frame belongs to the screen only, never to a picture.
    if (!dc || width < 0 || !FrameVisible())
        return;
    TRect r = SelectionFrameRect(CornerA, CornerB, Ratio(), {Image.PositionX, Image.PositionY});
    // The context may hold only a part of the view, starting at (left, top).
    r.Left -= left;
    r.Right -= left;
    r.Top -= top;
    r.Bottom -= top;
    yarntools::DrawDottedFrame(*dc, r);
}

// Converts screen pixels to picture pixels. For example, ratio 8, X = 35 and PositionX = 10 give
// 35 / 8 + 10 = 14.
TPoint TYarnRepeatForm::PicturePoint(int X, int Y) const
{
    const int ratio = Ratio();
    return {X / ratio + Image.PositionX, Y / ratio + Image.PositionY};
}

// ---- colour boxes and pen -------------------------------------------------

void TYarnRepeatForm::MakeColorBoxes()
{
    ColorBoxes.clear();
    const std::int32_t n = std::clamp(YarnColorCount, 0, 32);
    for (std::int32_t i = 0; i < n; ++i) {
        auto box = std::make_unique<platform::Shape>(&sbColorBox);
        box->name = "colorbox" + std::to_string(i);
        const int left = n < 10 ? (i % 5) * 30 + 15 : (i % 5) * 30 + 10;
        const int top = n < 10 ? (i / 5) * 25 + 10 : (i / 5) * 27 + 12;
        box->setBounds(left, top, 25, 18);
        SetSwatch(*box, YarnColors[static_cast<std::size_t>(i)], 1);
        const auto index = static_cast<std::size_t>(i);
        box->onMouseDown = [this, index](platform::MouseButton, platform::ShiftState, int, int) {
            colorgridMouseDown(index);
        };
        box->show();
        ColorBoxes.push_back(std::move(box));
    }
}

void TYarnRepeatForm::colorgridMouseDown(std::size_t box)
{
    if (box >= ColorBoxes.size())
        return;
    // The yarn colour, cut to 24 bits, becomes the pen. shOriginal shows it outlined as chosen,
    // and shDark shows a darkened shade beside it.
    PenColor = YarnColors[box] & kWhite;
    SetSwatch(shOriginal, PenColor, 2);
    SetSwatch(shDark, yarntools::Darken(PenColor), 1);
}

void TYarnRepeatForm::shDarkMouseDown()
{
    // The pen takes the clicked swatch's own colour, and the outlines move to mark that swatch.
    PenColor = ColorOf(shDark);
    SetSwatch(shDark, PenColor, 2);
    SetSwatch(shOriginal, ColorOf(shOriginal), 1);
}

void TYarnRepeatForm::shOriginalMouseDown()
{
    PenColor = ColorOf(shOriginal);
    SetSwatch(shOriginal, PenColor, 2);
    SetSwatch(shDark, ColorOf(shDark), 1);
}

// Pressing Erase saves the pen and paints white. Releasing it restores the saved pen only if the
// pen is still white, so a colour picked while erasing stays.
void TYarnRepeatForm::sbEraseClick()
{
    if (sbErase.down()) {
        SavedPenColor = PenColor;
        PenColor = kWhite;
    } else if (PenColor == kWhite) {
        PenColor = SavedPenColor;
    }
    yarnforms::SetToolFrame(ShapeErase, sbErase.down());
}

// Reattaches the undo to the current fancy bitmap, snapshots the whole repeat and copies the mask
// into MaskUndo. It is false if either step fails.
bool TYarnRepeatForm::snapshot()
{
    if (!Undo || !FancyImage)
        return false;
    Undo->Attach(FancyImage, WorkArea.get());
    return Undo->ResetSnapshot({0, 0, RepeatWidth, RepeatHeight}) && BackupMask(false);
}

// Without swap, it copies the mask aside. With swap, it exchanges the mask with the copy, so a
// second undo brings the undone mask back.
bool TYarnRepeatForm::BackupMask(bool swap)
{
    if (!FancyMask || !MaskUndo)
        return false;
    if (!swap)
        return MaskUndo->Assign(FancyMask);
    TDravinaBitmap temp;
    if (!temp.Assign(FancyMask))
        return false;
    FancyMask->Assign(MaskUndo.get());
    MaskUndo->Assign(&temp);
    return true;
}

// Presses outside the repeat are ignored, and modes 1 to 4 hand the press to their tools. In mode
// 0, a right press or a Shift+left press picks the pen colour and texture from the fancy layer,
// for dyed yarns only. A left press snapshots first, so the whole stroke is one undo step, and
// then dabs at the press point.
void TYarnRepeatForm::ImageMouseDown(TMouseButton button, TShiftState shift, int X, int Y)
{
    const TPoint p = PicturePoint(X, Y);
    if (p.x < 0 || p.y < 0 || p.x >= RepeatWidth || p.y >= RepeatHeight)
        return;
    switch (Mode) {
    case 1:
        if (button == mbLeft)
            RectangleClick(p);
        return;
    case 2:
    case 3:
        // With Proportion checked, a press ends the stretch: the scaled piece is kept, and later
        // moves follow the pointer with it again.
        if (cbProportion.checked() && MoveCopyActive)
            EndStretch();
        else
            DropPiece(p);
        return;
    case 4:
        pickColor(p, button == mbRight);
        return;
    default:
        break;
    }
    if (button == mbRight || (button == mbLeft && shift.Shift)) {
        if (!Dyed)
            return;
        PenColor = yarntools::PixelAt(*FancyImage, p.x, p.y);
        SetSwatch(Shape, PenColor, 2);
        Texture = yarntools::PickTexture(*FancyImage, p.x, p.y);
        return;
    }
    if (button != mbLeft)
        return;
    Painting = 1;
    yarntools::PenExtent(static_cast<std::int32_t>(spPenWidth.value()), PenLow, PenHigh);
    if (!snapshot()) {
        Painting = 0;
        ShowStatusCode(kOutOfMemory);
        return;
    }
    // Setting the last point to the press point makes the first PenLine run from the press point
    // itself.
    LastX = X;
    LastY = Y;
    PenLine(X, Y);
}

void TYarnRepeatForm::ImageMouseMove(int X, int Y)
{
    const TPoint p = PicturePoint(X, Y);
    if (Mode == 1) {
        if (Selecting)
            RectangleDrag(p);
        return;
    }
    if (Mode == 2 || Mode == 3) {
        if (cbProportion.checked() && MoveCopyActive)
            StretchPiece(p);
        else
            FollowPointer(p);
        return;
    }
    // In mode 0, moves paint only between a left press and its release.
    if (Painting) {
        PenLine(X, Y);
        repaint();
    }
}

void TYarnRepeatForm::ImageMouseUp()
{
    if (!Painting)
        return;
    repaint();
    Painting = 0;
    // A last point of −1 stops PenLine until the next press sets it again.
    LastX = -1;
}

// Dabs at each point between the previous and the current screen position, so a fast drag leaves
// no gaps.
void TYarnRepeatForm::PenLine(int X, int Y)
{
    if (!Painting || LastX == -1)
        return;
    yarnview::ForEachLinePoint(LastX, LastY, X, Y, [this](std::int32_t x, std::int32_t y) { PenDab(x, y); });
    LastX = X;
    LastY = Y;
}

// Paints the square from p − PenLow to p + PenHigh, excluding the upper bound and clipped to the
// repeat, into both the fancy pixels and their mask bits. For example, x = 13 lands in mask byte 1
// at bit 0x80 >> 5 = 0x04.
void TYarnRepeatForm::PenDab(int X, int Y)
{
    const TPoint p = PicturePoint(X, Y);
    const int left = std::max(static_cast<int>(p.x - PenLow), 0);
    const int right = std::min(static_cast<int>(p.x + PenHigh), RepeatWidth);
    const int top = std::max(static_cast<int>(p.y - PenLow), 0);
    const int bottom = std::min(static_cast<int>(p.y + PenHigh), RepeatHeight);
    ImageRecord& f = *FancyImage->GetHandle();
    ImageRecord& m = *FancyMask->GetHandle();
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* row = f.row(y);
        std::uint8_t* maskRow = m.row(y);
        for (int x = left; x < right; ++x) {
            std::uint32_t c = PenColor & kWhite;
            // A dyed yarn's pen takes the top-left or the top colour of the
            // picked texture, at even odds.
            if (Dyed && c != kWhite)
                c = Texture[static_cast<std::size_t>(ProgramRandom::Next() % 2)] & kWhite;
            // Each pixel is three bytes, with the colour's low byte first.
            std::uint8_t* px = row + std::int64_t{x} * 3;
            px[0] = static_cast<std::uint8_t>(c);
            px[1] = static_cast<std::uint8_t>(c >> 8);
            px[2] = static_cast<std::uint8_t>(c >> 16);
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            if (c == kWhite)
                maskRow[x / 8] |= bit;
            else
                maskRow[x / 8] = static_cast<std::uint8_t>(maskRow[x / 8] & ~bit);
        }
    }
}

// ---- undo and O.K ---------------------------------------------------------

void TYarnRepeatForm::sbUndoClick()
{
    // A floating move or copy is cancelled first, which puts the picture back as it was before the
    // piece was cut.
    if (Mode == 2 || Mode == 3)
        CancelMoveCopy();
    // The hint alternates between the two names of the step: undo and redo.
    if (UndoTag != 0) {
        sbUndo.setHint(StringTableText(Texts, 5, "Redo"));
        UndoTag = 0;
    } else {
        sbUndo.setHint(StringTableText(CommonStrings, 30));
        UndoTag = 1;
    }
    if (!Undo || !FancyImage)
        return;
    Undo->Attach(FancyImage, WorkArea.get());
    const bool restores = Undo->LastSnapshot() != nullptr;
    // The mask is swapped only when a snapshot existed and its restore succeeded, so picture and
    // mask stay in step.
    if (Undo->UndoSnapshot({0, 0, RepeatWidth, RepeatHeight}) && restores) {
        BackupMask(true);
        // The selection comes back with the picture (a move's old place); the
        // frame marks the selection, so it goes with it.
        if (SelectionActive()) {
            const TRect b = WorkArea->Bounds;
            CornerA = {b.Left, b.Top};
            CornerB = {b.Right - 1, b.Bottom - 1};
        }
    }
    repaint();
}

// A floating piece is discarded by restoring the backups, so only dropped pieces reach the caller.
// The caller's bitmaps change only if both shifts back succeed.
void TYarnRepeatForm::bbOKClick()
{
    if (MoveCopyActive || Mode == 2 || Mode == 3)
        restoreBackups();
    if (!SourceFancy || !SourceMask || !FancyImage)
        return;
    // The view is shifted by half the width; the caller gets the piece in
    // its own position.
    TDravinaBitmap fancy, mask;
    if (!yarntools::ShiftHalf(*FancyImage, fancy, true) || !yarntools::ShiftHalf(*FancyMask, mask, true)) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    SourceFancy->Assign(&fancy);
    SourceMask->Assign(&mask);
}

// ---- selection --------------------------------------------------------------

void TYarnRepeatForm::closeTools()
{
    WinPanel.hide();
    pnMoveCopy.hide();
    pnChangeColor.hide();
    for (platform::Shape* frame : {&ShapeWindow, &ShapeMove, &ShapeCopy, &shChangeColor})
        yarnforms::SetToolFrame(*frame, false);
}

// The panel is placed right under the menu box, at its width and the tool panel height.
void TYarnRepeatForm::showTool(platform::Panel& panel)
{
    panel.setBounds(gbMenu.left(), gbMenu.top() + gbMenu.height(), gbMenu.width(), kToolPanelHeight);
    panel.show();
    panel.bringToFront();
}

// Releasing the Window button leaves selection mode, the same as its X button.
void TYarnRepeatForm::sbWindowClick()
{
    if (Mode == 2 || Mode == 3)
        CancelMoveCopy();
    if (!sbWindow.down()) {
        sbWinExitClick();
        return;
    }
    closeTools();
    Mode = 1;
    showTool(WinPanel);
    yarnforms::SetToolFrame(ShapeWindow, true);
    sbRect.setDown(true);
}

void TYarnRepeatForm::sbWinExitClick()
{
    sbWindow.setDown(false);
    yarnforms::SetToolFrame(ShapeWindow, false);
    Mode = 0;
    Selecting = 0;
    WinPanel.hide();
    repaint();
}

// The first click clears the old region and stores corner A one row lower, matching the dragged
// corner B. The second click fixes B, takes that row back and selects the rectangle. For example,
// clicks at (3,4) and (9,8) select {3,4,9,8}.
void TYarnRepeatForm::RectangleClick(TPoint p)
{
    if (!Selecting) {
        WorkArea->ClearRegion();
        CornerA = {p.x, p.y + 1};
        FrameShown = 0;
        Selecting = 1;
        repaint();
        return;
    }
    FrameShown = 0;
    CornerB = p;
    CornerA.y -= 1;
    WorkArea->SetRectRegion(FancyImage, {CornerA.x, CornerA.y, CornerB.x, CornerB.y});
    SetMoveCopyButtons(true);
    Selecting = 0;
    repaint();
}

// B is stored one row lower, and SelectionFrameRect takes that row back when it draws the frame.
void TYarnRepeatForm::RectangleDrag(TPoint p)
{
    repaint();
    CornerB = {p.x, p.y + 1};
    FrameShown = 1;
    DrawSelectionFrame();
}

void TYarnRepeatForm::SetMoveCopyButtons(bool enabled)
{
    sbMove.setEnabled(enabled);
    sbCopy.setEnabled(enabled);
    sbOff.setEnabled(enabled);
}

// Clears the selection, disables Move, Copy and Off, and leaves selection mode.
void TYarnRepeatForm::sbOffClick()
{
    if (WorkArea)
        WorkArea->ClearRegion();
    for (platform::Shape* frame : {&ShapeWindow, &ShapeMove, &ShapeCopy})
        yarnforms::SetToolFrame(*frame, false);
    repaint();
    SetMoveCopyButtons(false);
    sbWinExitClick();
}

// ---- move and copy ----------------------------------------------------------

void TYarnRepeatForm::restoreBackups()
{
    if (FancyBackup && FancyBackup->GetHandle() && FancyBackup->Width == RepeatWidth)
        FancyImage->Assign(FancyBackup.get());
    if (MaskBackup && MaskBackup->GetHandle() && MaskBackup->Width == RepeatWidth)
        FancyMask->Assign(MaskBackup.get());
    repaint();
}

// Any move or copy already under way is undone first, and releasing the button returns to mode 0.
// A press needs a selection. It cuts the selected bounds into a piece and mask and backs up the
// whole picture. All four bitmaps are made before any is replaced, so a failure leaves the earlier
// state. Mode 2 is a move and mode 3 a copy.
void TYarnRepeatForm::sbMoveCopyClick(platform::Button& button)
{
    if (MoveCopyActive)
        restoreBackups();
    MoveCopyActive = 0;
    if (!button.down()) {
        Mode = 0;
        yarnforms::SetToolFrame(ShapeMove, false);
        yarnforms::SetToolFrame(ShapeCopy, false);
        pnMoveCopy.hide();
        return;
    }
    if (!SelectionActive()) {
        button.setDown(false);
        return;
    }
    closeTools();
    const TRect b = WorkArea->Bounds;
    auto piece = std::make_unique<TDravinaBitmap>();
    auto pieceMask = std::make_unique<TDravinaBitmap>();
    auto fancyBackup = std::make_unique<TDravinaBitmap>();
    auto maskBackup = std::make_unique<TDravinaBitmap>();
    if (b.Width() <= 0 || b.Height() <= 0 || !piece->Create(b.Width(), b.Height(), 24) ||
        !pieceMask->Create(b.Width(), b.Height(), 1) || !fancyBackup->Assign(FancyImage) ||
        !maskBackup->Assign(FancyMask)) {
        button.setDown(false);
        ShowStatusCode(kOutOfMemory);
        return;
    }
    piece->BlitFrom(FancyImage, b.Left, b.Top, SRCCOPY);
    yarntools::ClearMask(*pieceMask);
    pieceMask->BlitFrom(FancyMask, b.Left, b.Top, SRCCOPY);
    Piece = std::move(piece);
    PieceMask = std::move(pieceMask);
    FancyBackup = std::move(fancyBackup);
    MaskBackup = std::move(maskBackup);
    Mode = &button == &sbMove ? 2 : 3;
    yarnforms::SetToolFrame(ShapeMove, Mode == 2);
    yarnforms::SetToolFrame(ShapeCopy, Mode == 3);
    showTool(pnMoveCopy);
    // A move is under way only once its piece and backups exist.
    MoveCopyActive = 1;
}

void TYarnRepeatForm::stamp(std::int32_t left, std::int32_t top)
{
    yarntools::StampPiece(*FancyImage, *FancyMask, *Piece, *PieceMask, left, top);
}

// Every move starts again from the backups, so only one preview of the piece is ever in the
// picture. PreviewPlace positions it from the pointer.
void TYarnRepeatForm::FollowPointer(TPoint p)
{
    if (!MoveCopyActive)
        return;
    FancyImage->Assign(FancyBackup.get());
    FancyMask->Assign(MaskBackup.get());
    stamp(yarntools::PreviewPlace(p.x, Piece->Width, RepeatWidth),
          yarntools::PreviewPlace(p.y, Piece->Height, RepeatHeight));
    repaint();
}

// The piece is sized from corner A to the pointer and kept inside the repeat. For example, A.x =
// 50, width 100 and p.x = 170 give w = 120, cut to 100 − 50 − 1 = 49. Each step scales the
// unscaled copy made on the first step, so sizes never compound. A size below 1 leaves the
// unscaled piece.
void TYarnRepeatForm::StretchPiece(TPoint p)
{
    if (!MoveCopyActive)
        return;
    FancyImage->Assign(FancyBackup.get());
    FancyMask->Assign(MaskBackup.get());
    std::int32_t w = std::abs(p.x - CornerA.x), h = std::abs(p.y - CornerA.y);
    if (CornerA.x + w > RepeatWidth)
        w = RepeatWidth - CornerA.x - 1;
    if (CornerA.y + h > RepeatHeight)
        h = RepeatHeight - CornerA.y - 1;
    if (!PieceUnscaled) {
        PieceUnscaled = std::make_unique<TDravinaBitmap>();
        PieceMaskUnscaled = std::make_unique<TDravinaBitmap>();
        PieceUnscaled->Assign(Piece.get());
        PieceMaskUnscaled->Assign(PieceMask.get());
    }
    Piece->Assign(PieceUnscaled.get());
    PieceMask->Assign(PieceMaskUnscaled.get());
    if (w >= 1 && h >= 1) {
        Piece->Scale(w, h, false);
        PieceMask->Scale(w, h, false);
    }
    stamp(CornerA.x, CornerA.y);
    repaint();
}

// Dropping the unscaled copies makes the next stretch start from the piece as it is now.
void TYarnRepeatForm::EndStretch()
{
    cbProportion.setChecked(false);
    PieceUnscaled.reset();
    PieceMaskUnscaled.reset();
}

// The drop starts from the backups and a snapshot, so one undo reverses it. A move fills its old
// bounds with white in picture and mask, stamps the piece, ends, and moves the selection onto the
// piece. A copy makes the stamped picture the new backup, so copies accumulate and the mode stays
// open.
void TYarnRepeatForm::DropPiece(TPoint p)
{
    if (!MoveCopyActive)
        return;
    const TRect bounds = WorkArea->Bounds;
    FancyImage->Assign(FancyBackup.get());
    FancyMask->Assign(MaskBackup.get());
    if (!snapshot()) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    if (Mode == 2) {
        FancyImage->FillRect(0xFFFFFF, bounds);
        FancyMask->FillRect(0xFFFFFF, bounds);
    }
    const std::int32_t w = Piece->Width, h = Piece->Height;
    const std::int32_t left = yarntools::PreviewPlace(p.x, w, RepeatWidth);
    const std::int32_t top = yarntools::PreviewPlace(p.y, h, RepeatHeight);
    stamp(left, top);
    if (Mode == 2) {
        sbMove.setDown(false);
        Mode = 0;
        pnMoveCopy.hide();
        MoveCopyActive = 0;
        yarnforms::SetToolFrame(ShapeMove, false);
        WorkArea->ClearRegion();
        CornerA = {left, top};
        CornerB = {left + w - 1, top + h - 1};
        WorkArea->SetRectRegion(FancyImage, {CornerA.x, CornerA.y, CornerB.x, CornerB.y});
    } else {
        FancyBackup->Assign(FancyImage);
        MaskBackup->Assign(FancyMask);
    }
    repaint();
}

// Puts the picture back if a piece is floating, then releases both buttons and closes the panel.
void TYarnRepeatForm::CancelMoveCopy()
{
    if (MoveCopyActive)
        restoreBackups();
    sbCopy.setDown(false);
    sbMove.setDown(false);
    yarnforms::SetToolFrame(ShapeMove, false);
    yarnforms::SetToolFrame(ShapeCopy, false);
    Mode = 0;
    MoveCopyActive = 0;
    pnMoveCopy.hide();
}

void TYarnRepeatForm::sbMoveCopyExitClick()
{
    if (MoveCopyActive)
        restoreBackups();
    Mode = 0;
    yarnforms::SetToolFrame(ShapeMove, false);
    yarnforms::SetToolFrame(ShapeCopy, false);
    pnMoveCopy.hide();
    MoveCopyActive = 0;
}

// Piece and mask are transformed together so they stay aligned, and only while a piece is
// floating.
void TYarnRepeatForm::transformPiece(bool mirror, bool flip)
{
    if (!MoveCopyActive)
        return;
    for (TDravinaBitmap* p : {Piece.get(), PieceMask.get()}) {
        if (mirror)
            p->Mirror();
        if (flip)
            p->Flip();
    }
}

void TYarnRepeatForm::sbLRMirrorClick() { transformPiece(true, false); }
void TYarnRepeatForm::sbTBMirrorClick() { transformPiece(false, true); }
void TYarnRepeatForm::sbTBLRMirrorClick() { transformPiece(true, true); }

// The unmirrored piece is cut again at the selection bounds. It is scaled to the piece's current
// size if a stretch changed that size. If the new bitmaps cannot be made, the piece stays as it
// was.
void TYarnRepeatForm::sbNormalCopyClick()
{
    if (!MoveCopyActive || !SelectionActive())
        return;
    // Cut again from the backups: the working picture carries the floating
    // piece wherever it was last shown.
    const std::int32_t w = Piece->Width, h = Piece->Height;
    const TRect b = WorkArea->Bounds;
    TDravinaBitmap piece, mask;
    if (!piece.Create(b.Width(), b.Height(), 24) || !mask.Create(b.Width(), b.Height(), 1))
        return;
    piece.BlitFrom(FancyBackup.get(), b.Left, b.Top, SRCCOPY);
    yarntools::ClearMask(mask);
    mask.BlitFrom(MaskBackup.get(), b.Left, b.Top, SRCCOPY);
    if (w != b.Width() || h != b.Height()) {
        piece.Scale(w, h, false);
        mask.Scale(w, h, false);
    }
    Piece->Assign(&piece);
    PieceMask->Assign(&mask);
}

// ---- colour change ------------------------------------------------------------

void TYarnRepeatForm::sbChangeColorClick()
{
    closeTools();
    if (Mode == 2 || Mode == 3)
        CancelMoveCopy();
    PickTarget = 0;
    if (sbChangeColor.down()) {
        showTool(pnChangeColor);
        Mode = 4;
    } else {
        pnChangeColor.hide();
        Mode = 0;
    }
    yarnforms::SetToolFrame(shChangeColor, sbChangeColor.down());
}

void TYarnRepeatForm::sbChangeColorExitClick()
{
    sbChangeColor.setDown(false);
    yarnforms::SetToolFrame(shChangeColor, false);
    pnChangeColor.hide();
    Mode = 0;
}

// These clicks only move the outline; picks on the image set the swatch colours.
void TYarnRepeatForm::shSrcMouseDown()
{
    SetSwatch(shSrc, ColorOf(shSrc), 2);
    SetSwatch(shDst, ColorOf(shDst), 1);
}

void TYarnRepeatForm::shDstMouseDown()
{
    SetSwatch(shDst, ColorOf(shDst), 2);
    SetSwatch(shSrc, ColorOf(shSrc), 1);
}

// A left press picks from the fancy layer. A right press picks from the yarn base and snaps to the
// nearest yarn colour. White is never picked. The first pick sets the source and the second sets
// the target and applies the change, after which picks start over with the source.
void TYarnRepeatForm::pickColor(TPoint p, bool fromYarn)
{
    std::uint32_t colour = yarntools::PixelAt(fromYarn ? *BackgroundImage : *FancyImage, p.x, p.y);
    if (colour == kWhite)
        return;
    if (fromYarn) {
        const auto match = yarntools::NearestYarnColor(
            colour, {YarnColors.data(), static_cast<std::size_t>(std::clamp(YarnColorCount, 0, 32))});
        // A shade that matches no yarn colour is ignored, like white.
        if (!match)
            return;
        colour = *match;
    }
    // A pick fills its swatch; the outlines are the swatch clicks' own.
    if (PickTarget == 0) {
        SourceColor = colour;
        shSrc.setBrushColor(yarntools::ToControlColor(colour));
        PickTarget = 1;
        return;
    }
    TargetColor = colour;
    shDst.setBrushColor(yarntools::ToControlColor(colour));
    ApplyColorChange();
    PickTarget = 0;
}

// Snapshots first so the change can be undone. It then replaces the source colour with the target
// inside the selection's bounds, or across the whole repeat when nothing is selected.
void TYarnRepeatForm::ApplyColorChange()
{
    if (!snapshot()) {
        ShowStatusCode(kOutOfMemory);
        return;
    }
    const TRect area = SelectionActive() ? WorkArea->Bounds : TRect{0, 0, RepeatWidth, RepeatHeight};
    yarntools::ReplaceColor(*FancyImage, area, SourceColor, TargetColor);
    repaint();
}
