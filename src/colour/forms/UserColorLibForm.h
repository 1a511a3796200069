#pragma once
// The window of the user colour library.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TUserColorLibForm : public platform::Form {
public:
    TUserColorLibForm();
    ~TUserColorLibForm() override;

    void FormCreate();

    TStringTable Strings;
};

extern TUserColorLibForm* UserColorLibForm;
