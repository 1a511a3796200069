#pragma once
// The window of the cost record.

#include "platform/ui/Form.h"
#include "reports/CostData.h"
#include "platform/sys/BinaryStream.h"
#include "common/StringTable.h"

class TCost_F : public platform::Form {
public:
    TCost_F();
    ~TCost_F() override;

    void FormCreate();

    CostData Data;

    void ResetData();
    void ShowData();
    bool WriteData(platform::BinaryStream& file);
    bool ReadData(platform::BinaryStream& file);

    TStringTable Strings;
};

extern TCost_F* Cost_F;
