#pragma once
// The print options window: the printer jobs go to (with its set-up dialog),
// the print method and the number of copies. Made by its caller for one
// print, shown modally, read and freed. The method choice is kept in
// Environment.ini, section Printer, key Method.

#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/StdControls.h"

#include <string>

class TCommonPrintForm : public platform::Form {
public:
    TCommonPrintForm();
    ~TCommonPrintForm() override;

    void FormCreate();
    void FormShow();
    void btnSetupClick();
    void FormClose();

    // What the callers read after OK.
    int Copies() const;
    int MethodIndex() const { return cbMethod.itemIndex(); }
    // 1 when the second method is chosen, else 0.
    int MethodFlag() const { return cbMethod.itemIndex() != 0 ? 1 : 0; }

    platform::Label lbPrinter;
    platform::ComboBox cbMethod;
    platform::Label Label1;
    platform::SpinEdit PageEdit;
    platform::Button btnSetup;
    platform::Button btnOK;
    platform::Button btnCancel;

private:
    void showPrinterName();
    std::string settingsPath() const;
};

// The text naming the printer, as the window shows it: "<Printer> : <name>".
std::string PrinterLabelText(const std::string& printerWord, const std::string& printerName);

// After a colour print that printed nothing or stopped part way: the
// printer's own reason in an error box, as every other print shows it (a PDF
// file whose folder cannot be written says so). A job the user called off
// (no PDF file chosen) gives no reason and shows nothing.
void ShowPrinterFailure();
