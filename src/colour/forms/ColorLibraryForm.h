#pragma once
// The window of the colour library browser.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TColorLibraryForm : public platform::Form {
public:
    TColorLibraryForm();
    ~TColorLibraryForm() override;

    void FormCreate();

    TStringTable Strings;
};

extern TColorLibraryForm* ColorLibraryForm;
