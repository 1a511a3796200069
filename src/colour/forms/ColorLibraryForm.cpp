#include "colour/forms/ColorLibraryForm.h"

#include "common/Common.h"

TColorLibraryForm* ColorLibraryForm = nullptr;

TColorLibraryForm::TColorLibraryForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "ColorLibraryForm";
    onCreate = [this] { FormCreate(); };
}

TColorLibraryForm::~TColorLibraryForm()
{
    if (ColorLibraryForm == this)
        ColorLibraryForm = nullptr;
}

void TColorLibraryForm::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "ColorLibrary");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Color Library" : caption);
}
