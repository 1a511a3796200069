#include "colour/forms/PaletteForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

TPaletteForm* PaletteForm = nullptr;

TPaletteForm::TPaletteForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "PaletteForm";
    onCreate = [this] { FormCreate(); };
}

TPaletteForm::~TPaletteForm()
{
    if (PaletteForm == this)
        PaletteForm = nullptr;
}

void TPaletteForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Palette", "Palette");
}

void TPaletteForm::AssignPalette(void*, int) {}
