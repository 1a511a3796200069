#pragma once
// The window of the yarn designer (created on demand).

#include "platform/ui/Form.h"
#include "platform/ui/Buttons.h"
#include "common/StringTable.h"

class TYarnDesignForm : public platform::Form {
public:
    TYarnDesignForm();
    ~TYarnDesignForm() override;

    void FormCreate();

    platform::Button MakeButton{this, "Make"};

    TStringTable Strings;
};

extern TYarnDesignForm* YarnDesignForm;
