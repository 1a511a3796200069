#include "reports/forms/PrintForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

TPrintForm* PrintForm = nullptr;

TPrintForm::TPrintForm() : platform::Form(platform::FormKind::Dialog)
{
    name = "PrintForm";
    onCreate = [this] { FormCreate(); };
}

TPrintForm::~TPrintForm()
{
    if (PrintForm == this)
        PrintForm = nullptr;
}

void TPrintForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Print", "Print");
}
