/*
 * Shows one 24-bit picture it owns in a window kept on top, scrolled by dragging, by two scroll
 * bars and by the arrow keys through an edit kept out of sight. A caller gets the picture from
 * PrepareViewerPicture (window fitted to the screen, bars placed) or PrepareWholePicture (window
 * sized around the picture, bars hidden), draws into it, then calls ShowViewerPicture. The scroll
 * state lives in the bars' positions in percent, and their change handlers turn a position into
 * Image's negative left or top through the viewer namespace arithmetic. The popup menu copies the
 * picture to the clipboard or saves it.
 */
#include "app/ViewerForm.h"

#include "app/ViewerScroll.h"
#include "pictures/BmpCodec.h"
#include "common/Common.h"
#include "common/forms/PictureWindows.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "platform/ui/Application.h"

#include <algorithm>

TViewer_F* Viewer_F = nullptr;

TViewer_F::TViewer_F()
    : platform::Form(platform::FormKind::Dialog), Image(this), scHori(this, platform::ScrollBar::Kind::Horizontal),
      scVert(this, platform::ScrollBar::Kind::Vertical), pnCorner(this), focusEater(this), ViewerPopupMenu(this),
      pmvToClipBoard(&ViewerPopupMenu), pmvSave(&ViewerPopupMenu)
{
    name = "Viewer_F";
    setClientSize(364, 446);
    setStayOnTop(true);

    Image.name = "Image";
    Image.setBounds(0, 0, 364, 446);
    Image.setPopupMenu(&ViewerPopupMenu);
    scHori.name = "scHori";
    scHori.setBounds(120, 376, 121, 16);
    scHori.setRange(0, 100);
    scVert.name = "scVert";
    scVert.setBounds(348, 88, 16, 121);
    scVert.setRange(0, 100);
    pnCorner.name = "pnCorner";
    pnCorner.setBounds(344, 424, 16, 16);
    focusEater.name = "focusEater";
    focusEater.setBounds(0, 0, 121, 21);

    onCreate = [this] { FormCreate(); };
    // Focusing the hidden edit on every show is what routes the arrow keys to focusEaterKeyDown.
    onShow = [this] { focusEater.setFocus(); };
    // A window hidden in the middle of a left-button drag would otherwise leave the move cursor
    // up.
    onHide = [this] { endDragCursor(); };
    Image.onMouseDown = [this](platform::MouseButton b, platform::ShiftState s, int x, int y) {
        ImageMouseDown(b, s, x, y);
    };
    Image.onMouseUp = [this](platform::MouseButton b, platform::ShiftState s, int x, int y) {
        ImageMouseUp(b, s, x, y);
    };
    Image.onDblClick = [this] { ImageDblClick(); };
    scHori.onChange = [this] { scHoriChange(); };
    scVert.onChange = [this] { scVertChange(); };
    focusEater.onKeyDown = [this](int& key, platform::ShiftState s) { focusEaterKeyDown(key, s); };
    pmvToClipBoard.onClick = [this] { pmvToClipBoardClick(); };
    pmvSave.onClick = [this] { pmvSaveClick(); };
    // Registers this window as the picture viewer; the destructor undoes this only while the
    // registration still points here.
    SetPictureViewer(this);
}

TViewer_F::~TViewer_F()
{
    if (PictureViewer() == this)
        SetPictureViewer(nullptr);
    endDragCursor();
}

void TViewer_F::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);

    LoadLanguageTable(strings_, "Viewer");
    setCaption(StringTableText(strings_, 0));
    pmvToClipBoard.setCaption(StringTableText(strings_, 1));
    pmvSave.setCaption(StringTableText(strings_, 2));

    SetUpPictureSaveDialog(SavePictureDialog);

    // Above the client area's top edge, out of sight, yet still able to hold the focus.
    focusEater.setTop(-30);
}

void TViewer_F::PlaceScrollBars()
{
    const int w = clientAreaWidth(), h = clientAreaHeight();
    const int t = viewer::kScrollBarThickness;
    Image.setLeft(0);
    Image.setTop(0);
    // With the designed 364 by 446 client area: horizontal bar at (0, 430) and 348 wide, vertical
    // bar at (348, 0) and 430 high, corner at (348, 430), so the bars never overlap.
    scHori.setBounds(0, h - t, w - t, t);
    scVert.setBounds(w - t, 0, t, h - t);
    pnCorner.setBounds(w - t, h - t, t, t);
    scHori.show();
    scVert.show();
    pnCorner.show();
    // Both bars start at 0 so that a new picture opens at its top-left corner, matching Image at
    // (0, 0).
    scHori.setPosition(0);
    scVert.setPosition(0);
}

void TViewer_F::HideScrollBars()
{
    scHori.hide();
    scVert.hide();
    pnCorner.hide();
    scHori.setPosition(0);
    scVert.setPosition(0);
    Image.setLeft(0);
    Image.setTop(0);
}

void TViewer_F::Repaint()
{
    const ImageRecord* r = bitmap_.GetHandle();
    // With no pixels, as after a failed Create, the image is cleared rather than left showing an
    // earlier picture.
    if (r) {
        Image.setPicture(platform::ViewOf(*r));
    } else {
        Image.clearPicture();
    }
    repaint();
}

TDravinaBitmap* TViewer_F::PrepareViewerPicture(int width, int height)
{
    // The screen less 20 pixels would put the bottom scroll bar under the
    // screen's edge once a caption bar and the main window's menu sit above
    // the window: it takes what fits, frame included.
    const viewer::WindowFit fit =
        viewer::FitToScreen(platform::Application::ScreenWidth(), platform::Application::ScreenHeight(),
                            openingArea(), frameMargins());
    setClientSize(fit.clientWidth, fit.clientHeight);
    const platform::Rect r = bounds();
    // Keeps the size that setClientSize just produced and only moves the window to the fitted
    // place.
    setBounds(fit.left, fit.top, r.width, r.height);
    Image.setBounds(0, 0, width, height);
    // On failure nullptr is returned before the bars are placed, so the earlier bar state stays.
    if (!bitmap_.Create(width, height, 24))
        return nullptr;
    PlaceScrollBars();
    return &bitmap_;
}

TDravinaBitmap* TViewer_F::PrepareWholePicture(int width, int height)
{
    // The window's size holds its frame: what the frame takes here leaves the
    // rest to the picture.
    const platform::Margins frame = frameMargins();
    const platform::Rect r = bounds();
    // The std::max keeps each side at least one pixel when the picture is smaller than the frame.
    setBounds(r.left, r.top, std::max(width + 6 - frame.left - frame.right, 1),
              std::max(height + 29 - frame.top - frame.bottom, 1));
    Image.setBounds(0, 0, width, height);
    if (!bitmap_.Create(width, height, 24))
        return nullptr;
    HideScrollBars();
    return &bitmap_;
}

void TViewer_F::ShowViewerPicture()
{
    // The window is shown first so that the immediate paint in Repaint reaches a visible window.
    showForm();
    Repaint();
}

void TViewer_F::ImageMouseDown(platform::MouseButton button, platform::ShiftState, int x, int y)
{
    dragStart_ = {x, y};
    // The current scroll as positive pixels, because Image's left and top are negative once
    // scrolled.
    dragOffset_ = {-Image.left(), -Image.top()};
    // Any button records the drag start, but only the left one puts up the move cursor, and only
    // once per drag.
    if (button == platform::MouseButton::Left && !dragCursor_) {
        platform::Application::SetBusyCursor(platform::Cursor::SizeAll);
        dragCursor_ = true;
    }
}

void TViewer_F::ImageMouseUp(platform::MouseButton, platform::ShiftState, int x, int y)
{
    // The picture moves only now, through the scroll bars' change handlers.
    scHori.setPosition(viewer::DragPosition(scHori.position(), dragOffset_.x, dragStart_.x, x,
                                            viewer::ScrollRange(Image.width(), clientAreaWidth())));
    scVert.setPosition(viewer::DragPosition(scVert.position(), dragOffset_.y, dragStart_.y, y,
                                            viewer::ScrollRange(Image.height(), clientAreaHeight())));
    endDragCursor();
}

void TViewer_F::ImageDblClick()
{
    // The first press of the double click may have put up the move cursor, so it comes down before
    // the window closes.
    endDragCursor();
    close();
}

void TViewer_F::endDragCursor()
{
    // The flag pairs each RestoreCursor with a single SetBusyCursor, so hiding, the destructor, a
    // double click and a mouse up can all call this safely in turn.
    if (!dragCursor_)
        return;
    dragCursor_ = false;
    platform::Application::RestoreCursor();
}

void TViewer_F::scHoriChange()
{
    const int range = viewer::ScrollRange(Image.width(), clientAreaWidth());
    // A negative left slides the picture to the left: position 98 of range 416 gives a left of
    // -407.
    Image.setLeft(-viewer::ScrollOffset(scHori.position(), range, scHori.enabled()));
    repaint();
}

void TViewer_F::scVertChange()
{
    const int range = viewer::ScrollRange(Image.height(), clientAreaHeight());
    Image.setTop(-viewer::ScrollOffset(scVert.position(), range, scVert.enabled()));
    repaint();
}

void TViewer_F::focusEaterKeyDown(int& key, platform::ShiftState)
{
    ScrollByArrowKey(key, scHori, scVert);
}

void TViewer_F::pmvToClipBoardClick()
{
    // The clipboard takes 24-bit pictures; an 8- or 1-bit one goes through a
    // 24-bit copy made for the purpose.
    if (!bitmap_.GetHandle())
        return;
    // A failure to create or fill the copy ends the command without a message.
    TDravinaBitmap copy;
    if (!copy.Create(bitmap_.Width, bitmap_.Height, 24))
        return;
    if (!copy.BlitFrom(&bitmap_, 0, 0, SRCCOPY))
        return;
    imaging::copyToClipboard(*copy.GetHandle());
}

void TViewer_F::pmvSaveClick()
{
    if (!platform::Dialogs::SaveFile(SavePictureDialog))
        return;
    // The filter chosen decides the format, whatever extension was typed.
    const ImageRecord* r = bitmap_.GetHandle();
    bool saved = false;
    // Any filter index other than the two known ones returns without saving and without a message;
    // a missing picture counts as a failed save and shows the error.
    if (SavePictureDialog.filterIndex == kSaveAsJpeg)
        saved = r && jpeg::saveFile(SavePictureDialog.fileName, *r, jpeg::kDefaultJpegQuality);
    else if (SavePictureDialog.filterIndex == kSaveAsBitmap)
        saved = r && bmp::saveFile(SavePictureDialog.fileName, *r);
    else
        return;
    if (!saved)
        platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, 33));
}
