#pragma once
// The picture viewer: shows a picture larger than its source window allows,
// kept above the other windows, scrolled by dragging, by its two scroll bars
// and by the arrow keys; copies the picture to the clipboard and saves it as a
// bitmap or JPEG file; a double click closes it.
//
// The viewer owns the picture it shows (ImageBitmap). A caller sizes the window
// and Image, creates the picture at Image's size, draws into it, either places
// the scroll bars (PlaceScrollBars) or hides them (HideScrollBars), then shows
// the window and calls Repaint. The viewer is created once at start-up and
// keeps its last picture and scroll state while hidden.

#include "pictures/DravinaBitmap.h"
#include "common/StringTable.h"
#include "common/forms/PictureViewer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdControls.h"

#include <string>

class TViewer_F : public platform::Form, public IPictureViewer {
public:
    TViewer_F();
    ~TViewer_F() override;

    platform::Image Image;
    platform::ScrollBar scHori;
    platform::ScrollBar scVert;
    platform::Panel pnCorner;
    // Out of sight; holds the keyboard focus so that the arrow keys scroll.
    platform::Edit focusEater;
    platform::PopupMenu ViewerPopupMenu;
    platform::MenuItem pmvToClipBoard;
    platform::MenuItem pmvSave;
    // Kept between saves, as a save dialog remembers its last name and filter.
    platform::FileDialogOptions SavePictureDialog;

    // The picture Image shows.
    TDravinaBitmap& ImageBitmap() { return bitmap_; }
    // Scroll bars 16 pixels thick along the right and bottom edges of the
    // client area with the corner panel between them, both at position 0,
    // Image at (0, 0).
    void PlaceScrollBars();
    // Hides both scroll bars and the corner panel, puts them at position 0 and
    // Image at (0, 0); dragging still scrolls through the hidden bars.
    void HideScrollBars();
    // Shows the picture's current pixels and paints the window at once.
    void Repaint();

    TDravinaBitmap* PrepareViewerPicture(int width, int height) override;
    TDravinaBitmap* PrepareWholePicture(int width, int height) override;
    void ShowViewerPicture() override;

    void FormCreate();
    void ImageMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void ImageMouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void ImageDblClick();
    void scHoriChange();
    void scVertChange();
    void focusEaterKeyDown(int& key, platform::ShiftState shift);
    void pmvToClipBoardClick();
    void pmvSaveClick();

private:
    // The viewer has neither menu nor frame inside its window, so its client
    // area is the window's own size, known at once also while a hidden window
    // has not laid itself out yet (callers place the bars before showing it).
    int clientAreaWidth() const { return width(); }
    int clientAreaHeight() const { return height(); }
    void endDragCursor();

    TStringTable strings_;
    TDravinaBitmap bitmap_;
    platform::Point dragStart_;
    platform::Point dragOffset_;
    // Whether a left-button drag put up the move cursor, to be taken down again.
    bool dragCursor_ = false;
};

extern TViewer_F* Viewer_F;
