#pragma once
// TGraphicControl: the base of the kit's windowless controls. Such a control
// has no window of its own: it paints into whatever drawing context its host
// gives it (a window's canvas, or a picture in tests), and its host forwards
// mouse input to it as plain calls with control coordinates. Nothing here
// knows the toolkit; a window adapter of the platform layer sets the context,
// answers Invalidate and calls the mouse methods.

#include "pictures/Canvas.h"
#include "pictures/GdiTypes.h"

#include <cstdint>
#include <functional>

// The face colour of buttons and dialogs: the default background of the views.
inline constexpr TColor clBtnFace = 0xF0F0F0;
// The shaded edge of buttons and panels.
inline constexpr TColor clBtnShadow = 0xA0A0A0;
inline constexpr TColor clFuchsia = 0xFF00FF;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier keys and mouse buttons held during a mouse event.
struct TShiftState {
    bool Shift = false, Alt = false, Ctrl = false;
    bool Left = false, Right = false, Middle = false, Double = false;
};

// The messages the host sends when the mouse enters or leaves the control.
inline constexpr std::uint32_t CM_MOUSEENTER = 0xB013;
inline constexpr std::uint32_t CM_MOUSELEAVE = 0xB014;

class TGraphicControl {
public:
    using TNotifyEvent = std::function<void(TGraphicControl* sender)>;
    using TMouseEvent = std::function<void(TGraphicControl* sender, TMouseButton button, TShiftState shift, int x, int y)>;
    using TMouseMoveEvent = std::function<void(TGraphicControl* sender, TShiftState shift, int x, int y)>;

    TGraphicControl();
    virtual ~TGraphicControl() = default;
    TGraphicControl(const TGraphicControl&) = delete;
    TGraphicControl& operator=(const TGraphicControl&) = delete;

    // Place and size in the host's client area, in pixels.
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Visible = true;
    bool Enabled = true;
    // The control is being laid out in a designer: it paints only its frame.
    bool Designing = false;

    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

    // Where the control paints: a context whose (0, 0) is the control's
    // top-left corner. Without one, painting draws nothing.
    void SetPaintContext(DrawContext* dc) { canvas_.Handle = dc; }
    TCanvas* GetCanvas() { return &canvas_; }

    // Asks the host to repaint the control later (counted, so that a test
    // can tell whether a change asked for a repaint).
    void Invalidate();
    std::int32_t InvalidateCount = 0;
    TNotifyEvent OnInvalidate;

    // Painting of the control; the base draws nothing.
    virtual void Paint() {}
    // The host changed the control's size (Width and Height hold it): a
    // control that lays itself out by its size does so again.
    virtual void Resized() {}

    // Input forwarded by the host, in control coordinates.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // A double-click, after the press that made it.
    virtual void DblClick();
    // Control messages from the host (mouse enter and leave).
    virtual void Dispatch(std::uint32_t message) { (void)message; }

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnDblClick;

private:
    TCanvas canvas_{nullptr};
};
