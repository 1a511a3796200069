/*
 * Keeps a position within Min..Max and maps it to and from the thumb's place on the track between
 * the arrow squares. SetRange and SetPositionQuietly clamp without reporting. ScrollTo is the only
 * path that calls OnScroll, and the mouse handlers go through it. The thumb's length and top are
 * computed from the fields on every call, so a change to Height, Min, Max or LargeChange shows at
 * the next paint.
 */
#include "colour/ScrollStrip.h"

#include "kit/GraphicControl.h"

#include <algorithm>

void TScrollStrip::SetRange(std::int32_t min, std::int32_t max)
{
    Min = min;
    // Keeping Max at least Min gives std::clamp a valid range here and in every later clamp.
    Max = std::max(min, max);
    position_ = std::clamp(position_, Min, Max);
}

void TScrollStrip::SetPositionQuietly(std::int32_t position)
{
    position_ = std::clamp(position, Min, Max);
}

void TScrollStrip::ScrollTo(std::int32_t position)
{
    const std::int32_t p = std::clamp(position, Min, Max);
    // Nothing is reported when clamping leaves the position as it was, for example a press on the
    // lower arrow at Max.
    if (p == position_)
        return;
    position_ = p;
    if (OnScroll)
        OnScroll(p);
}

std::int32_t TScrollStrip::ThumbLength() const
{
    const std::int32_t track = trackLength();
    if (track <= 0)
        return 0;
    // The thumb's share of the track is the large step over range plus large step. With track 100,
    // Min 0, Max 30 and LargeChange 10, the span is 40 and the length is 25. The length is never
    // under 8 pixels, or under the whole track if that is shorter.
    const std::int64_t span = static_cast<std::int64_t>(Max) - Min + std::max(LargeChange, 1);
    const auto length = static_cast<std::int32_t>(track * static_cast<std::int64_t>(std::max(LargeChange, 1)) / span);
    return std::clamp(length, std::min<std::int32_t>(8, track), track);
}

std::int32_t TScrollStrip::ThumbTop() const
{
    const std::int32_t room = trackLength() - ThumbLength();
    if (Max <= Min || room <= 0)
        return trackTop();
    // The position scales into the free room: with room 75 and position 15 of 0..30, the thumb's
    // top is 37 pixels down the track.
    return trackTop() + static_cast<std::int32_t>(static_cast<std::int64_t>(room) * (position_ - Min) / (Max - Min));
}

void TScrollStrip::Paint(TCanvas& canvas) const
{
    if (!Visible || Height <= 0)
        return;
    // Pen and brush are saved here and restored at the end, so painting leaves the canvas as it
    // was.
    const TPen pen = canvas.Pen;
    const TBrush brush = canvas.Brush;
    canvas.Pen = TPen{clBtnShadow, 1, PenStyle::Solid, pmCopy};
    canvas.Brush = TBrush{clBtnFace, BrushStyle::Solid, nullptr};
    canvas.FillRect({Left, Top, Left + kWidth, Top + Height});

    // The arrows: a square at each end with a small triangle in it.
    const std::int32_t mid = Left + kWidth / 2;
    auto arrow = [&](std::int32_t top, bool up) {
        canvas.Brush.Color = clBtnFace;
        canvas.Rectangle(Left, top, Left + kWidth, top + std::min(kWidth, Height));
        canvas.Brush.Color = clBlack;
        canvas.Pen.Color = clBlack;
        const std::int32_t y0 = top + kWidth / 2 + (up ? -2 : 2);
        const std::int32_t y1 = top + kWidth / 2 + (up ? 2 : -2);
        canvas.Polygon({{mid, y0}, {mid - 4, y1}, {mid + 4, y1}});
        canvas.Pen.Color = clBtnShadow;
    };
    arrow(Top, true);
    // The lower arrow is drawn only when the strip has room for both squares.
    if (Height >= 2 * kWidth)
        arrow(Top + Height - kWidth, false);
    if (Max > Min && ThumbLength() > 0) {
        canvas.Brush.Color = 0xC8C8C8;
        canvas.Rectangle(Left + 1, ThumbTop(), Left + kWidth - 1, ThumbTop() + ThumbLength());
    }
    canvas.Pen = pen;
    canvas.Brush = brush;
}

void TScrollStrip::MouseDown(std::int32_t x, std::int32_t y)
{
    if (!Contains(x, y))
        return;
    // The arrows are tested first, then the track above and below the thumb. Only what is left
    // counts as the thumb.
    if (y < trackTop())
        ScrollTo(position_ - SmallChange);
    else if (y >= Top + Height - kWidth)
        ScrollTo(position_ + SmallChange);
    else if (y < ThumbTop())
        ScrollTo(position_ - LargeChange);
    else if (y >= ThumbTop() + ThumbLength())
        ScrollTo(position_ + LargeChange);
    else {
        dragging_ = true;
        // Keeping the press's offset inside the thumb stops the thumb from jumping to the cursor
        // while dragging.
        grab_ = y - ThumbTop();
    }
}

void TScrollStrip::MouseMove(std::int32_t y)
{
    const std::int32_t room = trackLength() - ThumbLength();
    if (!dragging_ || room <= 0 || Max <= Min)
        return;
    const std::int64_t along = std::clamp(y - grab_ - trackTop(), 0, room);
    // The nearest position to where the thumb's top now is.
    ScrollTo(Min + static_cast<std::int32_t>((along * (Max - Min) + room / 2) / room));
}
