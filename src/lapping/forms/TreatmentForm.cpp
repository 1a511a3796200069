#include "lapping/forms/TreatmentForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

TTreatment_F* Treatment_F = nullptr;

TTreatment_F::TTreatment_F() : platform::Form(platform::FormKind::ToolWindow)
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

void TTreatment_F::Reset() { Data.Reset(); }
void TTreatment_F::SetCourseCount(std::int32_t count) { Data.SetCourseCount(count); }
