// The palette window: its start, panels, undo, the modal pick, the drop from
// the user colour library, the CMY and HLS panels and the book match.

#include "colour/ColorConvert.h"
#include "colour/ColourBooks.h"
#include "colour/forms/PaletteForm.h"

#include "app/LanguageDataFolder.h"
#include "common/Common.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/RealModalLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using platform::DialogResponder;
using platform::ModalResult;

namespace {

std::vector<int> Rgb(const TPalette& p, int index)
{
    const RGBQUAD q = p.GetColorData(index).Rgb;
    return {q.rgbRed, q.rgbGreen, q.rgbBlue};
}

class PaletteWindow : public ::testing::Test {
protected:
    explicit PaletteWindow(bool withTextile = true)
    {
        ShippedDataDir = data.folder().path();
        if (withTextile) {
            std::filesystem::create_directories(data.folder().path() + "/color");
            std::filesystem::copy_file(testenv::SourceDataFolder() + "/color/Textile.fcr",
                                       data.folder().path() + "/color/Textile.fcr");
        }
        form = platform::CreateForm<TPaletteForm>();
        PaletteForm = form;
    }
    ~PaletteWindow() override
    {
        platform::Form::Free(form);
        ShippedDataDir = savedShipped;
    }

    // The window bound and shown, as the picker's first steps leave it.
    void Bind()
    {
        form->showForm();
        form->AssignPalette(form->Palette);
    }
    TPalette& P() { return *form->Palette; }
    void Choose(int index) { form->DIB256Palette.SetChoiceIndex(static_cast<std::uint8_t>(index)); }

    testenv::LanguageDataFolder data;
    std::string savedShipped = ShippedDataDir;
    TPaletteForm* form = nullptr;
};

class PaletteWindowWithoutTextile : public PaletteWindow {
protected:
    PaletteWindowWithoutTextile() : PaletteWindow(false) {}
};

} // namespace

TEST_F(PaletteWindow, StartsWithTheTextilePaletteClosedAndUnbound)
{
    EXPECT_EQ(form->caption(), "Palette");
    EXPECT_EQ(form->clientWidth(), 248);
    EXPECT_EQ(form->clientHeight(), 134);
    EXPECT_EQ(form->PanelMode, 0);
    EXPECT_EQ(form->DIB256Palette.Palette(), nullptr);
    EXPECT_FALSE(form->sbUndo.enabled());
    // The shipped palette: black, white, then greys i x 255 / 19, then the
    // first hue (red) at lightness 0.2: 0.4 x 255 = 102.
    const std::pair<int, std::vector<int>> entries[] = {{0, {0, 0, 0}},         {1, {255, 255, 255}},
                                                        {2, {0, 0, 0}},         {3, {13, 13, 13}},
                                                        {21, {255, 255, 255}},  {22, {102, 0, 0}}};
    for (const auto& [index, rgb] : entries)
        EXPECT_EQ(Rgb(P(), index), rgb) << index;
}

TEST_F(PaletteWindowWithoutTextile, StartsWithBlackAndWhiteOnly)
{
    for (int i : {0, 2, 3, 128, 254})
        EXPECT_EQ(Rgb(P(), i), (std::vector<int>{0, 0, 0})) << i;
    for (int i : {1, 255})
        EXPECT_EQ(Rgb(P(), i), (std::vector<int>{255, 255, 255})) << i;
}

TEST_F(PaletteWindow, LibraryPageTextsComeFromTheLanguageFile)
{
    LoadLanguageTable(CommonStrings, "Common");
    platform::Form::Free(form);
    form = platform::CreateForm<TPaletteForm>();
    PaletteForm = form;
    const std::pair<std::string, std::string> texts[] = {
        {form->LabelSearchCode.caption(), StringTableText(form->Strings, 6)},
        {form->LabelFinderCode.caption(), StringTableText(form->Strings, 6)},
        {form->LabelLocateSearch.caption(), StringTableText(form->Strings, 7)},
        {form->LabelLocateFinder.caption(), StringTableText(form->Strings, 7)},
        {form->LabelLocatePrint.caption(), StringTableText(form->Strings, 7)},
        {form->CheckBoxSearch.caption(), StringTableText(form->Strings, 8)},
        {form->CheckBoxFinder.caption(), StringTableText(form->Strings, 8)},
        {form->ButtonLibrarySearchOK.caption(), StringTableText(CommonStrings, 7)}};
    for (const auto& [shown, text] : texts) {
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(shown, text);
    }
    // The cursor swatch below the foreground swatch is 26 high.
    EXPECT_EQ(form->CursorColorHost.height(), 26);
}

TEST_F(PaletteWindow, EachLibraryKindEnablesItsLocations)
{
    Bind();
    form->sbLibrary.click();
    struct Case {
        void (TPaletteForm::*button)();
        bool tabs, search, searchAndFinder, print;
    };
    const Case cases[] = {{&TPaletteForm::sbColorGuideClick, false, false, false, false},
                          {&TPaletteForm::sbPrinterColorClick, true, true, false, false},
                          {&TPaletteForm::sbDVStandardClick, true, true, false, false},
                          {&TPaletteForm::sbDVTextileClick, true, true, false, false},
                          {&TPaletteForm::sbUserColorClick, true, true, true, true},
                          {&TPaletteForm::sbPantoneColorClick, true, true, false, true}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        (form->*c.button)();
        EXPECT_EQ(form->PageControlLibrary.enabled(), c.tabs);
        EXPECT_EQ(form->EditLibrarySearch.enabled(), c.search);
        for (const platform::Control* l : std::initializer_list<const platform::Control*>{
                 &form->EditLocateSearch, &form->spLocateSearch, &form->CheckBoxSearch, &form->EditLocateFinder,
                 &form->spLocateFinder, &form->CheckBoxFinder})
            EXPECT_EQ(l->enabled(), c.searchAndFinder) << l->name;
        EXPECT_EQ(form->EditLocatePrint.enabled(), c.print);
        EXPECT_EQ(form->spLocatePrint.enabled(), c.print);
    }
    // Opening the panel puts the chip size back to its first item.
    form->ComboBoxSize.setItemIndex(1);
    form->sbLibrary.click();
    form->sbLibrary.click();
    EXPECT_EQ(form->ComboBoxSize.itemIndex(), 0);
}

TEST_F(PaletteWindow, AssignPaletteActsOnlyOnTheVisibleWindow)
{
    form->AssignPalette(form->Palette);
    EXPECT_EQ(form->DIB256Palette.Palette(), nullptr);
    form->showForm();
    form->sbCMY.click();
    form->AssignPalette(nullptr);
    EXPECT_EQ(form->DIB256Palette.Palette(), form->Palette);
    EXPECT_EQ(form->PanelMode, 0);
    EXPECT_EQ(form->clientHeight(), 134);
}

TEST_F(PaletteWindow, PanelButtonsToggleAndReplaceEachOther)
{
    Bind();
    struct Case {
        platform::Button* button;
        int mode;
        int height; // 134 when the window does not grow
        platform::Control* panel;
    };
    const Case cases[] = {{&form->sbCMY, 1, 258 + 158, &form->PanelCMY},
                          {&form->sbHLS, 2, 258 + 158, &form->PanelHLS},
                          {&form->sbLibrary, 3, 309 + 158, &form->PanelLibrary},
                          {&form->sbChart, 5, 134, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        c.button->click();
        EXPECT_EQ(form->PanelMode, c.mode);
        EXPECT_EQ(form->clientHeight(), c.height);
        if (c.panel) {
            EXPECT_TRUE(c.panel->visible());
        }
        c.button->click();
        EXPECT_EQ(form->PanelMode, 0);
        EXPECT_EQ(form->clientHeight(), 134);
        if (c.panel) {
            EXPECT_FALSE(c.panel->visible());
        }
    }
    // Another panel's button closes the open one first; the exit bar closes it.
    form->sbCMY.click();
    form->sbHLS.click();
    EXPECT_EQ(form->PanelMode, 2);
    EXPECT_FALSE(form->PanelCMY.visible());
    form->SpeedButtonExit.click();
    EXPECT_EQ(form->PanelMode, 0);
    EXPECT_FALSE(form->PanelArmed);
}

TEST_F(PaletteWindow, TheLibraryPanelFollowsTheBookButtonThatIsDown)
{
    Bind();
    const std::pair<platform::Button*, int> kinds[] = {{&form->sbPrinterColor, 1}, {&form->sbDVStandard, 2},
                                                       {&form->sbDVTextile, 3},    {&form->sbUserColor, 4},
                                                       {&form->sbColorGuide, 0}};
    // The button that is down when the panel opens gives its kind.
    form->sbLibrary.click();
    for (auto [button, kind] : kinds) {
        button->click();
        EXPECT_TRUE(button->down());
        form->sbLibrary.click();
        EXPECT_FALSE(form->PanelLibrary.visible());
        form->LibraryKind = -1;
        form->sbLibrary.click();
        EXPECT_EQ(form->LibraryKind, kind);
    }
    // The colour guide has no search: its button disables the tabs.
    form->sbPrinterColor.click();
    EXPECT_TRUE(form->PageControlLibrary.enabled());
    form->sbColorGuide.click();
    EXPECT_FALSE(form->PageControlLibrary.enabled());
    form->sbPrinterColor.click();
    EXPECT_EQ(form->SearchMask, "00-00:00;1");
    form->sbDVTextile.click();
    EXPECT_EQ(form->SearchMask, "00-0000;1");
}

TEST_F(PaletteWindow, SwatchesShowTheChosenBackgroundAndCursorEntries)
{
    Bind();
    P().SetNormal(1, 10, 20, 30);
    P().SetNormal(9, 1, 2, 3);
    Choose(9);
    EXPECT_EQ(form->FGColor.Brush().Color, RGB2TColor(1, 2, 3));
    EXPECT_EQ(form->FGColor.Text(), "8");
    // Entry 1 chosen (the background swatch's click): its colour in both.
    form->BGColorClick();
    EXPECT_EQ(form->DIB256Palette.ChoiceIndex, 1);
    EXPECT_EQ(form->FGColor.Brush().Color, RGB2TColor(10, 20, 30));
    EXPECT_EQ(form->BGColor.Brush().Color, RGB2TColor(10, 20, 30));
    EXPECT_EQ(form->FGColor.Text(), "0");
    form->BGColorMouseMove();
    EXPECT_EQ(form->CursorColor.Text(), "0");
}

TEST_F(PaletteWindow, FirstEditUndoAndUndoOrder)
{
    Bind();
    P().SetNormal(5, 10, 20, 30);
    P().SetNormal(6, 40, 50, 60);
    Choose(5);
    form->sbCMY.click();
    // The panel shows cyan, magenta, yellow = 255 minus red, green, blue.
    EXPECT_EQ(form->VSEditCyan.text(), "245");
    EXPECT_EQ(form->VSEditYellow.text(), "225");
    // Filling the fields was the panel's first edit: the entry is recorded
    // once, and no later edit records it again; the edits write through.
    EXPECT_EQ(form->UndoList.size(), 1u);
    form->VSEditCyan.setValue(255);
    form->VSEditMagenta.setValue(0);
    EXPECT_EQ(form->UndoList.size(), 1u);
    EXPECT_EQ(Rgb(P(), 5), (std::vector<int>{0, 255, 30}));
    // Choosing another entry with the panel open records it.
    Choose(6);
    EXPECT_EQ(form->UndoList.size(), 2u);
    form->VSEditYellow.setValue(0);
    EXPECT_EQ(form->UndoList.size(), 2u);
    EXPECT_EQ(Rgb(P(), 6), (std::vector<int>{40, 50, 255}));

    // Undo: last in, first out, each step choosing its entry.
    form->sbUndo.click();
    EXPECT_EQ(Rgb(P(), 6), (std::vector<int>{40, 50, 60}));
    EXPECT_EQ(form->DIB256Palette.ChoiceIndex, 6);
    form->sbUndo.click();
    EXPECT_EQ(Rgb(P(), 5), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(form->DIB256Palette.ChoiceIndex, 5);
    EXPECT_FALSE(form->sbUndo.enabled());
    // An empty list writes nothing but refills the open panel.
    form->PanelArmed = form->WriteThrough = false;
    form->VSEditCyan.setText("7");
    form->sbUndo.fire([&] { form->sbUndoClick(); });
    EXPECT_EQ(form->VSEditCyan.text(), "245");
    EXPECT_TRUE(form->UndoList.empty());
}

TEST_F(PaletteWindow, CmyGaugesAndFieldsHoldTheirRange)
{
    Bind();
    P().SetNormal(7, 0, 0, 0);
    Choose(7);
    form->sbCMY.click();
    // (140 - y) x 255 / 140, held to 0..255: y 70 gives 127.
    const std::pair<int, int> presses[] = {{-10, 255}, {0, 255}, {70, 127}, {140, 0}, {150, 0}};
    for (const auto& press : presses) {
        const int y = press.first, value = press.second;
        form->VGaugeCyan.fire([&] { form->VGaugeCyan.onMouseDown(platform::MouseButton::Left, {}, 5, y); });
        form->VGaugeCyan.fire([&] { form->VGaugeCyan.onMouseUp(platform::MouseButton::Left, {}, 5, y); });
        EXPECT_EQ(form->VGaugeCyan.progress(), value) << y;
        EXPECT_EQ(Rgb(P(), 7)[0], 255 - value) << y;
    }
    form->VSEditMagenta.setText("300");
    EXPECT_EQ(form->VSEditMagenta.text(), "255");
    EXPECT_EQ(Rgb(P(), 7)[1], 0);
    // The origin swatch puts the entry back.
    form->ShapeCMYOriginColorMouseDown(platform::MouseButton::Left);
    EXPECT_EQ(Rgb(P(), 7), (std::vector<int>{0, 0, 0}));
}

TEST_F(PaletteWindow, HlsPanelPicturePressesAndGreys)
{
    Bind();
    P().SetNormal(8, 255, 0, 0);
    Choose(8);
    form->sbHLS.click();
    EXPECT_EQ(form->VSHlsH.text(), "0");
    EXPECT_EQ(form->VSHlsL.text(), "50");
    EXPECT_EQ(form->VSHlsS.text(), "100");
    form->VSHlsH.setValue(120);
    // A grey keeps the hue it had and shows saturation 0.
    P().SetNormal(9, 128, 128, 128);
    Choose(9);
    EXPECT_EQ(form->VSHlsH.text(), "120");
    EXPECT_EQ(form->VSHlsS.text(), "0");

    // Right of the centre on the middle row: hue 180 + 180 = 360, held to 359.
    form->ImgCircleMouseDown(139, 70);
    form->ImgCircleMouseUp();
    EXPECT_EQ(form->VSHlsH.text(), "359");
    // Inside the ring at the centre: lightness (118 - 70) x 100 / 96 = 50,
    // saturation (70 - 42) x 100 / (7 x 48 / 4 = 84) = 33.
    form->ImgCircleMouseDown(70, 70);
    form->ImgCircleMouseUp();
    EXPECT_EQ(form->VSHlsL.text(), "50");
    EXPECT_EQ(form->VSHlsS.text(), "33");
    // Beyond the ring nothing changes.
    form->ImgCircleMouseDown(139, 139);
    EXPECT_EQ(form->VSHlsH.text(), "359");
    EXPECT_EQ(form->VSHlsL.text(), "50");
    std::uint8_t r = 0, g = 0, b = 0;
    HLS2RGB(359, 0.5, 0.33, r, g, b);
    EXPECT_EQ(Rgb(P(), 9), (std::vector<int>{r, g, b}));
}

TEST_F(PaletteWindow, AClickOnTheHueRingSetsTheHueOnly)
{
    Bind();
    P().SetNormal(8, 255, 0, 0);
    Choose(8);
    form->sbHLS.click();
    // The ring's top, through the picture control as the mouse reaches it:
    // atan2(70 - 7, 0) = 90 degrees; lightness and saturation stay.
    form->ImgCircle.simulateClick(70, 7);
    EXPECT_EQ(form->VSHlsH.text(), "90");
    EXPECT_EQ(form->VSHlsL.text(), "50");
    EXPECT_EQ(form->VSHlsS.text(), "100");
    std::uint8_t r = 0, g = 0, b = 0;
    HLS2RGB(90, 0.5, 1.0, r, g, b);
    EXPECT_EQ(Rgb(P(), 8), (std::vector<int>{r, g, b}));
}

TEST_F(PaletteWindow, BookMatchKeepsTheNearerBookAndItsNumbersLowByte)
{
    Bind();
    TStandardColor standard;
    standard.Pages = {{30, {}}};
    standard.Insert(0, 100, 0, 0, 1, 2);
    standard.Pages[0].Entries[0].Number = 0x0105;
    TTextileColor textile;
    textile.Pages = {{1001, {}}, {1002, {}}};
    textile.Insert(1, 0, 0, 110, 3, 4);
    StandardColor = &standard;
    TextileColor = &textile;
    Choose(10);
    form->sbCMY.click();

    struct Case {
        int r, g, b;
        ColourBook kind;
        int page, number, hitPage;
        std::vector<int> rgb;
    };
    // (50, 0, 55): 105 from the standard entry, 105 from the textile one: the
    // first book stays. (0, 0, 100): 200 against 10: the textile entry.
    const Case cases[] = {{50, 0, 55, ColourBook::DVStandard, 30, 5, 0, {100, 0, 0}},
                          {0, 0, 100, ColourBook::DVTextile, 1002, 0, 1, {0, 0, 110}}};
    for (const Case& c : cases) {
        form->EditRed = static_cast<std::uint8_t>(c.r);
        form->EditGreen = static_cast<std::uint8_t>(c.g);
        form->EditBlue = static_cast<std::uint8_t>(c.b);
        form->ButtonCMYToLibrary.click();
        const TColorData& e = P().GetColorData(10);
        EXPECT_EQ(e.GetKind(), static_cast<std::uint16_t>(c.kind));
        EXPECT_EQ(e.Page, c.page);
        EXPECT_EQ(e.Number, c.number);
        EXPECT_EQ(Rgb(P(), 10), c.rgb);
        EXPECT_EQ(form->BookHitPage, c.hitPage);
        EXPECT_EQ(form->BookHitEntry, 0);
    }
    // Without books the colour stays plain.
    StandardColor = nullptr;
    TextileColor = nullptr;
    form->EditRed = 1;
    form->ButtonCMYToLibrary.click();
    EXPECT_EQ(P().GetColorData(10).Page, 0);
    EXPECT_EQ(Rgb(P(), 10), (std::vector<int>{1, 0, 100}));
    EXPECT_EQ(form->BookHitPage, -1);
}

namespace {

// A user colour library of `count` colours (colour i is (i, 2i, 3i)) with a
// selection, standing in for the library window's grid.
class FakeLibrary : public IUserColorDragSource {
public:
    explicit FakeLibrary(platform::Control& grid) : grid_(grid) {}
    const platform::Control* DragControl() const override { return &grid_; }
    void ClearDragArmed() override { armed = false; }
    std::string LibraryFileName() const override { return "/lib/mine.ucl"; }
    int ColorCount() const override { return count; }
    void Selection(int& t, int& l, int& b, int& r) const override
    {
        t = top;
        l = left;
        b = bottom;
        r = right;
    }
    TDroppedColor LibraryColor(int index) const override
    {
        TDroppedColor c;
        c.Kind = 3;
        c.Page = 40;
        c.Number = static_cast<std::uint8_t>(index);
        c.Red = static_cast<std::uint8_t>(index);
        c.Green = static_cast<std::uint8_t>(2 * index);
        c.Blue = static_cast<std::uint8_t>(3 * index);
        c.Name = "colour " + std::to_string(index);
        return c;
    }
    int count = 20, top = 0, left = 0, bottom = 0, right = 0;
    bool armed = true;

private:
    platform::Control& grid_;
};

} // namespace

TEST_F(PaletteWindow, DropTakesTheSelectedLibraryColoursInReadingOrder)
{
    Bind();
    platform::Panel sourceGrid(form);
    platform::Panel stranger(form);
    FakeLibrary library(sourceGrid);
    UserColorDragSource = &library;
    EXPECT_TRUE(form->DIB256PaletteDragOver(&sourceGrid));
    EXPECT_FALSE(form->DIB256PaletteDragOver(&stranger));

    // The point of the drop picks the first entry: find the one that shows
    // entry 5 and the one of entry 250.
    auto pointOf = [&](int entry, int& x, int& y) {
        for (y = 1; y < 100; y += 3)
            for (x = 1; x < 190; x += 3)
                if (form->DIB256Palette.MouseCoord(x, y) == entry)
                    return;
    };
    int x = 0, y = 0;
    pointOf(5, x, y);
    // Row 1, column 0 of the library grid is library colour 7.
    library.top = library.bottom = 1;
    form->DIB256PaletteDragDrop(x, y);
    EXPECT_FALSE(library.armed);
    EXPECT_EQ(Rgb(P(), 5), (std::vector<int>{7, 14, 21}));
    EXPECT_EQ(P().GetColorData(5).LibraryFileName, "/lib/mine.ucl");

    // A block of 2 x 3 past the library's last colour (19) stops there:
    // colours 14, 15, 16 and 21 (past the end) -> three entries written.
    form->UndoList.clear();
    library.top = 2;
    library.bottom = 3;
    library.right = 2;
    pointOf(5, x, y);
    const std::vector<int> eighth = Rgb(P(), 8);
    form->DIB256PaletteDragDrop(x, y);
    EXPECT_EQ(Rgb(P(), 7), (std::vector<int>{16, 32, 48}));
    EXPECT_EQ(Rgb(P(), 8), eighth);
    // One undo record for each overwritten entry, holding its old colour.
    ASSERT_EQ(form->UndoList.size(), 3u);
    EXPECT_EQ(form->UndoList[0].Index, 5);
    EXPECT_EQ(form->UndoList[0].Entry.Rgb.rgbRed, 7);
    EXPECT_EQ(form->UndoList[2].Index, 7);

    // Near the end of the palette the drop stops after entry 251.
    library.top = library.bottom = 0;
    library.right = 6;
    form->DIB256Palette.SetChoiceIndex(250);
    pointOf(250, x, y);
    form->DIB256PaletteDragDrop(x, y);
    EXPECT_EQ(Rgb(P(), 251), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Rgb(P(), 252), (std::vector<int>{0, 0, 0}));
    UserColorDragSource = nullptr;
}

TEST_F(PaletteWindow, ThePickEndsWithOkByButtonOrDoubleClickOnly)
{
    Bind();
    P().SetNormal(12, 9, 8, 7);
    form->hideForm();
    DialogResponder r;
    r.answerModal([&](platform::Form&) {
        Choose(12);
        form->BitBtnOK.click();
        return ModalResult::None;
    });
    r.answerModal([&](platform::Form&) {
        // Double-click on the entry shown first (entry 2 in the top-left cell).
        P().SetNormal(2, 1, 1, 1);
        form->DIB256PaletteHost.simulateDoubleClick(3, 3);
        return ModalResult::None;
    });
    r.answerModal([&](platform::Form&) {
        Choose(12);
        return ModalResult::Cancel;
    });
    EXPECT_EQ(form->showModal(), ModalResult::Ok);
    EXPECT_EQ(form->DIB256Palette.GetFGColor(), RGB2TColor(9, 8, 7));
    EXPECT_EQ(form->showModal(), ModalResult::Ok);
    EXPECT_EQ(form->DIB256Palette.ChoiceIndex, 2);
    EXPECT_EQ(form->DIB256Palette.GetFGColor(), RGB2TColor(1, 1, 1));
    EXPECT_EQ(form->showModal(), ModalResult::Cancel);
}

TEST_F(PaletteWindow, ADoubleClickOnTheScrollBarScrollsTwiceAndEndsNoPick)
{
    Bind();
    form->hideForm();
    const TDIB256Palette& grid = form->DIB256Palette;
    // The middle of the down arrow, the bottom square of the strip.
    const int x = grid.ScrollBar().Left + TScrollStrip::kWidth / 2;
    const int y = grid.Height - TScrollStrip::kWidth / 2;
    DialogResponder r;
    ModalResult during = ModalResult::Ok;
    r.answerModal([&](platform::Form&) {
        form->DIB256PaletteHost.simulateDoubleClick(x, y);
        during = form->modalResult();
        return ModalResult::Cancel;
    });
    EXPECT_EQ(form->showModal(), ModalResult::Cancel);
    EXPECT_EQ(during, ModalResult::None);
    // Two rows of 7 down, and the chosen entry as it was.
    EXPECT_EQ(grid.ScrollBar().Position(), 2);
    EXPECT_EQ(grid.FirstVisible(), 2 + 2 * 7);
    EXPECT_EQ(grid.ChoiceIndex, 2);
    // The tool window stays open alike; a double-click on an entry still closes it.
    form->showForm();
    form->DIB256PaletteHost.simulateDoubleClick(x, y);
    EXPECT_TRUE(form->visible());
    EXPECT_EQ(grid.FirstVisible(), 2 + 4 * 7);
    form->DIB256PaletteHost.simulateDoubleClick(3, 3);
    EXPECT_FALSE(form->visible());
    EXPECT_EQ(grid.ChoiceIndex, 2 + 4 * 7);
}

TEST_F(PaletteWindow, TheRealModalLoopEndsWithOk)
{
    Bind();
    form->hideForm();
    const auto run = testenv::RunRealModalLoop(*form, [](platform::Form& f) {
        static_cast<TPaletteForm&>(f).BitBtnOK.click();
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Ok);
    EXPECT_FALSE(platform::Application::ModalWindowActive());
}
