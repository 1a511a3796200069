#include "reports/forms/HiddenPrintDataForm.h"

#include "common/Common.h"

THiddenPrintDataForm* HiddenPrintDataForm = nullptr;

THiddenPrintDataForm::THiddenPrintDataForm() : platform::Form(platform::FormKind::Normal)
{
    name = "HiddenPrintDataForm";
    onCreate = [this] { FormCreate(); };
}

THiddenPrintDataForm::~THiddenPrintDataForm()
{
    if (HiddenPrintDataForm == this)
        HiddenPrintDataForm = nullptr;
}

void THiddenPrintDataForm::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "HiddenPrintData");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Report Sheets" : caption);
}
