#include "lapping/forms/EditorForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

TEditorForm* EditorForm = nullptr;

TEditorForm::TEditorForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "EditorForm";
    onCreate = [this] { FormCreate(); };
}

TEditorForm::~TEditorForm()
{
    if (EditorForm == this)
        EditorForm = nullptr;
}

void TEditorForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Editor", "Lapping Editor");
}

void TEditorForm::tsELShow() {}
void TEditorForm::ClearEL() {}
void TEditorForm::ShowLapping() {}

void TEditorForm::ShowPage(int page)
{
    if (page >= 1 && page <= 6)
        activePage_ = page;
}
