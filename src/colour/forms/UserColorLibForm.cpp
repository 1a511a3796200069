#include "colour/forms/UserColorLibForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

TUserColorLibForm* UserColorLibForm = nullptr;

TUserColorLibForm::TUserColorLibForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "UserColorLibForm";
    onCreate = [this] { FormCreate(); };
}

TUserColorLibForm::~TUserColorLibForm()
{
    if (UserColorLibForm == this)
        UserColorLibForm = nullptr;
}

void TUserColorLibForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "UserColor", "User Color Library");
}
