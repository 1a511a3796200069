#include "reports/forms/MetaDataForm.h"

#include "common/Common.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"

TMetaDataForm* MetaDataForm = nullptr;

TMetaDataForm::TMetaDataForm() : platform::Form(platform::FormKind::ToolWindow), Data(CurrentDesign().metaData)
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
    LoadWindowTexts(*this, Strings, "MetaData", "Production Data");
}

void TMetaDataForm::CollectData() {}
void TMetaDataForm::ShowData() {}
