#pragma once
// The window of the design view.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TDesignView_F : public platform::Form {
public:
    TDesignView_F();
    ~TDesignView_F() override;

    void FormCreate();

    TStringTable Strings;
};

extern TDesignView_F* DesignView_F;
