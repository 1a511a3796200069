#include "colour/forms/PaletteForm.h"

#include "common/Common.h"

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
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "Palette");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Palette" : caption);
}

void TPaletteForm::AssignPalette(void*, int) {}
