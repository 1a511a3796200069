#include "yarn/forms/YarnListForm.h"

#include "common/Common.h"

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
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "YarnList");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Yarn List" : caption);
}
