/*
 * Drives the design view window. ShowDesign copies the chart's point paper and picks repeat
 * counts, and LayoutView fits the window, rulers and scroll bars to the screen. Each paint renders
 * the view picture anew for the vertical offset (RenderView), then copies the slice chosen by the
 * horizontal offset into the window (FormPaint). Both scroll bars count backwards: an offset is
 * the bar's max minus its position, and a new layout puts each bar at max, so both offsets start
 * at zero. Dragging, the arrow keys and the bars all move those two positions, and a bar change
 * moves its ruler and repaints.
 */
#include "lapping/forms/DesignViewForm.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/PictureWindows.h"
#include "document/KivLayer.h"
#include "lapping/LayerChart.h"
#include "pictures/ImageFile.h"
#include "pictures/Imaging.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Application.h"

#include <algorithm>

// The one view window; the destructor clears this pointer only when it still names the instance
// being destroyed.
TDesignView_F* DesignView_F = nullptr;

namespace {

// The JPEG quality factor of the view's pictures.
constexpr int kJpegQualityFactor = 2;
// The constructor derives its first, empty layout from this client size.
constexpr int kInitialClientWidth = 505;
constexpr int kInitialClientHeight = 501;
// Pixels moved by one click on a scroll bar arrow.
constexpr int kScrollSmallChange = 16;

void place(platform::Control& control, const ViewBounds& b) { control.setBounds(b.Left, b.Top, b.Width, b.Height); }

} // namespace

// Builds the children with the form or menu as owner, sets a placeholder layout with both bars
// disabled, and then routes every event to its handler.
TDesignView_F::TDesignView_F()
    : platform::Form(platform::FormKind::Dialog), scHori(this, platform::ScrollBar::Kind::Horizontal),
      ChartVScrollBar(this, platform::ScrollBar::Kind::Vertical), DesignViewRulerXHost(this),
      DesignViewRulerYHost(this), focusEater(this), DesignViewPopupMenu(this), pmdmZoom(&DesignViewPopupMenu), pmcx1over4(&pmdmZoom, "X 1/4"),
      pmcx1over2(&pmdmZoom, "X 1/2"), pmcx1(&pmdmZoom, "X 1"), pmdmToClipBoard(&DesignViewPopupMenu),
      pmdmSave(&DesignViewPopupMenu)
{
    name = "DesignView_F";
    setStayOnTop(true);
    setClientSize(kInitialClientWidth, kInitialClientHeight);
    setLeft(15);
    setTop(15);
    setPopupMenu(&DesignViewPopupMenu);

    scHori.name = "scHori";
    scHori.setSmallChange(kScrollSmallChange);
    ChartVScrollBar.name = "ChartVScrollBar";
    ChartVScrollBar.setSmallChange(kScrollSmallChange);
    DesignViewRulerXHost.name = "DesignViewRulerX";
    DesignViewRulerYHost.name = "DesignViewRulerY";
    hostRuler(DesignViewRulerX, DesignViewRulerXHost);
    hostRuler(DesignViewRulerY, DesignViewRulerYHost);
    focusEater.name = "focusEater";
    // The top of -30 puts the edit above the client area, so it keeps the focus without being
    // seen.
    focusEater.setBounds(0, -30, 121, 21);
    // These tags are read by the chart's handler; nothing in this file reads them.
    pmcx1over4.tag = 1;
    pmcx1over2.tag = 2;
    pmcx1.tag = 4;

    // The window before its first design: the visible area of the initial
    // client area, nothing to scroll.
    layout_ = LayoutDesignView(kInitialClientWidth + 30 - kDesignViewScrollBar,
                               kInitialClientHeight + 55 - kDesignViewScrollBar, 1, 1, 0, 0, repeats_, kRulerThick);
    place(scHori, layout_.HorzScrollBar);
    place(ChartVScrollBar, layout_.VertScrollBar);
    placeRulers();
    scHori.setEnabled(false);
    ChartVScrollBar.setEnabled(false);

    onCreate = [this] { FormCreate(); };
    onDestroy = [this] { FormDestroy(); };
    // Showing gives the focus to the hidden edit, so the arrow keys scroll at once.
    onShow = [this] { focusEater.setFocus(); };
    // Hiding during a drag would otherwise leave the size cursor and the drag flag set.
    onHide = [this] { endDrag(); };
    onDraw = [this](DrawContext& dc, int w, int h) { FormPaint(dc, w, h); };
    onMouseDown = [this](platform::MouseButton b, platform::ShiftState s, int x, int y) { FormMouseDown(b, s, x, y); };
    onMouseMove = [this](platform::ShiftState s, int x, int y) { FormMouseMove(s, x, y); };
    onMouseUp = [this](platform::MouseButton b, platform::ShiftState s, int x, int y) { FormMouseUp(b, s, x, y); };
    onDblClick = [this] { FormDblClick(); };
    scHori.onChange = [this] { scHoriChange(); };
    ChartVScrollBar.onChange = [this] { ChartVScrollBarChange(); };
    // The scroll bars never take the focus; a press on them gives it back to
    // the arrow keys' field.
    scHori.onMouseDown = [this](platform::MouseButton, platform::ShiftState, int, int) { scHoriEnter(); };
    ChartVScrollBar.onMouseDown = [this](platform::MouseButton, platform::ShiftState, int, int) {
        ChartVScrollBarEnter();
    };
    focusEater.onKeyDown = [this](int& key, platform::ShiftState s) { focusEaterKeyDown(key, s); };
    pmdmToClipBoard.onClick = [this] { pmdmToClipBoardClick(); };
    pmdmSave.onClick = [this] { pmdmSaveClick(); };
}

TDesignView_F::~TDesignView_F()
{
    endDrag();
    if (DesignView_F == this)
        DesignView_F = nullptr;
}

// Sets a ruler to inches counted from the bottom right, and lets a panel paint it. Both lambdas
// capture the ruler and the panel by reference, and both are members of this form.
void TDesignView_F::hostRuler(TVRuler2D& ruler, platform::Panel& host)
{
    ruler.SetUnit(uInch);
    ruler.SetCoordinateSystem(csBottomRight);
    ruler.SetThick(kRulerThick);
    ruler.SetDegree(false);
    host.setBevel(platform::Bevel::None);
    host.onDraw = [&ruler](DrawContext& dc, int, int) {
        // The context is lent only for this paint and then cleared, so the ruler keeps no pointer
        // to a context that ends with the draw event.
        ruler.SetPaintContext(&dc);
        ruler.Paint();
        ruler.SetPaintContext(nullptr);
    };
    ruler.OnInvalidate = [&host](TGraphicControl*) { host.invalidate(); };
}

// Gives the form and both rulers the language font, then reads the captions from the DesignViewer
// table; an empty caption entry falls back to a fixed title.
void TDesignView_F::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    DesignViewRulerX.Font = f;
    DesignViewRulerY.Font = f;

    LoadLanguageTable(Strings, "DesignViewer");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Design View" : caption);
    pmdmToClipBoard.setCaption(StringTableText(Strings, 1));
    pmdmSave.setCaption(StringTableText(Strings, 2));
    pmdmZoom.setCaption(StringTableText(Strings, 3));

    SetUpPictureSaveDialog(SavePictureDialog);
}

void TDesignView_F::FormDestroy()
{
    // Calls Free on both pictures; the unique pointers still own the objects until the form itself
    // is destroyed.
    background_->Free();
    view_->Free();
}

void TDesignView_F::ShowDesign(KivLayer& layer, TDravinaBitmap& chartBackground, int cellHeight, int cellWidth)
{
    // Without point-paper pixels there is nothing to show, and the current picture stays.
    const ImageRecord* source = chartBackground.GetHandle();
    if (!source)
        return;
    // The copy is swapped in only after the layout succeeds, so any failure below leaves the old
    // point paper in use.
    auto copy = std::make_unique<TDravinaBitmap>();
    if (!copy->Create(source->width, source->height, 24) || !copy->BlitFrom(&chartBackground, 0, 0, SRCCOPY))
        return;

    // A cell size below 1 becomes 1 (a height of 0 gives 1), so the rulers never get a zero DPI.
    const int W = std::max(cellWidth, 1);
    const int H = std::max(cellHeight, 1);
    const DesignPictureSize size = DesignViewPictureSize(layer, W, H);
    // LayoutView reads repeats_, so the new counts must be set first; the old ones are kept to
    // restore on failure.
    const DesignViewRepeats before = repeats_;
    repeats_ = DesignViewRepeatCounts(size.Width, size.Height);
    if (!LayoutView(W, H, size.Width, size.Height)) {
        repeats_ = before;
        platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, 68));
        return;
    }
    // Only after the new view picture exists are the point paper, the layer and the cell size
    // replaced.
    background_ = std::move(copy);
    layer_ = &layer;
    cellWidth_ = W;
    cellHeight_ = H;
    repaint();
}

// Works out the layout for the full screen size and makes the view picture before touching the
// form, so a layout that does not fit, or a picture that cannot be made, returns false with
// nothing changed. After that it resizes the client area and places the rulers and the bars.
bool TDesignView_F::LayoutView(int cellWidth, int cellHeight, std::int64_t width, std::int64_t height)
{
    const DesignViewLayout l =
        LayoutDesignView(platform::Application::ScreenWidth(), platform::Application::ScreenHeight(), cellWidth,
                         cellHeight, width, height, repeats_, kRulerThick);
    if (!l.Fits())
        return false;
    auto view = std::make_unique<TDravinaBitmap>();
    if (!view->Create(static_cast<std::int32_t>(l.ViewWidth), static_cast<std::int32_t>(l.ViewHeight), 24))
        return false;
    view_ = std::move(view);
    layout_ = l;
    // Clamped here as well because LayoutView is public and can be called without ShowDesign.
    cellWidth_ = std::max(cellWidth, 1);
    cellHeight_ = std::max(cellHeight, 1);

    setClientSize(l.ClientWidth, l.ClientHeight);
    placeRulers();
    place(scHori, l.HorzScrollBar);
    place(ChartVScrollBar, l.VertScrollBar);
    scHori.setRange(0, static_cast<int>(l.HorzMax));
    ChartVScrollBar.setRange(0, static_cast<int>(l.VertMax));
    // Position at max means both offsets are zero after every new layout.
    scHori.setPosition(static_cast<int>(l.HorzMax));
    ChartVScrollBar.setPosition(static_cast<int>(l.VertMax));
    scHori.setEnabled(l.HorzEnabled);
    ChartVScrollBar.setEnabled(l.VertEnabled);
    DesignViewRulerX.SetDPI(cellWidth_);
    DesignViewRulerY.SetDPI(cellHeight_);
    DesignViewRulerX.SetStartX(0);
    // The vertical ruler starts half a cell in; ChartVScrollBarChange keeps that half cell when it
    // adds the offset.
    DesignViewRulerY.SetStartY(cellHeight_ / 2);
    return true;
}

// An offset is the distance from the position to max: with max 300, position 300 gives 0 and
// position 120 gives 180.
std::int64_t TDesignView_F::horzOffset() const { return scHori.max() - scHori.position(); }
std::int64_t TDesignView_F::vertOffset() const { return ChartVScrollBar.max() - ChartVScrollBar.position(); }

// Tiles the point paper over the whole view picture, starting at the paper row that matches the
// vertical offset, then draws the layer's bars over it. The picture is only as high as the visible
// area, so only the courses in sight are drawn.
bool TDesignView_F::RenderView()
{
    ImageRecord* view = view_->GetHandle();
    if (!view)
        return false;
    const std::int64_t vOff = vertOffset();
    // The point paper, in step with the vertical scroll: the top row shows
    // the paper's row `rem`, and the paper repeats below it without a gap.
    if (const ImageRecord* paper = background_->GetHandle()) {
        // Example: with paper 40 rows high and PointPaperRow giving 95, the first band starts at
        // row 15 and copies 25 rows. Every later band starts at row 0 and copies all 40.
        int from = PointPaperRow(vOff, cellHeight_) % paper->height;
        for (std::int32_t y = 0; y < view->height;) {
            const std::int32_t rows = paper->height - from;
            // Tiles repeat every paper width across the full width of the view.
            for (std::int32_t x = 0; x < view->width; x += paper->width)
                view_->RasterOp(x, y, paper->width, rows, background_.get(), 0, from, SRCCOPY);
            y += rows;
            from = 0;
        }
    } else {
        // Without paper pixels the bars are drawn on black.
        view_->FillRect(clBlack, view->bounds());
    }
    if (layer_) {
        // top is the image row at the view's top edge, counted within the whole design's height.
        // Height 2000, a view 500 high and offset 300 give 1200; once the offset goes past the
        // top, top stays at 0.
        const std::int64_t top = std::max<std::int64_t>(layout_.ImageHeight - view->height - vOff, 0);
        if (DrawContext* dc = view_->GetDC()) {
            RenderLayerBars(*layer_, *dc, cellWidth_, static_cast<int>(vOff), view->height, cellHeight_,
                            {0, static_cast<std::int32_t>(top), view->width,
                             static_cast<std::int32_t>(layout_.ImageHeight)});
            view_->ReleaseDC(dc);
        }
    }
    return true;
}

// Renders first. The view picture holds the full repeated width, so the horizontal offset only
// chooses the source x through PlaceDesignView.
void TDesignView_F::FormPaint(DrawContext& dc, int, int)
{
    if (!RenderView())
        return;
    const DesignViewPlacement p = PlaceDesignView(layout_, horzOffset());
    if (DrawContext* source = view_->GetDC()) {
        dc.bitBlt(static_cast<std::int32_t>(p.DestX) - kRulerThick, static_cast<std::int32_t>(p.DestY) - kRulerThick,
                  layout_.VisibleWidth, layout_.VisibleHeight, source, static_cast<std::int32_t>(p.SourceX), 0,
                  SRCCOPY);
        view_->ReleaseDC(source);
    }
}

// Ruler bounds are relative to their host panels, so each one starts at 0,0. The hosts are
// invalidated so they repaint at the new size.
void TDesignView_F::placeRulers()
{
    place(DesignViewRulerXHost, layout_.RulerX);
    place(DesignViewRulerYHost, layout_.RulerY);
    DesignViewRulerX.SetBounds(0, 0, layout_.RulerX.Width, layout_.RulerX.Height);
    DesignViewRulerY.SetBounds(0, 0, layout_.RulerY.Width, layout_.RulerY.Height);
    DesignViewRulerXHost.invalidate();
    DesignViewRulerYHost.invalidate();
}

// Any button takes back the focus. The left button shows the move cursor even when nothing can
// scroll, but a drag starts only when a bar is enabled. It records the press point and both start
// positions.
void TDesignView_F::FormMouseDown(platform::MouseButton button, platform::ShiftState, int x, int y)
{
    focusEater.setFocus();
    if (button != platform::MouseButton::Left)
        return;
    if (!dragCursor_) {
        setCursor(platform::Cursor::SizeAll);
        dragCursor_ = true;
    }
    if (!layout_.HorzEnabled && !layout_.VertEnabled)
        return;
    dragFrom_ = {x, y};
    // The horizontal start goes through DragHorzStart, and DragHorzPosition reads it back at each
    // move.
    dragHorzStart_ = DragHorzStart(layout_, scHori.position());
    dragVertStart_ = ChartVScrollBar.position();
    dragging_ = true;
}

// Each move sets a position from the drag's start plus the press point minus the current point.
// Moving left or up gives a positive difference, and nothing builds up from move to move.
void TDesignView_F::FormMouseMove(platform::ShiftState, int x, int y)
{
    if (!dragging_)
        return;
    if (layout_.HorzEnabled)
        scHori.setPosition(static_cast<int>(DragHorzPosition(layout_, dragHorzStart_, dragFrom_.x - x)));
    if (layout_.VertEnabled)
        ChartVScrollBar.setPosition(static_cast<int>(DragVertPosition(layout_, dragVertStart_, dragFrom_.y - y)));
}

void TDesignView_F::FormMouseUp(platform::MouseButton, platform::ShiftState, int, int) { endDrag(); }

// Can be called at any time: the cursor is reset only if a drag set it, so further calls change
// nothing.
void TDesignView_F::endDrag()
{
    dragging_ = false;
    if (!dragCursor_)
        return;
    dragCursor_ = false;
    setCursor(platform::Cursor::Default);
}

// Ends any drag first, so the default cursor comes back before the window closes.
void TDesignView_F::FormDblClick()
{
    endDrag();
    close();
}

void TDesignView_F::scHoriChange()
{
    // The horizontal ruler starts at the offset, so its marks move with the picture.
    DesignViewRulerX.SetStartX(static_cast<int>(horzOffset()));
    repaint();
}

void TDesignView_F::ChartVScrollBarChange()
{
    // Keeps the half-cell start that LayoutView set, and adds the offset to it.
    DesignViewRulerY.SetStartY(cellHeight_ / 2 + static_cast<int>(vertOffset()));
    repaint();
}

void TDesignView_F::scHoriEnter() { focusEater.setFocus(); }

void TDesignView_F::ChartVScrollBarEnter() { focusEater.setFocus(); }

// The arrow keys pressed in the hidden edit move both bars through ScrollByArrowKey.
void TDesignView_F::focusEaterKeyDown(int& key, platform::ShiftState)
{
    ScrollByArrowKey(key, scHori, ChartVScrollBar);
}

void TDesignView_F::pmdmToClipBoardClick()
{
    // The whole view picture, the parts scrolled out of sight across included.
    if (const ImageRecord* view = view_->GetHandle())
        imaging::copyToClipboard(*view);
}

void TDesignView_F::pmdmSaveClick()
{
    // The dialog opens in the pictures' folder, made when missing.
    platform::CreateFolders(JoinPath(DataDir, "bmp"));
    if (!platform::Dialogs::SaveFile(SavePictureDialog))
        return;
    bool saved = false;
    // Only the bitmap and JPEG filter entries save; any other filter index returns without a
    // message.
    if (SavePictureDialog.filterIndex == kSaveAsBitmap)
        saved = view_->SaveToFile(SavePictureDialog.fileName, imagefile::kBitmap);
    else if (SavePictureDialog.filterIndex == kSaveAsJpeg)
        saved = view_->SaveToFile(SavePictureDialog.fileName, imagefile::kJpeg, kJpegQualityFactor);
    else
        return;
    // A save that failed says so rather than leave the user believing it done.
    if (!saved)
        platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, 33));
}
