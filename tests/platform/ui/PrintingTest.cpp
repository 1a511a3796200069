// The printing service over the toolkit: its printer list, and jobs written
// to PDF files (the one printer every machine has).

#include "common/StatusCode.h"
#include "pictures/DrawContext.h"
#include "pictures/Imaging.h"
#include "pictures/PictureDC.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ReportPrinting.h"
#include "support/FileSizeLimit.h"
#include "support/PdfTools.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include <sys/stat.h>

using namespace platform;

namespace {

class PdfPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("lv-print-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(imaging::create(picture, 16, 8, 24));
        imaging::fill(picture, 0x0000FF);
        // A refused PDF file is reported in the texts of every refused save.
        ASSERT_TRUE(LoadStatusTexts(testenv::SourceDataFolder(), "English"));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // "PDF file" without a file: a job asks for one.
    static PrinterSettings pdfAsking()
    {
        PrinterSettings s;
        s.printerName = kPdfPrinterName;
        return s;
    }
    PrinterSettings pdfTo(const std::string& name) const
    {
        PrinterSettings s;
        s.printerName = kPdfPrinterName;
        s.outputFile = (folder / name).string();
        return s;
    }
    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        return names;
    }
    // The pages of a PDF: its page objects ("/Type /Page", not "/Pages").
    static int pageCount(const std::string& pdf)
    {
        const std::regex page(R"(/Type\s*/Page[^s])");
        return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
    }

    mode_t modeOf(const std::string& name) const
    {
        struct stat st {};
        return ::stat((folder / name).c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }

    std::filesystem::path folder;
    ImageRecord picture;
};

TEST(PrinterList, EndsWithThePdfWriterAndTestsCanEmptyIt)
{
    const std::vector<std::string> list = PrinterList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back(), "PDF file");

    ToolkitPrinter printer;
    IPrinter* before = Printer();
    SetPrinter(&printer);
    EXPECT_TRUE(Application::AnyPrinterInstalled());
    SetPrinterListForTests(std::vector<std::string>{});
    EXPECT_FALSE(Application::AnyPrinterInstalled());
    SetPrinterListForTests(std::nullopt);
    EXPECT_TRUE(Application::AnyPrinterInstalled());
    SetPrinter(before);
}

TEST_F(PdfPrinting, AJobOfTwoPagesWritesOnePdfWithTwoPages)
{
    ToolkitPrinter printer;
    printer.SetSettings(pdfTo("sheet.pdf"));
    EXPECT_EQ(printer.PrinterName(), "PDF file");
    // A4 is 210 x 297 mm, 8.27 x 11.69 inches: at 300 per inch 2480 x 3508
    // device pixels, the whole paper.
    const PrinterPage page = printer.Page();
    EXPECT_EQ(page.dpiX, 300);
    EXPECT_EQ(page.dpiY, 300);
    EXPECT_GT(page.width, 2000);
    EXPECT_LE(page.width, 2480);
    EXPECT_GT(page.height, 3000);
    EXPECT_LE(page.height, 3508);

    printer.SetTitle("Printer Color Library1");
    printer.SetCopies(2);
    const mode_t mask = ::umask(077);
    ASSERT_TRUE(printer.BeginDoc()) << printer.LastError();
    EXPECT_TRUE(printer.Printing());
    ASSERT_TRUE(printer.DrawPicture(picture, {1, 1, 161, 81}, PrintScaling::ByPrinter));
    ASSERT_TRUE(printer.NewPage());
    ASSERT_TRUE(printer.DrawPicture(picture, {1, 1, 161, 81}, PrintScaling::PreScaled));
    ASSERT_TRUE(printer.EndDoc()) << printer.LastError();
    ::umask(mask);
    EXPECT_FALSE(printer.Printing());

    std::string pdf;
    ASSERT_TRUE(ReadWholeFile((folder / "sheet.pdf").string(), pdf));
    EXPECT_EQ(pdf.substr(0, 4), "%PDF");
    EXPECT_EQ(pageCount(pdf), 4); // two copies of the two pages
    // Only the finished file is left in the folder, as private as the umask
    // makes every new file.
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"sheet.pdf"}));
    EXPECT_EQ(modeOf("sheet.pdf"), 0600u);
}

TEST_F(PdfPrinting, WithoutAFileTheSaveDialogAsksAndCancelPrintsNothing)
{
    ToolkitPrinter printer(folder.string());
    printer.SetSettings(pdfAsking());
    printer.SetTitle("Chart");
    {
        DialogResponder r;
        r.answerSaveFile((folder / "asked.pdf").string());
        ASSERT_TRUE(printer.BeginDoc());
        ASSERT_TRUE(printer.DrawPicture(picture, {0, 0, 16, 8}, PrintScaling::ByPrinter));
        ASSERT_TRUE(printer.EndDoc());
        EXPECT_EQ(r.shown().at(0).kind, DialogResponder::Kind::SaveFile);
    }
    EXPECT_TRUE(FileExists((folder / "asked.pdf").string()));
    {
        DialogResponder r;
        r.answerSaveFile(std::nullopt);
        EXPECT_FALSE(printer.BeginDoc());
        EXPECT_TRUE(printer.LastError().empty()); // cancelled: no failure to report
    }
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"asked.pdf"}));
}

TEST_F(PdfPrinting, AFailedOrAbortedJobLeavesNoFileAndNamesWhatFailed)
{
    ToolkitPrinter printer;
    // A folder that does not exist.
    const std::string unreachable = (folder / "missing" / "x.pdf").string();
    PrinterSettings s = pdfTo("missing/x.pdf");
    printer.SetSettings(s);
    EXPECT_FALSE(printer.BeginDoc());
    EXPECT_EQ(printer.LastError(), StatusCodeText(kStatusCannotOpen));
    EXPECT_FALSE(printer.Printing());
    EXPECT_FALSE(FileExists(unreachable));

    // An aborted job removes what it had written.
    printer.SetSettings(pdfTo("aborted.pdf"));
    ASSERT_TRUE(printer.BeginDoc());
    ASSERT_TRUE(printer.DrawPicture(picture, {0, 0, 16, 8}, PrintScaling::ByPrinter));
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(filesInFolder().empty());

    // A printer that is not in the list.
    s.printerName = "Gone queue";
    printer.SetSettings(s);
    EXPECT_FALSE(printer.BeginDoc());
    EXPECT_EQ(printer.LastError(), "The printer \u200E\u2068Gone queue\u2069 is not available.");
}

// How many pixels of a rendered page have exactly this colour.
std::size_t pixelsOf(const testenv::PdfRaster& page, std::uint32_t rgb)
{
    std::size_t n = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            n += page.at(x, y) == rgb ? 1 : 0;
    return n;
}

GlyphFont pageFont()
{
    GlyphFont f;
    f.face = "DejaVu Sans";
    f.pixelHeight = 16;
    return f;
}

// One page drawn as the reports and colour sheets draw theirs, at 100 units
// an inch: a text, a fill, a line and a picture stretched from 4 x 2 pixels
// of distinct colours to 200 x 100 units.
void drawPage(DrawContext& dc, const std::string& text, TColor fill)
{
    dc.selectFont(pageFont());
    dc.setBkMode(BackgroundMode::Transparent);
    dc.textOut(50, 50, text);
    dc.fillRect({100, 100, 300, 200}, BrushSpec{BrushStyle::Solid, fill, nullptr});
    dc.moveTo(100, 250);
    dc.lineTo(500, 250);
    ImageRecord picture;
    ASSERT_TRUE(imaging::create(picture, 4, 2, 24));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            imaging::setPixelValue(picture, x, y, imaging::valueForColor(picture, RGBColor(std::uint8_t(40 * x + 3),
                                                                                          std::uint8_t(200 - 90 * y),
                                                                                          std::uint8_t(17 + 60 * x))));
    PictureDC source(picture);
    ASSERT_TRUE(dc.stretchBlt(100, 300, 200, 100, &source, 0, 0, 4, 2, SRCCOPY));
}

TEST_F(PdfPrinting, APageDrawnThroughItsContextKeepsTextFontsExactColoursAndPictures)
{
    ASSERT_TRUE(testenv::PopplerInstalled()) << "poppler-utils is needed (scripts/install-deps.sh)";
    ToolkitPrinter printer;
    printer.SetSettings(pdfTo("drawn.pdf"));
    ASSERT_TRUE(printer.BeginDoc());
    DrawContext* dc = printer.PageContext(100.0);
    ASSERT_NE(dc, nullptr);
    drawPage(*dc, "Tricot lapping 1-0/1-2", RGBColor(0x12, 0x9A, 0xE7));
    ASSERT_TRUE(printer.EndDoc());
    EXPECT_EQ(printer.PageContext(100.0), nullptr); // no job, no page

    const std::string path = (folder / "drawn.pdf").string();
    EXPECT_NE(testenv::PdfText(path).find("Tricot lapping 1-0/1-2"), std::string::npos);
    // pdffonts: two heading lines, then one line a font
    const std::string fonts = testenv::PdfFonts(path);
    EXPECT_GE(std::count(fonts.begin(), fonts.end(), '\n'), 3) << fonts;
    std::string pdf;
    ASSERT_TRUE(ReadWholeFile(path, pdf));
    EXPECT_EQ(pdf.find("/DCTDecode"), std::string::npos); // no JPEG anywhere

    // At 100 dots an inch one unit is one pixel: the fill's 200 x 100 pixels
    // and each picture pixel's 50 x 50 keep their colour exactly (a pixel of
    // an edge may blend).
    const testenv::PdfRaster page = testenv::RenderPdfPage(path, 1, 100);
    ASSERT_GT(page.width, 0);
    EXPECT_GE(pixelsOf(page, 0x129AE7), std::size_t(199 * 99));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t rgb = std::uint32_t(40 * x + 3) << 16 | std::uint32_t(200 - 90 * y) << 8 |
                                      std::uint32_t(17 + 60 * x);
            EXPECT_GE(pixelsOf(page, rgb), std::size_t(49 * 49)) << x << "," << y;
        }
}

TEST_F(PdfPrinting, CopiesOfAPdfFileRepeatTheWholeDocumentCollated)
{
    ASSERT_TRUE(testenv::PopplerInstalled()) << "poppler-utils is needed (scripts/install-deps.sh)";
    const auto print = [this](const std::string& name, int copies) {
        ToolkitPrinter printer;
        printer.SetSettings(pdfTo(name));
        printer.SetCopies(copies);
        ASSERT_TRUE(printer.BeginDoc());
        drawPage(*printer.PageContext(100.0), "Front sheet", RGBColor(200, 10, 10));
        ASSERT_TRUE(printer.NewPage());
        drawPage(*printer.PageContext(100.0), "Back sheet", RGBColor(10, 10, 200));
        ASSERT_TRUE(printer.DrawPicture(picture, {700, 900, 860, 980}, PrintScaling::ByPrinter));
        ASSERT_TRUE(printer.EndDoc());
    };
    print("one.pdf", 1);
    print("three.pdf", 3);
    const std::string one = (folder / "one.pdf").string();
    const std::string three = (folder / "three.pdf").string();
    EXPECT_EQ(testenv::PdfPageCount(one), 2);
    ASSERT_EQ(testenv::PdfPageCount(three), 6);
    for (int page = 1; page <= 6; ++page) {
        const std::string text = testenv::PdfText(three, page);
        EXPECT_NE(text.find(page % 2 ? "Front sheet" : "Back sheet"), std::string::npos) << page;
    }
    // the last copy's pages are the pages printed once, pixel for pixel
    for (int page = 1; page <= 2; ++page) {
        const testenv::PdfRaster copy = testenv::RenderPdfPage(three, page + 4, 50);
        const testenv::PdfRaster original = testenv::RenderPdfPage(one, page, 50);
        ASSERT_GT(copy.width, 0);
        EXPECT_EQ(copy.width, original.width);
        EXPECT_EQ(copy.height, original.height);
        EXPECT_TRUE(copy.rgb == original.rgb) << page;
    }
}

TEST_F(PdfPrinting, TheSaveDialogOffersTheDocumentsNameElseTheTitle)
{
    ToolkitPrinter printer(folder.string());
    printer.SetSettings(pdfAsking());
    printer.SetTitle("Lorvane");
    for (const std::string& name : {std::string("Mesh 12"), std::string()}) {
        printer.SetFileName(name);
        DialogResponder r;
        r.answerSaveFile(std::nullopt);
        EXPECT_FALSE(printer.BeginDoc());
        ASSERT_EQ(r.shown().size(), 1u);
        EXPECT_EQ(r.shown()[0].text, name.empty() ? "Lorvane.pdf" : "Mesh 12.pdf");
    }
}

// The bounds of the pixels of one colour on a rendered page: left, top,
// right, bottom (the last two excluded); all 0 when there are none.
std::array<int, 4> boundsOf(const testenv::PdfRaster& page, std::uint32_t rgb)
{
    int left = page.width, top = page.height, right = 0, bottom = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) == rgb) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    if (right == 0)
        return {0, 0, 0, 0};
    return {left, top, right, bottom};
}

void expectBounds(const std::array<int, 4>& found, const std::array<double, 4>& expected, const char* what)
{
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(found[i], expected[i], 1.0) << what << " edge " << i;
}

TEST_F(PdfPrinting, ReportPagesTakeTheWholePaperAndSheetsThePrintableAreaOfAPrinter)
{
    ASSERT_TRUE(testenv::PopplerInstalled()) << "poppler-utils is needed (scripts/install-deps.sh)";
    // A4 is 595.3 x 841.9 points, at 96 an inch 794 x 1123 pixels as the
    // page model and the preview have it, at 300 an inch 2480 x 3508. A
    // sheet sized to the printable area keeps the margins Qt's PDF writer
    // gives, 10 points a side: 575.3 x 821.9 points, 2397 x 3425 pixels at
    // 300 an inch, its corner 10 points (13.3 pixels at 96 an inch) in.
    const struct {
        bool reportPage, landscape;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reportPage ? "report page" : "sheet") + (c.landscape ? ", landscape" : ""));
        const int w = c.landscape ? 1123 : 794;
        const int h = c.landscape ? 794 : 1123;
        const double inset = c.reportPage ? 0.0 : 10.0 * 96 / 72;
        const std::string file = (folder / "placed.pdf").string();
        std::filesystem::remove(file);
        ToolkitPrinter printer;
        PrinterSettings s = pdfTo("placed.pdf");
        s.landscape = c.landscape;
        printer.SetSettings(s);
        // One element an inch from the top-left corner, one at the bottom-right
        // corner of the page (of the whole paper for the report page).
        const TRect inch{96, 96, 192, 144};
        const TRect corner{w - 48, h - 24, w, h};
        if (c.reportPage) {
            const auto fill = [](const TRect& r, std::int32_t colour) {
                report::Element e;
                e.kind = report::ElementKind::Shape;
                e.left = r.Left;
                e.top = r.Top;
                e.width = r.Width();
                e.height = r.Height();
                e.filled = true;
                e.outlined = false;
                e.colour = colour; // red + green * 256 + blue * 65536
                return e;
            };
            std::vector<report::Page> pages(1);
            pages[0].width = w;
            pages[0].height = h;
            pages[0].elements = {fill(inch, 0xF08020), fill(corner, 0x1040F0)};
            SetPrinter(&printer);
            PrintReportPages({"Lorvane", s, &pages, {}});
            SetPrinter(nullptr);
            // The printer's own pages are the printable area again after the job.
            EXPECT_LT(printer.Page().width, c.landscape ? 3508 - 80 : 2480 - 80);
        } else {
            const PrinterPage page = printer.Page();
            // (the toolkit rounds each edge to whole pixels)
            EXPECT_NEAR(page.width, c.landscape ? 3425 : 2397, 3);
            EXPECT_NEAR(page.height, c.landscape ? 2397 : 3425, 3);
            ASSERT_TRUE(printer.BeginDoc());
            DrawContext* dc = printer.PageContext(96.0);
            ASSERT_NE(dc, nullptr);
            dc->fillRect(inch, BrushSpec{BrushStyle::Solid, RGBColor(0x20, 0x80, 0xF0), nullptr});
            dc->fillRect({corner.Left - 28, corner.Top - 28, corner.Right - 28, corner.Bottom - 28},
                         BrushSpec{BrushStyle::Solid, RGBColor(0xF0, 0x40, 0x10), nullptr});
            ASSERT_TRUE(printer.EndDoc()) << printer.LastError();
        }

        // Rendered at 96 an inch, each sits on the paper where the page puts
        // it, from the paper's corner or the printable area's.
        const testenv::PdfRaster paper = testenv::RenderPdfPage(file, 1, 96);
        ASSERT_EQ(paper.width, w);
        ASSERT_EQ(paper.height, h);
        expectBounds(boundsOf(paper, 0x2080F0), {96 + inset, 96 + inset, 192 + inset, 144 + inset}, "inch");
        const double back = c.reportPage ? 0 : 28;
        expectBounds(boundsOf(paper, 0xF04010),
                     {w - 48 - back + inset, h - 24 - back + inset, w - back + inset, h - back + inset}, "corner");
    }
}

// A job of `pages` pages, each with its text.
void printJob(IPrinter& printer, const std::vector<std::string>& pages)
{
    ASSERT_TRUE(printer.BeginDoc()) << printer.LastError();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            ASSERT_TRUE(printer.NewPage());
        }
        drawPage(*printer.PageContext(100.0), pages[i], RGBColor(200, 10, 10));
    }
    ASSERT_TRUE(printer.EndDoc()) << printer.LastError();
}

TEST_F(PdfPrinting, TheJobsOfARunGoIntoOneFileAskedForOnceAndPutInPlaceAtItsEnd)
{
    ASSERT_TRUE(testenv::PopplerInstalled()) << "poppler-utils is needed (scripts/install-deps.sh)";
    ToolkitPrinter printer(folder.string());
    printer.SetSettings(pdfAsking());
    printer.SetTitle("Printer Color Library1");
    const std::string path = (folder / "book.pdf").string();
    DialogResponder r;
    r.answerSaveFile(path);
    printer.BeginRun();
    printJob(printer, {"Sheet one"});
    // Until the run ends, the file is not there.
    EXPECT_FALSE(FileExists(path));
    printer.SetCopies(2);
    printJob(printer, {"Sheet two", "Sheet two back"});
    printer.SetCopies(1);
    // Jobs given up before they drew leave nothing: one aborted, one whose
    // picture cannot be drawn.
    ASSERT_TRUE(printer.BeginDoc());
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    ASSERT_TRUE(printer.BeginDoc());
    EXPECT_FALSE(printer.DrawPicture(ImageRecord{}, {0, 0, 16, 8}, PrintScaling::ByPrinter));
    EXPECT_EQ(printer.LastError(), "Cannot write the PDF file \u200E\u2068" + path + "\u2069.");
    EXPECT_FALSE(printer.Printing());
    printJob(printer, {"Sheet three"});
    ASSERT_TRUE(printer.EndRun(true)) << printer.LastError();

    // The file was asked for once, with the run's title.
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].kind, DialogResponder::Kind::SaveFile);
    EXPECT_EQ(r.shown()[0].text, "Printer Color Library1.pdf");
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"book.pdf"}));
    // Each job's pages in turn, each job's copies together.
    const std::vector<std::string> expected = {"Sheet one", "Sheet two", "Sheet two back", "Sheet two",
                                               "Sheet two back", "Sheet three"};
    ASSERT_EQ(testenv::PdfPageCount(path), int(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string text = testenv::PdfText(path, int(i) + 1);
        EXPECT_NE(text.find(expected[i]), std::string::npos) << i << ": " << text;
    }

    // With the file named in the set-up, a run writes it once, whole.
    printer.SetSettings(pdfTo("named.pdf"));
    printer.BeginRun();
    for (const char* sheet : {"First", "Second", "Third"})
        printJob(printer, {sheet});
    ASSERT_TRUE(printer.EndRun(true));
    EXPECT_EQ(testenv::PdfPageCount((folder / "named.pdf").string()), 3);
    EXPECT_NE(testenv::PdfText((folder / "named.pdf").string(), 1).find("First"), std::string::npos);
}

TEST_F(PdfPrinting, ADeclinedOrFailedRunAsksOnceReportsOnceAndLeavesTheGoodFileAsItWas)
{
    ToolkitPrinter printer(folder.string());
    printer.SetSettings(pdfAsking());
    printer.SetTitle("Run");
    {
        // Declined at the first job: the later jobs neither ask nor fail.
        DialogResponder r;
        r.answerSaveFile(std::nullopt);
        printer.BeginRun();
        for (int job = 0; job < 3; ++job) {
            EXPECT_FALSE(printer.BeginDoc()) << job;
            EXPECT_TRUE(printer.LastError().empty()) << job;
        }
        EXPECT_TRUE(printer.EndRun(true));
        EXPECT_EQ(r.shown().size(), 1u);
    }
    EXPECT_TRUE(filesInFolder().empty());

    // A good file from before, which the runs below must leave alone.
    const std::string good = (folder / "good.pdf").string();
    std::ofstream(good) << "%PDF-1.4 good";
    printer.SetSettings(pdfTo("good.pdf"));
    {
        // Left without its end (PrintRun gone on a failure): thrown away.
        PrintRun run(&printer);
        printJob(printer, {"Half"});
    }
    std::string content;
    ASSERT_TRUE(ReadWholeFile(good, content));
    EXPECT_EQ(content, "%PDF-1.4 good");
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"good.pdf"}));

    const auto goodIsUntouched = [&](const char* what) {
        std::string now;
        ASSERT_TRUE(ReadWholeFile(good, now)) << what;
        EXPECT_EQ(now, content) << what;
        EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"good.pdf"})) << what;
    };
    {
        // Every job fails after the file was chosen, before it drew: no page
        // was written, and the file stays as it was, byte for byte.
        // The file is chosen once, over the good one, which the user lets
        // it replace.
        printer.SetSettings(pdfAsking());
        DialogResponder r;
        r.answerSaveFile(good).answerMessage(ModalResult::Yes);
        PrintRun run(&printer);
        for (int job = 0; job < 3; ++job) {
            ASSERT_TRUE(printer.BeginDoc()) << job;
            EXPECT_FALSE(printer.DrawPicture(ImageRecord{}, {0, 0, 16, 8}, PrintScaling::ByPrinter)) << job;
            EXPECT_FALSE(printer.LastError().empty()) << job;
        }
        EXPECT_TRUE(run.Finish());
        EXPECT_EQ(r.shown().size(), 2u);
    }
    goodIsUntouched("no page written");
    {
        // A job that fails once it has drawn would leave part of itself in
        // the file: the run's file is given up, said once, and the later
        // jobs stay quiet.
        printer.SetSettings(pdfTo("good.pdf"));
        PrintRun run(&printer);
        printJob(printer, {"Whole"});
        ASSERT_TRUE(printer.BeginDoc());
        drawPage(*printer.PageContext(100.0), "Half", RGBColor(10, 10, 200));
        EXPECT_FALSE(printer.DrawPicture(ImageRecord{}, {0, 0, 16, 8}, PrintScaling::ByPrinter));
        EXPECT_EQ(printer.LastError(), "Cannot write the PDF file \u200E\u2068" + good + "\u2069.");
        EXPECT_FALSE(printer.BeginDoc());
        EXPECT_TRUE(printer.LastError().empty());
        EXPECT_TRUE(run.Finish());
        // So does a job aborted once it has drawn.
        PrintRun again(&printer);
        printJob(printer, {"Whole"});
        ASSERT_TRUE(printer.BeginDoc());
        drawPage(*printer.PageContext(100.0), "Half", RGBColor(10, 10, 200));
        printer.Abort();
        EXPECT_FALSE(printer.BeginDoc());
        EXPECT_TRUE(again.Finish());
    }
    goodIsUntouched("a job given up once it drew");

    // A file replaced by a run keeps its permissions.
    ::chmod(good.c_str(), 0600);
    printer.SetSettings(pdfTo("good.pdf"));
    printer.BeginRun();
    printJob(printer, {"New"});
    ASSERT_TRUE(printer.EndRun(true));
    EXPECT_EQ(testenv::PdfPageCount(good), 1);
    EXPECT_EQ(modeOf("good.pdf"), 0600u);

    // A file that cannot be put in place (a folder stands at its name): the
    // end of the run fails with the file's name and leaves nothing behind.
    std::filesystem::create_directories(folder / "taken.pdf" / "inside");
    printer.SetSettings(pdfTo("taken.pdf"));
    printer.BeginRun();
    printJob(printer, {"Sheet"});
    EXPECT_FALSE(printer.EndRun(true));
    EXPECT_EQ(printer.LastError(), StatusCodeText(kStatusWriteError));
    std::vector<std::string> files = filesInFolder();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"good.pdf", "taken.pdf"}));

    // A folder that does not exist: reported at the first job only.
    printer.SetSettings(pdfTo("missing/x.pdf"));
    printer.BeginRun();
    EXPECT_FALSE(printer.BeginDoc());
    EXPECT_FALSE(printer.LastError().empty());
    EXPECT_FALSE(printer.BeginDoc());
    EXPECT_TRUE(printer.LastError().empty());
    EXPECT_TRUE(printer.EndRun(true));
}

// A page of noise, which no compression makes smaller: 270 KB in a PDF.
ImageRecord noisePicture()
{
    ImageRecord noise;
    EXPECT_TRUE(imaging::create(noise, 300, 300, 24));
    std::uint32_t state = 12345;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            state = state * 1664525u + 1013904223u;
            imaging::setPixelValue(noise, x, y, imaging::valueForColor(noise, TColor(state >> 8 & 0xFFFFFF)));
        }
    return noise;
}

TEST_F(PdfPrinting, ADocumentThatCannotBeWrittenWholeLeavesTheEarlierFileAndSaysSoOnce)
{
    // Past a file-size limit, as on a full disk: a job of its own fails at
    // its end; a run (the colour book's sheets) at the first page that
    // cannot be written, its later jobs refused and quiet.
    struct Case {
        const char* name;
        bool run;
        int jobs;
        std::uint64_t limit;
        // What became of each job: "D" drawn to its end, "!" failed and
        // said so, "-" refused without a word; then how the run ended.
        const char* journal;
    };
    const Case cases[] = {
        {"a job of one page", false, 1, 4096, "^!$"},
        {"a run of many jobs", true, 12, 600 * 1024, "^D+!-+, ended quietly$"},
    };
    const std::string good = (folder / "good.pdf").string();
    const std::string earlier = "%PDF-1.4 earlier\n" + std::string(50000, 'e');
    const ImageRecord noise = noisePicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(good, std::ios::binary) << earlier;
        const std::string said = testenv::RunWithFileSizeLimit(c.limit, [&] {
            ToolkitPrinter printer;
            printer.SetSettings(pdfTo("good.pdf"));
            // The journal, then every message the printer gave, one a line.
            std::string journal;
            std::string messages;
            const auto note = [&] {
                journal += printer.LastError().empty() ? "-" : "!";
                if (!printer.LastError().empty())
                    messages += printer.LastError() + "\n";
            };
            if (c.run)
                printer.BeginRun();
            for (int job = 0; job < c.jobs; ++job) {
                if (!printer.BeginDoc()) {
                    note();
                    continue;
                }
                DrawContext* page = printer.PageContext(100.0);
                if (!page) {
                    note();
                    continue;
                }
                drawPage(*page, "Sheet " + std::to_string(job), RGBColor(200, 10, 10));
                if (!printer.DrawPicture(noise, {0, 0, 900, 900}, PrintScaling::ByPrinter) || !printer.EndDoc())
                    note();
                else
                    journal += "D";
            }
            if (c.run) {
                const bool ended = printer.EndRun(true);
                journal += std::string(ended ? ", ended" : ", failed at the end") +
                           (printer.LastError().empty() ? " quietly" : " saying so");
                if (!printer.LastError().empty())
                    messages += printer.LastError() + "\n";
            }
            return journal + "\n" + messages;
        });
        const std::string::size_type lines = said.find('\n');
        const std::string journal = said.substr(0, lines);
        EXPECT_TRUE(std::regex_match(journal, std::regex(c.journal))) << journal;
        EXPECT_EQ(lines == std::string::npos ? said : said.substr(lines + 1), StatusCodeText(kStatusWriteError) + "\n");
        std::string now;
        EXPECT_TRUE(ReadWholeFile(good, now));
        EXPECT_TRUE(now == earlier) << now.size() << " bytes";
        EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"good.pdf"}));
    }
}

TEST_F(PdfPrinting, APdfFileTheSystemRefusesIsReportedAsEveryRefusedSave)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;  // what stands in the way, in `folder`
        bool asOrdinaryUser;  // the superuser may write a read-only folder
        StatusCode status;
    };
    const Case cases[] = {
        {"a folder that does not exist", [](const std::filesystem::path&) {}, false, kStatusCannotOpen},
        {"a read-only folder",
         [](const std::filesystem::path& at) {
             std::filesystem::create_directory(at / "missing");
             ::chmod((at / "missing").c_str(), 0555);
         },
         true, kStatusFolderNotWritable},
        {"a read-only file",
         [](const std::filesystem::path& at) {
             std::filesystem::create_directory(at / "missing");
             std::ofstream(at / "missing" / "x.pdf") << "%PDF-1.4 kept";
             ::chmod((at / "missing" / "x.pdf").c_str(), 0444);
         },
         false, kStatusWriteError},
        {"links that lead round in a circle",
         [](const std::filesystem::path& at) {
             std::filesystem::create_directory(at / "missing");
             std::filesystem::create_symlink("x.pdf", at / "missing" / "x.pdf");
         },
         false, kStatusLinkLoop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "missing");
        c.make(folder);
        const auto print = [&] {
            ToolkitPrinter printer;
            printer.SetSettings(pdfTo("missing/x.pdf"));
            if (printer.BeginDoc())
                return std::string("begun");
            return printer.LastError();
        };
        EXPECT_EQ(c.asOrdinaryUser ? testenv::RunWithoutPermissionOverride(print) : print(), StatusCodeText(c.status));
        if (std::filesystem::exists(folder / "missing")) {
            ::chmod((folder / "missing").c_str(), 0755);
            EXPECT_EQ(testenv::LeftoverSaveFiles((folder / "missing").string()), "");
        }
    }
    std::filesystem::remove_all(folder / "missing");
}

TEST_F(PdfPrinting, LandscapeTurnsThePage)
{
    ToolkitPrinter printer;
    PrinterSettings s = pdfTo("l.pdf");
    const PrinterPage portrait = (printer.SetSettings(s), printer.Page());
    s.landscape = true;
    printer.SetSettings(s);
    const PrinterPage landscape = printer.Page();
    EXPECT_GT(portrait.height, portrait.width);
    EXPECT_GT(landscape.width, landscape.height);
}

} // namespace
