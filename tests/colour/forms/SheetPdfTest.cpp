// A colour sheet printed through the printing service to a PDF file.

#include "colour/ColourPrint.h"
#include "colour/ColourSheetSources.h"
#include "colour/ColourSheets.h"
#include "colour/PageLayoutSheets.h"
#include "colour/UserColorPrint.h"
#include "common/StatusCode.h"
#include "pictures/TextFit.h"
#include "pictures/DravinaBitmap.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "support/FileSizeLimit.h"
#include "support/PdfTestPrinter.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <unordered_map>

namespace {

int pdfPages(const std::string& pdf)
{
    const std::regex page(R"(/Type\s*/Page[^s])");
    return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST(SheetPdf, AHuePageHalfPrintsAsOnePdfPage)
{
    testenv::PdfTestPrinter pdfPrinter("sheet.pdf");
    platform::ToolkitPrinter& printer = pdfPrinter.printer;

    std::int32_t w = 0, h = 0;
    SheetSize(printer.Page(), kSheetDpi, w, h);
    const SheetSources sources{[](int page, int number, int step) {
                                   return SheetRGB{std::uint8_t(255 - step * 17), std::uint8_t(number * 7),
                                                   std::uint8_t(page * 7)};
                               },
                               {}};
    const auto sheet = MakeColorSheet(SheetKind::HueHalf, 4, 0, w, h, sources);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(PrintBitmapTiled(*sheet, SheetJobTitle(1, "5"), 1, kSheetDpi, 1)) << printer.LastError();

    std::string pdf;
    ASSERT_TRUE(platform::ReadWholeFile(pdfPrinter.path, pdf));
    EXPECT_EQ(pdf.substr(0, 4), "%PDF");
    EXPECT_EQ(pdfPages(pdf), 1);
}

// The colour of printer colour code (page, number, step) in these tests: no
// two chips of a page alike.
SheetRGB ChipColour(int page, int number, int step)
{
    return SheetRGB{std::uint8_t(page * 7), std::uint8_t(number * 13), std::uint8_t(step * 17)};
}

TEST(SheetPdf, AHueSheetPrintsItsChipsInTheirExactColoursItsTextsAsTextAndEachCopy)
{
    ASSERT_TRUE(testenv::PopplerInstalled()) << "poppler-utils is needed (scripts/install-deps.sh)";
    testenv::PdfTestPrinter pdfPrinter("hue.pdf");
    std::int32_t w = 0, h = 0;
    SheetSize(pdfPrinter.printer.Page(), kSheetDpi, w, h);
    const SheetSources sources{ChipColour, {}};
    int failures = 0;
    const int printed = PrintColorSheets({{SheetKind::HueHalf, 4, 0}}, SheetJobTitle(1, "5"), 2, 0, sources,
                                         [&failures](const std::string&) { ++failures; });
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(failures, 0);
    ASSERT_EQ(testenv::PdfPageCount(pdfPrinter.path), 2); // two copies

    const std::string text = testenv::PdfText(pdfPrinter.path, 2);
    EXPECT_NE(text.find("PRINTER"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 5"), std::string::npos) << text;
    EXPECT_NE(text.find("227-255-255"), std::string::npos) << text; // the CMY of (28, 0, 0)

    // Rendered at the sheet's own 160 dots an inch, each chip's colour
    // covers its rectangle (less a pixel at each edge) exactly.
    const testenv::PdfRaster page = testenv::RenderPdfPage(pdfPrinter.path, 2, kSheetDpi);
    ASSERT_GT(page.width, 0);
    std::unordered_map<std::uint32_t, std::size_t> count;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            ++count[page.at(x, y)];
    const PrinterSheetGrid g = HueSheetGrid(w, h);
    for (int j = 0; j < 18; ++j)
        for (int i = 0; i < 15; ++i) {
            const SheetRGB c = ChipColour(4, j, i);
            const TRect chip = g.Chip(j, i);
            const std::size_t inside = std::size_t(chip.Width() - 2) * std::size_t(chip.Height() - 2);
            EXPECT_GE(count[std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue], inside)
                << j << "," << i;
        }
}

TEST(SheetPdf, ThePrinterColourBookPrintsIntoOnePdfFileAskedForOnce)
{
    ASSERT_TRUE(testenv::PopplerInstalled()) << "poppler-utils is needed (scripts/install-deps.sh)";
    testenv::PdfTestPrinter pdfPrinter;
    const testenv::ScratchFolder& folder = pdfPrinter.folder;

    // Start 1, number 73: every page of the book, 109 sheets, each a job of
    // its own; the PDF file is asked for at the first one only (another
    // question would fail the test).
    std::vector<SheetJob> sheets;
    for (const PrinterSheetOrder& order : PrinterSheetRange(1, 73))
        sheets.push_back({order.kind, order.page, order.half});
    ASSERT_EQ(sheets.size(), 109u);
    const std::string path = folder.file("book.pdf");
    std::vector<std::string> failures;
    {
        platform::DialogResponder r;
        r.answerSaveFile(path);
        EXPECT_EQ(PrintColorSheets(sheets, SheetJobTitle(1, "1"), 1, 0, {PrinterSystemChips(), {}},
                                   [&failures](const std::string& e) { failures.push_back(e); }),
                  109);
        EXPECT_EQ(r.shown().size(), 1u);
    }
    EXPECT_TRUE(failures.empty());
    ASSERT_EQ(testenv::PdfPageCount(path), 109);
    // The sheets in the order of the range: both halves of page 1, ..., the
    // grey page 37, the tint pages 38 to 73.
    const std::pair<int, const char*> footers[] = {{1, "Page 1"}, {2, "Page 1"}, {72, "Page 36"},
                                                   {73, "Page 37"}, {74, "Page 38"}, {109, "Page 73"}};
    for (const auto& [page, footer] : footers)
        EXPECT_NE(testenv::PdfText(path, page).find(footer), std::string::npos) << page;
    // Only the finished file is there.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"book.pdf"});
}

TEST(SheetPdf, AColourBookPastAFileSizeLimitLeavesTheEarlierFileAndSaysSoOnce)
{
    ASSERT_TRUE(LoadStatusTexts(testenv::SourceDataFolder(), "English"));
    testenv::PdfTestPrinter pdfPrinter("book.pdf");
    const std::string earlier = "%PDF-1.4 an earlier book\n" + std::string(200000, 'b');
    pdfPrinter.folder.write("book.pdf", earlier);
    std::vector<SheetJob> sheets;
    for (const PrinterSheetOrder& order : PrinterSheetRange(1, 73))
        sheets.push_back({order.kind, order.page, order.half});
    // The whole book takes well over a megabyte.
    const std::string said = testenv::RunWithFileSizeLimit(100 * 1024, [&] {
        std::string failures;
        PrintColorSheets(sheets, SheetJobTitle(1, "1"), 1, 0, {PrinterSystemChips(), {}},
                         [&failures](const std::string& e) { failures += e + "\n"; });
        return failures;
    });
    EXPECT_EQ(said, StatusCodeText(kStatusWriteError) + "\n");
    EXPECT_TRUE(pdfPrinter.folder.read("book.pdf") == earlier);
    EXPECT_EQ(testenv::LeftoverSaveFiles(pdfPrinter.folder.path()), "");
}

// Where ink lies on a rendered page: the bounds of every pixel that is not
// white, and of the red ones (left, top, right, bottom; the last two
// excluded).
struct InkBounds {
    int left = 1 << 30, top = 1 << 30, right = 0, bottom = 0;
    void add(int x, int y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
};

TEST(SheetPdf, EveryColourSheetStandsInsideThePrintableAreaOfThePaper)
{
    ASSERT_TRUE(testenv::PopplerInstalled()) << "poppler-utils is needed (scripts/install-deps.sh)";
    // A4 at the sheets' 160 dots an inch is 1323 x 1871 pixels. A sheet is
    // sized to the printable area, which keeps 10 points (22.2 pixels) of
    // every edge free, as a printer does: nothing may print there. The row
    // numbers of the printer colour sheets stand at the area's left edge,
    // so their red starts just inside it.
    constexpr double margin = 10.0 * 160 / 72;
    testenv::PdfTestPrinter pdfPrinter("sheets.pdf");
    std::int32_t w = 0, h = 0;
    SheetSize(pdfPrinter.printer.Page(), kSheetDpi, w, h);
    const std::vector<SheetJob> sheets = {{SheetKind::HueHalf, 4, 0}, {SheetKind::HueHalf, 4, 1},
                                          {SheetKind::Grey, 36, 0}, {SheetKind::Tint, 40, 0}};
    ASSERT_EQ(PrintColorSheets(sheets, SheetJobTitle(1, "5"), 1, 0, {ChipColour, {}}, [](const std::string&) {}),
              4);
    const std::string chartFile = pdfPrinter.folder.file("chart.pdf");
    {
        PrinterSettings settings = pdfPrinter.printer.Settings();
        settings.outputFile = chartFile;
        pdfPrinter.printer.SetSettings(settings);
        const ChartEntrySource entries = [](int entry) {
            return ChartSheetEntry{{std::uint8_t(entry), 40, 200}, false, "PANTONE 19-4052 TCX"};
        };
        ASSERT_TRUE(PrintSheet(w, h, "Color Chart Library", 1, kSheetDpi, 0,
                               [&](TCanvas& canvas) { return DrawChartSheet(canvas, w, h, entries); }));
    }
    const struct {
        std::string file;
        int page;
        bool rowNumbers;
    } pages[] = {{pdfPrinter.path, 1, true},
                 {pdfPrinter.path, 2, true},
                 {pdfPrinter.path, 3, true},
                 {pdfPrinter.path, 4, true},
                 {chartFile, 1, false}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.file + " page " + std::to_string(p.page));
        const testenv::PdfRaster page = testenv::RenderPdfPage(p.file, p.page, kSheetDpi);
        ASSERT_NEAR(page.width, 1323, 1);
        ASSERT_NEAR(page.height, 1871, 1);
        InkBounds ink, red;
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                const std::uint32_t c = page.at(x, y);
                if (c != 0xFFFFFF)
                    ink.add(x, y);
                if (c == 0xFF0000)
                    red.add(x, y);
            }
        EXPECT_GE(ink.left, margin - 1);
        EXPECT_GE(ink.top, margin - 1);
        EXPECT_LE(ink.right, page.width - margin + 1);
        EXPECT_LE(ink.bottom, page.height - margin + 1);
        if (p.rowNumbers) {
            EXPECT_GE(red.left, margin - 1);
            EXPECT_LT(red.left, margin + 6);
        }
    }
}

// A path of `length` characters: folders of `folder` (its characters
// repeated, a "/" between folders) and the file's `name`.
std::string PathOf(const std::string& folder, const std::string& name, std::size_t length)
{
    const std::size_t nameLength = Characters(name, name.size()).size();
    const std::vector<std::string> pattern = Characters(folder + "/", folder.size() + 1);
    std::string path = "/";
    for (std::size_t n = 1; n + 1 + nameLength < length; ++n)
        path += n + 2 + nameLength == length && pattern[(n - 1) % pattern.size()] == "/"
                    ? pattern.front()
                    : pattern[(n - 1) % pattern.size()];
    return path + "/" + name;
}

std::string WithoutBlanks(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// The footer of a user colour library's page and of a page-layout book's
// sheet, with paths of 60, 150 and 300 characters in Latin, Korean and
// Chinese, read back from the PDF: the page number and the file's name
// whole, the path whole or cut with the mark, every word between the
// sheet's margins of 24 pixels, and nothing within 10 points of the paper's
// foot (the printable area's edge, which the printer colour book keeps).
TEST(SheetPdf, ALibraryPagesFooterKeepsToItsMarginsWithItsNameAndPageWhole)
{
    ASSERT_TRUE(testenv::PopplerInstalled()) << "poppler-utils is needed (scripts/install-deps.sh)";
    testenv::PdfTestPrinter pdfPrinter;
    std::int32_t w = 0, h = 0;
    SheetSize(pdfPrinter.printer.Page(), kSheetDpi, w, h);
    const double paperWidth = 595.28, paperHeight = 841.89, edge = 10.0;
    const double margin = edge + kSheetMargin * 72.0 / kSheetDpi;
    const struct { const char* script; std::string folder, name; } scripts[] = {
        {"Latin", "colour libraries of the Gumi plant", "spring collection 2024.ucl"},
        {"Korean", "경편직물 색상 자료실", "봄 신상품 색상표.ucl"},
        {"Chinese", "经编面料色卡资料库", "春季新品色卡.ucl"},
    };
    std::vector<TUserColorEntry> entries(3);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].Color = RGBQUAD{std::uint8_t(40 * i), 90, 200, 0};
    for (const auto& script : scripts)
        for (const std::size_t length : {60u, 150u, 300u})
            for (const bool book : {false, true}) {
                const std::string path = PathOf(script.folder, script.name, length);
                ASSERT_EQ(Characters(path, path.size()).size(), length);
                const std::string file = pdfPrinter.folder.file(std::string(script.script) + std::to_string(length) +
                                                                (book ? "book" : "library") + ".pdf");
                SCOPED_TRACE(file);
                PrinterSettings settings = pdfPrinter.printer.Settings();
                settings.outputFile = file;
                pdfPrinter.printer.SetSettings(settings);
                if (book) {
                    PclSheetOptions options;
                    options.bookName = path;
                    options.lineHeight = PclChipLineHeight();
                    ASSERT_TRUE(PrintSheet(w, h, "DTP Color Library", 1, kSheetDpi, 0, [&](TCanvas& canvas) {
                        return DrawPclSheet(canvas, 0, w, h, TPclBook{}, 0, 1, options);
                    }));
                } else {
                    ASSERT_TRUE(PrintUserLibrary(entries, path, 0, 1, 0));
                }
                // the footer: the words of the page's lowest line
                const std::vector<testenv::PdfWord> words = testenv::PdfWords(file, 1);
                ASSERT_FALSE(words.empty());
                double lowest = 0;
                for (const auto& word : words)
                    lowest = std::max(lowest, word.top);
                std::string footer;
                for (const auto& word : words) {
                    if (word.top < lowest - 2)
                        continue;
                    footer += word.text;
                    EXPECT_GE(word.left, margin - 0.5) << word.text;
                    EXPECT_LE(word.right, paperWidth - margin + 0.5) << word.text;
                    EXPECT_LE(word.bottom, paperHeight - edge) << word.text;
                }
                const std::string shown = WithoutBlanks(footer);
                EXPECT_EQ(shown.rfind("---<<1>>"), shown.size() - 8) << footer;
                EXPECT_EQ(shown.rfind("---", 0), 0u) << footer;
                EXPECT_NE(shown.find(WithoutBlanks(script.name) + "---"), std::string::npos) << footer;
                const bool cut = shown.find(kCutMark) != std::string::npos;
                EXPECT_TRUE(cut || shown.find(WithoutBlanks(path)) != std::string::npos) << footer;
                if (length == 60) {
                    EXPECT_FALSE(cut) << footer;
                }
                // and its ink, which ends where the printable area does
                const testenv::PdfRaster page = testenv::RenderPdfPage(file, 1, kSheetDpi);
                ASSERT_GT(page.height, 0);
                int inkBottom = 0;
                for (int y = 0; y < page.height; ++y)
                    for (int x = 0; x < page.width; ++x)
                        if (page.at(x, y) != 0xFFFFFF)
                            inkBottom = y + 1;
                EXPECT_LE(inkBottom, page.height - edge * kSheetDpi / 72 + 1);
            }
}

TEST(SheetPdf, DecliningTheFileEndsTheRangeWithoutAFurtherQuestionOrMessage)
{
    testenv::PdfTestPrinter pdfPrinter;
    const testenv::ScratchFolder& folder = pdfPrinter.folder;
    int failures = 0;
    {
        platform::DialogResponder r;
        r.answerSaveFile(std::nullopt);
        EXPECT_EQ(PrintColorSheets({{SheetKind::Tint, 40, 0}, {SheetKind::Tint, 41, 0}, {SheetKind::Grey, 36, 0}},
                                   SheetJobTitle(1, "41"), 1, 0, {ChipColour, {}},
                                   [&failures](const std::string&) { ++failures; }),
                  0);
        EXPECT_EQ(r.shown().size(), 1u);
    }
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

} // namespace
