#include "yarn/forms/YarnRepeatForm.h"

#include "app/LanguageDataFolder.h"
#include "common/Common.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/DrawContext.h"
#include "pictures/Imaging.h"
#include "pictures/Region.h"
#include "platform/ui/Application.h"
#include "support/RealModalLoop.h"
#include "yarn/YarnPictureUtil.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using platform::ModalResult;

namespace {

using yarntest::WhitePicture;

constexpr std::uint32_t kPaint = 0x3366CC; // blue 0xCC, green 0x66, red 0x33
constexpr std::uint32_t kWhite = 0xFFFFFF;

constexpr auto* At = &yarntest::ColourAt;
constexpr auto* Bit = &yarntest::MaskBitAt;

// Every pixel of a 24-bit picture, or every bit of a mask, is white.
bool AllWhite(const TDravinaBitmap& p)
{
    for (std::int32_t y = 0; y < p.Height; ++y)
        for (std::int32_t x = 0; x < p.Width; ++x)
            if (p.BitsPerPixel == 1 ? !Bit(p, x, y) : At(p, x, y) != kWhite)
                return false;
    return true;
}

// The view painted as the screen shows it, into a picture of its size. The
// moving outline of the selection is left out, so that the dotted frame is
// the only black the selection adds.
class PaintedView {
public:
    explicit PaintedView(TYarnRepeatForm& w)
    {
        const std::int32_t outlined = w.Image.OutlineLayer;
        w.Image.OutlineLayer = -1;
        const int width = w.ImageHost.width(), height = w.ImageHost.height();
        picture.Create(width, height, 24);
        picture.FillRect(kWhite, {0, 0, width, height});
        DrawContext* dc = picture.GetDC();
        w.Image.Width = width;
        w.Image.Height = height;
        w.Image.SetPaintContext(dc);
        w.Image.Paint();
        w.Image.SetPaintContext(nullptr);
        w.Image.OutlineLayer = outlined;
        picture.ReleaseDC(dc);
    }

    bool black(std::int32_t x, std::int32_t y) const
    {
        return x >= 0 && y >= 0 && x < picture.Width && y < picture.Height &&
               imaging::pixelColor(*picture.GetHandle(), x, y) == clBlack;
    }
    // Black pixels on the line from (x, y) over n pixels, along x or along y.
    int blacks(std::int32_t x, std::int32_t y, std::int32_t n, bool alongX) const
    {
        int count = 0;
        for (std::int32_t i = 0; i < n; ++i)
            count += black(alongX ? x + i : x, alongX ? y : y + i) ? 1 : 0;
        return count;
    }
    int blacks() const
    {
        int count = 0;
        for (std::int32_t y = 0; y < picture.Height; ++y)
            count += blacks(0, y, picture.Width, true);
        return count;
    }

    TDravinaBitmap picture;
};

// A dotted frame over the view rectangle `r` (right and bottom excluded):
// each side holds black dots with white gaps, and nothing black lies just
// outside it or just inside it.
void ExpectFrame(const PaintedView& v, const TRect& r)
{
    const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
    struct Side {
        const char* name;
        std::int32_t x, y, n;
        bool alongX;
    };
    for (const Side& s : {Side{"top", r.Left, r.Top, w, true}, Side{"bottom", r.Left, r.Bottom - 1, w, true},
                          Side{"left", r.Left, r.Top, h, false}, Side{"right", r.Right - 1, r.Top, h, false}}) {
        const int dots = v.blacks(s.x, s.y, s.n, s.alongX);
        EXPECT_GT(dots, 0) << s.name;
        EXPECT_LT(dots, s.n) << s.name << ": dotted, not solid";
    }
    EXPECT_EQ(v.blacks(r.Left, r.Top - 1, w, true), 0) << "above";
    EXPECT_EQ(v.blacks(r.Left, r.Bottom, w, true), 0) << "below";
    EXPECT_EQ(v.blacks(r.Left - 1, r.Top, h, false), 0) << "left of it";
    EXPECT_EQ(v.blacks(r.Right, r.Top, h, false), 0) << "right of it";
    EXPECT_EQ(v.blacks(r.Left + 1, r.Top + 1, w - 2, true), 0) << "inside";
    EXPECT_EQ(v.blacks(r.Left + 1, r.Top + 1, h - 2, false), 0) << "inside";
}

class RepeatWindowTest : public ::testing::Test {
protected:
    RepeatWindowTest()
    {
        w->YarnColors[0] = kPaint;
        w->YarnColorCount = 1;
    }
    ~RepeatWindowTest() override { platform::Form::Free(w); }

    void open(std::int32_t width, std::int32_t height)
    {
        fancy = WhitePicture(width, height, 24);
        mask = WhitePicture(width, height, 1);
        base = WhitePicture(width, height, 24);
        ASSERT_TRUE(w->SetRepeatPicture(fancy.get(), mask.get(), 1, false, base.get()));
    }
    void scrollTo(int h, int v)
    {
        w->ScrollBarH.setPosition(h);
        w->ScrollBarHScroll();
        w->ScrollBarV.setPosition(v);
        w->ScrollBarVScroll();
    }
    void windowTool()
    {
        w->sbWindow.setDown(true);
        w->sbWindowClick();
    }

    testenv::LanguageDataFolder data;
    TYarnRepeatForm* w = platform::CreateForm<TYarnRepeatForm>();
    std::unique_ptr<TDravinaBitmap> fancy, mask, base;
};

TEST_F(RepeatWindowTest, SelectionFrameAtTwoZoomsAndAfterScrolling)
{
    // 120 x 100 at 8:1 is 960 x 800 view pixels: both scroll bars work.
    open(120, 100);
    ASSERT_TRUE(w->ScrollBarH.enabled());
    ASSERT_TRUE(w->ScrollBarV.enabled());
    scrollTo(0, 0);
    windowTool();
    w->RectangleClick({10, 5});
    w->RectangleClick({3, 20});
    ASSERT_TRUE(w->SelectionActive());
    EXPECT_TRUE(w->FrameVisible());

    // Set corners hold the pixels: columns 3 to 10, rows 5 to 20. At 8:1 from
    // (0, 0): left 8 * 3 = 24, right 8 * 10 + 8 = 88, top 8 * 5 - 8 = 32
    // (a row above row 5), bottom 8 * 20 = 160 (the top of row 20).
    ExpectFrame(PaintedView(*w), {24, 32, 88, 160});
    EXPECT_EQ(TYarnRepeatForm::SelectionFrameRect({10, 5}, {3, 20}, 8, {0, 0}), (TRect{24, 32, 88, 160}));

    // Scrolled by 16 view pixels each way the first shown point is (2, 2):
    // left 8 * (3 - 2) = 8, right 8 * (10 - 2) + 8 = 72, top 8 * (5 - 2) - 8
    // = 16, bottom 8 * (20 - 2) = 144.
    scrollTo(16, 16);
    ASSERT_EQ(w->Image.PositionX, 2);
    ASSERT_EQ(w->Image.PositionY, 2);
    ExpectFrame(PaintedView(*w), {8, 16, 72, 144});

    // At 2:1 (two steps out) the repeat fits and shows from (0, 0): left
    // 2 * 3 = 6, right 2 * 10 + 2 = 22, top 2 * 5 - 2 = 8, bottom 2 * 20 = 40.
    w->sbZoomClick(0);
    w->sbZoomClick(0);
    ASSERT_EQ(w->Ratio(), 2);
    ExpectFrame(PaintedView(*w), {6, 8, 22, 40});

    // A pen stroke leaves the frame where it was.
    w->sbWinExitClick();
    w->colorgridMouseDown(0);
    w->ImageMouseDown(mbLeft, {}, 2 * 50, 2 * 50);
    w->ImageMouseUp();
    ExpectFrame(PaintedView(*w), {6, 8, 22, 40});

    // Off removes selection and frame.
    windowTool();
    w->sbOffClick();
    EXPECT_FALSE(w->FrameVisible());
    EXPECT_EQ(PaintedView(*w).blacks(), 0);
}

TEST_F(RepeatWindowTest, RubberBandEnclosesTheDraggedRows)
{
    open(120, 100);
    w->sbZoomClick(0);
    w->sbZoomClick(0);
    ASSERT_EQ(w->Ratio(), 2);
    windowTool();
    w->RectangleClick({3, 5});
    // Nothing is drawn until the pointer moves.
    EXPECT_EQ(PaintedView(*w).blacks(), 0);
    // The pointer over picture pixel (10, 20): view (20, 40) at 2:1. The
    // dragged corners are one row low, (3, 6) and (10, 21), so the frame
    // runs from 2 * 6 - 2 = 10 to 2 * 21 = 42: rows 5 to 20 (view rows 10 to
    // 41) inside it.
    w->ImageMouseMove(20, 40);
    ExpectFrame(PaintedView(*w), {6, 10, 22, 42});
    // Leaving the tool mid-drag leaves no selection and no frame.
    w->sbWinExitClick();
    EXPECT_EQ(PaintedView(*w).blacks(), 0);
}

TEST_F(RepeatWindowTest, AMovedPieceCarriesTheFrameAndUndoBringsItBack)
{
    open(40, 30);
    w->sbZoomClick(0);
    w->sbZoomClick(0);
    w->sbZoomClick(0);
    ASSERT_EQ(w->Ratio(), 1);
    windowTool();
    w->RectangleClick({2, 2});
    w->RectangleClick({9, 9});
    w->sbMove.setDown(true);
    w->sbMoveCopyClick(w->sbMove);
    // While the piece floats the frame stays on the selection: at 1:1 from
    // (2, 1) to (9 + 1, 9).
    w->ImageMouseMove(20, 20);
    ExpectFrame(PaintedView(*w), {2, 1, 10, 9});
    // Dropped with its centre at (20, 20): the 8 x 8 piece lies at (16, 16)
    // to (23, 23), framed from (16, 15) to (24, 23).
    w->ImageMouseDown(mbLeft, {}, 20, 20);
    ASSERT_EQ(w->WorkArea->Bounds, (TRect{16, 16, 24, 24}));
    ExpectFrame(PaintedView(*w), {16, 15, 24, 23});
    // Undo puts the selection back at its old place; the frame goes along.
    w->sbUndoClick();
    ASSERT_EQ(w->WorkArea->Bounds, (TRect{2, 2, 10, 10}));
    ExpectFrame(PaintedView(*w), {2, 1, 10, 9});
}

TEST_F(RepeatWindowTest, TheReturnedPictureHoldsNoFrame)
{
    open(40, 30);
    windowTool();
    w->RectangleClick({2, 2});
    w->ImageMouseMove(8 * 10, 8 * 10);
    w->RectangleClick({10, 10});
    ASSERT_GT(PaintedView(*w).blacks(), 0);
    // A full view of the stack is the picture, not the screen.
    TDravinaBitmap full;
    ASSERT_TRUE(full.Create(40, 30, 24));
    DrawContext* dc = full.GetDC();
    w->Image.FullViewPaint(dc, 1, 1);
    full.ReleaseDC(dc);
    EXPECT_TRUE(AllWhite(full));
    w->bbOKClick();
    EXPECT_TRUE(AllWhite(*fancy));
    EXPECT_TRUE(AllWhite(*mask));
}

TEST_F(RepeatWindowTest, RealModalLoopPaintsAndGivesThePictureBack)
{
    open(101, 100);
    // View column 9 is source column (9 + 50) mod 101 = 59 (shift 101 / 2).
    const int x = (9 - w->Image.PositionX) * 8, y = (20 - w->Image.PositionY) * 8;
    const auto run = testenv::RunRealModalLoop(*w, [x, y](platform::Form& f) {
        auto& form = dynamic_cast<TYarnRepeatForm&>(f);
        form.colorgridMouseDown(0);
        form.ImageMouseDown(mbLeft, {}, x, y);
        form.ImageMouseUp();
        form.bbOK.click();
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Ok);
    EXPECT_FALSE(platform::Application::ModalWindowActive());
    EXPECT_EQ(At(*fancy, 59, 20), kPaint);
    EXPECT_FALSE(Bit(*mask, 59, 20));
    EXPECT_EQ(At(*fancy, 58, 20), kWhite);
    EXPECT_TRUE(Bit(*mask, 58, 20));
}

} // namespace

TEST(RepeatWindowOutline, TheSelectionsMovingOutlineIsPainted)
{
    testenv::LanguageDataFolder data;
    auto* w = platform::CreateForm<TYarnRepeatForm>();
    auto fancy = WhitePicture(40, 100, 24), mask = WhitePicture(40, 100, 1), base = WhitePicture(40, 100, 24);
    ASSERT_TRUE(w->SetRepeatPicture(fancy.get(), mask.get(), 1, false, base.get()));
    w->sbWindow.setDown(true);
    w->sbWindowClick();
    ASSERT_TRUE(w->FancyImage->SetRegion(Region::fromRect({4, 40, 20, 60}), 1));
    // The timer moves it on and asks for a repaint; the paint draws it.
    const int phase = w->Image.FramePhase;
    w->Image.OutlineBitmapRgn(false);
    EXPECT_EQ(w->Image.FramePhase, (phase + 1) % 8);
    auto blacks = [&] {
        const int width = w->ImageHost.width(), height = w->ImageHost.height();
        TDravinaBitmap screen;
        screen.Create(width, height, 24);
        DrawContext* dc = screen.GetDC();
        w->Image.Width = width;
        w->Image.Height = height;
        w->Image.SetPaintContext(dc);
        w->Image.Paint();
        w->Image.SetPaintContext(nullptr);
        screen.ReleaseDC(dc);
        int n = 0;
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                n += imaging::pixelColor(*screen.GetHandle(), x, y) == clBlack ? 1 : 0;
        return n;
    };
    const int withOutline = blacks();
    w->Image.OutlineLayer = -1;
    EXPECT_GT(withOutline, blacks());
    platform::Form::Free(w);
}

TEST_F(RepeatWindowTest, ToolFramesTurnBlueWhileTheirToolIsOn)
{
    open(40, 20);
    const auto colourOf = [](const platform::Shape& frame) { return frame.pen().Color; };
    for (const platform::Shape* frame : {&w->ShapeGrid, &w->ShapeWindow, &w->ShapeMove, &w->ShapeCopy, &w->ShapeUndo,
                                         &w->shChangeColor, &w->ShapeErase})
        EXPECT_EQ(colourOf(*frame), platform::colors::Navy) << frame->name;

    const struct {
        const char* step;
        std::function<void(TYarnRepeatForm&)> act;
        const platform::Shape& blue;
        bool on;
    } steps[] = {
        {"eraser on", [](TYarnRepeatForm& f) { f.sbErase.setDown(true); f.sbEraseClick(); }, w->ShapeErase, true},
        {"eraser off", [](TYarnRepeatForm& f) { f.sbErase.setDown(false); f.sbEraseClick(); }, w->ShapeErase, false},
        {"grid on", [](TYarnRepeatForm& f) { f.sbGrid.setDown(true); f.sbGridClick(); }, w->ShapeGrid, true},
        {"window on", [](TYarnRepeatForm& f) { f.sbWindow.setDown(true); f.sbWindowClick(); }, w->ShapeWindow, true},
        {"selection", [](TYarnRepeatForm& f) { f.RectangleClick({4, 4}); f.RectangleClick({5, 5}); }, w->ShapeWindow,
         true},
        {"move on", [](TYarnRepeatForm& f) { f.sbMove.setDown(true); f.sbMoveCopyClick(f.sbMove); }, w->ShapeMove, true},
        {"window closed by move", [](TYarnRepeatForm&) {}, w->ShapeWindow, false},
        {"move dropped", [](TYarnRepeatForm& f) { f.ImageMouseDown(mbLeft, {}, 8 * 20 + 1, 8 * 10 + 1); }, w->ShapeMove,
         false},
        {"copy on", [](TYarnRepeatForm& f) { f.sbCopy.setDown(true); f.sbMoveCopyClick(f.sbCopy); }, w->ShapeCopy, true},
        {"colour change on", [](TYarnRepeatForm& f) { f.sbChangeColor.setDown(true); f.sbChangeColorClick(); },
         w->shChangeColor, true},
        {"copy closed by colour change", [](TYarnRepeatForm&) {}, w->ShapeCopy, false},
        {"colour change off", [](TYarnRepeatForm& f) { f.sbChangeColorExitClick(); }, w->shChangeColor, false},
    };
    for (const auto& s : steps) {
        s.act(*w);
        EXPECT_EQ(colourOf(s.blue), s.on ? platform::colors::Blue : platform::colors::Navy) << s.step;
    }
}

TEST_F(RepeatWindowTest, TheColourChangePanelShowsItsArrowUnderTheMenu)
{
    open(40, 20);
    w->sbChangeColor.setDown(true);
    w->sbChangeColorClick();
    ASSERT_TRUE(w->pnChangeColor.visible());
    EXPECT_EQ(w->pnChangeColor.left(), w->gbMenu.left());
    EXPECT_EQ(w->pnChangeColor.top(), w->gbMenu.top() + w->gbMenu.height());
    EXPECT_LE(w->pnChangeColor.top() + w->pnChangeColor.height(), w->Panel3.height());
    EXPECT_TRUE(w->Image1.visible());
    // Between the two swatches, a picture with black in it.
    EXPECT_GE(w->Image1.left(), w->shSrc.left() + w->shSrc.width());
    EXPECT_LE(w->Image1.left() + w->Image1.width(), w->shDst.left());
    const auto bgr = w->Image1.pictureBgr();
    EXPECT_NE(std::find(bgr.begin(), bgr.end(), std::uint8_t{0}), bgr.end());
}

TEST_F(RepeatWindowTest, ProportionStretchesAMovedPieceUntilAPress)
{
    // A 2 x 2 square at columns and rows 4 and 5, selected and moved. At
    // 8:1 picture pixel (x, y) is under view point (8x + 1, 8y + 1).
    open(40, 20);
    for (std::int32_t y = 4; y <= 5; ++y)
        for (std::int32_t x = 4; x <= 5; ++x) {
            yarntest::PutColour(*w->FancyImage, x, y, kPaint);
            yarntest::ClearMaskBit(*w->FancyMask, x, y);
        }
    windowTool();
    w->RectangleClick({4, 4});
    w->RectangleClick({5, 5});
    w->sbMove.setDown(true);
    w->sbMoveCopyClick(w->sbMove);
    ASSERT_TRUE(w->pnMoveCopy.visible());
    ASSERT_TRUE(w->cbProportion.visible());
    ASSERT_GT(w->cbProportion.width(), 0);
    EXPECT_LE(w->cbProportion.top() + w->cbProportion.height(), w->pnMoveCopy.height());
    w->cbProportion.setChecked(true);

    // The pointer at (10, 9): the piece spans |10 - 4| = 6 by |9 - 4| = 5
    // from the first corner (4, 4): columns 4 to 9, rows 4 to 8.
    w->ImageMouseMove(8 * 10 + 1, 8 * 9 + 1);
    EXPECT_EQ(At(*w->FancyImage, 9, 8), kPaint);
    EXPECT_EQ(At(*w->FancyImage, 10, 8), kWhite);
    EXPECT_EQ(At(*w->FancyImage, 9, 9), kWhite);
    // A press ends the stretch; the piece keeps its size and follows.
    w->ImageMouseDown(mbLeft, {}, 8 * 10 + 1, 8 * 9 + 1);
    EXPECT_FALSE(w->cbProportion.checked());
    EXPECT_EQ(w->Mode, 2);
    // The next press drops it with its middle at (20, 10): left 20 - 3 = 17,
    // top 10 - 2 = 8, so columns 17 to 22 and rows 8 to 12; the old place
    // is empty.
    w->ImageMouseDown(mbLeft, {}, 8 * 20 + 1, 8 * 10 + 1);
    EXPECT_EQ(w->Mode, 0);
    EXPECT_EQ(At(*w->FancyImage, 17, 8), kPaint);
    EXPECT_EQ(At(*w->FancyImage, 22, 12), kPaint);
    EXPECT_EQ(At(*w->FancyImage, 23, 12), kWhite);
    EXPECT_EQ(At(*w->FancyImage, 4, 4), kWhite);
    EXPECT_TRUE(Bit(*w->FancyMask, 4, 4));
    EXPECT_EQ(At(*w->FancyImage, 9, 8), kWhite);
}

TEST_F(RepeatWindowTest, UndoHintAlternatesAndPicksLeaveTheSwatchOutlines)
{
    open(40, 20);
    const std::string undo = StringTableText(CommonStrings, 30);
    const std::string redo = StringTableText(w->Texts, 5);
    ASSERT_NE(undo, redo);
    EXPECT_EQ(w->sbUndo.hint(), undo);
    // The tag starts at 0: the first click gives the Common text again and
    // sets it, the second gives the window's own text.
    for (const std::string& expected : {undo, redo, undo, redo}) {
        w->sbUndoClick();
        EXPECT_EQ(w->sbUndo.hint(), expected);
    }

    // Swatch clicks outline the clicked swatch; picking colours fills the
    // swatches and leaves their outlines as the clicks set them.
    yarntest::PutColour(*w->FancyImage, 3, 3, kPaint);
    yarntest::PutColour(*w->FancyImage, 6, 3, 0x102030);
    w->sbChangeColor.setDown(true);
    w->sbChangeColorClick();
    w->shDstMouseDown();
    EXPECT_EQ(w->shDst.pen().Width, 2);
    EXPECT_EQ(w->shSrc.pen().Width, 1);
    w->ImageMouseDown(mbLeft, {}, 8 * 3 + 1, 8 * 3 + 1); // source
    w->ImageMouseDown(mbLeft, {}, 8 * 6 + 1, 8 * 3 + 1); // target, applied
    EXPECT_EQ(w->shSrc.pen().Width, 1);
    EXPECT_EQ(w->shDst.pen().Width, 2);
    EXPECT_EQ(At(*w->FancyImage, 3, 3), 0x102030u);
    w->shSrcMouseDown();
    EXPECT_EQ(w->shSrc.pen().Width, 2);
    EXPECT_EQ(w->shDst.pen().Width, 1);
}
