// The design image sheet's fill: the chart window draws the print picture
// with only the chosen bar shown, and its check boxes and picture are put
// back afterwards whatever happens in between.

#include "reports/forms/HiddenPrintDataForm.h"

#include "common/forms/MainWindow.h"
#include "lapping/forms/DesignForm.h"
#include "reports/StandardSheets.h"

#include <array>

namespace {

// Restores the six bar check boxes and frees the print picture when the
// fill leaves, also by an exception.
class ChartPrintScope {
public:
    ChartPrintScope(TDesignForm& chart, bool gbNumbering, int n) : chart_(chart), gb_(gbNumbering), n_(n)
    {
        for (int k = 1; k <= 6; ++k)
            saved_[static_cast<std::size_t>(k - 1)] = box(k)->checked();
        if (n_ != 0)
            setBoxes([n](int k) { return k == n; });
    }
    ~ChartPrintScope()
    {
        if (n_ != 0)
            setBoxes([this](int k) { return saved_[static_cast<std::size_t>(k - 1)]; });
        chart_.FreePrintImage();
    }
    ChartPrintScope(const ChartPrintScope&) = delete;
    ChartPrintScope& operator=(const ChartPrintScope&) = delete;

private:
    platform::CheckBox* box(int k) { return gb_ ? chart_.BarCheck(k) : chart_.LayerCheck(k); }
    template <typename F> void setBoxes(F checkedOf)
    {
        const bool wasBusy = chart_.Busy;
        chart_.Busy = true; // no redraw per box
        for (int k = 1; k <= 6; ++k)
            box(k)->setChecked(checkedOf(k));
        chart_.Busy = wasBusy;
        chart_.UpdateBarChecks();
    }

    TDesignForm& chart_;
    bool gb_;
    int n_;
    std::array<bool, 6> saved_{};
};

} // namespace

bool THiddenPrintDataForm::FillStandardDesignImage(int chain, int n)
{
    if (IMainWindow* main = MainWindow(); main && !main->updateProductionData())
        return false;
    const report::SheetContext context = Context(chain);
    if (!DesignForm) {
        report::FillStandardDesignImage(Sheets, context, Strings, n, {});
        return true;
    }
    ChartPrintScope scope(*DesignForm, context.layerMode != 0, n);
    DesignForm->MakePrintImage();
    report::FillStandardDesignImage(Sheets, context, Strings, n,
                                    {DesignForm->PrintImage.get(), DesignForm->Zoom, DesignForm->CellWidth,
                                     DesignForm->CellHeight});
    return true;
}
