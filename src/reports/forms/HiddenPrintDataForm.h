#pragma once
// The window of the report sheets (created at the first print).

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class THiddenPrintDataForm : public platform::Form {
public:
    THiddenPrintDataForm();
    ~THiddenPrintDataForm() override;

    void FormCreate();

    TStringTable Strings;
};

extern THiddenPrintDataForm* HiddenPrintDataForm;
