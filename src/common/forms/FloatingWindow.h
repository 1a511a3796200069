#pragma once
// The floating input: a borderless one-field window that asks for one number
// right where the user clicked. It is created once at start-up; callers place
// it at the mouse cursor, put the current value in, show it modally and read
// the text back when the result is OK (each with its own conversion and
// limits). Enter ends the input with OK; Escape does nothing; only closing the
// window through the system gives another result.

#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"

#include <optional>
#include <string>

// Where the window goes for a cursor position: its left at the cursor, its
// bottom at the cursor, so that the field lies just above the cursor.
platform::Point FloatingWindowOrigin(platform::Point cursor, int windowHeight);

class TFloatingWindow : public platform::Form {
public:
    TFloatingWindow();
    ~TFloatingWindow() override;

    platform::Edit edit;

    // Selects the whole text, so that typing replaces it.
    void FormActivate();
    void editKeyPress(char& key);

    // Places the window for a cursor position given in screen pixels.
    void PlaceAt(platform::Point cursor);
    // The whole input as callers run it: placed at the mouse cursor, `value`
    // shown and selected, shown modally; the text on OK, nothing otherwise.
    std::optional<std::string> Ask(const std::string& value);
};

extern TFloatingWindow* FloatingWindow;
