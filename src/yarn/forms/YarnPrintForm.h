#pragma once
// The yarn print window: the current printer's name, Print, Cancel and the
// printer set-up. The designer shows it modally before a real-size print.

#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"

class TYarnPrintForm : public platform::Form {
public:
    TYarnPrintForm();
    ~TYarnPrintForm() override;

    void FormCreate();
    void BtnPrinterSetupClick();
    // "<Common 87> :  <printer>" for the current printer.
    void ShowPrinter();

    platform::Label lbPrinter;
    platform::Button BtnPrint, BtnCancel, BtnPrinterSetup;
};

extern TYarnPrintForm* YarnPrintForm;
