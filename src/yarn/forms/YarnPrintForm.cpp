#include "yarn/forms/YarnPrintForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

TYarnPrintForm* YarnPrintForm = nullptr;

TYarnPrintForm::TYarnPrintForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "YarnPrintForm";
    onCreate = [this] { FormCreate(); };
}

TYarnPrintForm::~TYarnPrintForm()
{
    if (YarnPrintForm == this)
        YarnPrintForm = nullptr;
}

void TYarnPrintForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "YarnDesign", "Yarn Print");
}
