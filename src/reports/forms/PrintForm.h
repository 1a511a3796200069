#pragma once
// The window of the print dialog (created per use).

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TPrintForm : public platform::Form {
public:
    TPrintForm();
    ~TPrintForm() override;

    void FormCreate();

    TStringTable Strings;
};

extern TPrintForm* PrintForm;
