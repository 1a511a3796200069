#include "capture/forms/CaptureForm.h"

#include "common/Common.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"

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
    const IMainWindow* main = MainWindow();
    if (!main)
        return;
    setBounds(0, 0, (main->clientWidth() - 211) / 2, (main->clientHeight() - 4) / 2);
}

void TCaptureForm::RefreshPath() { invalidate(); }
