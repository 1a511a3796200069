#pragma once
// The window of the yarn library.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TYarnLibForm : public platform::Form {
public:
    TYarnLibForm();
    ~TYarnLibForm() override;

    void FormCreate();

    TStringTable Strings;
};

extern TYarnLibForm* YarnLibForm;
