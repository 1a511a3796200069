#pragma once
// The picture viewer as the other windows fill it. The viewer window (in the
// application's library) implements it and registers itself while it
// exists, so that a window that shows a picture in the viewer does not depend
// on the application's library.

class TDravinaBitmap;

class IPictureViewer {
public:
    virtual ~IPictureViewer() = default;

    // Makes the viewer's window the screen's size less 20 pixels each way (or
    // less, so that it fits on the screen with its frame and both scroll
    // bars stay in sight), its
    // picture a 24-bit picture of width x height pixels at its top-left corner
    // and its scroll bars ready along the bottom and right edges at position
    // 0. The picture to draw into, or null when it cannot be had.
    virtual TDravinaBitmap* PrepareViewerPicture(int width, int height) = 0;
    // Shows a picture whole, without scroll bars: the scroll bars and their
    // corner panel are hidden, the window becomes the picture's width plus 6
    // by its height plus 29 pixels, frame included, and its picture a 24-bit
    // picture of width x height pixels. The picture to draw into, or null
    // when it cannot be had.
    virtual TDravinaBitmap* PrepareWholePicture(int width, int height) = 0;
    // Shows the window with the picture as it is now.
    virtual void ShowViewerPicture() = 0;
};

// The viewer; null before it is made and after it is gone.
IPictureViewer* PictureViewer();
void SetPictureViewer(IPictureViewer* viewer);
