/*
 * Builds a bare named 870 x 640 window and clears its global pointer when destroyed.
 */
#include "yarn/forms/YarnLibForm.h"

TYarnLibForm* YarnLibForm = nullptr;

TYarnLibForm::TYarnLibForm() : platform::Form(platform::FormKind::Normal)
{
    name = "YarnLibForm";
    setCaption("YarnLibForm");
    setBounds(0, 0, 870, 640);
}

TYarnLibForm::~TYarnLibForm()
{
    if (YarnLibForm == this)
        YarnLibForm = nullptr;
}
