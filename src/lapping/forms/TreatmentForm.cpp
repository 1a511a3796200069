#include "lapping/forms/TreatmentForm.h"

#include "common/Common.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "designfile/DesignDocument.h"

TTreatment_F* Treatment_F = nullptr;

TTreatment_F::TTreatment_F() : platform::Form(platform::FormKind::ToolWindow), Data(CurrentDesign().treatment)
{
    name = "Treatment_F";
    onCreate = [this] { FormCreate(); };
}

TTreatment_F::~TTreatment_F()
{
    if (Treatment_F == this)
        Treatment_F = nullptr;
}

void TTreatment_F::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Treatment", "Treatment Setting");
}
