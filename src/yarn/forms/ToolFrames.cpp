/*
 * Draws navy or blue two-pixel frames behind tool buttons.
 */
#include "yarn/forms/ToolFrames.h"

namespace yarnforms {

void SetToolFrame(platform::Shape& frame, bool on)
{
    frame.setPen({on ? platform::colors::Blue : platform::colors::Navy, 2, PenStyle::Solid, pmCopy});
}

void FrameButton(platform::Shape& frame, const platform::Button& button)
{
    frame.setBounds(button.left() - 2, button.top() - 2, button.width() + 4, button.height() + 4);
    frame.setBrush({clWhite, BrushStyle::Clear, nullptr});
    // Sent to the back so the button stays in front of its frame.
    frame.sendToBack();
    SetToolFrame(frame, false);
}

} // namespace yarnforms
