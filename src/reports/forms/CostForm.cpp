#include "reports/forms/CostForm.h"

#include "common/Common.h"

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
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "Cost");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Total Cost" : caption);
}

void TCost_F::ResetData() { ResetCostData(Data); }
void TCost_F::ShowData() {}
bool TCost_F::WriteData(platform::BinaryStream& file) { return WriteCostData(Data, file); }
bool TCost_F::ReadData(platform::BinaryStream& file) { return ReadCostData(Data, file); }
