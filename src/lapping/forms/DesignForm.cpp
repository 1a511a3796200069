#include "lapping/forms/DesignForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"
#include "app/MainForm.h"
#include "platform/ui/Dialogs.h"

TDesignForm* DesignForm = nullptr;

TDesignForm::TDesignForm() : platform::Form(platform::FormKind::MdiChild)
{
    name = "DesignForm";
    onCreate = [this] { FormCreate(); };
    // The bar check boxes belong to the chart's tool row, which comes with
    // the chart itself; until then they work unseen.
    for (int k = 1; k <= 6; ++k) {
        LayerCheck(k)->hide();
        BarCheck(k)->hide();
    }
}

TDesignForm::~TDesignForm()
{
    if (DesignForm == this)
        DesignForm = nullptr;
}

void TDesignForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Design", "Design");
    // A child window of the main frame is shown from its creation on, at its
    // arranged place.
    ArrangeWindow();
    showForm();
    if (Main)
        Main->UpdateBarButtons();
}

void TDesignForm::ArrangeWindow()
{
    if (!Main)
        return;
    const int width = (Main->clientWidth() - 211) / 2;
    setBounds(width, 0, width, Main->clientHeight() - 4);
}

void TDesignForm::RedrawChart(bool, bool) { invalidate(); }

platform::CheckBox* TDesignForm::LayerCheck(int k)
{
    platform::CheckBox* boxes[] = {&cbLayer1, &cbLayer2, &cbLayer3, &cbLayer4, &cbLayer5, &cbLayer6};
    return k >= 1 && k <= 6 ? boxes[k - 1] : nullptr;
}

platform::CheckBox* TDesignForm::BarCheck(int k)
{
    platform::CheckBox* boxes[] = {&cbBar1, &cbBar2, &cbBar3, &cbBar4, &cbBar5, &cbBar6};
    return k >= 1 && k <= 6 ? boxes[k - 1] : nullptr;
}
void TDesignForm::UpdateBarChecks() {}
void TDesignForm::UpdateZoomMenu() {}
void TDesignForm::ShowShift() {}

bool TDesignForm::WriteSection(platform::BinaryStream& file)
{
    if (Data.WriteSection(file))
        return true;
    platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, 69));
    return false;
}

bool TDesignForm::ReadSection(platform::BinaryStream& file)
{
    if (Data.ReadSection(file))
        return true;
    platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, 71));
    return false;
}
