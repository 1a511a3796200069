#pragma once
// The window of the designed-yarn browser.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TYarnTableForm : public platform::Form {
public:
    TYarnTableForm();
    ~TYarnTableForm() override;

    void FormCreate();

    TStringTable Strings;
};

extern TYarnTableForm* YarnTableForm;
