#include "yarn/forms/YarnPrintForm.h"

#include "common/Common.h"

TYarnPrintForm* YarnPrintForm = nullptr;

TYarnPrintForm::TYarnPrintForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "YarnPrintForm";
    onCreate = [this] { FormCreate(); };
}

TYarnPrintForm::~TYarnPrintForm()
{
    if (YarnPrintForm == this)
        YarnPrintForm = nullptr;
}

void TYarnPrintForm::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "YarnDesign");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Yarn Print" : caption);
}
