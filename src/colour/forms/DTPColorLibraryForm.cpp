#include "colour/forms/DTPColorLibraryForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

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
    LoadWindowTexts(*this, Strings, "DTPColorLibrary", "Color Library");
}

bool TDTPColorLibraryForm::FindNearestColor(std::uint8_t, std::uint8_t, std::uint8_t, std::string&) { return false; }
