#pragma once
// Push buttons, bitmap buttons and speed buttons.

#include "platform/ui/Control.h"
#include "platform/ui/Picture.h"

#include <string>

namespace platform {

class Button : public Control {
public:
    enum class Kind {
        Push,   // a plain button
        Bitmap, // a button with a glyph beside its caption
        Speed,  // a flat tool button that can stay down
    };
    explicit Button(Control* parent, const std::string& caption = {}, Kind kind = Kind::Push);

    void setCaption(const std::string& caption);
    std::string caption() const;
    // A glyph from an image file (BMP, PNG) or from pixels.
    bool setGlyphFile(const std::string& path);
    void setGlyph(const PictureView& picture);
    // Enter presses the default button of a dialog, Escape its cancel button.
    void setDefault(bool isDefault);
    void setCancel(bool isCancel);
    // Clicking sets the form's modal result before the click handler runs.
    void setModalResult(ModalResult result) { modalResult_ = result; }
    // Groups: a group index above 0 makes the buttons of one group (the
    // buttons of one parent with that index, of any kind) exclusive: one is
    // down at a time; allowAllUp lets the down button be released again.
    // Putting a button down, by a click or by setDown, releases the others;
    // setDown runs no click handler. Buttons without a group never stay down.
    void setGroupIndex(int group);
    void setAllowAllUp(bool allow) { allowAllUp_ = allow; }
    void setDown(bool down);
    bool down() const;

    // Clicks as the user does.
    void click();

private:
    void clicked();
    void releaseOthers();
    Kind kind_;
    ModalResult modalResult_ = ModalResult::None;
    bool cancel_ = false;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
};

} // namespace platform
