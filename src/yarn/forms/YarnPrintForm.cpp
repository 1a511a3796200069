/*
 * Builds the modal print dialog: a label naming the current printer and three buttons. Print and
 * Cancel close the window through their modal results, Ok and Cancel. Setup edits the current
 * printer's settings in the platform's printer set-up dialog. The global YarnPrintForm is cleared
 * when the window it points at is destroyed.
 */
#include "yarn/forms/YarnPrintForm.h"

#include "common/Common.h"
#include "pictures/Printer.h"
#include "platform/ui/Dialogs.h"

TYarnPrintForm* YarnPrintForm = nullptr;

TYarnPrintForm::TYarnPrintForm()
    : platform::Form(platform::FormKind::Dialog), lbPrinter(this), BtnPrint(this, "Print"), BtnCancel(this, "Cancel"),
      BtnPrinterSetup(this, "Setup")
{
    name = "YarnPrintForm";
    setCaption("Print Yarn");
    setClientSize(386, 131);
    lbPrinter.name = "lbPrinter";
    lbPrinter.setBounds(16, 20, 354, 20);
    BtnPrint.name = "BtnPrint";
    BtnPrint.setBounds(24, 84, 100, 30);
    BtnPrint.setDefault(true);
    BtnPrint.setModalResult(platform::ModalResult::Ok);
    BtnCancel.name = "BtnCancel";
    BtnCancel.setBounds(142, 84, 100, 30);
    BtnCancel.setCancel(true);
    BtnCancel.setModalResult(platform::ModalResult::Cancel);
    BtnPrinterSetup.name = "BtnPrinterSetup";
    BtnPrinterSetup.setBounds(260, 84, 100, 30);
    BtnPrinterSetup.onClick = [this] { BtnPrinterSetupClick(); };
    onCreate = [this] { FormCreate(); };
    centerOnScreen();
}

TYarnPrintForm::~TYarnPrintForm()
{
    // The global is cleared only when it points at this window, so destroying any other instance
    // leaves it alone.
    if (YarnPrintForm == this)
        YarnPrintForm = nullptr;
}

void TYarnPrintForm::FormCreate()
{
    // The caption stays "Print Yarn"; the window takes the language's font.
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    ShowPrinter();
}

void TYarnPrintForm::ShowPrinter()
{
    std::string text = StringTableText(CommonStrings, 87, "Printer") + " :  ";
    // Without a printer, or with a printer that lists no installed printers, the label keeps only
    // the translated "Printer :  " prefix.
    if (IPrinter* printer = Printer(); printer && !printer->Printers().empty())
        text += printer->PrinterName();
    lbPrinter.setCaption(text);
}

void TYarnPrintForm::BtnPrinterSetupClick()
{
    IPrinter* printer = Printer();
    // Without a usable printer the click does nothing, and the label is not refreshed either.
    if (!printer || printer->Printers().empty())
        return;
    PrinterSettings settings = printer->Settings();
    // The dialog edits a copy, and the copy is written back only when the dialog returns true. The
    // label is refreshed either way, so it shows whatever printer is now current.
    if (platform::Dialogs::PrinterSetup(settings))
        printer->SetSettings(settings);
    ShowPrinter();
}
