#include "capture/forms/CaptureForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"
#include "app/MainForm.h"

TCaptureForm* CaptureForm = nullptr;

TCaptureForm::TCaptureForm() : platform::Form(platform::FormKind::MdiChild)
{
    name = "CaptureForm";
    onCreate = [this] { FormCreate(); };
}

TCaptureForm::~TCaptureForm()
{
    if (CaptureForm == this)
        CaptureForm = nullptr;
}

void TCaptureForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Capture", "Capture");
    // A child window of the main frame is shown from its creation on, at its
    // arranged place.
    ArrangeWindow();
    showForm();
}

void TCaptureForm::ArrangeWindow()
{
    if (!Main)
        return;
    setBounds(0, 0, (Main->clientWidth() - 211) / 2, (Main->clientHeight() - 4) / 2);
}

void TCaptureForm::RefreshPath() { invalidate(); }
