#pragma once
// An edit with an input mask of the form "00-00:00;1": each '0' takes one
// digit, every other character before the ';' is a literal that stays in the
// text, and the ";1" asks for the literals to be kept. A position not typed
// yet shows a space, and text() gives it as a space too, so an untouched
// field's text is the mask with its digits as spaces ("  -  :  ").
//
// The mask can be removed (setEditMask with an empty text) and set again at
// run time; setting it over a text fills the mask's digit positions with the
// text's characters in order, stepping over literals that match.
//
// The change handler runs on every change of the text, also on those made by
// setText and setEditMask.

#include "platform/ui/StdControls.h"

#include <string>

namespace platform {

class MaskEdit : public Edit {
public:
    explicit MaskEdit(Control* parent);
    void setEditMask(const std::string& mask);
    const std::string& editMask() const { return mask_; }
    // With a mask: literals kept, unfilled positions as spaces.
    std::string text() const;
    void setText(const std::string& text);

private:
    std::string mask_;
};

// The text an untouched field with this mask shows: "00-0000;1" gives "  -    ".
std::string EmptyMaskText(const std::string& mask);

} // namespace platform
