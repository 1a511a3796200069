#pragma once
// Text glyphs installed as the program's for the life of the object, as
// start-up installs the toolkit's; the glyphs installed before come back
// afterwards. A fixture holds one to measure and draw texts in a known way:
// samples::Installed<platform::ToolkitTextGlyphs> for the program's faces, or
// glyphs of the tests' own whose widths are worked by hand.

#include "pictures/TextGlyphs.h"

namespace samples {

template <class Glyphs>
class Installed final : public Glyphs {
public:
    Installed() : previous_(TextGlyphs()) { SetTextGlyphs(this); }
    ~Installed() override { SetTextGlyphs(previous_); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    ITextGlyphs* previous_;
};

} // namespace samples
