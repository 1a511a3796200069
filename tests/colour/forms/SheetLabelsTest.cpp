// Every label of the printed colour sheets whole in its cell, measured as the
// toolkit measures text, in the face the sheets name as the program resolves
// it: the whole printer colour book on the papers a mill prints on, a DV book
// sheet, and the colour chart of the working palette and of every kind of
// code text.

#include "colour/ColorData.h"
#include "colour/ColourPrint.h"
#include "colour/ColourSheetSources.h"
#include "colour/ColourSheets.h"
#include "colour/Palette.h"
#include "pictures/Canvas.h"
#include "pictures/RecordingDC.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ToolkitGlyphs.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A text drawn in a label rectangle, with the font it was drawn in.
struct LabelDraw {
    TRect clip;
    int x = 0;
    int y = 0;
    std::string text;
    GlyphFont font;
};

std::vector<LabelDraw> LabelsDrawn(const RecordingDC& dc)
{
    std::vector<LabelDraw> labels;
    GlyphFont font;
    for (const DrawCall& c : dc.calls()) {
        if (c.name == "selectFont") {
            font.face = c.text;
            font.pixelHeight = static_cast<std::int32_t>(c.args[0]);
            font.bold = c.args[1] != 0;
            font.italic = c.args[2] != 0;
        } else if (c.name == "textRect" && !c.text.empty()) {
            labels.push_back({{static_cast<std::int32_t>(c.args[0]), static_cast<std::int32_t>(c.args[1]),
                               static_cast<std::int32_t>(c.args[2]), static_cast<std::int32_t>(c.args[3])},
                              static_cast<int>(c.args[4]), static_cast<int>(c.args[5]), c.text, font});
        }
    }
    return labels;
}

// The toolkit's own measure installed for the sheets' drawing and the checks.
class SheetLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = TextGlyphs();
        SetTextGlyphs(&glyphs);
    }
    void TearDown() override { SetTextGlyphs(previous_); }

    // The labels drawn that do not lie whole in their rectangles, each
    // described; `smallest`, the smallest pixel height a label was drawn in.
    std::vector<std::string> NotWhole(const std::vector<LabelDraw>& labels, int* smallest = nullptr)
    {
        std::vector<std::string> faults;
        for (const LabelDraw& l : labels) {
            std::int32_t w = 0, h = 0;
            glyphs.measure(l.font, l.text, w, h);
            if (smallest)
                *smallest = std::min(*smallest, l.font.pixelHeight);
            if (l.x < l.clip.Left || l.x + w > l.clip.Right || l.y < l.clip.Top || l.y + h > l.clip.Bottom)
                faults.push_back("\"" + l.text + "\" " + std::to_string(w) + " x " + std::to_string(h) + " at " +
                                 std::to_string(l.x) + "," + std::to_string(l.y) + " in " +
                                 std::to_string(l.clip.Left) + "," + std::to_string(l.clip.Top) + " - " +
                                 std::to_string(l.clip.Right) + "," + std::to_string(l.clip.Bottom) + " (" +
                                 l.font.face + " " + std::to_string(l.font.pixelHeight) + ")");
        }
        return faults;
    }

    platform::ToolkitTextGlyphs glyphs;

private:
    ITextGlyphs* previous_ = nullptr;
};

struct Paper {
    const char* key;
    bool landscape;
};

// The size of a sheet on the PDF writer's paper, as the print takes it.
void SheetOn(const Paper& paper, std::int32_t& w, std::int32_t& h)
{
    platform::ToolkitPrinter printer;
    PrinterSettings s;
    s.printerName = kPdfPrinterName;
    s.paper = paper.key;
    s.landscape = paper.landscape;
    printer.SetSettings(s);
    SheetSize(printer.Page(), kSheetDpi, w, h);
}

TEST_F(SheetLabels, EveryLabelOfThePrinterColourBookIsWholeOnEachPaper)
{
    // Where a paper's cells are too narrow for the labels' own size they
    // take a smaller one, every label of a sheet the same: upright A5 less a
    // printer's margins has the narrowest cells.
    const Paper papers[] = {{"A4", false}, {"A4", true}, {"Letter", false}, {"A5", false}, {"A5", true}};
    const SheetSources sources{PrinterSystemChips(), {}};
    for (const Paper& paper : papers) {
        std::int32_t w = 0, h = 0;
        SheetOn(paper, w, h);
        SCOPED_TRACE(std::string(paper.key) + (paper.landscape ? " landscape " : " portrait ") +
                     std::to_string(w) + " x " + std::to_string(h));
        ASSERT_GT(w, 0);
        std::size_t labels = 0;
        for (const PrinterSheetOrder& sheet : PrinterSheetRange(1, 73)) {
            RecordingDC dc;
            TCanvas canvas(&dc);
            ASSERT_TRUE(DrawColorSheet(canvas, sheet.kind, sheet.page, sheet.half, w, h, sources));
            const std::vector<LabelDraw> drawn = LabelsDrawn(dc);
            labels += drawn.size();
            const std::vector<std::string> faults = NotWhole(drawn);
            ASSERT_TRUE(faults.empty()) << "page " << sheet.page + 1 << " half " << sheet.half << ": "
                                        << faults.size() << " labels, the first " << faults.front();
            // One size for every chip label of a sheet.
            for (const LabelDraw& l : drawn)
                EXPECT_EQ(l.font.pixelHeight, drawn.front().font.pixelHeight) << l.text;
        }
        // 36 hue pages of 15 x 36 chips, the grey page of 7 x 36, 36 tint
        // pages of 15 x 12.
        EXPECT_EQ(labels, std::size_t(36 * 540 + 252 + 36 * 180));
    }
}

TEST_F(SheetLabels, ADvBookSheetsCodesAreWholeInTheirCells)
{
    // Codes as long as a book gives them, on small and large sheets.
    const BookPageSource book = [](int index) -> std::optional<BookSheetPage> {
        if (index >= 40)
            return std::nullopt;
        BookSheetPage page;
        page.number = 1001 + index;
        for (int k = 0; k < 7; ++k)
            page.chips.push_back({{std::uint8_t(index * 6), std::uint8_t(k * 30), 90},
                                  "TCX " + std::to_string(19 - k) + "-" + std::to_string(4052 + index) + " " +
                                      std::to_string(k + 1)});
        return page;
    };
    for (const Paper& paper : {Paper{"A4", false}, Paper{"A5", false}}) {
        std::int32_t w = 0, h = 0;
        SheetOn(paper, w, h);
        for (const int size : {0, 1}) {
            RecordingDC dc;
            TCanvas canvas(&dc);
            ASSERT_TRUE(DrawColorSheet(canvas, SheetKind::DVTextile, 0, size, w, h, {{}, book}));
            const std::vector<LabelDraw> drawn = LabelsDrawn(dc);
            EXPECT_EQ(drawn.size(), size == 0 ? 140u : 35u);
            const std::vector<std::string> faults = NotWhole(drawn);
            EXPECT_TRUE(faults.empty()) << paper.key << " size " << size << ": " << faults.front();
        }
    }
}

ChartSheetEntry Described(const TColorData& d)
{
    ChartSheetEntry e;
    e.color = {d.Rgb.rgbRed, d.Rgb.rgbGreen, d.Rgb.rgbBlue};
    e.pantoneName = d.GetKind() == 6;
    e.description = DescribeColorData(d);
    return e;
}

TEST_F(SheetLabels, EveryLabelOfTheColourChartIsWholeInItsCell)
{
    // The working palette the program starts with: plain colours, their CMY
    // values ("255-255-255" the widest).
    TPalette palette;
    ASSERT_TRUE(palette.LoadFromFile(testenv::SourceDataFolder() + "/color/Textile.fcr"));
    // Code texts of every kind: printer codes, book codes, user names, and
    // PANTONE names cut to 19 characters and wrapped.
    const std::vector<std::pair<bool, std::string>> kinds = {
        {false, "255-255-255"},       {false, "73-15:36"},  {false, "11-1234 TCX"},
        {false, "Navy stripe"},       {false, "Melange grey 2"},
        {true, "PANTONE 19-4052 TCX Classic Blue"}, {true, "Cool Gray 11"}};
    const ChartEntrySource palettes[] = {
        [&palette](int entry) { return Described(palette.GetColorData(entry)); },
        [&kinds](int entry) {
            const auto& [pantone, text] = kinds[std::size_t(entry) % kinds.size()];
            ChartSheetEntry e;
            e.color = {std::uint8_t(entry), 128, 40};
            e.pantoneName = pantone;
            e.description = text;
            return e;
        }};
    for (const Paper& paper : {Paper{"A4", false}, Paper{"A4", true}, Paper{"Letter", false}}) {
        std::int32_t w = 0, h = 0;
        SheetOn(paper, w, h);
        for (const ChartEntrySource& entries : palettes) {
            RecordingDC dc;
            TCanvas canvas(&dc);
            ASSERT_TRUE(DrawChartSheet(canvas, w, h, entries));
            const std::vector<LabelDraw> drawn = LabelsDrawn(dc);
            EXPECT_GE(drawn.size(), 251u);
            const std::vector<std::string> faults = NotWhole(drawn);
            EXPECT_TRUE(faults.empty()) << paper.key << (paper.landscape ? " landscape: " : ": ") << faults.size()
                                        << " labels, the first " << faults.front();
        }
    }
}

TEST_F(SheetLabels, ALabelTooWideForItsCellAtTheSmallestSizeIsCutAtTheCellsLeft)
{
    // A cell a narrow paper gives the chart, and a name no size fits into.
    const std::string name = "A colour name far too long for any cell of the chart";
    RecordingDC dc;
    TCanvas canvas(&dc);
    ASSERT_TRUE(DrawChartSheet(canvas, 932, 1322, [&name](int) {
        ChartSheetEntry e;
        e.description = name;
        return e;
    }));
    const std::vector<LabelDraw> drawn = LabelsDrawn(dc);
    ASSERT_EQ(drawn.size(), 251u);
    const ChartSheetGrid g = ChartSheetGridFor(932, 1322);
    EXPECT_EQ(drawn.front().clip, g.Label(0, 0));
    EXPECT_EQ(drawn.front().x, g.Label(0, 0).Left);
    EXPECT_EQ(drawn.front().font.pixelHeight, (kSmallestLabelSize * 96 + 36) / 72);
}

TEST_F(SheetLabels, TheFittingSizeIsTheLargestThatFits)
{
    RecordingDC dc;
    TCanvas canvas(&dc);
    const std::string text = "255-255-255";
    canvas.Font.size = 8;
    const int at8 = canvas.TextWidth(text);
    canvas.Font.size = 7;
    const int at7 = canvas.TextWidth(text);
    canvas.Font.size = 9;
    ASSERT_GT(at8, at7);
    EXPECT_EQ(FittingFontSize(canvas, text, 8, at8), 8);
    EXPECT_EQ(FittingFontSize(canvas, text, 8, at8 - 1), 7);
    EXPECT_EQ(FittingFontSize(canvas, text, 8, at7), 7);
    EXPECT_EQ(FittingFontSize(canvas, text, 8, 1), kSmallestLabelSize);
    EXPECT_EQ(canvas.Font.size, 9); // the canvas keeps its own size
    // The widest text of a CMY format: three values of the widest digit.
    const std::string widest = WidestCmyText(canvas, "%d-%d-%d");
    EXPECT_EQ(widest.size(), text.size());
    EXPECT_GE(canvas.TextWidth(widest), canvas.TextWidth(text));
    EXPECT_GE(canvas.TextWidth(widest), canvas.TextWidth("111-111-111"));
}

} // namespace
