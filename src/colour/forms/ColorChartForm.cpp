#include "colour/forms/ColorChartForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

TColorChartForm* ColorChartForm = nullptr;

TColorChartForm::TColorChartForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "ColorChartForm";
    onCreate = [this] { FormCreate(); };
}

TColorChartForm::~TColorChartForm()
{
    if (ColorChartForm == this)
        ColorChartForm = nullptr;
}

void TColorChartForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "ColorChart", "Color Chart");
}
