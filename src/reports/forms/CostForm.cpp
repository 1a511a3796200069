#include "reports/forms/CostForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

TCost_F* Cost_F = nullptr;

TCost_F::TCost_F() : platform::Form(platform::FormKind::Dialog)
{
    name = "Cost_F";
    onCreate = [this] { FormCreate(); };
}

TCost_F::~TCost_F()
{
    if (Cost_F == this)
        Cost_F = nullptr;
}

void TCost_F::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Cost", "Total Cost");
}

void TCost_F::ResetData() { ResetCostData(Data); }
void TCost_F::ShowData() {}
bool TCost_F::WriteData(platform::BinaryStream& file) { return WriteCostData(Data, file); }
bool TCost_F::ReadData(platform::BinaryStream& file) { return ReadCostData(Data, file); }
