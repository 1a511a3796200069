#include "yarn/forms/YarnLibForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

TYarnLibForm* YarnLibForm = nullptr;

TYarnLibForm::TYarnLibForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "YarnLibForm";
    onCreate = [this] { FormCreate(); };
}

TYarnLibForm::~TYarnLibForm()
{
    if (YarnLibForm == this)
        YarnLibForm = nullptr;
}

void TYarnLibForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "YarnList", "Yarn Library");
}
