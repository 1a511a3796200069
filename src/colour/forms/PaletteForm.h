#pragma once
// The window of the working palette.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TPaletteForm : public platform::Form {
public:
    TPaletteForm();
    ~TPaletteForm() override;

    void FormCreate();

    // Binds a working palette to the window while it is visible.
    void AssignPalette(void* palette, int flag);

    TStringTable Strings;
};

extern TPaletteForm* PaletteForm;
