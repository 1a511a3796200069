#include "lapping/forms/DesignViewForm.h"

#include "app/LanguageDataFolder.h"
#include "document/NewDesign.h"
#include "lapping/PointPaper.h"
#include "pictures/BmpCodec.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ToolkitClipboard.h"
#include "support/StandInMainWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using platform::DialogResponder;
using platform::ModalResult;
using platform::MouseButton;

// The test that grabs BGR window bytes looks for 0, 0, 255 for this colour, so its low byte holds
// red.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

// The view is made in the constructor body, after every field is built, and freed in the
// destructor body, before the design, the tile and the background it was shown with are destroyed.
class DesignViewTest : public ::testing::Test {
protected:
    DesignViewTest()
    {
        view = platform::CreateForm<TDesignView_F>();
        EXPECT_TRUE(DrawPointPaperTile(tile, kPaperBlack));
    }
    ~DesignViewTest() override { platform::Form::Free(view); }

    // A design of two bars on `courses` courses: bar 1 laps 1-0 / 1-2 in a
    // red yarn over a repeat of `repeat` needles, bar 2 stays on gap 0 in blue.
    void makeDesign(int courses, int repeat)
    {
        // Lays out 2 bars over `courses` courses; the lines below then set its repeat, yarns and
        // chains.
        samples::SetNewDesign(main.design.header, layer(), 2, courses);
        layer().RepeatMode = 0;
        layer().NeedleRepeat = repeat;
        layer().Yarns[0]->Colour = kRed;
        layer().Yarns.push_back(std::make_unique<Yarn>());
        layer().Yarns[1]->Colour = kBlue;
        Kiv& b1 = *layer().Bars[0];
        // Even course indexes get 1-0 and odd ones 1-2, so bar 1 laps back and forth every two
        // courses.
        for (std::size_t i = 0; i < b1.ChainLinks.size(); ++i)
            b1.ChainLinks[i] = i % 2 ? ChainLink{1, 2, 1} : ChainLink{1, 0, 1};
        Kiv& b2 = *layer().Bars[1];
        b2.Threading = {{1, 1, 1, 0}};
        for (ChainLink& link : b2.ChainLinks)
            link = {0, 0, 0};
        // Both bars are marked shown; a bar with Shown at 0 is left out of the render, as the
        // painting test checks.
        for (const auto& bar : layer().Bars) {
            bar->Shown = 1;
            bar->RepeatShown = 1;
        }
    }

    // The chart's point paper for cells of `cell` pixels: 1,000 rows at most.
    void makeBackground(int cell, int needles, int courses)
    {
        // With 60 courses at cells of 20 the height would be 1,200, so it is cut to 1,000; the
        // width is not capped, for example 150 needles x 20 = 3,000.
        ASSERT_TRUE(background.Create(cell * needles, std::min(cell * courses, 1000), 24));
        ASSERT_TRUE(FillPointPaper(background, tile, cell, cell));
    }

    void show(int courses, int repeat, int cell)
    {
        makeDesign(courses, repeat);
        // The point paper is always 150 needles wide here, whatever the design's repeat.
        makeBackground(cell, 150, courses);
        view->ShowDesign(layer(), background, cell, cell);
    }

    KivLayer& layer() { return main.design.layer; }

    // Counts the view picture's pixels of a colour.
    int count(TColor colour) const
    {
        const ImageRecord& r = *view->ViewBitmap().GetHandle();
        int n = 0;
        // Each matching pixel adds 1, the value of a true comparison.
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                n += imaging::pixelColor(r, x, y) == colour;
        return n;
    }

    // The bands of `cell` rows of the view picture, from its top, that hold
    // no pixel of the colour.
    std::vector<int> bandsWithout(TColor colour, int cell) const
    {
        const ImageRecord& r = *view->ViewBitmap().GetHandle();
        std::vector<int> missing;
        // A last band shorter than `cell` rows is not checked, so only whole bands can be
        // reported.
        for (int top = 0; top + cell <= r.height; top += cell) {
            bool found = false;
            for (int y = top; y < top + cell && !found; ++y)
                for (int x = 0; x < r.width && !found; ++x)
                    found = imaging::pixelColor(r, x, y) == colour;
            if (!found)
                missing.push_back(top);
        }
        return missing;
    }

    static std::string readFile(const std::string& path)
    {
        // Binary mode keeps the bytes exactly as written, which the JPEG signature check needs.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    testenv::LanguageDataFolder data;
    StandInMainWindow main;
    TDravinaBitmap tile;
    TDravinaBitmap background;
    TDesignView_F* view = nullptr;
};

TEST_F(DesignViewTest, CreationSetsTextsMenuAndSaveDialog)
{
    EXPECT_EQ(view->caption(), "Design View");
    EXPECT_EQ(view->pmdmToClipBoard.caption(), "&Copy to Clipboard");
    EXPECT_EQ(view->pmdmSave.caption(), "&Save Picture...");
    EXPECT_EQ(view->pmdmZoom.caption(), "&Zoom");
    // Each zoom item's tag counts quarters: 1/4 is 1, 1/2 is 2 and full size is 4.
    EXPECT_EQ(view->pmcx1over4.tag, 1);
    EXPECT_EQ(view->pmcx1over2.tag, 2);
    EXPECT_EQ(view->pmcx1.tag, 4);
    EXPECT_EQ(view->pmcx1over2.caption(), "X 1/2");
    EXPECT_EQ(view->clientWidth(), 505);
    EXPECT_EQ(view->clientHeight(), 501);
    EXPECT_EQ(view->Repeats().Across, 2);
    EXPECT_EQ(view->Repeats().Up, 2);
    EXPECT_EQ(view->Layer(), nullptr);
    EXPECT_EQ(view->focusEater.top(), -30);
    EXPECT_EQ(view->SavePictureDialog.fileName, "Noname1");
    EXPECT_EQ(view->SavePictureDialog.defaultExt, "bmp");
    EXPECT_EQ(view->SavePictureDialog.filter, "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg");
    EXPECT_EQ(view->SavePictureDialog.initialDir, data.folder().path() + "/bmp");

    // Painted before any design: nothing to show, nothing fails.
    view->showForm();
    view->repaint();
    // With no design shown there is nothing to render, so RenderView reports false.
    EXPECT_FALSE(view->RenderView());
}

TEST_F(DesignViewTest, WithoutAPointPaperPictureNothingChanges)
{
    makeDesign(16, 12);
    TDravinaBitmap none;
    // An empty picture ends ShowDesign early, before the layer is taken or a view bitmap is made.
    view->ShowDesign(layer(), none, 10, 10);
    EXPECT_EQ(view->Layer(), nullptr);
    EXPECT_EQ(view->ViewBitmap().GetHandle(), nullptr);
}

TEST_F(DesignViewTest, ShowDesignLaysTheViewOutForTheDesignAndTheScreen)
{
    show(16, 12, 10);
    EXPECT_EQ(view->Layer(), &layer());
    EXPECT_EQ(view->CellWidth(), 10);
    // Repeat 12 plus positions 0 to 2: 140 x 160, shown 3 x 3.
    EXPECT_EQ(view->Repeats().Across, 3);
    EXPECT_EQ(view->Repeats().Up, 3);
    // On the tests' 800 x 600 screen with cells of 10: (800 - 30) / 10 = 77
    // columns, visible 770 x 10 x ((600 - 55) / 10) = 770 x 540, client
    // 786 x 556. The 3 x 3 repeats (420 x 480) fit: the picture is the visible
    // area, max(480, 540) = 540 high, and neither scroll bar has room to move.
    const DesignViewLayout& l = view->Layout();
    EXPECT_EQ(l.VisibleWidth, 770);
    EXPECT_EQ(l.VisibleHeight, 540);
    EXPECT_EQ(l.ImageHeight, 540);
    EXPECT_EQ(view->clientWidth(), 786);
    EXPECT_EQ(view->clientHeight(), 556);
    EXPECT_EQ(view->ViewBitmap().Width, 770);
    EXPECT_EQ(view->ViewBitmap().Height, 540);
    EXPECT_EQ(view->DesignViewRulerXHost.bounds(), (platform::Rect{0, 540 - 28, 770, 28}));
    EXPECT_EQ(view->DesignViewRulerYHost.bounds(), (platform::Rect{770 - 28, 0, 28, 540}));
    EXPECT_EQ(view->DesignViewRulerX.Width, 770);
    EXPECT_EQ(view->DesignViewRulerY.Height, 540);
    EXPECT_EQ(view->scHori.bounds(), (platform::Rect{0, 540, 770, 16}));
    EXPECT_EQ(view->ChartVScrollBar.bounds(), (platform::Rect{770, 0, 16, 540}));
    EXPECT_EQ(view->scHori.max(), 0);
    EXPECT_EQ(view->ChartVScrollBar.max(), 0);
    EXPECT_EQ(view->scHori.position(), view->scHori.max());
    EXPECT_EQ(view->ChartVScrollBar.position(), view->ChartVScrollBar.max());

    // The background is the view's own copy.
    background.FillRect(kRed, {0, 0, background.Width, background.Height});
    EXPECT_NE(imaging::pixelColor(*view->Background().GetHandle(), 1, 1), kRed);
}

TEST_F(DesignViewTest, PaintsEveryBarInItsYarnsColourOnThePointPaper)
{
    show(16, 12, 10);
    ASSERT_TRUE(view->RenderView());
    // The blue count is kept aside only to show blue was drawn; the red count is compared after
    // the blue bar is hidden.
    const int red = count(kRed), blue = count(kBlue);
    // Both bars lap in every course row the view shows.
    EXPECT_EQ(bandsWithout(kRed, 10), std::vector<int>{});
    EXPECT_EQ(bandsWithout(kBlue, 10), std::vector<int>{});
    ASSERT_GT(blue, 0);
    // A hidden bar is not drawn, and no longer covers the other.
    layer().Bars[1]->Shown = 0;
    ASSERT_TRUE(view->RenderView());
    EXPECT_EQ(count(kBlue), 0);
    // Red grows because pixels that bar 2 painted blue over bar 1 now show bar 1's red.
    EXPECT_GT(count(kRed), red);

    // The window shows it too.
    view->showForm();
    view->repaint();
    const std::vector<std::uint8_t> shown = view->grabBgr();
    bool anyRed = false;
    // The grab holds 3 bytes a pixel in blue, green, red order, so pure red reads 0, 0, 255.
    for (std::size_t i = 0; i + 2 < shown.size(); i += 3)
        anyRed = anyRed || (shown[i] == 0 && shown[i + 1] == 0 && shown[i + 2] == 255);
    EXPECT_TRUE(anyRed);
}

TEST_F(DesignViewTest, ScrollingUpOneCourseMovesPaperAndLappingDown)
{
    // 60 courses at cells of 10 are taller than the 540 visible rows, so the vertical bar can
    // move.
    show(60, 12, 10);
    ASSERT_TRUE(view->ChartVScrollBar.enabled());
    ASSERT_TRUE(view->RenderView());
    // `r` is taken before the second render and read after it, so the comparison relies on
    // RenderView painting into the same picture record.
    const ImageRecord& r = *view->ViewBitmap().GetHandle();
    std::vector<std::vector<std::uint8_t>> before;
    for (int y = 0; y < r.height; ++y)
        before.emplace_back(r.row(y), r.row(y) + r.width * 3);

    // Scrolled up by 13 pixels: every row appears 13 rows lower.
    view->ChartVScrollBar.setPosition(view->ChartVScrollBar.position() - 13);
    // Row y of the first render is now row y + 13; the last 13 rows of the new picture have no
    // match and are skipped.
    ASSERT_TRUE(view->RenderView());
    for (int y = 0; y + 13 < r.height; ++y)
        ASSERT_EQ(0, std::memcmp(r.row(y + 13), before[static_cast<std::size_t>(y)].data(), r.width * 3u)) << y;
}

TEST_F(DesignViewTest, TheRulersCountCellsAndFollowTheScroll)
{
    show(60, 400, 20);
    for (const TVRuler2D* ruler : {&view->DesignViewRulerX, &view->DesignViewRulerY}) {
        EXPECT_EQ(ruler->AUnit(), uInch);
        EXPECT_EQ(ruler->CoordinateSystem(), csBottomRight);
        EXPECT_EQ(ruler->Thick(), 28);
        EXPECT_FALSE(ruler->Degree());
        // The ruler's DPI equals the cell size of 20, so one ruler inch spans one cell.
        EXPECT_EQ(ruler->DPI(), 20);
    }
    EXPECT_EQ(view->DesignViewRulerX.StartX(), 0);
    EXPECT_EQ(view->DesignViewRulerY.StartY(), 10);
    view->scHori.setPosition(view->scHori.max() - 37);
    view->ChartVScrollBar.setPosition(view->ChartVScrollBar.max() - 45);
    // Each ruler start counts from the bar's maximum: max - 37 gives StartX 37, and the vertical
    // ruler adds 45 to its starting 10, giving 55.
    EXPECT_EQ(view->DesignViewRulerX.StartX(), 37);
    EXPECT_EQ(view->DesignViewRulerY.StartY(), 55);

    // The strips are drawn: the horizontal one shows its labels.
    view->showForm();
    view->DesignViewRulerXHost.repaint();
    const std::vector<std::uint8_t> strip = view->DesignViewRulerXHost.grabBgr();
    const std::size_t dark = static_cast<std::size_t>(
        std::count_if(strip.begin(), strip.end(), [](std::uint8_t v) { return v < 64; }));
    EXPECT_GT(dark, 30u);
}

TEST_F(DesignViewTest, ArrowKeysScrollOnlyAlongEnabledBars)
{
    show(60, 12, 10);
    // A 12-needle repeat at cells of 10 fits across the screen, so Left must leave the horizontal
    // bar alone.
    ASSERT_FALSE(view->scHori.enabled());
    ASSERT_TRUE(view->ChartVScrollBar.enabled());
    const int h = view->scHori.position(), v = view->ChartVScrollBar.position();
    view->focusEater.simulateKey(platform::vk::Left);
    view->focusEater.simulateKey(platform::vk::Up);
    view->focusEater.simulateKey(platform::vk::Up);
    EXPECT_EQ(view->scHori.position(), h);
    // Each Up lowers the vertical position by one, and Down raises it by one.
    EXPECT_EQ(view->ChartVScrollBar.position(), v - 2);
    view->focusEater.simulateKey(platform::vk::Down);
    EXPECT_EQ(view->ChartVScrollBar.position(), v - 1);

    // A design wider than the screen scrolls across too.
    show(60, 400, 20);
    ASSERT_TRUE(view->scHori.enabled());
    const int h2 = view->scHori.position();
    view->focusEater.simulateKey(platform::vk::Left);
    EXPECT_EQ(view->scHori.position(), h2 - 1);
    view->focusEater.simulateKey(platform::vk::Right);
    EXPECT_EQ(view->scHori.position(), h2);
}

TEST_F(DesignViewTest, DraggingMovesThePictureWithTheMouse)
{
    show(60, 400, 20);
    view->scHori.setPosition(100);
    view->ChartVScrollBar.setPosition(100);
    // Both bars sit at 100, so the drag below has room to move in either direction.
    view->FormMouseDown(MouseButton::Left, {}, 500, 300);
    EXPECT_TRUE(view->Dragging());
    // 30 pixels left and 20 up: 30 further right and 20 further down.
    view->FormMouseMove({}, 470, 280);
    // The mouse moved 470 - 500 = -30 across and 280 - 300 = -20 down, and each position grew by
    // that distance: 100 + 30 and 100 + 20.
    EXPECT_EQ(view->scHori.position(), 130);
    EXPECT_EQ(view->ChartVScrollBar.position(), 120);
    view->FormMouseUp(MouseButton::Left, {}, 470, 280);
    EXPECT_FALSE(view->Dragging());
    // After the button is released, a move leaves the position at 130.
    view->FormMouseMove({}, 0, 0);
    EXPECT_EQ(view->scHori.position(), 130);

    // A design that fits does not drag.
    show(4, 12, 10);
    view->FormMouseDown(MouseButton::Left, {}, 500, 300);
    EXPECT_FALSE(view->Dragging());
    view->FormMouseUp(MouseButton::Left, {}, 500, 300);
}

TEST_F(DesignViewTest, ADoubleClickHidesTheView)
{
    show(16, 12, 10);
    view->showForm();
    ASSERT_TRUE(view->visible());
    view->simulateDoubleClick(200, 200);
    EXPECT_FALSE(view->visible());
    EXPECT_FALSE(view->Dragging());
}

TEST_F(DesignViewTest, CopiesTheWholeViewPicture)
{
    platform::ToolkitPictureClipboard clipboard;
    SetPictureClipboard(&clipboard);
    show(60, 400, 20);
    ASSERT_TRUE(view->RenderView());
    view->pmdmToClipBoard.click();
    // The clipboard is unset again before it is read, so the fixture leaves no clipboard installed
    // for later tests.
    SetPictureClipboard(nullptr);
    std::int32_t w = 0, h = 0;
    std::vector<std::uint8_t> rows;
    ASSERT_TRUE(platform::ToolkitPictureClipboard::ReadPicture(w, h, rows));
    const ImageRecord& shown = *view->ViewBitmap().GetHandle();
    ASSERT_EQ(w, shown.width);
    ASSERT_EQ(h, shown.height);
    // Every 7th row is compared, 3 bytes a pixel.
    for (int y = 0; y < h; y += 7)
        ASSERT_EQ(0, std::memcmp(rows.data() + static_cast<std::size_t>(y) * w * 3, shown.row(y),
                                 static_cast<std::size_t>(w) * 3))
            << "row " << y;
}

TEST_F(DesignViewTest, SavesAsBitmapOrJpegAndReportsAFailedSave)
{
    show(16, 12, 10);
    ASSERT_TRUE(view->RenderView());
    const std::string bmpPath = data.file("view.bmp");
    const std::string jpgPath = data.file("view.jpg");
    DialogResponder r;
    // Answers are used in order: the BMP path with filter 1 and the JPG path with filter 2,
    // following the dialog's filter order, then a cancel that saves nothing.
    r.answerSaveFile(bmpPath, 1).answerSaveFile(jpgPath, 2).answerSaveFile(std::nullopt);
    view->pmdmSave.click();
    view->pmdmSave.click();
    view->pmdmSave.click();
    const ImageRecord& shown = *view->ViewBitmap().GetHandle();
    ImageRecord back;
    ASSERT_TRUE(bmp::loadFile(bmpPath, back));
    ASSERT_EQ(back.width, shown.width);
    ASSERT_EQ(back.height, shown.height);
    for (int y = 0; y < back.height; y += 5)
        ASSERT_EQ(0, std::memcmp(back.row(y), shown.row(y), static_cast<std::size_t>(shown.width) * 3)) << y;
    const std::string bytes = readFile(jpgPath);
    // Beyond loading it, the file is checked to hold JPEG bytes, not a bitmap under a .jpg name.
    ASSERT_TRUE(jpeg::isJpeg(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ImageRecord j;
    ASSERT_TRUE(jpeg::loadFile(jpgPath, j));
    EXPECT_EQ(j.width, shown.width);

    r.answerSaveFile(data.file("missing/view.bmp"), 1).answerMessage(ModalResult::Ok);
    view->pmdmSave.click();
    // Three earlier dialogs, this save dialog and its error make five, so the error message is at
    // index 4.
    ASSERT_EQ(r.shown().size(), 5u);
    EXPECT_EQ(r.shown()[4].text, "The picture file could not be saved.");
    EXPECT_EQ(r.shown()[4].messageKind, platform::MessageKind::Error);

    // The pictures' folder the dialog opens in is made when it is missing.
    std::filesystem::remove_all(data.file("bmp"));
    r.answerSaveFile(data.file("bmp/view.bmp"), 1);
    view->pmdmSave.click();
    EXPECT_TRUE(std::filesystem::is_regular_file(data.file("bmp/view.bmp")));
}

TEST_F(DesignViewTest, ADesignBeyondThePictureBudgetKeepsThePreviousPicture)
{
    show(16, 12, 10);
    const int width = view->ViewBitmap().Width;
    KivLayer huge;
    MainData header;
    samples::SetNewDesign(header, huge, 1, 16);
    huge.RepeatMode = 0;
    // A repeat of 2,000,000,000 needles asks for a picture beyond what the view will allocate.
    huge.NeedleRepeat = 2'000'000'000;
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    view->ShowDesign(huge, background, 10, 10);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, "Not enough memory for the picture.");
    // The failed design leaves the earlier layer, picture width and 3 repeats across in place.
    EXPECT_EQ(view->Layer(), &layer());
    EXPECT_EQ(view->ViewBitmap().Width, width);
    EXPECT_EQ(view->Repeats().Across, 3);
}

} // namespace
