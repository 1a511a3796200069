#include "reports/forms/MetaDataForm.h"

#include "common/Common.h"

TMetaDataForm* MetaDataForm = nullptr;

TMetaDataForm::TMetaDataForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "MetaDataForm";
    onCreate = [this] { FormCreate(); };
}

TMetaDataForm::~TMetaDataForm()
{
    if (MetaDataForm == this)
        MetaDataForm = nullptr;
}

void TMetaDataForm::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "MetaData");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Production Data" : caption);
}

void TMetaDataForm::CollectData() {}
void TMetaDataForm::ShowData() {}
