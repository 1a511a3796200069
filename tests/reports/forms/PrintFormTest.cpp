// The print dialog against a stand-in main window: enabling, restored
// settings, the printer line, and whole jobs through a backend that renders
// the pages or fails.

#include "reports/forms/HiddenPrintDataForm.h"
#include "reports/forms/PrintForm.h"

#include "common/Common.h"
#include "common/Edition.h"
#include "common/Helpers.h"
#include "pictures/PicturePrinter.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/ReportPreview.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ReportPrinting.h"
#include "platform/ui/ReportRenderer.h"
#include "platform/ui/ToolkitGlyphs.h"
#include "reports/CourseListings.h"
#include "app/LanguageDataFolder.h"
#include "document/DesignDocument.h"
#include "document/NewDesign.h"
#include "support/PdfTools.h"
#include "support/RealModalLoop.h"
#include "support/ScratchDataFolder.h"
#include "support/StandInMainWindow.h"

#include "../InstalledGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

namespace {

using platform::DialogResponder;
using platform::ModalResult;

// The page objects of a PDF file; 0 when there is no file.
std::size_t PdfPageCount(const std::string& file)
{
    // Reads the whole file as bytes; a file that cannot be opened reads as empty text, which has
    // no matches and gives 0.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The [^s] after Page keeps page-tree nodes (/Type /Pages) out of the count, so only single
    // page objects match.
    const std::regex pageObject("/Type\\s*/Page[^s]");
    return static_cast<std::size_t>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), pageObject), std::sregex_iterator()));
}

// The ink (dark pixels) of a page picture, as a mask, and the top-left corner
// of its bounding box.
struct Ink {
    // left and top are the corner of the ink's bounding box; width and height are those of the
    // whole picture.
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<bool> mask;
    // Returns false outside the picture, so neighbour probes past an edge count as no ink instead
    // of reading outside the mask.
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && mask[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

Ink InkOf(int width, int height, const std::function<int(int, int)>& luma)
{
    // left and top start at width and height so the first dark pixel lowers them; a picture
    // without ink keeps them there, with an all-false mask.
    Ink ink{width, height, width, height, std::vector<bool>(std::size_t(width) * std::size_t(height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (luma(x, y) < 128) {
                // A luma under 128 counts as ink: 127 is ink, 128 is not.
                ink.mask[std::size_t(y) * std::size_t(width) + std::size_t(x)] = true;
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
            }
    return ink;
}

// The share of a's ink that b has within a pixel of the same place, the two
// pages laid on each other at the corners of their ink.
double InkFound(const Ink& a, const Ink& b)
{
    std::size_t ink = 0, found = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!a.at(x, y))
                continue;
            ++ink;
            // Lines the two inks up at their corners: with a.left 10 and b.left 12, a's pixel at x
            // 15 is looked up at bx 17.
            const int bx = x - a.left + b.left, by = y - a.top + b.top;
            bool near = false;
            // The 3 x 3 neighbourhood lets a pixel of a count when b's ink lies one pixel off in
            // any direction, absorbing small differences between the two renderers.
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = b.at(bx + dx, by + dy);
            found += near ? 1 : 0;
        }
    // With no ink in a, the share is 0 rather than a division by zero, so an empty picture fails
    // the 0.9 checks.
    return ink ? double(found) / double(ink) : 0.0;
}

// Collapses each run of blanks to one and drops leading blanks: "  a   b " becomes "a b ".
std::string Squeezed(const std::string& s)
{
    std::string out;
    for (const char c : s)
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    return out;
}

class PrintFormTest : public testenv::ScratchDataFolderTest {
protected:
    PrintFormTest()
    {
        // Four bars are set up before any form exists, giving the Layer1 to Layer4 options the
        // tests expect.
        main.design.header.Bar = 4;
        while (main.design.layer.Bars.size() < 4)
            main.design.layer.AddBar();
        HiddenPrintDataForm = platform::CreateForm<THiddenPrintDataForm>();
        // Clears jobs left by earlier tests, so printedPages() counts only this test's jobs.
        printer().Clear();
    }
    ~PrintFormTest() override
    {
        // Resets the picture printer, the hidden form and the edition, which outlive the fixture,
        // so the next test starts from the same state.
        printer().FailAtBegin(false);
        printer().SetPrinters({"Picture printer", kPdfPrinterName});
        platform::Form::Free(HiddenPrintDataForm);
        HiddenPrintDataForm = nullptr;
        SetEditionForTests(false);
    }
    // The print dialog's stored choices are read from and written to this file in DataDir.
    static std::string settingsPath() { return JoinPath(DataDir, "Environment.ini"); }

    TPrintForm* open()
    {
        // The form is kept in the global PrintForm as well as returned; close() frees it and
        // clears the global.
        PrintForm = platform::CreateForm<TPrintForm>();
        return PrintForm;
    }
    void close(TPrintForm* form)
    {
        platform::Form::Free(form);
        PrintForm = nullptr;
    }

    samples::Installed<platform::ToolkitTextGlyphs> glyphs;
    StandInMainWindow main;
    // the picture printer the test main installs
    static PicturePrinter& printer() { return dynamic_cast<PicturePrinter&>(*Printer()); }
    std::vector<std::size_t> printedPages() const
    {
        // One entry per job, holding its page count, in job order.
        std::vector<std::size_t> pages;
        for (const auto& job : printer().Jobs())
            pages.push_back(job.pages.size());
        return pages;
    }
};

TEST_F(PrintFormTest, DesignImageOptionsFollowStyleDataAndBars)
{
    TPrintForm* f = open();
    // The data and option choices stay disabled until style index 2 is chosen.
    EXPECT_FALSE(f->rgData.enabled());
    EXPECT_FALSE(f->gbOption.enabled());
    f->rgMode.setItemIndex(2);
    EXPECT_TRUE(f->rgData.enabled());
    f->rgData.setItemIndex(2); // Design Image
    EXPECT_TRUE(f->rbOption1.enabled());
    EXPECT_TRUE(f->rbOption2.enabled());
    // 4 bars: Layer1 to Layer4 only
    const bool expected[] = {true, true, true, true, false, false};
    // Option(k) is Layer(k - 2), so with four bars k = 3 to 6 are on, and Layer5 and Layer6 are
    // off.
    for (int k = 3; k <= 8; ++k)
        EXPECT_EQ(f->Option(k).enabled(), expected[k - 3]) << k;
    // Data item 1 turns the layer options off again.
    f->rgData.setItemIndex(1);
    EXPECT_FALSE(f->rbOption3.enabled());
    // The two course-print buttons exclude each other.
    f->rbCoursePrint2.setChecked(true);
    EXPECT_FALSE(f->rbCoursePrint1.checked());
    close(f);
}

TEST_F(PrintFormTest, StoredSettingsAreRestoredWithinTheLists)
{
    {
        platform::IniFile ini(settingsPath());
        ini.writeInteger("Printer", "Style", 2);
        ini.writeInteger("Printer", "Data", 7);   // beyond the normal edition's 7 items
        ini.writeInteger("Printer", "Chain", 1);
        ini.writeInteger("Printer", "Option", 8); // Layer6 of a 4-bar design
    }
    // Stored values are kept within what the lists offer: Data 7 lies past the last index, 6, and
    // becomes 6. Option 8 names Layer6, which is disabled for four bars, so option 1 is checked.
    TPrintForm* f = open();
    EXPECT_EQ(f->rgMode.itemIndex(), 2);
    EXPECT_EQ(f->rgData.itemIndex(), 6); // mm/Rack Data
    EXPECT_EQ(f->rgChain.itemIndex(), 1);
    EXPECT_EQ(f->CheckedOption(), 1);
    f->rgData.setItemIndex(4);
    f->rbOption3.setChecked(true);
    close(f); // writes the settings back
    const platform::IniFile ini(settingsPath());
    // Closing wrote the changed choices back: data 4 and option 3.
    EXPECT_EQ(ini.readInteger("Printer", "Data", -1), 4);
    EXPECT_EQ(ini.readInteger("Printer", "Option", -1), 3);
}

TEST_F(PrintFormTest, PrinterLineShowsTheChosenSheetsSlot)
{
    // Each of the eight slots gets a distinct name, so the caption shows which slot was used.
    for (int slot = 0; slot < 8; ++slot)
        HiddenPrintDataForm->PrinterNames[static_cast<std::size_t>(slot)] = "printer " + std::to_string(slot);
    // The same data item maps to another slot when zorvik is set: item 4 goes to slot 7 without it
    // and to slot 6 with it, and item 5 reaches slot 7 with it.
    const struct { bool zorvik; int data; const char* printer; } cases[] = {
        {false, 4, "printer 7"}, {true, 4, "printer 6"}, {true, 5, "printer 7"}};
    for (const auto& c : cases) {
        SetEditionForTests(c.zorvik);
        TPrintForm* f = open();
        f->rgMode.setItemIndex(2);
        f->rgData.setItemIndex(c.data);
        const std::string line = f->lbPrinter.caption();
        // The caption ends with the nine characters of the slot's name, such as "printer 7".
        EXPECT_EQ(line.substr(line.size() - 9), c.printer) << c.zorvik << "/" << c.data;
        // Course Data has no slot: the line stays
        f->rgData.setItemIndex(c.zorvik ? 6 : 5);
        EXPECT_EQ(f->lbPrinter.caption(), line);
        close(f);
    }
}

TEST_F(PrintFormTest, PrinterLineNamesThePdfWriterInTheDialogsLanguage)
{
    const struct { const char* language; const char* pdf; } cases[] = {
        {"English", "PDF file"}, {"Korean", "PDF \xED\x8C\x8C\xEC\x9D\xBC"}, {"Chinese", "PDF \xE6\x96\x87\xE4\xBB\xB6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        testenv::LanguageDataFolder language(c.language);
        // Slot 1 holds the PDF writer and slot 0 a named queue, so the two styles show the
        // translated name and the queue's own name.
        HiddenPrintDataForm->PrinterNames[1] = kPdfPrinterName; // the Simple sheet's slot
        HiddenPrintDataForm->PrinterNames[0] = "Office Laser";
        TPrintForm* f = open();
        EXPECT_EQ(f->lbPrinter.caption(), StringTableText(CommonStrings, 87) + " : " + c.pdf);
        f->rgMode.setItemIndex(1); // Simple Landscape: a print queue keeps its own name
        EXPECT_EQ(f->lbPrinter.caption(), StringTableText(CommonStrings, 87) + " : Office Laser");
        close(f);
    }
}

TEST_F(PrintFormTest, SetupStoresTheTemplatesPrinter)
{
    TPrintForm* f = open();
    DialogResponder r;
    // The dialog opens on the Simple sheet, so the setup answer lands in slot 1 and in the
    // qrSimple template.
    r.answerPrinterSetup(PrinterSettings{"PDF file", false, "", ""});
    f->btSetup.click();
    EXPECT_EQ(HiddenPrintDataForm->PrinterNames[1], "PDF file");
    EXPECT_EQ(HiddenPrintDataForm->Sheets.Get("qrSimple").printer.printerName, "PDF file");
    const std::string line = f->lbPrinter.caption();
    EXPECT_EQ(line.substr(line.size() - 8), "PDF file");
    close(f);
}

TEST_F(PrintFormTest, PreviewShowsTheSimpleSheetAndClearsTheJob)
{
    // 120 remarks make the Simple sheet longer than a page, so the preview must show two or more
    // pages.
    for (int i = 0; i < 120; ++i)
        main.design.metaData.Remarks.push_back("remark " + std::to_string(i));
    TPrintForm* f = open();
    DialogResponder r;
    int pages = 0;
    r.answerModal([&](platform::Form& form) {
        pages = dynamic_cast<platform::ReportPreview&>(form).pageCount();
        // Cancelling the preview still leaves the dialog's result at Yes, as checked below.
        return ModalResult::Cancel;
    });
    f->btPreview.click();
    EXPECT_GE(pages, 2);
    // The production data is fetched once for the job.
    EXPECT_EQ(main.productionUpdates, 1);
    EXPECT_EQ(f->modalResult(), ModalResult::Yes);
    // Sheets.Clear() holds once the job's print objects are gone after the preview.
    EXPECT_TRUE(HiddenPrintDataForm->Sheets.Clear());
    EXPECT_TRUE(f->enabled());
    close(f);
}

TEST_F(PrintFormTest, FailedPrintIsShownAndTheJobStillCleared)
{
    TPrintForm* f = open();
    // The picture printer fails at the start of a job; the message shown carries its error text.
    printer().FailAtBegin(true);
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    f->btOk.click();
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_FALSE(r.shown()[0].text.empty()); // the printer's own reason
    EXPECT_TRUE(printer().Jobs().empty());
    EXPECT_TRUE(HiddenPrintDataForm->Sheets.Clear());
    close(f);

    printer().FailAtBegin(false);
    f = open();
    f->btOk.click();
    // One page only: the failed job left no pages behind to print with this one.
    ASSERT_EQ(printedPages(), std::vector<std::size_t>{1}); // exactly this job's page, nothing of the last
    EXPECT_EQ(f->modalResult(), ModalResult::Ok);
    close(f);
}

TEST_F(PrintFormTest, RefusedProductionNumberEndsTheJobBeforeAnythingPrints)
{
    // the production window has already said which field holds no number
    main.productionDataRefused = true;
    const struct {
        const char* name;
        int style, data;
        bool allLayers, preview;
    } cases[] = {
        {"Simple, OK", 0, 0, false, false},
        {"Simple, Preview", 0, 0, false, true},
        {"Design Image of the design window, OK", 2, 2, false, false},
        {"Design Image, all layers separately, OK", 2, 2, true, false},
        {"Yarn Data, Preview", 2, 3, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so each case's single refusal is counted alone.
        main.productionUpdates = 0;
        TPrintForm* f = open();
        f->rgMode.setItemIndex(c.style);
        f->rgData.setItemIndex(c.data);
        if (c.allLayers)
            f->rbOption2.setChecked(true);
        DialogResponder r; // no preview and no message is expected
        if (c.preview)
            f->btPreview.click();
        else
            f->btOk.click();
        EXPECT_TRUE(r.shown().empty());
        EXPECT_TRUE(printer().Jobs().empty());
        EXPECT_EQ(main.productionUpdates, 1); // one refusal ends every bar's job
        EXPECT_TRUE(HiddenPrintDataForm->Sheets.Clear());
        EXPECT_TRUE(f->enabled());
        close(f);
    }
}

TEST_F(PrintFormTest, AllLayersSeparatelyPrintsOneJobPerBar)
{
    TPrintForm* f = open();
    f->rgMode.setItemIndex(2);
    f->rgData.setItemIndex(2);
    f->rbOption2.setChecked(true);
    f->btOk.click();
    // Four bars give four jobs, one per bar.
    EXPECT_EQ(printedPages().size(), 4u);
    close(f);
}

TEST_F(PrintFormTest, AllLayersSeparatelyToAPdfFileAsksOnceAndWritesOneFile)
{
    ASSERT_TRUE(testenv::PopplerInstalled()) << "poppler-utils is needed (scripts/install-deps.sh)";
    platform::ToolkitPrinter pdf(DataDir);
    IPrinter* saved = Printer();
    // ToolkitPrinter writes real PDF files into DataDir; the saved picture printer is put back
    // before the checks and before the fixture's destructor.
    SetPrinter(&pdf);
    // No file is named, so printing asks for one, and the responder holds a single save answer.
    HiddenPrintDataForm->Sheets.Get("qrStandardDesignImage").printer =
        PrinterSettings{kPdfPrinterName, false, "", "A4"};
    const std::string file = JoinPath(DataDir, "layers.pdf");
    {
        // One question for the four bars (another would fail the test).
        DialogResponder r;
        r.answerSaveFile(file);
        TPrintForm* f = open();
        f->rgMode.setItemIndex(2);
        f->rgData.setItemIndex(2);
        f->rbOption2.setChecked(true);
        f->btOk.click();
        close(f);
        EXPECT_EQ(r.shown().size(), 1u);
    }
    SetPrinter(saved);
    // One page a bar, in one file, and nothing else left in the folder.
    EXPECT_EQ(testenv::PdfPageCount(file), 4);
    std::vector<std::string> written;
    // Any other .pdf in the folder would mean that a bar wrote a file of its own.
    for (const auto& e : std::filesystem::directory_iterator(DataDir))
        if (e.path().filename().string().find(".pdf") != std::string::npos)
            written.push_back(e.path().filename().string());
    EXPECT_EQ(written, std::vector<std::string>{"layers.pdf"});
}

TEST_F(PrintFormTest, MissingBarPreviewShowsTheMessage)
{
    TPrintForm* f = open();
    f->rgMode.setItemIndex(2);
    f->rgData.setItemIndex(2);
    // Forces the option on while four bars exist; the header then drops to three, so Layer4 is
    // missing only when printing.
    f->rbOption6.setEnabled(true);
    f->rbOption6.setChecked(true); // Layer4 exists
    main.design.header.Bar = 3;    // and is gone
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    f->btPreview.click();
    EXPECT_EQ(r.shown().size(), 1u);
    f->btOk.click(); // nothing on OK
    EXPECT_TRUE(printedPages().empty());
    close(f);
}

// A PDF file that cannot be written says why in the same words whichever
// way it was printed: the print dialog's OK, or Print in the preview (which
// prints outside the dialog's job and reached the preview window's guard,
// "Unknown Error in ReportPreview").
TEST_F(PrintFormTest, APdfFileThatCannotBeWrittenSaysWhyFromEveryPrint)
{
    platform::ToolkitPrinter pdf(DataDir);
    IPrinter* saved = Printer();
    SetPrinter(&pdf);
    // The folder does not exist, so the PDF cannot be created there.
    const std::string file = JoinPath(JoinPath(DataDir, "no such folder"), "x.pdf");
    HiddenPrintDataForm->Sheets.Get("qrSimple").printer = PrinterSettings{kPdfPrinterName, false, file, "A4"};
    const struct {
        const char* name;
        std::function<void(TPrintForm&, DialogResponder&)> print;
    } ways[] = {
        {"OK",
         [](TPrintForm& f, DialogResponder& r) {
             // Each way answers exactly the one message it is expected to show.
             r.answerMessage(ModalResult::Ok);
             f.btOk.click();
         }},
        {"Print in the preview",
         [](TPrintForm& f, DialogResponder& r) {
             // The preview's own Print button prints outside the dialog's job.
             r.answerModal([](platform::Form& form) {
                 dynamic_cast<platform::ReportPreview&>(form).btPrint.click();
                 return ModalResult::Cancel;
             });
             r.answerMessage(ModalResult::Ok);
             f.btPreview.click();
         }},
    };
    std::vector<std::string> said;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        DialogResponder r;
        TPrintForm* f = open();
        way.print(*f, r);
        close(f);
        std::vector<std::string> errors;
        for (const auto& shown : r.shown())
            if (shown.kind == DialogResponder::Kind::Message)
                errors.push_back(shown.text);
        ASSERT_EQ(errors.size(), 1u);
        said.push_back(errors.front());
        // The text must not be the preview's generic guard message.
        EXPECT_EQ(said.back().find("Unknown Error"), std::string::npos) << said.back();
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    SetPrinter(saved);
    ASSERT_EQ(said.size(), 2u);
    // Both ways give the same reason, and it is not empty.
    EXPECT_EQ(said[1], said[0]);
    EXPECT_FALSE(said[0].empty());
}

TEST_F(PrintFormTest, SimpleSheetPrintsToAPdfFileWithEveryPage)
{
    for (int i = 0; i < 120; ++i)
        main.design.metaData.Remarks.push_back("remark " + std::to_string(i));
    // Fills the Simple sheet once to learn its page count, then clears it so the dialog's print
    // fills it again from empty.
    HiddenPrintDataForm->FillSimple(0);
    const std::size_t pages = HiddenPrintDataForm->Sheets.PrintPages->pages.size();
    HiddenPrintDataForm->ClearPrintObjects();
    ASSERT_GE(pages, 2u);

    platform::ToolkitPrinter pdf(DataDir);
    IPrinter* saved = Printer();
    SetPrinter(&pdf);
    const std::string file = JoinPath(DataDir, "sheet.pdf");
    HiddenPrintDataForm->Sheets.Get("qrSimple").printer = PrinterSettings{kPdfPrinterName, false, file, "A4"};
    TPrintForm* f = open();
    f->btOk.click();
    close(f);
    SetPrinter(saved);

    EXPECT_EQ(PdfPageCount(file), pages);
}

TEST_F(PrintFormTest, SimpleSheetPdfHoldsItsTextsInAFontIsSmallAndMatchesThePreview)
{
    ASSERT_TRUE(testenv::PopplerInstalled()) << "poppler-utils is needed (scripts/install-deps.sh)";
    main.design.header.FilePath = JoinPath(DataDir, "Mesh42.kiv");
    main.design.header.FabricCode = "FC-7731";
    // Gives bar 0 a lapping, so QRRichText20 holds a line to look for in the PDF text.
    main.design.BarAt(0)->ChainLinks = {{1, 0, 0}, {1, 2, 0}, {2, 3, 0}, {2, 1, 0}};
    HiddenPrintDataForm->FillSimple(0);
    const std::vector<report::Page> pages = HiddenPrintDataForm->Sheets.PrintPages->pages;
    HiddenPrintDataForm->ClearPrintObjects();
    ASSERT_FALSE(pages.empty());
    // The first line of the first non-empty QRRichText20 cell on the first page.
    std::string lapping;
    for (const auto& e : pages.front().elements)
        if (e.name == "QRRichText20" && !e.lines.empty() && lapping.empty())
            lapping = e.lines.front();
    ASSERT_FALSE(lapping.empty());

    // No file set up: the save dialog offers the design's name.
    platform::ToolkitPrinter pdf(DataDir);
    IPrinter* saved = Printer();
    SetPrinter(&pdf);
    // The save answer names a different file, so the offered name is checked only through what the
    // dialog showed.
    const std::string file = JoinPath(DataDir, "asked.pdf");
    HiddenPrintDataForm->Sheets.Get("qrSimple").printer = PrinterSettings{kPdfPrinterName, false, "", "A4"};
    {
        DialogResponder r;
        r.answerSaveFile(file);
        TPrintForm* f = open();
        f->btOk.click();
        close(f);
        ASSERT_EQ(r.shown().size(), 1u);
        // The offered name is the design's file name with .pdf in place of .kiv.
        EXPECT_EQ(r.shown()[0].text, "Mesh42.pdf");
    }
    SetPrinter(saved);

    const std::string text = testenv::PdfText(file);
    // The design's name appears in capitals in the printed text.
    EXPECT_NE(text.find("MESH42"), std::string::npos) << text;
    EXPECT_NE(text.find("FC-7731"), std::string::npos) << text;
    // pdftotext gives a run of blanks as one
    EXPECT_NE(Squeezed(text).find(Squeezed(lapping)), std::string::npos) << lapping << "\n" << text;
    const std::string fonts = testenv::PdfFonts(file);
    EXPECT_GE(std::count(fonts.begin(), fonts.end(), '\n'), 3) << fonts;
    // The file must stay under 200 KB.
    EXPECT_LT(std::filesystem::file_size(file), 200u * 1024u);

    // The preview's picture of the first page and the PDF's, both at 96 dots
    // an inch, carry the same ink in the same places.
    const report::Picture preview = platform::RenderReportPicture(pages.front(), 96);
    const testenv::PdfRaster printed = testenv::RenderPdfPage(file, 1, 96);
    ASSERT_GT(printed.width, 0);
    // Preview pixels take three bytes each; their plain average is the luma.
    const Ink a = InkOf(preview.width, preview.height, [&](int x, int y) {
        const std::uint8_t* p = preview.row(y) + std::size_t(x) * 3;
        return (p[0] + p[1] + p[2]) / 3;
    });
    const Ink b = InkOf(printed.width, printed.height, [&](int x, int y) {
        // The raster packs each pixel as 0xRRGGBB, and the three channels are averaged the same
        // way as the preview's.
        const std::uint32_t c = printed.at(x, y);
        return int(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
    });
    // Checked both ways, so neither page may hold much ink the other lacks.
    EXPECT_GT(InkFound(a, b), 0.9);
    EXPECT_GT(InkFound(b, a), 0.9);
}

// The production window keeps its memo as one entry with the lines joined by
// CR LF; every sheet that prints the memo shows each of its lines on a line
// of its own, and the memo cell is three lines high.
TEST_F(PrintFormTest, AMemoOfThreeLinesPrintsOnThreeLines)
{
    main.design.metaData.Remarks = {"Heat set 190 C\r\nstripe\r\nwash at 40"};
    const struct { report::Sheet sheet; const char* memo; } sheets[] = {
        {report::Sheet::Simple, "QRRichText24"},
        {report::Sheet::StandardDesign, "QRRichText39"},
        {report::Sheet::StandardYarn, "QRRichText57"},
    };
    for (const auto& c : sheets) {
        SCOPED_TRACE(c.memo);
        // Fill returns true when the sheet is built; its pages are copied and the objects cleared
        // before the checks.
        ASSERT_TRUE(HiddenPrintDataForm->Fill(c.sheet, 0));
        const std::vector<report::Page> pages = HiddenPrintDataForm->Sheets.PrintPages->pages;
        HiddenPrintDataForm->ClearPrintObjects();
        const report::Page* page = nullptr;
        const report::Element* memo = nullptr;
        for (const auto& p : pages)
            for (const auto& e : p.elements)
                if (e.name == c.memo) {
                    // If the name occurs more than once, the last matching cell is kept.
                    page = &p;
                    memo = &e;
                }
        ASSERT_TRUE(memo);
        EXPECT_EQ(memo->height, 3 * report::kLineHeight);
        // the cell alone on a page, drawn at one pixel a unit: ink in each line's band
        report::Page alone = *page;
        // Only the memo is kept, so any ink found in a band comes from no other cell.
        alone.elements = {*memo};
        const report::Picture picture = platform::RenderReportPicture(alone, 96);
        for (int line = 0; line < 3; ++line) {
            bool ink = false;
            // Each line's band runs from top + line x kLineHeight to the next line's start.
            for (int y = memo->top + line * report::kLineHeight; y < memo->top + (line + 1) * report::kLineHeight; ++y)
                for (int x = memo->left; x < memo->left + memo->width && !ink; ++x) {
                    const std::uint8_t* px = picture.row(y) + std::size_t(x) * 3;
                    // A pixel whose channels average under 128 is ink, the same threshold as
                    // InkOf.
                    ink = px[0] + px[1] + px[2] < 3 * 128;
                }
            EXPECT_TRUE(ink) << "line " << line;
        }
        // nothing placed after the memo starts above its last line
        for (const auto& e : page->elements) {
            // Comparing addresses within the same vector picks the elements after the memo in list
            // order; shapes are exempt.
            if (&e > memo && e.kind != report::ElementKind::Shape) {
                EXPECT_GE(e.top, memo->top + memo->height) << e.name;
            }
        }
    }
}

TEST_F(PrintFormTest, TheLargestDesignsListingsPrintAsTextUnderFiveMegabytes)
{
    ASSERT_TRUE(testenv::PopplerInstalled()) << "poppler-utils is needed (scripts/install-deps.sh)";
    DesignDocument design;
    // Six bars of 5000 courses each.
    samples::SetNewDesign(design.header, design.layer, 6, 5000);
    std::array<std::string, 6> el;
    for (int b = 0; b < 6; ++b) {
        Kiv& bar = *design.BarAt(b);
        for (std::size_t i = 0; i < bar.CourseStates.size(); ++i)
            bar.CourseStates[i].MmPerRack = 1700 + static_cast<std::int32_t>(i % 2);
        // Each bar's lapping text gets 5000 lines, with repeat counts cycling from 1 to 7.
        for (int c = 0; c < 5000; ++c)
            el[static_cast<std::size_t>(b)] += "(1,0 1,2 2,3 2,1) x " + std::to_string(c % 7 + 1) + "\n";
    }
    struct Listing {
        const char* file;
        std::vector<report::Page> pages;
    };
    const Listing listings[] = {{"course.pdf", report::CourseListingPages(el, 6, 0, true)},
                                {"mmrack.pdf", report::MmRackListingPages(design, 0)}};
    platform::ToolkitPrinter pdf(DataDir);
    IPrinter* saved = Printer();
    SetPrinter(&pdf);
    for (const Listing& listing : listings) {
        const std::string file = JoinPath(DataDir, listing.file);
        // Prints the pages directly, without the dialog, with the file already set in the
        // settings.
        platform::PrintReportPages({"Lorvane", PrinterSettings{kPdfPrinterName, false, file, "A4"}, &listing.pages});
        EXPECT_EQ(testenv::PdfPageCount(file), int(listing.pages.size())) << listing.file;
        // Each listing must stay under 5 MB.
        EXPECT_LT(std::filesystem::file_size(file), 5u * 1024u * 1024u) << listing.file;
        // the last page's text is there as text
        EXPECT_FALSE(testenv::PdfText(file, int(listing.pages.size())).empty()) << listing.file;
    }
    SetPrinter(saved);
}

// In the face the program prints the listings in, measured by the toolkit:
// a run line with four-digit courses ends before the dash-dot rule of the
// next column (20 widths of "A" on, less 15), the fifth column's lines stay
// inside the listing area, and 83 lines of "A" fit its height.
TEST_F(PrintFormTest, MmRackRunLinesEndBeforeTheNextColumnsRule)
{
    DesignDocument design;
    samples::SetNewDesign(design.header, design.layer, 1, 5000);
    Kiv& bar = *design.BarAt(0);
    for (std::size_t i = 0; i < bar.CourseStates.size(); ++i)
        bar.CourseStates[i].MmPerRack = 1700 + static_cast<std::int32_t>(i % 2); // 5,000 runs
    const auto pages = report::MmRackListingPages(design, 0);
    report::ListingMeasure measure;
    // The measured width of "A" and the line height in the listing's face.
    const std::int32_t w = measure.charWidth(), h = measure.lineHeight();
    EXPECT_LE(83 * h, report::kListingHeight);
    EXPECT_LE(report::kListingTop + 85 * h, report::kPageLong); // a heading on line 84
    std::size_t runs = 0;
    for (const auto& page : pages)
        for (const auto& e : page.elements) {
            if (e.kind != report::ElementKind::Label)
                continue;
            // The label's column is its offset from the listing's left over the 20-character
            // column width; with w 8, a label at kListingLeft + 330 falls in column 330 / 160 = 2.
            const std::int32_t column = (e.left - report::kListingLeft) / (20 * w);
            const std::int32_t end = e.left + report::TextWidth(e.font, e.caption);
            // The label must end more than 15 units before the next column's start, where that
            // column's dash-dot rule is drawn.
            EXPECT_LT(end, report::kListingLeft + 20 * w * (column + 1) - 15) << e.caption << " in column " << column;
            EXPECT_LE(end, report::kListingLeft + report::kListingWidth) << e.caption;
            EXPECT_GE(e.width, report::TextWidth(e.font, e.caption)) << e.caption; // the cell holds its text
            runs += e.caption.find('~') != std::string::npos ? 1 : 0;
        }
    // 5000 alternating courses make 5000 run labels.
    EXPECT_EQ(runs, 5000u);
}

TEST_F(PrintFormTest, CourseDataOutsideElModeShowsTheNotice)
{
    TPrintForm* f = open();
    f->rgMode.setItemIndex(2);
    f->rgData.setItemIndex(5); // Course Data
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    // Without EL mode, Course Data prints nothing and only the notice is shown.
    f->btOk.click();
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, "Set EL mode to print.");
    EXPECT_EQ(r.shown()[0].caption, "Notice");
    EXPECT_TRUE(printedPages().empty());
    EXPECT_TRUE(HiddenPrintDataForm->Sheets.Clear());
    close(f);
}

TEST_F(PrintFormTest, CostSheetWarnsOfAZeroDivisorAndGoesOn)
{
    // With CAPA at zero the sheet warns once, naming CAPA, and still prints its single page.
    main.design.cost.CAPA = 0;
    TPrintForm* f = open();
    f->rgMode.setItemIndex(2);
    f->rgData.setItemIndex(4); // Cost Data
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    f->btOk.click();
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_NE(r.shown()[0].text.find("CAPA"), std::string::npos);
    EXPECT_EQ(printedPages(), std::vector<std::size_t>{1});
    EXPECT_TRUE(HiddenPrintDataForm->Sheets.Clear());
    close(f);
}

TEST_F(PrintFormTest, MmRackListingPrintsToAPdfFile)
{
    for (int b = 0; b < 4; ++b) {
        Kiv& bar = *main.design.BarAt(b);
        // Each bar gets 300 chain links and 300 course states with alternating mm per rack: 1,200
        // runs over the four bars.
        bar.ChainLinks.resize(300);
        bar.CourseStates.resize(300);
        for (std::size_t i = 0; i < 300; ++i)
            bar.CourseStates[i].MmPerRack = 1700 + static_cast<std::int32_t>(i % 2);
    }
    const std::size_t pages = report::MmRackListingPages(main.design, 0).size();
    ASSERT_GE(pages, 2u); // 1,200 runs at 410 a page

    platform::ToolkitPrinter pdf(DataDir);
    IPrinter* saved = Printer();
    SetPrinter(&pdf);
    const std::string file = JoinPath(DataDir, "listing.pdf");
    // The listing prints through the AnyQuickRep template's settings, so the file is set there.
    HiddenPrintDataForm->Sheets.Get("AnyQuickRep").printer = PrinterSettings{kPdfPrinterName, false, file, "A4"};
    TPrintForm* f = open();
    f->rgMode.setItemIndex(2);
    f->rgData.setItemIndex(6); // mm/Rack Data
    f->btOk.click();
    close(f);
    SetPrinter(saved);

    EXPECT_EQ(PdfPageCount(file), pages);
}

TEST_F(PrintFormTest, DialogRunsItsRealModalLoop)
{
    TPrintForm* f = open();
    // Runs the dialog's real modal loop and clicks Cancel inside it.
    const auto run = testenv::RunRealModalLoop(*f, [](platform::Form& form) {
        dynamic_cast<TPrintForm&>(form).btCancel.click();
    });
    // endedByWatchdog would mean the loop was ended by the watchdog instead of by Cancel.
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Cancel);
    // No modal window is left active after the loop.
    EXPECT_FALSE(platform::Application::ModalWindowActive());
    close(f);
}

} // namespace
