#include "yarn/forms/YarnListForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

TYarnListForm* YarnListForm = nullptr;

TYarnListForm::TYarnListForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "YarnListForm";
    onCreate = [this] { FormCreate(); };
}

TYarnListForm::~TYarnListForm()
{
    if (YarnListForm == this)
        YarnListForm = nullptr;
}

void TYarnListForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "YarnList", "Yarn List");
}
