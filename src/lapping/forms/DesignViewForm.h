#pragma once
// The design view: the lapping of every bar of the design repeated across and
// up on the design chart's point paper, in a tool window that fills most of
// the screen, with inch rulers along its bottom and right edges. It scrolls by
// its scroll bars, the arrow keys and dragging, copies and saves its picture,
// and hides on a double click. It never edits the design.
//
// The design chart hands it the layer, a copy of the chart's point-paper
// picture and the cell size (ShowDesign); the view keeps the layer until the
// next ShowDesign and renders it anew at every paint, so chart edits show at
// the next paint with the repeat counts of the last ShowDesign. The view owns
// two pictures: the point paper and the view picture, as wide as the whole
// repeated design and as high as the visible area (only the visible courses
// are rendered). The layout arithmetic is DesignViewLayout's.

#include "common/StringTable.h"
#include "kit/VRuler2D.h"
#include "lapping/DesignViewLayout.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdControls.h"

#include <cstdint>
#include <memory>

class DrawContext;
class KivLayer;

class TDesignView_F : public platform::Form {
public:
    // The rulers' thickness.
    static constexpr int kRulerThick = 28;

    TDesignView_F();
    ~TDesignView_F() override;

    platform::ScrollBar scHori;
    platform::ScrollBar ChartVScrollBar;
    // The inch rulers along the bottom and the right edge: one strip each,
    // counting cells (their inch is one cell), shown by the two host panels.
    TVRuler2D DesignViewRulerX;
    TVRuler2D DesignViewRulerY;
    platform::Panel DesignViewRulerXHost;
    platform::Panel DesignViewRulerYHost;
    // Out of sight; holds the keyboard focus so that the arrow keys scroll.
    platform::Edit focusEater;
    platform::PopupMenu DesignViewPopupMenu;
    platform::MenuItem pmdmZoom;
    // The zoom items (Tag 1, 2 and 4) run the design chart's handler, which
    // the chart gives them each time it shows the view.
    platform::MenuItem pmcx1over4;
    platform::MenuItem pmcx1over2;
    platform::MenuItem pmcx1;
    platform::MenuItem pmdmToClipBoard;
    platform::MenuItem pmdmSave;
    platform::FileDialogOptions SavePictureDialog;

    // Takes a new picture of the design: a copy of the chart's point paper,
    // the layer and the cell size, the repeat counts for the design's size,
    // the layout, and a paint. Nothing without a point-paper picture or when
    // its copy fails; a design whose view picture would pass the budget keeps
    // the previous picture and says that memory ran out.
    void ShowDesign(KivLayer& layer, TDravinaBitmap& chartBackground, int cellHeight, int cellWidth);
    // Sizes the window and its parts for one repeat of width x height pixels
    // on the current screen; false, with nothing changed, when the view
    // picture would pass the budget or cannot be made.
    bool LayoutView(int cellWidth, int cellHeight, std::int64_t width, std::int64_t height);

    void FormCreate();
    void FormDestroy();
    // Paints the view into the window's picture.
    void FormPaint(DrawContext& dc, int width, int height);
    void FormMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void FormMouseMove(platform::ShiftState shift, int x, int y);
    void FormMouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void FormDblClick();
    void scHoriChange();
    void ChartVScrollBarChange();
    void scHoriEnter();
    void ChartVScrollBarEnter();
    void focusEaterKeyDown(int& key, platform::ShiftState shift);
    void pmdmToClipBoardClick();
    void pmdmSaveClick();

    // Renders the view picture for the current scroll positions (a paint
    // does it first); false when there is no picture.
    bool RenderView();

    // What the view shows (tests and the design chart read them).
    const KivLayer* Layer() const { return layer_; }
    const TDravinaBitmap& Background() const { return *background_; }
    const TDravinaBitmap& ViewBitmap() const { return *view_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    const DesignViewRepeats& Repeats() const { return repeats_; }
    const DesignViewLayout& Layout() const { return layout_; }
    bool Dragging() const { return dragging_; }

    TStringTable Strings;

private:
    std::int64_t horzOffset() const;
    std::int64_t vertOffset() const;
    void placeRulers();
    void hostRuler(TVRuler2D& ruler, platform::Panel& host);
    void endDrag();

    KivLayer* layer_ = nullptr;
    // Replaced whole when a new one is made, so a failure keeps the old one.
    std::unique_ptr<TDravinaBitmap> background_ = std::make_unique<TDravinaBitmap>();
    std::unique_ptr<TDravinaBitmap> view_ = std::make_unique<TDravinaBitmap>();
    int cellWidth_ = 20;
    int cellHeight_ = 20;
    DesignViewRepeats repeats_;
    DesignViewLayout layout_;
    // The drag: the mouse at the press and where both scrolls started.
    bool dragging_ = false;
    bool dragCursor_ = false;
    platform::Point dragFrom_;
    std::int64_t dragHorzStart_ = 0;
    std::int64_t dragVertStart_ = 0;
};

extern TDesignView_F* DesignView_F;
