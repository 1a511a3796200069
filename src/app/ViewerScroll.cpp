/*
 * Turns the viewer's percent scroll positions into pixel offsets and back, and fits the viewer's
 * window to the screen; 64-bit intermediates keep each result within 32 bits.
 */
#include "app/ViewerScroll.h"

#include <algorithm>

namespace viewer {

std::int32_t ScrollRange(std::int32_t imageSize, std::int32_t clientSize)
{
    // Example: a picture 1000 wide in a client area 600 wide gives 1000 - 600 + 16 = 416.
    const std::int64_t range = std::int64_t(imageSize) - clientSize + kScrollBarThickness;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(range, INT32_MIN, INT32_MAX));
}

std::int32_t DragPosition(std::int32_t position, std::int32_t offset, std::int32_t start, std::int32_t current,
                          std::int32_t range)
{
    if (range <= 0)
        return 0;
    // A click without movement keeps the position, even where the offset alone would give a
    // different one.
    if (start == current)
        return position;
    // 64 bits: a drag across a large picture times 100 can pass 32 bits.
    const std::int64_t moved = std::int64_t(offset) + start - current;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(moved * 100 / range, 0, 100));
}

std::int32_t ScrollOffset(std::int32_t position, std::int32_t range, bool enabled)
{
    if (!enabled || range <= 0)
        return 0;
    return static_cast<std::int32_t>(std::int64_t(position) * range / 100);
}

WindowFit FitToScreen(int screenWidth, int screenHeight, const platform::Rect& area, const platform::Margins& frame)
{
    const int frameW = frame.left + frame.right, frameH = frame.top + frame.bottom;
    const int least = 2 * kScrollBarThickness;
    WindowFit fit;
    // Example: screen 1280, area 1300 wide, frame 8 each side: min(1260, 1284) gives 1260, and it
    // is never below 32.
    fit.clientWidth = std::max(least, std::min(screenWidth - 20, area.width - frameW));
    fit.clientHeight = std::max(least, std::min(screenHeight - 20, area.height - frameH));
    fit.left = area.left + std::max(0, (area.width - fit.clientWidth - frameW) / 2) + frame.left;
    fit.top = area.top + std::max(0, (area.height - fit.clientHeight - frameH) / 2) + frame.top;
    return fit;
}

} // namespace viewer
