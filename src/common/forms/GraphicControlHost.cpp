/*
 * Binds a kit control to a platform control. It installs host handlers that forward paint and
 * mouse events to the control, converting the button and shift types, and it points the control's
 * repaint request at the host. Every handler captures both objects by reference.
 */
#include "common/forms/GraphicControlHost.h"

namespace {

TShiftState KitShift(const platform::ShiftState& s)
{
    TShiftState k;
    k.Shift = s.shift;
    k.Alt = s.alt;
    k.Ctrl = s.ctrl;
    k.Left = s.left;
    k.Right = s.right;
    k.Middle = s.middle;
    k.Double = s.doubleClick;
    return k;
}

// A left button becomes mbLeft, and so does any value outside the three listed buttons.
TMouseButton KitButton(platform::MouseButton b)
{
    switch (b) {
    case platform::MouseButton::Right:
        return mbRight;
    case platform::MouseButton::Middle:
        return mbMiddle;
    case platform::MouseButton::Left:
        break;
    }
    return mbLeft;
}

} // namespace

void HostGraphicControl(TGraphicControl& control, platform::Control& host)
{
    control.SetBounds(0, 0, host.width(), host.height());
    host.onDraw = [&control](DrawContext& dc, int width, int height) {
        if (width != control.Width || height != control.Height) {
            // The host's size changed: the control lays itself out again
            // before it paints at the new size. It is painting already, so
            // the repaint its layout asks for is not passed on.
            control.SetBounds(control.Left, control.Top, width, height);
            // OnInvalidate is detached during Resized, so the layout cannot invalidate the host
            // from inside its own paint. It is restored afterwards.
            TGraphicControl::TNotifyEvent invalidate = std::move(control.OnInvalidate);
            control.OnInvalidate = nullptr;
            control.Resized();
            control.OnInvalidate = std::move(invalidate);
        }
        // The paint context is set only for the duration of Paint, so the control keeps no pointer
        // to the host's context afterwards.
        control.SetPaintContext(&dc);
        control.Paint();
        control.SetPaintContext(nullptr);
    };
    host.onMouseDown = [&control](platform::MouseButton b, platform::ShiftState s, int x, int y) {
        control.MouseDown(KitButton(b), KitShift(s), x, y);
    };
    host.onMouseMove = [&control](platform::ShiftState s, int x, int y) { control.MouseMove(KitShift(s), x, y); };
    host.onMouseUp = [&control](platform::MouseButton b, platform::ShiftState s, int x, int y) {
        control.MouseUp(KitButton(b), KitShift(s), x, y);
    };
    host.onDblClick = [&control] { control.DblClick(); };
    host.onMouseEnter = [&control] { control.Dispatch(CM_MOUSEENTER); };
    host.onMouseLeave = [&control] { control.Dispatch(CM_MOUSELEAVE); };
    control.OnInvalidate = [&host](TGraphicControl*) { host.invalidate(); };
}
