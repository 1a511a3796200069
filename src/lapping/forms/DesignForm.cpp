#include "lapping/forms/DesignForm.h"

#include "common/Common.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "designfile/DesignDocument.h"

TDesignForm* DesignForm = nullptr;

TDesignForm::TDesignForm() : platform::Form(platform::FormKind::MdiChild), Data(CurrentDesign().chart)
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
    if (IMainWindow* main = MainWindow())
        main->barsChanged();
}

void TDesignForm::ArrangeWindow()
{
    const IMainWindow* main = MainWindow();
    if (!main)
        return;
    const int width = (main->clientWidth() - 211) / 2;
    setBounds(width, 0, width, main->clientHeight() - 4);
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
