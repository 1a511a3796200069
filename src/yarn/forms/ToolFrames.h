#pragma once
// The frames behind the tool buttons of the yarn designer and its fancy
// repeat window: navy, blue while the button's tool is on.

#include "platform/ui/Buttons.h"
#include "platform/ui/Shape.h"

namespace yarnforms {

void SetToolFrame(platform::Shape& frame, bool on);
// Places `frame` two pixels around `button`, behind it, unfilled and navy.
void FrameButton(platform::Shape& frame, const platform::Button& button);

} // namespace yarnforms
