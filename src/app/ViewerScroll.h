#pragma once
// The picture viewer's scroll arithmetic, one axis at a time.
//
// The viewer keeps each axis as a scroll-bar position in percent (0 to 100) of
// the scroll range: the picture's size less the window's client size plus the
// 16 pixels of the scroll bar that crosses that axis. A picture whose range is
// 0 or less fits in the window and does not scroll; it stays at offset 0 and no
// division by the range happens.

#include "platform/ui/Types.h"

#include <cstdint>

namespace viewer {

inline constexpr int kScrollBarThickness = 16;

// image size - client size + 16.
std::int32_t ScrollRange(std::int32_t imageSize, std::int32_t clientSize);

// The position after a drag on the picture that began at `start` (mouse
// position in picture pixels) while the picture was scrolled by `offset`, and
// ended at `current`: (offset + start - current) x 100 / range, truncated
// toward zero and kept within 0 to 100. A release where the press was leaves
// `position` as it is, so that a click never moves the picture. A picture that
// does not scroll gives 0.
std::int32_t DragPosition(std::int32_t position, std::int32_t offset, std::int32_t start, std::int32_t current,
                          std::int32_t range);

// How far the picture is scrolled for a position: position x range / 100,
// truncated; 0 for a disabled bar and for a picture that does not scroll.
std::int32_t ScrollOffset(std::int32_t position, std::int32_t range, bool enabled);

// Where the viewer opens and how large its client area is when another window
// fills it: the screen less 20 pixels each way, cut to what fits with its
// frame in `area` (the part of the screen the window may take) so that both
// scroll bars along its edges stay on the screen; never less than the two
// scroll bars. The frame is centred in `area`; left and top are the client
// area's.
struct WindowFit {
    int left = 0, top = 0, clientWidth = 0, clientHeight = 0;
    bool operator==(const WindowFit&) const = default;
};
WindowFit FitToScreen(int screenWidth, int screenHeight, const platform::Rect& area, const platform::Margins& frame);

} // namespace viewer
