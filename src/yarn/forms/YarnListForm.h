#pragma once
// The window of the yarn list of the design.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TYarnListForm : public platform::Form {
public:
    TYarnListForm();
    ~TYarnListForm() override;

    void FormCreate();

    TStringTable Strings;
};

extern TYarnListForm* YarnListForm;
