#pragma once
// Shows a windowless kit control (TGraphicControl) in a platform control:
// the host's paint hook paints it, the host's mouse events reach it in the
// same coordinates and its double-clicks as DblClick, the mouse leaving the host reaches it as CM_MOUSELEAVE
// (CM_MOUSEENTER on the way in), and its repaint requests repaint the host.
// The kit control takes the host's size; both must outlive the hosting.

#include "kit/GraphicControl.h"
#include "platform/ui/Control.h"

void HostGraphicControl(TGraphicControl& control, platform::Control& host);
