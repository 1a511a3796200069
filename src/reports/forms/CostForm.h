#pragma once
// The window of the cost record.

#include "platform/ui/Form.h"
#include "document/CostData.h"
#include "common/StringTable.h"

class TCost_F : public platform::Form {
public:
    TCost_F();
    ~TCost_F() override;

    void FormCreate();

    // The open design's cost record.
    CostData& Data;

    void ShowData();

    TStringTable Strings;
};

extern TCost_F* Cost_F;
