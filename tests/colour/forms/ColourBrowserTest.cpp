// The colour library browser's views and navigation (generated sample books,
// a short and an empty one), its picks with undo, the colour chart's hover
// texts and cells, the code texts of palette entries, and the palette
// window's Print page on the picture printer.

#include "colour/ColorData.h"
#include "colour/ColourBooks.h"
#include "colour/ColourSheetSources.h"
#include "colour/SampleBooks.h"
#include "colour/forms/ColorChartForm.h"
#include "colour/forms/ColorLibraryForm.h"
#include "colour/forms/CommonPrintForm.h"
#include "colour/forms/PaletteForm.h"

#include "app/LanguageDataFolder.h"
#include "common/Common.h"
#include "pictures/PicturePrinter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ToolkitGlyphs.h"
#include "support/TestEnv.h"
#include "platform/ui/Shot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using platform::DialogResponder;
using platform::ModalResult;

namespace {

TColorData Entry(std::uint16_t kind, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                 std::uint8_t b)
{
    TColorData d;
    d.KindWord = kind;
    d.Page = page;
    d.Number = number;
    d.Rgb.rgbRed = r;
    d.Rgb.rgbGreen = g;
    d.Rgb.rgbBlue = b;
    return d;
}

// The palette window and the browser over sample books of `pages` pages
// (0: none at all, the books' files missing).
class Browser : public ::testing::Test {
protected:
    void Open(int pages)
    {
        ShippedDataDir = data.folder().path();
        DataDir = data.folder().path();
        LoadLanguageTable(CommonStrings, "Common");
        const std::string folder = data.folder().path() + "/color";
        std::filesystem::create_directories(folder);
        if (pages > 0) {
            ASSERT_TRUE(WriteSampleBooks(folder, pages));
        }
        standard = std::make_unique<TStandardColor>(folder + "/Standard.dvk");
        textile = std::make_unique<TTextileColor>(folder + "/Textile.dvk");
        StandardColor = standard.get();
        TextileColor = textile.get();
        palette = platform::CreateForm<TPaletteForm>();
        PaletteForm = palette;
        browser = platform::CreateForm<TColorLibraryForm>();
        ColorLibraryForm = browser;
        palette->showForm();
        palette->AssignPalette(palette->Palette);
    }
    ~Browser() override
    {
        if (browser)
            platform::Form::Free(browser);
        if (palette)
            platform::Form::Free(palette);
        StandardColor = nullptr;
        TextileColor = nullptr;
        ShippedDataDir = savedShipped;
        DataDir = savedData;
    }
    void View(int kind)
    {
        browser->showForm();
        browser->SetLibraryKind(kind);
    }

    testenv::LanguageDataFolder data;
    std::string savedShipped = ShippedDataDir;
    std::string savedData = DataDir;
    std::unique_ptr<TStandardColor> standard;
    std::unique_ptr<TTextileColor> textile;
    TPaletteForm* palette = nullptr;
    TColorLibraryForm* browser = nullptr;
};

TEST(ColourTexts, KindNamesCodesAndDescriptions)
{
    // A plain colour: CMY = 255 minus each channel; 255,128,0 -> 0-127-255.
    const TColorData plain = Entry(0, 0, 0, 255, 128, 0);
    EXPECT_EQ(DescribeColorData(plain), "0-127-255");
    EXPECT_EQ(GuideKindName(plain), "Normal Color");
    EXPECT_EQ(GuideCode(plain), "");
    EXPECT_EQ(ChartHoverText(plain, 5), " 4 : (Normal Color) :  0 - 127 - 255");

    TColorData pantone = Entry(6, 3, 1, 1, 2, 3);
    pantone.PantoneColorName = "PANTONE 11-0601 TCX";
    EXPECT_EQ(DescribeColorData(pantone), "PANTONE 11-0601 TCX");
    EXPECT_EQ(GuideKindName(pantone), "PANTONE\xC2\xAE Color");
    EXPECT_EQ(ChartHoverText(pantone, 2), " 1 : (PANTONE\xC2\xAE Color) : PANTONE 11-0601 TCX");

    TColorData user = Entry(16, 0, 0, 10, 20, 30);
    user.LibraryFileName = "lib.ucl";
    user.ColorName = "Sky";
    EXPECT_EQ(DescribeColorData(user), "Sky");
    EXPECT_EQ(GuideKindName(user), "User (Normal Color)");
    EXPECT_EQ(GuideCode(user), "lib.ucl - Sky ");
    EXPECT_EQ(ChartHoverText(user, 3), " 2 : (User Color) : lib.ucl - Sky ");

    // A DV book entry without the book loaded: the code is empty.
    const TColorData dv = Entry(3, 12, 2, 0, 0, 0);
    EXPECT_EQ(GuideKindName(dv), "DV Standard Color");
    EXPECT_EQ(ChartHoverText(dv, 7), " 6 : (DV Standard Color) : ");
    EXPECT_EQ(ChartHoverText(Entry(9, 0, 0, 0, 0, 0), 7), " 6 : () : ");
}

TEST_F(Browser, ColourGuideOpensOnTheChosenEntry)
{
    Open(10);
    palette->DIB256Palette.SetChoiceIndex(5);
    View(0);
    EXPECT_TRUE(browser->ViewBuilt);
    EXPECT_EQ(browser->StringGrid.colCount(), 8);
    EXPECT_EQ(browser->StringGrid.rowCount(), 252);
    EXPECT_EQ(browser->StringGrid.row(), 5);
    EXPECT_FALSE(browser->ButtonPanel.visible());
}

TEST_F(Browser, TheColourGuideFollowsTheChosenEntryAndSizesItsColumns)
{
    Open(10);
    palette->sbLibrary.click();
    palette->CheckBoxLibrary.setChecked(true);
    View(0);
    EXPECT_TRUE(browser->StringGrid.options().colSizing);
    palette->DIB256Palette.SetChoiceIndex(9);
    EXPECT_EQ(browser->StringGrid.row(), 9);
    View(1);
    EXPECT_FALSE(browser->StringGrid.options().colSizing);
}

TEST_F(Browser, ThePrintPageStartsAtThePageTheBrowserShows)
{
    Open(10);
    palette->sbLibrary.click();
    struct Case {
        void (TPaletteForm::*button)();
        int kind;
        bool shown;
        std::string start;
    };
    // The printer colours: the hue page shown + 1; the DV books: the number
    // of the first page shown, or of the book's first page.
    const Case cases[] = {{&TPaletteForm::sbPrinterColorClick, 1, true, "5"},
                          {&TPaletteForm::sbPrinterColorClick, 1, false, "1"},
                          {&TPaletteForm::sbDVStandardClick, 2, true, std::to_string(standard->PageNumberAt(3))},
                          {&TPaletteForm::sbDVStandardClick, 2, false, std::to_string(standard->PageNumberAt(0))},
                          {&TPaletteForm::sbDVTextileClick, 3, true, std::to_string(textile->PageNumberAt(3))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        (palette->*c.button)();
        palette->CheckBoxLibrary.setChecked(c.shown);
        View(c.kind);
        if (c.kind == 1)
            browser->ShowPrinterPage(4);
        else
            browser->ScrollBarPantone.setPosition(3);
        palette->EditStart.setText("99");
        palette->PageControlLibrary.setActivePage(&palette->TabPrint);
        palette->PageControlLibraryChange();
        EXPECT_EQ(palette->EditStart.text(), c.start);
        palette->PageControlLibrary.setActivePage(&palette->TabSearch);
    }
}

TEST_F(Browser, PrinterPagesSizeTheGridAndNavigate)
{
    Open(10);
    View(1);
    struct Case {
        int page, cols, rows;
    };
    // Hue pages 15 steps x 36 numbers, the grey page 7 x 36, tint pages 15 x 12,
    // each with a header row and column.
    for (const Case c : {Case{0, 37, 16}, Case{36, 37, 8}, Case{37, 13, 16}, Case{72, 13, 16}}) {
        browser->ShowPrinterPage(c.page);
        EXPECT_EQ(browser->StringGrid.colCount(), c.cols) << c.page;
        EXPECT_EQ(browser->StringGrid.rowCount(), c.rows) << c.page;
        EXPECT_EQ(browser->EditPage.text(), std::to_string(c.page + 1));
    }
    browser->ButtonNextPageClick();
    EXPECT_EQ(browser->PrinterPage, 72);
    EXPECT_EQ(palette->EditStart.text(), "73");
    browser->ButtonCenterPageClick();
    EXPECT_EQ(browser->PrinterPage, 36);
    browser->ButtonBeforePageClick();
    EXPECT_EQ(browser->PrinterPage, 35);
    EXPECT_EQ(palette->EditStart.text(), "36");
    // The page survives closing and reopening the view.
    View(0);
    View(1);
    EXPECT_EQ(browser->PrinterPage, 35);
}

// Where the ink of a printer cell's label lies across the cell: from the
// cell's foot up to the white between the label and the chip; left and right
// (right excluded) in client coordinates, left >= right when there is none.
std::pair<int, int> LabelInk(const testui::Shot& shot, const TRect& r)
{
    const int frame = 2; // client coordinates lie inside the grid's frame
    int left = r.Right, right = r.Left;
    bool inked = false;
    for (int y = r.Bottom - 1; y > r.Top; --y) {
        bool rowInked = false;
        for (int x = r.Left; x < r.Right; ++x)
            if (shot.at(frame + x, frame + y) == 0) {
                rowInked = true;
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        if (inked && !rowInked)
            break;
        inked = inked || rowInked;
    }
    return {left, right};
}

TEST_F(Browser, ThePrinterViewsLabelsAreWholeInTheirCells)
{
    // In the program's own face and in DejaVu Sans at 8 points, as a user may
    // choose it for the program: wider than the face the cells were made for
    // ("255-255-255" alone is 71 pixels, a cell 70). Text drawn with the
    // toolkit's own glyphs.
    platform::ToolkitTextGlyphs glyphs;
    ITextGlyphs* before = TextGlyphs();
    SetTextGlyphs(&glyphs);
    Open(0);
    View(1);
    platform::StringGrid& grid = browser->StringGrid;
    for (const char* face : {"", "DejaVu Sans"}) {
        if (*face) {
            platform::Font f = grid.font();
            f.name = face;
            grid.setFont(f);
        }
        for (const int page : {0, 36, 40}) {
            browser->ShowPrinterPage(page);
            grid.setCol(grid.colCount() - 1); // the focus away from the cells looked at
            grid.setRow(grid.rowCount() - 1);
            grid.setLeftCol(1);
            grid.setTopRow(1);
            const testui::Shot shot(grid);
            for (int row = 1; row < 4; ++row)
                for (int col = 1; col < 6; ++col) {
                    SCOPED_TRACE(grid.font().name + ", page index " + std::to_string(page) + ", cell " +
                                 std::to_string(col) + "," + std::to_string(row));
                    const TRect r = grid.cellRect(col, row);
                    EXPECT_GT(r.Width(), 0);
                    // Within the chip's width: 2 pixels in on the left, 3 on the right.
                    const auto [left, right] = LabelInk(shot, r);
                    EXPECT_LT(left, right);
                    EXPECT_GE(left, r.Left + 2);
                    EXPECT_LE(right, r.Right - 3);
                }
        }
    }
    SetTextGlyphs(before);
}

TEST_F(Browser, PrinterCellPickRecordsUndoAndHides)
{
    Open(10);
    palette->DIB256Palette.SetChoiceIndex(4);
    View(1);
    browser->ShowPrinterPage(2);
    browser->StringGrid.setCol(5);
    browser->StringGrid.setRow(3);
    const std::size_t undo = palette->UndoList.size();
    browser->StringGridDblClick();
    EXPECT_EQ(palette->UndoList.size(), undo + 1);
    const TColorData& d = palette->Palette->GetColorData(4);
    EXPECT_EQ(d.GetKind(), 0);
    EXPECT_NE(d.Page, 0);
    EXPECT_FALSE(browser->visible());
}

TEST_F(Browser, BookViewNavigatesAFullBook)
{
    Open(0); // the real sample books: 168 standard pages
    ShippedDataDir = data.folder().path();
    ASSERT_TRUE(WriteSampleBooks(data.folder().path() + "/color"));
    standard->Reload();
    ASSERT_EQ(standard->PageCount(), 168);
    View(2);
    EXPECT_EQ(browser->ScrollBarPantone.max(), 163);
    EXPECT_EQ(browser->EditPage.text(), "1");
    browser->ButtonNextPageClick();
    EXPECT_EQ(browser->ScrollBarPantone.position(), 5);
    EXPECT_EQ(palette->EditStart.text(), "6"); // page 6 at index 5
    EXPECT_EQ(browser->EditPage.text(), "8");
    browser->ButtonEndPageClick();
    EXPECT_EQ(browser->ScrollBarPantone.position(), 163);
    EXPECT_EQ(palette->EditStart.text(), "164");
    EXPECT_EQ(browser->EditPage.text(), "168");
    browser->ButtonFirstPageClick();
    EXPECT_EQ(browser->ScrollBarPantone.position(), 0);
    // Enter with a page above every page shows the first pages; an empty field
    // does nothing.
    browser->ButtonNextPageClick();
    browser->EditPage.setText("999");
    int enter = platform::vk::Return;
    browser->EditPageKeyDown(enter);
    EXPECT_EQ(browser->ScrollBarPantone.position(), 0);
    browser->ButtonNextPageClick();
    browser->EditPage.setText("");
    browser->EditPageKeyDown(enter);
    EXPECT_EQ(browser->ScrollBarPantone.position(), 5);
}

TEST_F(Browser, ChipPickTakesTheBookEntryWithUndo)
{
    Open(20);
    palette->DIB256Palette.SetChoiceIndex(6);
    View(3);
    browser->ScrollBarPantone.setPosition(10);
    ASSERT_EQ(browser->PageGroups.size(), 5u);
    std::uint16_t pageNumber = 0, number = 0;
    TBookColour colour;
    ASSERT_TRUE(textile->EntryAt(11, 3, pageNumber, number, colour));
    const std::size_t undo = palette->UndoList.size();
    browser->ChipDblClick(1, 3);
    EXPECT_EQ(palette->UndoList.size(), undo + 1);
    const TColorData& d = palette->Palette->GetColorData(6);
    EXPECT_EQ(d.GetKind(), 4);
    EXPECT_EQ(d.Page, pageNumber);
    EXPECT_EQ(d.Number, number & 0xFF);
    EXPECT_EQ(d.Rgb.rgbRed, colour.Red);
    EXPECT_FALSE(browser->visible());
}

TEST_F(Browser, ShortAndEmptyBooksKeepTheRangeAndHideAbsentPages)
{
    Open(3);
    View(2);
    EXPECT_EQ(browser->ScrollBarPantone.max(), 0);
    EXPECT_TRUE(browser->PageGroups[2]->panel->visible());
    EXPECT_FALSE(browser->PageGroups[3]->panel->visible());
    EXPECT_FALSE(browser->PageGroups[4]->caption->visible());
    browser->ButtonNextPageClick();
    EXPECT_EQ(browser->ScrollBarPantone.position(), 0);
    EXPECT_TRUE(browser->ButtonNextPage.enabled());

    standard = std::make_unique<TStandardColor>(data.folder().path() + "/color/none.dvk");
    StandardColor = standard.get();
    View(2);
    EXPECT_EQ(browser->ScrollBarPantone.max(), 0);
    for (auto& group : browser->PageGroups)
        EXPECT_FALSE(group->panel->visible());
    EXPECT_FALSE(browser->ButtonNextPage.enabled());
    EXPECT_FALSE(browser->EditPage.enabled());
    EXPECT_TRUE(browser->LabelStatus.visible());
    EXPECT_NE(browser->LabelStatus.caption().find("none.dvk"), std::string::npos);
    // Switching to the colour guide frees the chips.
    View(0);
    EXPECT_TRUE(browser->PageGroups.empty());
}

TEST_F(Browser, ThePrintPagePrintsSheetsOrSaysTheBookIsEmpty)
{
    Open(0);
    PicturePrinter printer;
    IPrinter* previous = Printer();
    SetPrinter(&printer);
    const auto ok = [](platform::Form&) { return ModalResult::Ok; };
    {
        // Start 73, number 5: one sheet (page 73), then the range stops.
        palette->sbPrinterColorClick();
        palette->EditStart.setText("73");
        palette->EditNumber.setText("5");
        DialogResponder r;
        r.answerModal(ok);
        palette->ButtonLibraryPrintStartClick();
        EXPECT_EQ(printer.Jobs().size(), 1u);
    }
    {
        // The DV standard book has no file: nothing printed, and said so.
        palette->sbDVStandardClick();
        palette->EditStart.setText("1");
        DialogResponder r;
        r.answerModal(ok).answerMessage(ModalResult::Ok);
        palette->ButtonLibraryPrintStartClick();
        EXPECT_EQ(printer.Jobs().size(), 1u);
        ASSERT_EQ(r.shown().size(), 2u);
        EXPECT_NE(r.shown()[1].text.find("Standard.dvk"), std::string::npos);
    }
    {
        // A page field that is no number prints nothing.
        palette->sbPrinterColorClick();
        palette->EditStart.setText("x");
        DialogResponder r;
        r.answerModal(ok).answerMessage(ModalResult::Ok);
        palette->ButtonLibraryPrintStartClick();
        EXPECT_EQ(printer.Jobs().size(), 1u);
    }
    SetPrinter(previous);
}

TEST_F(Browser, ChartCellsHoverAndPrint)
{
    Open(3);
    auto* chart = platform::CreateForm<TColorChartForm>();
    // Entry i sits at row (i - 1) div 16, column (i - 1) mod 16 + 1.
    for (auto [entry, row, col] : {std::tuple{1, 0, 1}, {17, 1, 1}, {251, 15, 11}}) {
        chart->SelectPaletteCell(entry);
        EXPECT_EQ(chart->ColorChartGrid.row(), row) << entry;
        EXPECT_EQ(chart->ColorChartGrid.col(), col) << entry;
    }
    chart->showForm();
    palette->Palette->SetColorData(18, Entry(0, 0, 0, 255, 255, 255));
    const TRect cell = chart->ColorChartGrid.cellRect(2, 1); // entry 18
    chart->ColorChartGridMouseMove(cell.Left + 3, cell.Top + 3);
    EXPECT_EQ(chart->stText.caption(), " 17 : (Normal Color) :  0 - 0 - 0");
    const TRect label = chart->ColorChartGrid.cellRect(0, 1);
    chart->ColorChartGridMouseMove(label.Left + 3, label.Top + 3);
    EXPECT_EQ(chart->stText.caption(), "");

    PicturePrinter printer;
    IPrinter* previous = Printer();
    SetPrinter(&printer);
    {
        DialogResponder r;
        r.answerModal([](platform::Form&) { return ModalResult::Ok; });
        chart->PrintButtonClick();
    }
    ASSERT_EQ(printer.Jobs().size(), 1u);
    EXPECT_EQ(printer.Jobs()[0].title, "Color Chart Library");
    SetPrinter(previous);
    platform::Form::Free(chart);
}

} // namespace

// A code found on the palette window's Search page brings its page into the
// middle of the five shown, as far as the book allows.
TEST_F(Browser, ASearchHitScrollsTheBookToItsPage)
{
    Open(10);
    View(2);
    palette->LibraryKind = 2;
    struct Case {
        int page, scroll;
    } const cases[] = {{7, 5}, {1, 0}, {9, 5}, {4, 2}};
    for (const Case& c : cases) {
        palette->EditLibrarySearch.setText(standard->CodeAt(c.page, 0));
        palette->EditLibrarySearchChange();
        EXPECT_EQ(palette->BookHitPage, c.page);
        EXPECT_EQ(browser->ScrollBarPantone.position(), c.scroll) << "page " << c.page;
    }
}
