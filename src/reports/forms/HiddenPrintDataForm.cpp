#include "reports/forms/HiddenPrintDataForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

THiddenPrintDataForm* HiddenPrintDataForm = nullptr;

THiddenPrintDataForm::THiddenPrintDataForm() : platform::Form(platform::FormKind::Normal)
{
    name = "HiddenPrintDataForm";
    onCreate = [this] { FormCreate(); };
}

THiddenPrintDataForm::~THiddenPrintDataForm()
{
    if (HiddenPrintDataForm == this)
        HiddenPrintDataForm = nullptr;
}

void THiddenPrintDataForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "HiddenPrintData", "Report Sheets");
}
