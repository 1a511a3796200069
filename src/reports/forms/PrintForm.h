#pragma once
// The print dialog: made for one Print command and freed after it. The user
// chooses the sheet (style, and under Standard the data item), sets up its
// printer, previews or prints it; the choices are kept in Environment.ini.
// Every job runs fill, preview or print, and clean-up through the report
// sheets (THiddenPrintDataForm); a failure is shown, never swallowed.

#include "common/StringTable.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"
#include "reports/PrintDispatch.h"

#include <array>
#include <optional>

class TPrintForm : public platform::Form {
public:
    TPrintForm();
    ~TPrintForm() override;

    platform::Label lbPrinter;
    platform::RadioGroup rgMode;
    platform::RadioGroup rgData;
    platform::GroupBox gbOption;
    platform::RadioButton rbOption1, rbOption2, rbOption3, rbOption4, rbOption5, rbOption6, rbOption7, rbOption8;
    platform::RadioGroup rgChain;
    platform::RadioButton rbCoursePrint1, rbCoursePrint2;
    platform::Button btSetup, btPreview, btOk, btCancel;
    TStringTable Strings; // section "Print"

    platform::RadioButton& Option(int k); // 1 to 8

    void FormCreate();
    void FormShow();
    void FormDestroy();
    void btSetupClick();
    void btPreviewClick();
    void btOkClick();
    void btCancelClick();
    void rgModeClick();
    void rgDataClick();
    void rbCoursePrint1Click();
    void rbCoursePrint2Click();
    void ApplyFont();
    void UpdatePrinterLabel();

    // The row of the dispatch table for the dialog's choice.
    std::optional<report::DispatchRow> Chosen() const;
    // The checked design-image option, 1 to 8; 0 when none is checked.
    int CheckedOption() const;

private:
    void applyOptionRule();
    // False when the user cancels the warning that the landscape sheet lists
    // only each bar's first yarn (shown only when a bar carries more).
    bool confirmSheet(report::Sheet sheet);
    // Warns before a sheet whose figures divide by a zero field or that has
    // more yarns in use than rows; the job goes on.
    void warnBeforeSheet(report::Sheet sheet);
    // Runs one job; shows its failure.
    // False when the fill declined (a production number was refused).
    bool runJob(report::Sheet sheet, int option, bool preview, report::Output output);
    int barCount() const;
    // The design image's bar for the checked option: 0 the design window, 1
    // for all bars separately (its first), k - 2 for a layer option; none
    // when the design lacks that bar.
    std::optional<int> designImageBar() const;
};

extern TPrintForm* PrintForm;
