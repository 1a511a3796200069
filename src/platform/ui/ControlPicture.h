#pragma once
// What a control shows, painted into a picture: tests look at controls this
// way, pixel by pixel, without a screen.

#include "platform/ui/Control.h"

struct ImageRecord;

namespace platform {

// Paints the control and its children into a new 24-bit picture of the
// control's size; false when the control has no size.
bool PaintControl(const Control& control, ImageRecord& picture);

} // namespace platform
