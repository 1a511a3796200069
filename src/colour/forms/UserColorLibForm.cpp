#include "colour/forms/UserColorLibForm.h"

#include "common/Common.h"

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
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "UserColor");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "User Color Library" : caption);
}
