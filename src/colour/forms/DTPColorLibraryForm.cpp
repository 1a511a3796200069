#include "colour/forms/DTPColorLibraryForm.h"

#include "common/Common.h"

TDTPColorLibraryForm* DTPColorLibraryForm = nullptr;

TDTPColorLibraryForm::TDTPColorLibraryForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "DTPColorLibraryForm";
    onCreate = [this] { FormCreate(); };
}

TDTPColorLibraryForm::~TDTPColorLibraryForm()
{
    if (DTPColorLibraryForm == this)
        DTPColorLibraryForm = nullptr;
}

void TDTPColorLibraryForm::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "DTPColorLibrary");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Color Library" : caption);
}

bool TDTPColorLibraryForm::FindNearestColor(std::uint8_t, std::uint8_t, std::uint8_t, std::string&) { return false; }
