#include "yarn/forms/YarnTableForm.h"

#include "common/Common.h"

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
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "YarnTable");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Yarn Table" : caption);
}
