#pragma once
// The window of the lapping text editor.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TEditorForm : public platform::Form {
public:
    TEditorForm();
    ~TEditorForm() override;

    void FormCreate();

    // Refreshes the EL page from the current design.
    void tsELShow();
    void ClearEL();
    void ShowLapping();
    // Shows the bar page tsL1 to tsL6 (1 to 6).
    void ShowPage(int page);
    int ActivePage() const { return activePage_; }

private:
    int activePage_ = 1;

    TStringTable Strings;
};

extern TEditorForm* EditorForm;
