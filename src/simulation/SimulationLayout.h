#pragma once
// Where the simulation window and its controls go, which part of the picture
// its view shows, and how the whole viewer tiles the picture: plain rules the
// window applies, kept here so that they are checked without a window.

#include <cstdint>
#include <vector>

struct LayoutRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool operator==(const LayoutRect&) const = default;
};

// The window in the main window's client area (the command panel takes 211
// pixels at its right): the left half; its lower half when the capture window
// is shown above it, else the whole height.
LayoutRect SimulationWindowBounds(int mainClientWidth, int mainClientHeight, bool captureShown);

// The sizes the control layout starts from.
struct SimulationControlSizes {
    int ClientWidth = 0;
    int ClientHeight = 0;
    int FrameWidth = 0;   // Shape3, the frame of the Simulation button
    int FrameHeight = 0;
    int GroupWidth = 0;   // gbSimulation
    int GroupHeight = 0;
    int HorzBarHeight = 0;
    int VertBarWidth = 0;
    int SystemLabelRight = 0; // lbSystem's right edge in the about panel
    bool CaptureShown = true;
};

struct SimulationControlLayout {
    LayoutRect Frame;
    LayoutRect Button;
    LayoutRect Group;
    LayoutRect Box;
    LayoutRect HorzBar;
    LayoutRect VertBar;
    LayoutRect About;
    bool AboutShown = false;
    bool AboutContentsShown = false;
};

// The settings group and the Simulation button keep to the right edge; the
// picture view takes the rest, beside the group when the window is half
// high, below it (with the program information above) when it is full high.
SimulationControlLayout ArrangeSimulationControls(const SimulationControlSizes& sizes);

// The part of the picture the view shows: from the scroll position, at most
// the view's size; and how far each scroll bar goes.
struct PictureWindow {
    int Width = 0;
    int Height = 0;
    int HorzMax = 0;
    int VertMax = 0;
};
PictureWindow PictureWindowOf(std::int32_t pictureWidth, std::int32_t pictureHeight, int boxWidth, int boxHeight);

// The whole viewer: the picture repeated over an area of 1800 x 1500 pixels.
inline constexpr int kViewerAreaWidth = 1800;
inline constexpr int kViewerAreaHeight = 1500;

struct ViewerTile {
    int X = 0;
    int Y = 0;
    int Width = 0;  // of the picture copied, cut at the area's edge
    int Height = 0;
    bool operator==(const ViewerTile&) const = default;
};
struct ViewerTiling {
    int Columns = 0;
    int Rows = 0;
    // The picture is wider or higher than the area: only its top-left part is
    // shown.
    bool TooLarge = false;
    std::vector<ViewerTile> Tiles; // column by column
};
// Nothing (no tiles) for an empty picture.
ViewerTiling ViewerTilingOf(std::int32_t pictureWidth, std::int32_t pictureHeight);
