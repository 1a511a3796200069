// The design image fill against a real chart window (its check boxes are put
// back, also after a failing fill), the landscape sheet's warning in the
// print dialog, and a landscape sheet printed to a PDF file.

#include "reports/forms/HiddenPrintDataForm.h"
#include "reports/forms/PrintForm.h"

#include "common/Helpers.h"
#include "common/forms/FloatingWindow.h"
#include "document/DesignSize.h"
#include "lapping/LayerChart.h"
#include "lapping/forms/DesignForm.h"
#include "pictures/PicturePrinter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ReportPreview.h"
#include "platform/ui/ReportPrinting.h"
#include "platform/ui/ToolkitGlyphs.h"
#include "support/ScratchDataFolder.h"
#include "support/StandInMainWindow.h"

#include "../InstalledGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

using platform::DialogResponder;
using platform::ModalResult;

// Builds a design of three bars, each carrying exactly one yarn use, and creates the three forms
// the sheets fill from; tests that need the landscape warning add a second use to a bar
// themselves.
class StandardSheetForms : public testenv::ScratchDataFolderTest {
protected:
    StandardSheetForms()
    {
        SetDesignBarCount(main.design.header, main.design.layer, 3);
        for (int b = 0; b < 3; ++b) {
            auto use = std::make_unique<YarnUse>();
            use->BarIndex = b;
            main.design.layer.YarnUses.push_back(std::move(use));
        }
        FloatingWindow = platform::CreateForm<TFloatingWindow>();
        DesignForm = platform::CreateForm<TDesignForm>();
        HiddenPrintDataForm = platform::CreateForm<THiddenPrintDataForm>();
    }
    // Each form pointer is set to nullptr right after it is freed, so no later code finds a
    // pointer to a freed form.
    ~StandardSheetForms() override
    {
        platform::Form::Free(HiddenPrintDataForm);
        HiddenPrintDataForm = nullptr;
        platform::Form::Free(DesignForm);
        DesignForm = nullptr;
        platform::Form::Free(FloatingWindow);
        FloatingWindow = nullptr;
    }
    // Reads layer boxes 1 to 6 in order, so two snapshots compare equal only when every box has
    // the same state as before.
    std::vector<bool> layerBoxes() const
    {
        std::vector<bool> states;
        for (int k = 1; k <= 6; ++k)
            states.push_back(DesignForm->LayerCheck(k)->checked());
        return states;
    }

    samples::Installed<platform::ToolkitTextGlyphs> glyphs;
    StandInMainWindow main;
};

TEST_F(StandardSheetForms, DesignImageOfOneBarPutsTheCheckBoxesBack)
{
    // Box 3 is unchecked first, so the snapshot is not the form's starting state and restoring it
    // means putting back this exact mix.
    DesignForm->LayerCheck(3)->setChecked(false);
    const std::vector<bool> before = layerBoxes();
    // The last argument is the layer; it comes back in the caption "LAYER : 2" checked below.
    HiddenPrintDataForm->Fill(report::Sheet::StandardDesignImage, 0, 2);
    const report::Template& t = HiddenPrintDataForm->Sheets.Get("qrStandardDesignImage");
    EXPECT_EQ(t.cell("QRLabel138").caption, "LAYER : 2");
    EXPECT_FALSE(t.added.empty()); // the chart's tiles
    EXPECT_EQ(layerBoxes(), before);
    EXPECT_EQ(DesignForm->PrintImage, nullptr);
    HiddenPrintDataForm->ClearPrintObjects();

    // a fill that fails half way leaves the chart as it was too
    auto& cells = HiddenPrintDataForm->Sheets.Get("qrStandardDesignImage").page.elements;
    // With the caption cell gone the next fill throws part way through, which tests that the boxes
    // and PrintImage are restored on the failing path too.
    cells.erase(std::remove_if(cells.begin(), cells.end(), [](const report::Element& e) { return e.name == "QRLabel138"; }),
                cells.end());
    EXPECT_ANY_THROW(HiddenPrintDataForm->Fill(report::Sheet::StandardDesignImage, 0, 1));
    EXPECT_EQ(layerBoxes(), before);
    EXPECT_EQ(DesignForm->PrintImage, nullptr);
}

// Pixels of the chart's cursor and selection frame in a 24-bit picture.
std::size_t FramePixels(const std::uint8_t* bgr, std::size_t pixels)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = bgr + 3 * i;
        // Pixels are stored blue, green, red; this packs them with red in the low byte, e.g.
        // B=0x10, G=0x20, R=0x30 gives 0x102030, so it can be compared with kChartFrameColour.
        const auto colour = static_cast<TColor>(p[2] | (p[1] << 8) | (p[0] << 16));
        // The comparison adds 1 for a frame pixel and 0 otherwise.
        n += colour == kChartFrameColour;
    }
    return n;
}

TEST_F(StandardSheetForms, SheetsPrintTheChartWithoutItsEditingFrame)
{
    DesignForm->showForm();
    DesignForm->RedrawChart(true, true);
    const TDravinaBitmap& shown = DesignForm->ChartPicture;
    ASSERT_TRUE(shown.GetHandle());
    // Three bytes per pixel; the sizes are widened to std::size_t before multiplying.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(shown.Width) * static_cast<std::size_t>(shown.Height) * 3);
    // The row stride is Width * 3 bytes, with no padding, which matches the buffer's size.
    shown.GetRectRows(rows.data(), static_cast<std::int64_t>(shown.Width) * 3, TRect{0, 0, shown.Width, shown.Height});
    // A precondition: without frame pixels on screen, the zero count on the sheets below would
    // prove nothing.
    ASSERT_GT(FramePixels(rows.data(), rows.size() / 3), 0u); // the window shows its cursor

    // Both sheets are checked, and the pages are cleared after each so the next fill starts empty.
    for (const report::Sheet sheet : {report::Sheet::StandardDesign, report::Sheet::Simple}) {
        ASSERT_TRUE(HiddenPrintDataForm->Fill(sheet, 0));
        std::size_t images = 0, frame = 0;
        for (const auto& page : HiddenPrintDataForm->Sheets.PrintPages->pages)
            for (const auto& e : page.elements)
                if (e.kind == report::ElementKind::Image && e.picture && !e.picture->bgr.empty()) {
                    ++images;
                    frame += FramePixels(e.picture->bgr.data(), e.picture->bgr.size() / 3);
                }
        EXPECT_GT(images, 0u);
        // The sheet's number is printed if this check fails, to tell the two loop passes apart.
        EXPECT_EQ(frame, 0u) << static_cast<int>(sheet);
        HiddenPrintDataForm->ClearPrintObjects();
    }
    EXPECT_GT(FramePixels(rows.data(), rows.size() / 3), 0u);
}

TEST_F(StandardSheetForms, LandscapeWarnsWhenABarCarriesMoreThanOneYarn)
{
    // A second yarn use on bar 0 gives that bar two yarns, which is the case the warning is about.
    auto second = std::make_unique<YarnUse>();
    second->BarIndex = 0;
    main.design.layer.YarnUses.push_back(std::move(second));
    PrintForm = platform::CreateForm<TPrintForm>();
    // Item 1 of rgMode is the landscape sheet in these tests.
    PrintForm->rgMode.setItemIndex(1);
    {
        // Cancel: back to the dialog, nothing previewed
        DialogResponder r;
        r.answerMessage(ModalResult::Cancel);
        PrintForm->btPreview.click();
        ASSERT_EQ(r.shown().size(), 1u); // the warning, and no preview
        EXPECT_NE(r.shown()[0].text.find("first yarn"), std::string::npos);
        // After a cancelled warning the dialog stays open rather than ending with Yes.
        EXPECT_NE(PrintForm->modalResult(), ModalResult::Yes);
    }
    {
        // OK: the preview goes on
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        int pages = 0;
        // The preview records its page count and is closed with Cancel; one landscape page is
        // expected.
        r.answerModal([&](platform::Form& form) {
            pages = dynamic_cast<platform::ReportPreview&>(form).pageCount();
            return ModalResult::Cancel;
        });
        PrintForm->btPreview.click();
        EXPECT_EQ(r.shown().size(), 2u); // the warning, then the preview
        EXPECT_EQ(pages, 1);
    }
    platform::Form::Free(PrintForm);
    PrintForm = nullptr;
    // one yarn per bar: no warning
    main.design.layer.YarnUses.pop_back();
    PrintForm = platform::CreateForm<TPrintForm>();
    PrintForm->rgMode.setItemIndex(1);
    DialogResponder r;
    r.answerModal([](platform::Form&) { return ModalResult::Cancel; });
    PrintForm->btPreview.click();
    ASSERT_EQ(r.shown().size(), 1u);
    // The only modal shown is the preview form itself.
    EXPECT_EQ(r.shown()[0].text, "ReportPreview"); // straight to the preview
    platform::Form::Free(PrintForm);
    PrintForm = nullptr;
}

TEST_F(StandardSheetForms, LandscapeSheetPrintsToAPdfFile)
{
    // The PDF printer writes into the scratch folder; the printer in use before is saved and put
    // back once printing is done.
    platform::ToolkitPrinter pdf(DataDir);
    IPrinter* saved = Printer();
    SetPrinter(&pdf);
    const std::string file = JoinPath(DataDir, "landscape.pdf");
    // The landscape sheet is routed to the PDF printer, writing landscape.pdf on A4.
    HiddenPrintDataForm->Sheets.Get("qrSimpleLandscape").printer = PrinterSettings{kPdfPrinterName, false, file, "A4"};
    PrintForm = platform::CreateForm<TPrintForm>();
    PrintForm->rgMode.setItemIndex(1);
    PrintForm->btOk.click();
    platform::Form::Free(PrintForm);
    PrintForm = nullptr;
    SetPrinter(saved);

    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "/Page" followed by a character other than 's' matches page objects but not the "/Pages"
    // tree node, so the count is the number of pages, expected to be 1.
    const std::regex pageObject("/Type\\s*/Page[^s]");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), pageObject), std::sregex_iterator()), 1);
}

} // namespace
