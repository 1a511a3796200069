#include "yarn/forms/YarnLibForm.h"

#include "common/Common.h"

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
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "YarnList");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Yarn Library" : caption);
}
