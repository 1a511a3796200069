/*
 * Turns window, control and picture sizes into rectangles and counts without touching a window.
 * SimulationWindowBounds places the window, ArrangeSimulationControls places its controls,
 * PictureWindowOf sizes the visible part of the picture and its scroll ranges, and ViewerTilingOf
 * repeats the picture over the fixed viewer area.
 */
#include "simulation/SimulationLayout.h"

#include <algorithm>

namespace {

// The main window's command panel at the right of its client area.
constexpr int kCommandPanelWidth = 211;

} // namespace

LayoutRect SimulationWindowBounds(int mainClientWidth, int mainClientHeight, bool captureShown)
{
    // A main client 1011 pixels wide gives (1011 - 211) / 2 = 400.
    const int width = (mainClientWidth - kCommandPanelWidth) / 2;
    if (captureShown) {
        // Four pixels of the height are kept free; a client 504 high gives two halves of 250.
        const int half = (mainClientHeight - 4) / 2;
        return {0, half, width, half};
    }
    return {0, 0, width, mainClientHeight - 4};
}

SimulationControlLayout ArrangeSimulationControls(const SimulationControlSizes& s)
{
    SimulationControlLayout l;
    const int w = s.ClientWidth;
    const int h = s.ClientHeight;
    // The frame's left edge lines up with the group's, 2 pixels in from the right edge.
    l.Frame = {w - s.GroupWidth - 2, 2, s.FrameWidth, s.FrameHeight};
    l.Button = {l.Frame.Left + 2, l.Frame.Top + 2, s.FrameWidth - 4, s.FrameHeight - 4};
    l.Group = {w - s.GroupWidth - 2, s.FrameHeight + 4, s.GroupWidth, s.GroupHeight};
    if (s.CaptureShown) {
        l.Box.Left = 2;
        l.Box.Top = 2;
        // The 8 pixels are the gaps around the box, its scroll bar and the group.
        l.Box.Width = w - s.GroupWidth - s.VertBarWidth - 8;
        l.AboutShown = false;
    } else {
        l.About = {2, 2, w - s.GroupWidth - 6, l.Group.Bottom() - l.Frame.Top - 2};
        l.Box.Left = 2;
        l.Box.Top = s.FrameHeight + s.GroupHeight + 6;
        l.Box.Width = w - s.VertBarWidth - 6;
        l.AboutShown = true;
        // The about panel's contents show only when the panel reaches the system label's right
        // edge.
        l.AboutContentsShown = l.About.Width >= s.SystemLabelRight;
    }
    // The height leaves room for the horizontal bar and its gaps below the box.
    l.Box.Height = h - l.Box.Top - s.HorzBarHeight - 6;
    l.HorzBar = {l.Box.Left, l.Box.Bottom() + 2, l.Box.Width, s.HorzBarHeight};
    l.VertBar = {l.Box.Right() + 2, l.Box.Top, s.VertBarWidth, l.Box.Height};
    return l;
}

PictureWindow PictureWindowOf(std::int32_t pictureWidth, std::int32_t pictureHeight, int boxWidth, int boxHeight)
{
    PictureWindow v;
    boxWidth = std::max(boxWidth, 0);
    boxHeight = std::max(boxHeight, 0);
    pictureWidth = std::max(pictureWidth, 0);
    pictureHeight = std::max(pictureHeight, 0);
    v.Width = std::min(pictureWidth, boxWidth);
    v.Height = std::min(pictureHeight, boxHeight);
    // A picture 500 wide in a box 300 wide shows 300 pixels and scrolls up to 200.
    v.HorzMax = pictureWidth > boxWidth ? pictureWidth - boxWidth : 0;
    v.VertMax = pictureHeight > boxHeight ? pictureHeight - boxHeight : 0;
    return v;
}

ViewerTiling ViewerTilingOf(std::int32_t pictureWidth, std::int32_t pictureHeight)
{
    ViewerTiling t;
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return t;
    // A picture 700 wide gives 1800 / 700 + 1 = 3 columns at 0, 700 and 1400, the last cut to 400.
    // One wider than 1800 gives one column and is TooLarge.
    t.Columns = kViewerAreaWidth / pictureWidth + 1;
    t.Rows = kViewerAreaHeight / pictureHeight + 1;
    t.TooLarge = t.Columns == 1 || t.Rows == 1;
    for (int i = 0; i < t.Columns; ++i)
        for (int j = 0; j < t.Rows; ++j) {
            const int x = i * pictureWidth;
            const int y = j * pictureHeight;
            // A picture that exactly fills the area leaves an empty last column.
            if (x >= kViewerAreaWidth || y >= kViewerAreaHeight)
                continue;
            t.Tiles.push_back({x, y, std::min(pictureWidth, kViewerAreaWidth - x),
                               std::min(pictureHeight, kViewerAreaHeight - y)});
        }
    return t;
}
