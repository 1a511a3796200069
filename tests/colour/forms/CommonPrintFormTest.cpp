// The print options window: its texts, the printer it names, copies, and the
// method choice kept in Environment.ini after OK and Cancel alike.

#include "colour/forms/CommonPrintForm.h"
#include "common/Common.h"
#include "pictures/PicturePrinter.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using platform::DialogResponder;
using platform::ModalResult;

namespace {

// The fixture points the global data folders at a scratch folder, loads the English common strings
// and installs its own PicturePrinter; the destructor puts back the earlier printer and folders.
class CommonPrintFormTest : public ::testing::Test {
protected:
    CommonPrintFormTest()
    {
        DataDir = data.path();
        ShippedDataDir = testenv::SourceDataFolder();
        LanguageName = "English";
        // The captions checked below, such as "Print" and "Print Method - 1", come from this
        // table, so it must be loaded before any form is created.
        LoadLanguageTable(CommonStrings, "Common");
        // The printer in place before the test is kept here so the destructor can reinstall it.
        previous = Printer();
        SetPrinter(&printer);
    }
    ~CommonPrintFormTest() override
    {
        SetPrinter(previous);
        DataDir = savedData;
        ShippedDataDir = savedShipped;
    }
    // Shows the window and lets `script` act in it before it closes.
    ModalResult run(const std::function<ModalResult(TCommonPrintForm&)>& script, int* copies = nullptr,
                    int* method = nullptr)
    {
        auto* form = platform::CreateForm<TCommonPrintForm>();
        DialogResponder r;
        // While showModal runs, the responder calls `script` on the open form, and what the script
        // returns closes the window with that result.
        r.answerModal([&](platform::Form& f) { return script(dynamic_cast<TCommonPrintForm&>(f)); });
        const ModalResult result = form->showModal();
        if (copies)
            *copies = form->Copies();
        if (method)
            *method = form->MethodFlag();
        platform::Form::Free(form);
        return result;
    }

    std::string savedData = DataDir;
    std::string savedShipped = ShippedDataDir;
    testenv::ScratchFolder data;
    PicturePrinter printer;
    IPrinter* previous = nullptr;
};

TEST_F(CommonPrintFormTest, ShowsItsTextsAndThePrinterAndReturnsCopies)
{
    int copies = 0;
    const ModalResult result = run(
        [](TCommonPrintForm& f) {
            EXPECT_EQ(f.caption(), "Print");
            EXPECT_EQ(f.lbPrinter.caption(), "Printer : Picture printer");
            EXPECT_EQ(f.cbMethod.items(), (std::vector<std::string>{"Print Method - 1", "Print Method - 2"}));
            EXPECT_EQ(f.cbMethod.itemIndex(), 0); // no setting yet
            EXPECT_EQ(f.Copies(), 1);
            // Copies reads this field once the window closes, so the test sees 3 in place of the
            // default 1.
            f.PageEdit.setValue(3);
            return ModalResult::Ok;
        },
        &copies);
    EXPECT_EQ(result, ModalResult::Ok);
    EXPECT_EQ(copies, 3);
}

TEST_F(CommonPrintFormTest, TheMethodIsKeptAfterCancelAndOfferedAgain)
{
    int method = -1;
    run(
        [](TCommonPrintForm& f) {
            f.cbMethod.setItemIndex(1);
            return ModalResult::Cancel;
        },
        nullptr, &method);
    EXPECT_EQ(method, 1);
    // The method is stored as a bool, so index 1 reads back as true, even though the window was
    // cancelled.
    EXPECT_TRUE(platform::IniFile(data.file("Environment.ini")).readBool("Printer", "Method", false));
    // A new form reads Environment.ini again, so index 1 shows up as the preselected method.
    run([](TCommonPrintForm& f) {
        EXPECT_EQ(f.cbMethod.itemIndex(), 1);
        return ModalResult::Ok;
    });
}

TEST_F(CommonPrintFormTest, SetUpChoosesThePrinterTheLabelNames)
{
    run([](TCommonPrintForm& f) {
        PrinterSettings chosen;
        chosen.printerName = kPdfPrinterName;
        DialogResponder setup;
        // The inner responder answers the printer setup dialog that the Setup button opens,
        // handing back the chosen settings.
        setup.answerPrinterSetup(chosen);
        f.btnSetup.click();
        EXPECT_EQ(f.lbPrinter.caption(), "Printer : PDF file");
        return ModalResult::Cancel;
    });
    // The setup choice stays on the fixture's printer even though the window was closed with
    // Cancel.
    EXPECT_EQ(printer.PrinterName(), "PDF file");
}

} // namespace
