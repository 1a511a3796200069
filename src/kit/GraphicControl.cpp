/*
 * Gives the windowless control its default behaviour: bounds are stored as they are given, and
 * each input method passes its call on to the matching event handler when one is set.
 */
#include "kit/GraphicControl.h"

TGraphicControl::TGraphicControl() = default;

void TGraphicControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

void TGraphicControl::Invalidate()
{
    // The count goes up even when no handler is set, so a test without a host can still see each
    // repaint request.
    ++InvalidateCount;
    if (OnInvalidate)
        OnInvalidate(this);
}

void TGraphicControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TGraphicControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TGraphicControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TGraphicControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}
