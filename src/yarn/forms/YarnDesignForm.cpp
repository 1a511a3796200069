#include "yarn/forms/YarnDesignForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

TYarnDesignForm* YarnDesignForm = nullptr;

TYarnDesignForm::TYarnDesignForm() : platform::Form(platform::FormKind::Normal)
{
    name = "YarnDesignForm";
    onCreate = [this] { FormCreate(); };
}

TYarnDesignForm::~TYarnDesignForm()
{
    if (YarnDesignForm == this)
        YarnDesignForm = nullptr;
}

void TYarnDesignForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "YarnDesign", "Yarn Maker");
}
