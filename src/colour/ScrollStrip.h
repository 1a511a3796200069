#pragma once
// The vertical scroll bar of the windowless colour grids: a strip along the
// control's right edge with an arrow square at each end, a track and a thumb.
// It is drawn by its control and takes the mouse from it while a press began
// on it; every change of position reports the new one through OnScroll.

#include "pictures/Canvas.h"

#include <cstdint>
#include <functional>

class TScrollStrip {
public:
    static constexpr std::int32_t kWidth = 15;

    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Height = 0;
    bool Visible = true;
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    std::int32_t LargeChange = 1;
    std::int32_t SmallChange = 1;
    std::int32_t Position() const { return position_; }
    std::function<void(std::int32_t position)> OnScroll;

    bool Contains(std::int32_t x, std::int32_t y) const
    {
        return Visible && x >= Left && x < Left + kWidth && y >= Top && y < Top + Height;
    }
    // Sets the range, keeping the position inside it without reporting.
    void SetRange(std::int32_t min, std::int32_t max);
    // Moves the thumb without reporting (the control moved its view itself).
    void SetPositionQuietly(std::int32_t position);
    // Moves the thumb as the user does: reported when the position changed.
    void ScrollTo(std::int32_t position);

    void Paint(TCanvas& canvas) const;
    // The mouse in control coordinates. A press on an arrow moves by the
    // small step, on the track by the large step, and a press on the thumb
    // drags it until the release.
    void MouseDown(std::int32_t x, std::int32_t y);
    void MouseMove(std::int32_t y);
    void MouseUp() { dragging_ = false; }
    bool Dragging() const { return dragging_; }

    // The thumb's top and length along the strip, in control coordinates.
    std::int32_t ThumbTop() const;
    std::int32_t ThumbLength() const;

private:
    std::int32_t trackTop() const { return Top + kWidth; }
    std::int32_t trackLength() const { return Height - 2 * kWidth; }

    std::int32_t position_ = 0;
    bool dragging_ = false;
    std::int32_t grab_ = 0; // where in the thumb the press was
};
