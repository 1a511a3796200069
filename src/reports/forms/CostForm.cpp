#include "reports/forms/CostForm.h"

#include "common/Common.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"

TCost_F* Cost_F = nullptr;

TCost_F::TCost_F() : platform::Form(platform::FormKind::Dialog), Data(CurrentDesign().cost)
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

void TCost_F::ShowData() {}
