#include "reports/forms/PrintForm.h"

#include "common/Common.h"

TPrintForm* PrintForm = nullptr;

TPrintForm::TPrintForm() : platform::Form(platform::FormKind::Dialog)
{
    name = "PrintForm";
    onCreate = [this] { FormCreate(); };
}

TPrintForm::~TPrintForm()
{
    if (PrintForm == this)
        PrintForm = nullptr;
}

void TPrintForm::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "Print");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Print" : caption);
}
