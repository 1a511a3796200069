#include "colour/forms/ColorLibraryForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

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
    LoadWindowTexts(*this, Strings, "ColorLibrary", "Color Library");
}
