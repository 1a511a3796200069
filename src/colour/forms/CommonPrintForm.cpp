/*
 * The print options dialog. The constructor places the controls and wires the handlers. FormCreate
 * sets the translated captions and picks the method saved in Environment.ini. Showing the window
 * and closing the printer set-up both refresh the printer's name. Hiding the window writes the
 * method back. After OK, callers read Copies, MethodIndex or MethodFlag. ShowPrinterFailure
 * reports the printer's last error, if it has one.
 */
#include "colour/forms/CommonPrintForm.h"

#include "common/Common.h"
#include "pictures/Printer.h"
#include "common/Helpers.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace {
// Looks up a shared common text by index, with the English fallback passed along for when the
// table has no text for that index.
std::string common(int index, const char* fallback) { return StringTableText(CommonStrings, index, fallback); }
} // namespace

std::string PrinterLabelText(const std::string& printerWord, const std::string& printerName)
{
    return printerWord + " : " + printerName;
}

TCommonPrintForm::TCommonPrintForm()
    : platform::Form(platform::FormKind::Dialog), lbPrinter(this), cbMethod(this, platform::ComboBox::Style::DropDownList),
      Label1(this), PageEdit(this), btnSetup(this), btnOK(this), btnCancel(this)
{
    name = "CommonPrintForm";
    setClientSize(312, 162);
    setStayOnTop(true);
    lbPrinter.name = "lbPrinter";
    lbPrinter.setBounds(16, 16, 280, 16);
    cbMethod.name = "cbMethod";
    cbMethod.setBounds(16, 44, 160, 24);
    Label1.name = "Label1";
    Label1.setBounds(192, 48, 50, 16);
    PageEdit.name = "PageEdit";
    PageEdit.setBounds(244, 44, 52, 24);
    // Bounds the spin edit to 1..100, the range Copies relies on.
    PageEdit.setMinValue(1);
    PageEdit.setMaxValue(100);
    PageEdit.setValue(1);
    btnSetup.name = "btnSetup";
    btnSetup.setBounds(16, 84, 280, 28);
    btnSetup.onClick = [this] { btnSetupClick(); };
    btnOK.name = "btnOK";
    btnOK.setBounds(60, 124, 90, 28);
    btnOK.setDefault(true);
    btnOK.setModalResult(platform::ModalResult::Ok);
    btnCancel.name = "btnCancel";
    btnCancel.setBounds(162, 124, 90, 28);
    btnCancel.setModalResult(platform::ModalResult::Cancel);
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    // Closing by OK, Cancel or the close box hides the window: the method is
    // kept whichever way it closes.
    onHide = [this] { FormClose(); };
}

TCommonPrintForm::~TCommonPrintForm() = default;

std::string TCommonPrintForm::settingsPath() const { return JoinPath(DataDir, "Environment.ini"); }

void TCommonPrintForm::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    setCaption(common(86, "Print"));
    Label1.setCaption(common(17, "Copies"));
    btnSetup.setCaption(common(18, "Printer Setup"));
    btnOK.setCaption(common(7, "OK"));
    btnCancel.setCaption(common(8, "Cancel"));
    const std::string method = common(88, "Print Method");
    cbMethod.setItems({method + " - 1", method + " - 2"});
    const platform::IniFile ini(settingsPath());
    // The stored flag maps to the list: false (also the default when the key is absent) picks the
    // first method, true the second.
    cbMethod.setItemIndex(ini.readBool("Printer", "Method", false) ? 1 : 0);
    centerOnScreen();
}

void TCommonPrintForm::showPrinterName()
{
    // Without a printer the label keeps its text.
    if (const IPrinter* printer = Printer())
        lbPrinter.setCaption(PrinterLabelText(common(87, "Printer"), printer->PrinterName()));
}

void TCommonPrintForm::FormShow() { showPrinterName(); }

void TCommonPrintForm::btnSetupClick()
{
    if (IPrinter* printer = Printer()) {
        // The settings are edited as a copy and handed back only when the set-up dialog reports
        // acceptance, so a cancelled set-up leaves the printer as it was.
        PrinterSettings settings = printer->Settings();
        if (platform::Dialogs::PrinterSetup(settings))
            printer->SetSettings(settings);
    }
    // Runs whether or not the dialog was accepted, so a printer chosen in the set-up shows at
    // once.
    showPrinterName();
}

void TCommonPrintForm::FormClose()
{
    platform::IniFile ini(settingsPath());
    // Writes true for any choice but the first, the inverse of the mapping FormCreate reads.
    ini.writeBool("Printer", "Method", cbMethod.itemIndex() != 0);
}

int TCommonPrintForm::Copies() const
{
    // The whole part of the field; the spin edit holds it within 1..100.
    return static_cast<int>(std::trunc(PageEdit.value()));
}

void ShowPrinterFailure()
{
    const IPrinter* printer = Printer();
    // With no printer the reason is empty, so nothing is shown.
    const std::string reason = printer ? printer->LastError() : std::string();
    if (!reason.empty())
        platform::Dialogs::Message(platform::MessageKind::Error, reason);
}
