#pragma once
// The fancy repeat window: one repeat of a yarn's painted layer, edited at a
// large zoom over the yarn picture, shifted by half its width so that the
// repeat's seam lies in the middle of the view. It offers a pen in the yarn's
// colours (or, for a dyed yarn, colours picked from the picture), an eraser,
// zoom 1:1 to 8:1, a grid, one-step undo, a rectangle selection that can be
// moved or copied (mirrored, turned or stretched on the way) and a colour
// change. O.K hands the edited piece back unshifted.

#include "common/StringTable.h"
#include "kit/Ruler.h"
#include "kit/VLayerImage.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/Shape.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/Timer.h"
#include "yarn/SimpleUndo.h"
#include "yarn/VWorkArea.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TYarnRepeatForm : public platform::Form {
public:
    TYarnRepeatForm();
    ~TYarnRepeatForm() override;

    void FormCreate();
    void FormClose();
    // Takes the caller's piece (fancy 24 bits, mask 1 bit, yarn 24 bits, all
    // of one size); false unless the window was set up completely.
    bool SetRepeatPicture(TDravinaBitmap* fancy, TDravinaBitmap* mask, double scale, bool dyed,
                          TDravinaBitmap* base);

    // View.
    void sbZoomClick(int tag);
    void sbGridClick();
    void ScrollBarHScroll();
    void ScrollBarVScroll();
    void FormResize();
    int Ratio() const { return 1 << (ZoomLevel - 1); }
    // The picture point under a view point.
    TPoint PicturePoint(int X, int Y) const;

    // Mouse.
    void ImageMouseDown(TMouseButton button, TShiftState shift, int X, int Y);
    void ImageMouseMove(int X, int Y);
    void ImageMouseUp();

    // Pen.
    void colorgridMouseDown(std::size_t box);
    void shDarkMouseDown();
    void shOriginalMouseDown();
    void sbEraseClick();
    void PenDab(int X, int Y);
    void PenLine(int X, int Y);

    // Undo and O.K.
    void sbUndoClick();
    bool BackupMask(bool swap);
    void bbOKClick();

    // Selection, move and copy, colour change.
    void sbWindowClick();
    void sbWinExitClick();
    void sbOffClick();
    void RectangleClick(TPoint p);
    void RectangleDrag(TPoint p);
    // The dotted frame is an overlay of the view's screen picture, painted at
    // every paint while it is shown (see FrameVisible); drawing it means
    // asking the view to paint.
    void DrawSelectionFrame();
    // Shown while a rectangle is dragged (once the pointer has moved) and,
    // otherwise, while a selection exists.
    bool FrameVisible() const { return Selecting ? FrameShown != 0 : SelectionActive(); }
    // The frame in view pixels for corners `a` and `b` (any order) at `ratio`
    // with `firstShown` the picture point at the view's top-left: from the
    // smaller corner's column to past the larger one's, and from one row
    // above the smaller corner's row to the top of the larger one's. A
    // dragged rectangle stores its rows one lower, so its frame encloses
    // them.
    static TRect SelectionFrameRect(TPoint a, TPoint b, int ratio, TPoint firstShown);
    void sbMoveCopyClick(platform::Button& button);
    void sbMoveCopyExitClick();
    void FollowPointer(TPoint p);
    void StretchPiece(TPoint p);
    void EndStretch();
    void DropPiece(TPoint p);
    void CancelMoveCopy();
    void sbNormalCopyClick();
    void sbLRMirrorClick();
    void sbTBMirrorClick();
    void sbTBLRMirrorClick();
    void sbChangeColorClick();
    void sbChangeColorExitClick();
    // A click on a colour change swatch outlines it (the other one thinly).
    void shSrcMouseDown();
    void shDstMouseDown();
    void ApplyColorChange();
    bool SelectionActive() const { return WorkArea && WorkArea->Mask != nullptr; }
    void SetMoveCopyButtons(bool enabled);

    // Controls.
    platform::Panel RepeatPanel;
    platform::Panel RulerHost;
    TRuler Ruler;
    platform::Panel ImageHost;
    TVLayerImage Image;
    platform::ScrollBar ScrollBarH;
    platform::ScrollBar ScrollBarV;
    platform::Panel Panel3;
    platform::GroupBox gbMenu;
    platform::Button sbGrid, sbWindow, sbMove, sbCopy, sbChangeColor, sbUndo;
    platform::GroupBox gbPen;
    platform::Label Label3;
    platform::SpinEdit spPenWidth;
    platform::Label Label2;
    platform::Shape shDark, shOriginal, Shape;
    platform::Button sbErase;
    platform::Panel sbColorBox;
    platform::GroupBox gbZoom;
    platform::Button sbZoomIn, sbZoomOut;
    platform::Label ZoomText;
    platform::Button bbOK, bbCancel;
    platform::Panel WinPanel;
    platform::Button sbWinExit, sbRect, sbOff;
    platform::Panel pnMoveCopy;
    platform::Button sbMoveCopyExit;
    platform::CheckBox cbProportion;
    platform::Button sbNormalCopy, sbLRMirror, sbTBMirror, sbTBLRMirror;
    platform::Panel pnChangeColor;
    platform::Button sbChangeColorExit;
    platform::Shape shSrc, shDst;
    // The frames behind the tool buttons and the eraser: navy, blue while
    // their tool is on.
    platform::Shape ShapeGrid, ShapeWindow, ShapeMove, ShapeCopy, ShapeUndo, shChangeColor, ShapeErase;
    // The arrow from the source swatch to the target swatch.
    platform::Image Image1;
    platform::Timer Timer1;

    // Members.
    TStringTable Texts;
    std::int32_t ZoomLevel = 4;
    std::uint32_t PenColor = 0xFFFFFF, SavedPenColor = 0xFFFFFF;
    std::uint8_t Painting = 0;
    std::uint8_t Dyed = 0;
    std::uint32_t PickTarget = 0;
    std::int32_t MoveCopyActive = 0;
    double PenLow = 0, PenHigh = 1;
    double Scale = 1;
    std::vector<std::unique_ptr<platform::Shape>> ColorBoxes;
    std::uint8_t Mode = 0;
    std::int32_t Selecting = 0;
    std::int32_t RepeatWidth = 0, RepeatHeight = 0;
    std::int32_t LastX = -1, LastY = 0;
    std::unique_ptr<TVWorkArea> WorkArea;
    TPoint CornerA, CornerB;
    TDravinaBitmap* SourceFancy = nullptr;
    TDravinaBitmap* SourceBase = nullptr;
    TDravinaBitmap* SourceMask = nullptr;
    std::unique_ptr<TDravinaBitmap> FancyBackup, MaskBackup, Piece, PieceMask, PieceUnscaled, PieceMaskUnscaled;
    TDravinaBitmap* BackgroundImage = nullptr;  // owned by Image
    TDravinaBitmap* FancyImage = nullptr;       // owned by Image
    TDravinaBitmap* FancyMask = nullptr;        // owned by Image
    std::unique_ptr<TDravinaBitmap> MaskUndo;
    std::uint32_t SourceColor = 0, TargetColor = 0;
    std::uint8_t FrameShown = 0;
    std::unique_ptr<TSimpleUndo> Undo;
    std::array<std::uint32_t, 32> YarnColors{};
    std::int32_t YarnColorCount = 0;
    std::array<std::uint32_t, 9> Texture{};
    // The tag of sbUndo: which of its two hints the next click gives.
    std::int32_t UndoTag = 0;

private:
    void layoutControls();
    void MakeColorBoxes();
    void UpdateScrollBars();
    void centreView();
    void repaint();
    bool snapshot();
    void restoreBackups();
    void stamp(std::int32_t left, std::int32_t top);
    void transformPiece(bool mirror, bool flip);
    void pickColor(TPoint p, bool fromYarn);
    void closeTools();
    void showTool(platform::Panel& panel);
    void paintFrame(DrawContext* dc, int left, int top, int width);

    bool ready_ = false;
    TDravinaBitmap arrow_;
};
