#include "lapping/forms/EditorForm.h"

#include "common/Common.h"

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
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "Editor");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Lapping Editor" : caption);
}

void TEditorForm::tsELShow() {}
void TEditorForm::ClearEL() {}
void TEditorForm::ShowLapping() {}

void TEditorForm::ShowPage(int page)
{
    if (page >= 1 && page <= 6)
        activePage_ = page;
}
