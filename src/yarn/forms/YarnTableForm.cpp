#include "yarn/forms/YarnTableForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

TYarnTableForm* YarnTableForm = nullptr;

TYarnTableForm::TYarnTableForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "YarnTableForm";
    onCreate = [this] { FormCreate(); };
}

TYarnTableForm::~TYarnTableForm()
{
    if (YarnTableForm == this)
        YarnTableForm = nullptr;
}

void TYarnTableForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "YarnTable", "Yarn Table");
}
