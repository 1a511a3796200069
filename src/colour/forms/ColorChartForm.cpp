#include "colour/forms/ColorChartForm.h"

#include "common/Common.h"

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
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "ColorChart");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Color Chart" : caption);
}
