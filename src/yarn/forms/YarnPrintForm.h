#pragma once
// The window of the yarn print settings.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TYarnPrintForm : public platform::Form {
public:
    TYarnPrintForm();
    ~TYarnPrintForm() override;

    void FormCreate();

    TStringTable Strings;
};

extern TYarnPrintForm* YarnPrintForm;
