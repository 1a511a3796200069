// Colour sheets: their layout on one page size, the sheet ranges, chips, and
// tiled printing on the picture printer.

#include "colour/ColourPrint.h"
#include "colour/ColourSheetSources.h"
#include "colour/ColourSheets.h"
#include "colour/ColourBooks.h"
#include "colour/UserColorPrint.h"
#include "colour/UserColorLibrary.h"
#include "colour/PageLayoutLibrary.h"
#include "colour/PageLayoutSheets.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/BoxGlyphs.h"
#include "pictures/Canvas.h"
#include "pictures/Imaging.h"
#include "pictures/PicturePrinter.h"
#include "pictures/RecordingDC.h"
#include "pictures/TextFit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// The picture printer's page: 1240 x 1754 device pixels at 150 per inch. At
// 160 per inch a sheet is 1240 x 160 / 150 = 1322 (1322.7) by
// 1754 x 160 / 150 = 1870 (1870.9) pixels.
constexpr PrinterPage kPage{1240, 1754, 150, 150};
constexpr int W = 1322;
constexpr int H = 1870;

// Installs a printer for one test.
class WithPrinter : public ::testing::Test {
protected:
    void SetUp() override { SetPrinter(&printer); }
    void TearDown() override { SetPrinter(nullptr); }
    PicturePrinter printer{kPage, {"Picture printer"}, true};
};

TEST(ColourSheets, SheetSizeFillsThePageAt160PerInch)
{
    std::int32_t w = 0, h = 0;
    SheetSize(kPage, kSheetDpi, w, h);
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
}

// The footer of a printed library page, as "---   %s   ---       << %d >>"
// formats it: a long name is kept whole.
TEST(ColourSheets, LibraryPageFooterNamesTheLibraryAndThePage)
{
    EXPECT_EQ(LibraryPageFooter("/lib/a.ucl", 3), "---   /lib/a.ucl   ---       << 3 >>");
    const std::string longName(2000, 'x');
    EXPECT_EQ(LibraryPageFooter(longName, 12), "---   " + longName + "   ---       << 12 >>");
}

TEST(ColourSheets, LayoutsForOnePageSize)
{
    struct Case {
        const char* what;
        TRect got;
        TRect expected;
    };
    // Hue half: cw = (1322 - 30) / 18 = 71, ch = (1870 - 100) / 15 = 118.
    // Tint page: cw = (1322 - 50) / 12 = 106. Grey page: hh = (1870 - 140) / 2
    // = 865, ch = 865 / 7 = 123, band 1 lower by 865 + 30 = 895.
    // DV small: cw = 1274 / 10 = 127, rh = 1720 / 14 = 122, bottom band at
    // 7 x 122 + 100 = 954. DV large: cw = 1274 / 5 = 254, rh = 1800 / 7 = 257.
    const PrinterSheetGrid hue = HueSheetGrid(W, H);
    const PrinterSheetGrid tint = TintSheetGrid(W, H);
    const PrinterSheetGrid grey1 = GreySheetGrid(W, H, 1);
    const BookSheetGrid small = BookSheetGridFor(W, H, false);
    const BookSheetGrid large = BookSheetGridFor(W, H, true);
    const Case cases[] = {
        {"hue chip 0,0", hue.Chip(0, 0), {20, 70, 86, 158}},
        {"hue chip 17,14", hue.Chip(17, 14), {1227, 1722, 1293, 1810}},
        {"hue label 0,0", hue.Label(0, 0), {20, 158, 86, 188}},
        {"tint chip 11,14", tint.Chip(11, 14), {1186, 1722, 1282, 1810}},
        {"tint label 0,0", tint.Label(0, 0), {20, 158, 116, 188}},  // right 10 + 106
        {"grey band 1 chip 0,6", grey1.Chip(0, 6), {20, 1703, 86, 1796}},
        {"small top chip 0,0,0", small.Chip(0, 0, 0), {24, 65, 136, 157}},
        {"small bottom chip 9,6", small.Chip(1, 9, 6), {1167, 1701, 1279, 1793}},
        {"small bottom label 9,6", small.Label(1, 9, 6), {1167, 1793, 1279, 1823}},
        {"large chip 4,6", large.Chip(0, 4, 6), {1040, 1612, 1274, 1839}},
        {"large label 0,0", large.Label(0, 0, 0), {24, 297, 258, 327}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;

    // On A0 paper (5297 pixels across at 160 per inch) a hue cell is
    // (5297 - 30) / 18 = 292 pixels wide, more than 8 bits hold.
    EXPECT_EQ(HueSheetGrid(5297, 7488).Chip(1, 0).Left, 20 + 292);
}

TEST(ColourSheets, PrinterRangesStopAfterPage73)
{
    const std::vector<PrinterSheetOrder> all = PrinterSheetRange(1, 37);
    ASSERT_EQ(all.size(), 73u); // two sheets for each of pages 1..36, one for 37
    EXPECT_EQ(all[0], (PrinterSheetOrder{0, 0, SheetKind::HueHalf}));
    EXPECT_EQ(all[1], (PrinterSheetOrder{0, 1, SheetKind::HueHalf}));
    EXPECT_EQ(all[72], (PrinterSheetOrder{36, 0, SheetKind::Grey}));
    EXPECT_EQ(PrinterSheetRange(73, 5), (std::vector<PrinterSheetOrder>{{72, 0, SheetKind::Tint}}));
    EXPECT_EQ(PrinterSheetRange(0, 1).size(), 2u); // a start below 1 starts at page 1
    EXPECT_TRUE(PrinterSheetRange(74, 3).empty());
}

TEST(ColourSheets, BookRanges)
{
    struct Case {
        int first, count;
        bool large;
        int pages;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {17, 3, false, 30, {10}},        // lowered to 15, then to 30 - 20 = 10
        {17, 3, true, 30, {15, 20, 25}},
        {0, 2, false, 3, {0}},           // fewer than 20 pages: one sheet from 0
        {0, 2, false, 0, {}},            // an empty book prints nothing
        {0, 2, true, 0, {}},
        {40, 2, false, 168, {40, 60}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BookSheetRange(c.first, c.count, c.large, c.pages), c.starts) << c.first << " " << c.pages;
}

TEST(ColourSheets, ChipsAndRunsFillWhatTheyShould)
{
    std::uint8_t row[18] = {};
    FillRGBRun(row, 0x00FF8001, 0); // nothing
    EXPECT_EQ(row[0], 0);
    FillRGBRun(row + 3, 0x00FF8001, 5);
    const std::uint8_t expected[18] = {0, 0, 0, 255, 128, 1, 255, 128, 1, 255, 128, 1, 255, 128, 1, 255, 128, 1};
    EXPECT_TRUE(std::equal(std::begin(row), std::end(row), std::begin(expected)));

    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(10, 10, 24));
    ASSERT_TRUE(FillBitmapRows(b, 255, 0, 0, {8, 8, 20, 20})); // clipped to the picture
    EXPECT_EQ(b.GetPixel(9, 9), 0x0000FFu);
    EXPECT_EQ(b.GetPixel(7, 9), 0u);
}

TEST(ColourSheets, ASheetCarriesItsChipsOnWhite)
{
    const SheetSources sources{[](int page, int number, int step) {
                                   return SheetRGB{std::uint8_t(page), std::uint8_t(number), std::uint8_t(step)};
                               },
                               [](int index) -> std::optional<BookSheetPage> {
                                   if (index >= 2)
                                       return std::nullopt;
                                   return BookSheetPage{1 + index, {{{10, 20, 30}, "1-1"}, {{40, 50, 60}, "1-2"}}};
                               }};
    const auto hue = MakeColorSheet(SheetKind::HueHalf, 3, 1, W, H, sources);
    ASSERT_TRUE(hue);
    // Chip 2, 4 of the right half is code (3, 18 + 2, 4); its rectangle from
    // (20 + 71 x 2, 70 + 118 x 4) = (162, 542).
    EXPECT_EQ(hue->GetPixel(170, 550), TColor(3 + 20 * 256 + 4 * 65536));
    EXPECT_EQ(hue->GetPixel(5, H - 5), clWhite);

    const auto book = MakeColorSheet(SheetKind::DVStandard, 0, 1, W, H, sources);
    ASSERT_TRUE(book);
    // Large: page 1's second chip from (24, 70 + 257) to (258, 297 + 257).
    EXPECT_EQ(book->GetPixel(100, 400), TColor(40 + 50 * 256 + 60 * 65536));
    // The book ends after two pages: the third column stays white.
    EXPECT_EQ(book->GetPixel(24 + 254 * 2 + 50, 150), clWhite);
}

TEST_F(WithPrinter, ASheetFillsOnePrintedPage)
{
    TDravinaBitmap sheet;
    ASSERT_TRUE(sheet.Create(W, H, 24));
    ASSERT_TRUE(PrintBitmapTiled(sheet, "Printer Color Library1", 1, 160.0, 0));
    ASSERT_EQ(printer.Jobs().size(), 1u);
    const PicturePrinter::Job& job = printer.Jobs()[0];
    EXPECT_EQ(job.title, "Printer Color Library1");
    ASSERT_EQ(job.pages.size(), 1u);
    // 1322 x 150 / 160 = 1239, 1870 x 150 / 160 = 1753, placed at (1, 1).
    EXPECT_EQ(job.pages[0].drawings.at(0).target, (TRect{1, 1, 1240, 1754}));
    EXPECT_EQ(job.pages[0].drawings.at(0).scaling, PrintScaling::ByPrinter);
}

TEST_F(WithPrinter, ALargerPictureIsPrintedInTilesWithCopies)
{
    // A page of 100 x 50 at 100 per inch holds a tile of 160 x 80 at 160 per
    // inch; 350 x 120 needs 3 x 2 tiles, the last column 30 and the last row
    // 40 pixels.
    printer.SetPage({100, 50, 100, 100});
    TDravinaBitmap picture;
    ASSERT_TRUE(picture.Create(350, 120, 24));
    FillBitmapRows(picture, 0, 0, 255, {320, 80, 350, 120}); // the last tile blue
    ASSERT_TRUE(PrintBitmapTiled(picture, "Tiles", 3, 160.0, 1));
    const PicturePrinter::Job& job = printer.Jobs().at(0);
    EXPECT_EQ(job.copies, 3);
    ASSERT_EQ(job.pages.size(), 6u);
    const std::pair<int, int> sizes[] = {{160, 80}, {160, 80}, {30, 80}, {160, 40}, {160, 40}, {30, 40}};
    for (std::size_t i = 0; i < 6; ++i) {
        const PicturePrinter::Drawing& d = job.pages[i].drawings.at(0);
        EXPECT_EQ(std::make_pair(d.pictureWidth, d.pictureHeight), sizes[i]) << i;
        EXPECT_EQ(d.scaling, PrintScaling::PreScaled);
    }
    // The last tile: 30 x 100 / 160 = 18, 40 x 100 / 160 = 25 device pixels.
    EXPECT_EQ(job.pages[5].drawings[0].target, (TRect{1, 1, 19, 26}));
    EXPECT_EQ(imaging::pixelColor(*job.pages[5].picture, 10, 10), 0xFF0000u);
    EXPECT_EQ(imaging::pixelColor(*job.pages[4].picture, 10, 10), 0u);
}

TEST_F(WithPrinter, AnEightBitPictureKeepsItsColours)
{
    TDravinaBitmap picture;
    RGBQUAD palette[256] = {};
    palette[7] = RGBQUAD{10, 20, 30, 0};
    ASSERT_TRUE(picture.Create(8, 8, 8, palette));
    ASSERT_TRUE(picture.BeginRowAccess());
    for (int y = 0; y < 8; ++y) {
        std::fill_n(picture.GetRow(y), 8, std::uint8_t(7));
        picture.PutRow(y);
    }
    picture.EndRowAccess();
    ASSERT_TRUE(PrintBitmapTiled(picture, "Palette", 1, 150.0, 0));
    // Blue 10, green 20, red 30.
    EXPECT_EQ(imaging::pixelColor(*printer.Jobs().at(0).pages[0].picture, 4, 4), TColor(30 + 20 * 256 + 10 * 65536));
}

TEST_F(WithPrinter, AFailedTileAbortsTheJob)
{
    printer.SetPage({100, 50, 100, 100});
    TDravinaBitmap picture;
    ASSERT_TRUE(picture.Create(350, 120, 24));
    printer.FailAtDrawing(2);
    EXPECT_FALSE(PrintBitmapTiled(picture, "Tiles", 1, 160.0, 0));
    EXPECT_TRUE(printer.Jobs().empty());
    EXPECT_EQ(printer.AbortedJobs(), 1);
    EXPECT_FALSE(printer.Printing());

    SetPrinter(nullptr);
    EXPECT_FALSE(PrintBitmapTiled(picture, "Tiles", 1, 160.0, 0));
}

TEST_F(WithPrinter, EachSheetOfARangeIsAJobOfItsOwn)
{
    const SheetSources sources{[](int, int, int) { return SheetRGB{1, 2, 3}; }, {}};
    std::vector<std::string> failures;
    const auto fail = [&](const std::string& e) { failures.push_back(e); };
    const std::vector<SheetJob> jobs = {{SheetKind::HueHalf, 0, 0}, {SheetKind::HueHalf, 0, 1}, {SheetKind::Grey, 36, 0}};
    EXPECT_EQ(PrintColorSheets(jobs, SheetJobTitle(1, "1"), 2, 0, sources, fail), 3);
    ASSERT_EQ(printer.Jobs().size(), 3u);
    for (const PicturePrinter::Job& job : printer.Jobs()) {
        EXPECT_EQ(job.title, "Printer Color Library1");
        EXPECT_EQ(job.copies, 2);
    }
    EXPECT_TRUE(failures.empty());

    // A failing sheet is reported and the next one still printed.
    printer.Clear();
    printer.FailAtDrawing(1);
    EXPECT_EQ(PrintColorSheets(jobs, "t", 1, 0, sources, fail), 0); // every job fails at its first drawing
    EXPECT_EQ(failures, std::vector<std::string>(3, "Cannot print to Picture printer."));
    printer.FailAtDrawing(0);
    printer.CancelAtBegin(true);
    failures.clear();
    EXPECT_EQ(PrintColorSheets(jobs, "t", 1, 0, sources, fail), 0);
    EXPECT_TRUE(failures.empty()); // cancelled, not failed
}

TEST(ColourSheets, ABookWithoutItsFileGivesNoPages)
{
    // Its sheets stop at once, and its range is empty.
    const TStandardColor empty("/nonexistent/StandardColor.dat");
    EXPECT_EQ(empty.PageCount(), 0);
    EXPECT_FALSE(BookPages(empty)(0).has_value());
}

TEST(ChartSheet, ChipsStopAtColour250AndLabelsWrapWithoutLosingACharacter)
{
    testpictures::ScopedBoxGlyphs glyphs;
    // cw = (1322 - 20) / 17 = 76, ch = (1870 - 80) / 16 = 111.
    const ChartSheetGrid g = ChartSheetGridFor(W, H);
    EXPECT_EQ(g.Chip(15, 14), (TRect{1150, 1634, 1218, 1715}));
    EXPECT_EQ(g.Label(0, 0), (TRect{10, 161, 78, 191}));

    const auto sheet = MakeChartSheet(W, H, [](int entry) {
        return ChartSheetEntry{{std::uint8_t(entry), 0, 0}, entry == 2, "PANTONE 123-456 TPX LONG NAME"};
    });
    ASSERT_TRUE(sheet);
    // Row 15, column 10 is entry 251; column 11 on stays white.
    const TRect last = g.Chip(10, 15);
    EXPECT_EQ(sheet->GetPixel(last.Right - 3, last.Bottom - 3), TColor(251));
    const TRect empty = g.Chip(11, 15);
    EXPECT_EQ(sheet->GetPixel(empty.Left + 30, empty.Top + 30), clWhite);

    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(200, 100, 24));
    TCanvas* canvas = b.GetCanvas();
    ASSERT_TRUE(canvas);
    canvas->Font.size = 8;
    const std::string name = "PANTONE 19-4052 TCX"; // 19 characters
    const int width = canvas->TextWidth("PANTONE");
    const std::vector<std::string> lines = WrapTextLines(*canvas, name, width);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(canvas->TextWidth(line), width) << line;
        joined += line;
    }
    EXPECT_EQ(joined, name);
    EXPECT_TRUE(WrapTextLines(*canvas, name, 0).empty());

    // A label without width draws nothing (it used to divide by zero).
    FillBitmapRows(b, 255, 255, 255, {0, 0, 200, 100});
    DrawWrappedText(*canvas, name, {50, 50, 50, 80});
    b.ReleaseCanvas(canvas);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(b.GetPixel(x, y), clWhite) << x << "," << y;
}

} // namespace

TEST(ColourSheets, ChartLabelsKeepWholeCharacters)
{
    const std::pair<std::string, std::string> cases[] = {
        {"PANTONE 19-4052 TCX Classic Blue", "PANTONE 19-4052 TCX"}, {"short", "short"}, {"", ""}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(FirstCharacters(text, 19), expected) << text;
    std::string korean;
    for (int i = 0; i < 20; ++i)
        korean += "\xED\x8C\x94"; // one Hangul syllable
    const std::string cut = FirstCharacters(korean, 19);
    EXPECT_EQ(cut.size(), 57u);
    EXPECT_EQ(cut, korean.substr(0, 57));
    // "PANTONE" and "®" (two bytes): 8 characters are 9 bytes.
    EXPECT_EQ(FirstCharacters("PANTONE\xC2\xAE Blue", 8), "PANTONE\xC2\xAE");
}

TEST(ColourSheets, AWrappedLabelMovesUpByTheLinesItsWidthGives)
{
    testpictures::ScopedBoxGlyphs glyphs;
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(200, 140, 24));
    FillBitmapRows(b, 255, 255, 255, {0, 0, 200, 140});
    TCanvas* canvas = b.GetCanvas();
    ASSERT_TRUE(canvas);
    canvas->Font.size = 8;
    const int a = canvas->TextWidth("x");
    ASSERT_GE(a, 4);
    // Eleven characters in a label between 5.5 and 6 characters wide: the
    // width gives 11a div w + 1 = 2 lines, the cut makes 3 (5, 5 and 1). The
    // label moves up by (2 - 1) x 20 - 10 = 10, so the first line stands at
    // the label's top: nothing is drawn above it.
    const int w = 5 * a + 3 * a / 4;
    const int top = 60;
    DrawWrappedText(*canvas, std::string(11, 'x'), {10, top, 10 + w, top + 30});
    b.ReleaseCanvas(canvas);
    for (int y = 0; y < top; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(b.GetPixel(x, y), clWhite) << x << "," << y;
    bool inked = false;
    for (int y = top; y < top + 20; ++y)
        inked = inked || b.GetPixel(11, y) != clWhite;
    EXPECT_TRUE(inked);
}

namespace {

// How many of the recorded texts `picks` were drawn, each checked to lie
// across inside the box it was drawn in (its width in the face selected last).
int TextsInsideTheirBoxes(const RecordingDC& dc, const std::function<bool(const DrawCall&)>& picks)
{
    int pixels = 0, drawn = 0;
    for (const DrawCall& call : dc.calls()) {
        if (call.name == "selectFont")
            pixels = static_cast<int>(call.args[0]);
        if (call.name != "textRect" || !picks(call))
            continue;
        ++drawn;
        GlyphFont font;
        font.pixelHeight = pixels;
        std::int32_t width = 0, height = 0;
        TextGlyphs()->measure(font, call.text, width, height);
        EXPECT_GE(call.args[4], call.args[0]) << call.text;
        EXPECT_LE(call.args[4] + width, call.args[2]) << call.text;
    }
    return drawn;
}

} // namespace

// A colour's name is fitted to the box under its chip, as every printed text
// is: kept, set smaller, on two lines, or cut with the mark; never a glyph
// outside the box.
TEST(ColourPrint, NamesAreFittedToTheirBoxes)
{
    testpictures::ScopedBoxGlyphs glyphs; // a character advances half the pixel height
    const std::string mark = kCutMark;
    const std::string longName = "Deep ocean turquoise blue green of the summer range";
    const struct {
        const char* name;
        std::string text;
        int boxHeight;
        std::vector<std::string> lines; // as drawn
        int pixels;                     // the face's pixel height they are drawn at
    } cases[] = {
        // 12 points are 16 pixels: 8 a character, 24 of the 100
        {"kept", "Red", 35, {"Red"}, 16},
        // 17 characters take 85 at 8 points (11 pixels, 5 a character)
        {"smaller", "Seventeen chars!!", 35, {"Seventeen chars!!"}, 11},
        // at the floor, 5 points (7 pixels, 3 a character), 33 characters fit
        // a line, two lines (14) fit the box
        {"two lines", longName, 35, {"Deep ocean turquoise blue green", "of the summer range"}, 7},
        // a box of 12 holds one line: cut after 30 characters and the mark
        // (3 bytes, 9 wide; the glyphs count bytes)
        {"cut with the mark", longName, 12, {"Deep ocean turquoise blue gree" + mark}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDC dc;
        TCanvas canvas(&dc);
        canvas.Font.size = 12;
        canvas.Brush.Style = BrushStyle::Solid;
        const TRect box{200, 300, 300, 300 + c.boxHeight};
        DrawFittedText(canvas, box, c.text, kSmallestLabelSize);
        EXPECT_EQ(canvas.Font.size, 12); // the canvas's size as it was
        int pixels = 0;
        std::vector<std::string> drawn;
        for (const DrawCall& call : dc.calls()) {
            if (call.name == "selectFont")
                pixels = static_cast<int>(call.args[0]);
            if (call.name != "textRect")
                continue;
            drawn.push_back(call.text);
            EXPECT_EQ(pixels, c.pixels) << call.text;
            GlyphFont font;
            font.pixelHeight = pixels;
            std::int32_t width = 0, height = 0;
            TextGlyphs()->measure(font, call.text, width, height);
            const TRect clip{static_cast<int>(call.args[0]), static_cast<int>(call.args[1]),
                             static_cast<int>(call.args[2]), static_cast<int>(call.args[3])};
            EXPECT_EQ(clip, box);
            // inside the box, centred across it
            const auto x = static_cast<int>(call.args[4]), y = static_cast<int>(call.args[5]);
            EXPECT_GE(x, box.Left) << call.text;
            EXPECT_LE(x + width, box.Right) << call.text;
            EXPECT_LE(std::abs((x - box.Left) - (box.Right - x - width)), 1) << call.text;
            EXPECT_GE(y, box.Top) << call.text;
            EXPECT_LE(y + height, box.Bottom) << call.text;
        }
        EXPECT_EQ(drawn, c.lines);
    }

    // on a printed page of the user library: every name inside its box
    std::vector<TUserColorEntry> entries(4);
    const char* const names[] = {"Seventeen chars!!", "WWWWWWWWWWWWWWWWWWWWW", "Red", "A colour name"};
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].Name = names[i];
    RecordingDC dc;
    TCanvas canvas(&dc);
    ASSERT_TRUE(DrawUserLibraryPage(canvas, entries, "/x/lib.ucl", 1, 1, W, H));
    const int nameTop = UserLibraryLayoutOf(1).Swatch(0, 0).Bottom;
    EXPECT_EQ(TextsInsideTheirBoxes(dc, [nameTop](const DrawCall& call) { return call.args[1] == nameTop; }), 4);

    // and on a sheet of the page-layout book, the colour names below the chips
    TPclBook book;
    for (int i = 0; i < 7; ++i) {
        std::string line = "1\t" + std::to_string(i) + "\t\t" + std::to_string(1000 + i) + "\tPANTONE 19-40" +
                           std::to_string(10 + i) + " TCX\t"
                           "Deep ocean turquoise blue green of the summer range, washed and dyed twice";
        for (int f = 6; f <= 18; ++f)
            line += "\t";
        line += "10\t120\t200";
        book.Records.push_back(MakePclRecord(line, i + 1, "PANTONE"));
    }
    PclSheetOptions o;
    o.large = true;
    o.tags = {TAG_PANTONE_COLOR, TAG_PANTONE_COLOR_NAME};
    o.lineHeight = PclChipLineHeight();
    RecordingDC sheet;
    TCanvas sheetCanvas(&sheet);
    ASSERT_TRUE(DrawPclSheet(sheetCanvas, 0, W, H, book, 0, 1, o));
    EXPECT_EQ(TextsInsideTheirBoxes(
                  sheet, [](const DrawCall& call) { return call.text.find("summer") != std::string::npos; }),
              7);
}
