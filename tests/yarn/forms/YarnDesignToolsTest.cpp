#include "yarn/forms/YarnDesignForm.h"

#include "app/LanguageDataFolder.h"
#include "common/Random.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/DrawContext.h"
#include "pictures/PicturePrinter.h"
#include "pictures/Printer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/PdfTestPrinter.h"
#include "support/RealModalLoop.h"
#include "support/StandInMainWindow.h"
#include "yarn/YarnPictureUtil.h"
#include "yarn/forms/YarnPrintForm.h"
#include "yarn/forms/YarnRepeatForm.h"

#include <cstring>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using platform::ModalResult;

namespace {

constexpr std::uint32_t kPaint = 0x3366CC; // blue 0xCC, green 0x66, red 0x33
constexpr std::uint32_t kWhite = 0xFFFFFF;

constexpr auto* At = &yarntest::ColourAt;
constexpr auto* Bit = &yarntest::MaskBitAt;
constexpr auto* ClearBit = &yarntest::ClearMaskBit;
constexpr auto* Put = &yarntest::PutColour;

class YarnDesignToolsTest : public ::testing::Test {
protected:
    YarnDesignToolsTest()
    {
        ProgramRandom::Seed(7);
        form = platform::CreateForm<TYarnDesignForm>();
        form->MakeButtonClick();
        form->cbFancy.setChecked(true);
    }
    ~YarnDesignToolsTest() override
    {
        if (form)
            platform::Form::Free(form);
    }
    // The screen point of the detail view that shows picture pixel (x, y):
    // x = (px - 1) * d, y = (py - 1) * d + 1 (the handler takes y - 1).
    TPoint screenOf(std::int32_t px, std::int32_t py) const
    {
        const int d = static_cast<int>(form->PartZoom);
        return {(px - 1) * d, (py - 1) * d + 1};
    }

    // Columns 4 to 7 and rows 40 to 43 painted in `colour` and selected
    // with the window tool (pointer rows count from 1: clicks on rows 41
    // and 44 select rows 40 to 43).
    void paintAndSelectSquare(std::uint32_t colour)
    {
        for (int y = 40; y < 44; ++y)
            for (int x = 4; x < 8; ++x) {
                Put(*form->FancyLayer, x, y, colour);
                ClearBit(*form->FancyMask, x, y);
            }
        form->sbWindow.setDown(true);
        form->sbWindowClick();
        form->WindowClick({4, 41});
        form->WindowClick({7, 44});
    }

    testenv::LanguageDataFolder data;
    StandInMainWindow main;
    TYarnDesignForm* form = nullptr;
};

} // namespace

TEST_F(YarnDesignToolsTest, StrokeUndoAndRedoWithTheMask)
{
    ASSERT_EQ(form->ImageMade, 1);
    // A zoom of 16 screen pixels per picture pixel, as a fine yarn gets.
    form->PartZoom = 16;
    form->PenColor = kPaint;
    form->spPenWidth.setValue(1);
    const TPoint s = screenOf(10, 50);
    form->PartImageMouseDown(mbLeft, {}, s.x, s.y);
    form->PartImageMouseUp(s.x, s.y);
    EXPECT_EQ(At(*form->FancyLayer, 10, 50), kPaint);
    EXPECT_FALSE(Bit(*form->FancyMask, 10, 50));
    EXPECT_EQ(form->LastPenPoint.x, -1);
    form->sbUndoClick();
    EXPECT_EQ(At(*form->FancyLayer, 10, 50), kWhite);
    EXPECT_TRUE(Bit(*form->FancyMask, 10, 50));
    form->sbUndoClick();  // redo
    EXPECT_EQ(At(*form->FancyLayer, 10, 50), kPaint);
    EXPECT_FALSE(Bit(*form->FancyMask, 10, 50));

    // Undo with nothing stored keeps the painting's mask.
    form->Undo->ClearSnapshots();
    form->sbUndoClick();
    EXPECT_FALSE(Bit(*form->FancyMask, 10, 50));
}

TEST_F(YarnDesignToolsTest, PickAndEraser)
{
    // A pick on the yarn finds the ply colour (black, taken as (1, 1, 1)).
    form->PenColor = kPaint;
    form->PickPlyColor(0x000000);
    EXPECT_EQ(form->PenColor, 0u);
    form->sbErase.setDown(true);
    form->sbEraseClick();
    EXPECT_EQ(form->PenColor, kWhite);
    form->sbErase.setDown(false);
    form->sbEraseClick();
    EXPECT_EQ(form->PenColor, 0u);
}

TEST_F(YarnDesignToolsTest, SelectionMoveAndCopy)
{
    TDravinaBitmap& fancy = *form->FancyLayer;
    paintAndSelectSquare(kPaint);
    EXPECT_EQ(form->EditMode, 1);
    EXPECT_TRUE(form->sbMove.enabled());
    EXPECT_EQ(form->WorkArea->Bounds, (TRect{4, 40, 8, 44}));

    // Copy: two drops leave two copies and copy stays on.
    form->sbCopy.setDown(true);
    form->sbMoveCopyClick(form->sbCopy);
    EXPECT_EQ(form->EditMode, 3);
    form->DropPiece({20, 30});  // top-left (18, 28)
    form->DropPiece({30, 30});  // (28, 28)
    EXPECT_EQ(At(fancy, 18, 28), kPaint);
    EXPECT_EQ(At(fancy, 28, 28), kPaint);
    EXPECT_EQ(At(fancy, 4, 40), kPaint);
    EXPECT_EQ(form->EditMode, 3);
    form->CancelMoveCopy();

    // Move: the old place empties, the selection follows the piece.
    form->sbMove.setDown(true);
    form->sbMoveCopyClick(form->sbMove);
    form->DropPiece({40, 60});  // (38, 58)
    EXPECT_EQ(form->EditMode, 0);
    EXPECT_EQ(At(fancy, 4, 40), kWhite);
    EXPECT_TRUE(Bit(*form->FancyMask, 4, 40));
    EXPECT_EQ(At(fancy, 38, 58), kPaint);
    EXPECT_EQ(form->WorkArea->Bounds, (TRect{38, 58, 42, 62}));
    // Undo returns to the state before the drop.
    form->sbUndoClick();
    EXPECT_EQ(At(fancy, 4, 40), kPaint);
}

TEST_F(YarnDesignToolsTest, RepeatRangeOnTheStrip)
{
    // Two clicks at one x pick nothing: no snapshot, the button stays off.
    form->Undo->ClearSnapshots();
    form->RepeatImageMouseDown(30);
    form->RepeatImageMouseDown(30);
    EXPECT_FALSE(form->sbRepeat.enabled());
    EXPECT_EQ(form->Undo->LastSnapshot(), nullptr);
    // A painted column repeats along the layer at the range's phase.
    Put(*form->FancyLayer, 2, 50, kPaint);
    ClearBit(*form->FancyMask, 2, 50);
    form->RepeatImageMouseDown(0);
    form->RepeatImageMouseDown(10);
    EXPECT_TRUE(form->sbRepeat.enabled());
    const std::int32_t period = form->RepeatEnd - form->RepeatStart;
    ASSERT_GT(period, 0);
    EXPECT_EQ(At(*form->FancyLayer, 2 + period, 50), kPaint);
    // The range outlives a new Make: the repeat window opens on it.
    const std::int32_t start = form->RepeatStart;
    form->MakeButtonClick();
    EXPECT_TRUE(form->sbRepeat.enabled());
    EXPECT_EQ(form->RepeatStart, start);
    EXPECT_EQ(form->RepeatEnd - form->RepeatStart, period);
}

TEST_F(YarnDesignToolsTest, MakeWithLFKeepsThePaintingAsShown)
{
    // A square copied and floating at (18, 28) when Make runs with "LF": the
    // painting is kept as it shows, the floating piece with it; the copy
    // tool and the selection end. The square is in the ply's own colour
    // (black), which the recolouring of the kept painting leaves alone.
    constexpr std::uint32_t kPly = 0x000000;
    ASSERT_EQ(form->PlyInfor[0]->Colors[0], kPly);
    TDravinaBitmap& fancy = *form->FancyLayer;
    paintAndSelectSquare(kPly);
    form->sbCopy.setDown(true);
    form->sbMoveCopyClick(form->sbCopy);
    form->PreviewPiece({20, 30});
    ASSERT_EQ(At(fancy, 18, 28), kPly);
    form->cbLeaveFancy.setChecked(true);
    form->MakeButtonClick();
    EXPECT_EQ(form->EditMode, 0);
    EXPECT_FALSE(form->sbCopy.down());
    EXPECT_FALSE(form->sbMove.enabled());
    EXPECT_EQ(At(*form->FancyLayer, 4, 40), kPly);
    EXPECT_EQ(At(*form->FancyLayer, 18, 28), kPly);
    EXPECT_FALSE(Bit(*form->FancyMask, 18, 28));
}

TEST_F(YarnDesignToolsTest, UncheckingFancyAsksFirst)
{
    Put(*form->FancyLayer, 3, 50, kPaint);
    ClearBit(*form->FancyMask, 3, 50);
    {
        platform::DialogResponder r;
        r.answerMessage(ModalResult::Cancel);
        form->cbFancyMouseDown();
    }
    EXPECT_TRUE(form->cbFancy.checked());
    EXPECT_EQ(At(*form->FancyLayer, 3, 50), kPaint);
    {
        platform::DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        form->cbFancyMouseDown();
    }
    EXPECT_FALSE(form->cbFancy.checked());
    EXPECT_EQ(At(*form->FancyLayer, 3, 50), kWhite);
    EXPECT_TRUE(Bit(*form->FancyMask, 3, 50));
}

TEST_F(YarnDesignToolsTest, RealSizePrint)
{
    // 600 dpi: a yarn of L pixels at scale s prints L / s x 3.75 wide and
    // 100 / s x 3.75 high (600 x 0.00625 = 3.75 print pixels per yarn pixel).
    PicturePrinter printer({1200, 600, 600, 600});
    SetPrinter(&printer);
    form->Yarn.Name = "Bouclé";
    Put(*form->FancyLayer, 0, 0, kPaint);
    ClearBit(*form->FancyMask, 0, 0);
    ASSERT_TRUE(form->PrintYarn(printer));
    ASSERT_EQ(printer.Jobs().size(), 1u);
    const auto& job = printer.Jobs()[0];
    EXPECT_EQ(job.title, "Bouclé");
    ASSERT_EQ(job.pages.size(), 1u);
    ASSERT_EQ(job.pages[0].drawings.size(), 1u);
    const auto& d = job.pages[0].drawings[0];
    const double s = form->PictureScale;
    EXPECT_EQ(d.pictureWidth, static_cast<std::int32_t>(form->YarnPicture->Width / s * 3.75));
    EXPECT_EQ(d.pictureHeight, static_cast<std::int32_t>(100 / s * 3.75));
    EXPECT_EQ(d.target.Left, 0);
    EXPECT_EQ(d.target.Top, 0);
    // The painted corner pixel reaches the page's top left.
    const ImageRecord& page = *job.pages[0].picture;
    const std::uint8_t* px = page.row(0);
    EXPECT_EQ(std::uint32_t{px[0]} | (std::uint32_t{px[1]} << 8) | (std::uint32_t{px[2]} << 16), kPaint);

    // Through the dialog: Cancel prints nothing, Print prints.
    printer.Clear();
    {
        platform::DialogResponder r;
        r.answerModal([](platform::Form& f) {
            auto& dialog = dynamic_cast<TYarnPrintForm&>(f);
            EXPECT_NE(dialog.lbPrinter.caption().find("Picture printer"), std::string::npos);
            return ModalResult::Cancel;
        });
        form->sbYarnPrintClick();
    }
    EXPECT_TRUE(printer.Jobs().empty());
    {
        platform::DialogResponder r;
        r.answerModal([](platform::Form&) { return ModalResult::Ok; });
        form->sbYarnPrintClick();
    }
    EXPECT_EQ(printer.Jobs().size(), 1u);
    // A failing printer is reported and leaves no job.
    printer.Clear();
    printer.FailAtDrawing(1);
    {
        platform::DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        EXPECT_FALSE(form->PrintYarn(printer));
    }
    EXPECT_TRUE(printer.Jobs().empty());
    SetPrinter(nullptr);
}

TEST(YarnRepeatFormTest, ShiftPenUndoAndOk)
{
    testenv::LanguageDataFolder data;
    auto fancy = yarntest::WhitePicture(101, 100, 24);
    auto mask = yarntest::WhitePicture(101, 100, 1);
    auto base = yarntest::WhitePicture(101, 100, 24);
    Put(*fancy, 0, 10, kPaint);
    ClearBit(*mask, 0, 10);
    auto* w = platform::CreateForm<TYarnRepeatForm>();
    w->YarnColors[0] = kPaint;
    w->YarnColors[1] = 0x00FF00;
    w->YarnColorCount = 2;
    ASSERT_TRUE(w->SetRepeatPicture(fancy.get(), mask.get(), 1, false, base.get()));
    EXPECT_EQ(w->ZoomLevel, 4);
    EXPECT_EQ(w->Ratio(), 8);
    EXPECT_EQ(w->ColorBoxes.size(), 2u);
    // Shifted by 50: source column 0 shows at view column 51.
    EXPECT_EQ(At(*w->FancyImage, 51, 10), kPaint);
    EXPECT_FALSE(Bit(*w->FancyMask, 51, 10));

    // A width-3 stroke with the green box: pixel 10 paints columns 8 to 10.
    w->colorgridMouseDown(1);
    w->spPenWidth.setValue(3);
    const TPoint view{(10 - w->Image.PositionX) * 8, (20 - w->Image.PositionY) * 8};
    w->ImageMouseDown(mbLeft, {}, view.x, view.y);
    w->ImageMouseUp();
    for (int x = 8; x <= 10; ++x)
        EXPECT_EQ(At(*w->FancyImage, x, 20), 0x00FF00u) << x;
    EXPECT_EQ(At(*w->FancyImage, 11, 20), kWhite);
    w->sbUndoClick();
    EXPECT_EQ(At(*w->FancyImage, 9, 20), kWhite);
    EXPECT_TRUE(Bit(*w->FancyMask, 9, 20));
    w->sbUndoClick();
    EXPECT_EQ(At(*w->FancyImage, 9, 20), 0x00FF00u);

    // Colour change: green to the first colour everywhere.
    w->sbChangeColor.setDown(true);
    w->sbChangeColorClick();
    w->ImageMouseDown(mbLeft, {}, view.x, view.y);
    const TPoint paint{(51 - w->Image.PositionX) * 8, (10 - w->Image.PositionY) * 8};
    w->ImageMouseDown(mbLeft, {}, paint.x, paint.y);
    EXPECT_EQ(At(*w->FancyImage, 9, 20), kPaint);

    // O.K hands the piece back unshifted: an unedited column stays put.
    w->bbOKClick();
    EXPECT_EQ(At(*fancy, 0, 10), kPaint);
    // View column 9 is source column (9 + 50) mod 101 = 59.
    EXPECT_EQ(At(*fancy, 59, 20), kPaint);
    EXPECT_FALSE(Bit(*mask, 59, 20));
    platform::Form::Free(w);
}

TEST(YarnRepeatFormTest, SelectionTransformsAndTheModalLoop)
{
    testenv::LanguageDataFolder data;
    auto fancy = yarntest::WhitePicture(40, 100, 24);
    auto mask = yarntest::WhitePicture(40, 100, 1);
    auto base = yarntest::WhitePicture(40, 100, 24);
    auto* w = platform::CreateForm<TYarnRepeatForm>();
    ASSERT_TRUE(w->SetRepeatPicture(fancy.get(), mask.get(), 1, false, base.get()));
    Put(*w->FancyImage, 3, 5, kPaint);
    ClearBit(*w->FancyMask, 3, 5);
    w->sbWindow.setDown(true);
    w->sbWindowClick();
    // Corners (10, 5) and (3, 20): columns 3 to 10, rows 5 to 20.
    w->RectangleClick({10, 5});
    w->RectangleClick({3, 20});
    EXPECT_EQ(w->WorkArea->Bounds, (TRect{3, 5, 11, 21}));
    EXPECT_TRUE(w->sbMove.enabled());
    w->sbMove.setDown(true);
    w->sbMoveCopyClick(w->sbMove);
    EXPECT_EQ(w->MoveCopyActive, 1);
    // LR puts the painted corner at the piece's right; Nor cuts it again.
    w->sbLRMirrorClick();
    EXPECT_EQ(At(*w->Piece, 7, 0), kPaint);
    w->sbNormalCopyClick();
    EXPECT_EQ(At(*w->Piece, 0, 0), kPaint);
    // 180 twice gives the piece as it was.
    w->sbTBLRMirrorClick();
    w->sbTBLRMirrorClick();
    EXPECT_EQ(At(*w->Piece, 0, 0), kPaint);
    // Dropped at the right edge: the piece ends on the last column.
    w->DropPiece({39, 50});
    EXPECT_EQ(At(*w->FancyImage, 32, 42), kPaint);  // left 40 - 8, top 50 - 8
    EXPECT_EQ(At(*w->FancyImage, 3, 5), kWhite);
    EXPECT_EQ(w->Mode, 0);

    const auto run = testenv::RunRealModalLoop(*w, [](platform::Form& f) {
        dynamic_cast<TYarnRepeatForm&>(f).bbOK.click();
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Ok);
    // Returned unshifted: view column 32 is source column (32 + 20) mod 40.
    EXPECT_EQ(At(*fancy, 12, 42), kPaint);
    platform::Form::Free(w);
}

TEST(YarnRepeatFormTest, NotReadyWithoutPictures)
{
    testenv::LanguageDataFolder data;
    auto* w = platform::CreateForm<TYarnRepeatForm>();
    EXPECT_FALSE(w->SetRepeatPicture(nullptr, nullptr, 1, false, nullptr));
    platform::Form::Free(w);
}

TEST_F(YarnDesignToolsTest, DyedSwitchResizesEveryLayerWithItsMasks)
{
    // After Make the picture is the yarn's length; the switch gives blank
    // 800 x 100 pictures, the masks and the saved mask included.
    form->sbDyedYarn.setDown(true);
    form->sbDyedYarnClick();
    EXPECT_EQ(form->YarnPicture->Width, 800);
    EXPECT_EQ(form->FancyLayer->Width, 800);
    EXPECT_EQ(form->FancyMask->Width, 800);
    EXPECT_EQ(form->SavedFancyMask->Width, 800);
    EXPECT_EQ(form->ImageMade, 0);
    EXPECT_FALSE(form->MakeButton.enabled());
    EXPECT_FALSE(form->sbRepeat.enabled());
    EXPECT_EQ(form->Undo->LastSnapshot(), nullptr);
    // A stroke and its undo work on the new size.
    form->Yarn.Dyed = 1;
    form->PenColor = kPaint;
    form->DyedPenPattern.fill(kPaint);
    form->Painting = 1;
    form->LastPenPoint = {700, 50};
    form->PenLine(700, 50);
    EXPECT_EQ(At(*form->FancyLayer, 700, 50), kPaint);
    form->sbDyedYarn.setDown(false);
    form->sbDyedYarnClick();
    EXPECT_TRUE(form->MakeButton.enabled());
    EXPECT_EQ(form->PlyCount, 1);
}

namespace {

// The detail view as the screen shows it.
std::unique_ptr<TDravinaBitmap> PaintedView(TYarnDesignForm& f)
{
    auto screen = std::make_unique<TDravinaBitmap>();
    if (!screen->Create(f.PartImage.Width, f.PartImage.Height, 24))
        return nullptr;
    DrawContext* dc = screen->GetDC();
    f.PartImage.SetPaintContext(dc);
    f.PartImage.Paint();
    f.PartImage.SetPaintContext(nullptr);
    screen->ReleaseDC(dc);
    return screen;
}

void Press(platform::Button& button, bool down, const std::function<void()>& click)
{
    button.setDown(down);
    click();
}

} // namespace

TEST_F(YarnDesignToolsTest, MeasuringThicknessAndWidth)
{
    TDravinaBitmap yarn, fancy;
    ASSERT_TRUE(yarn.Assign(form->YarnPicture));
    ASSERT_TRUE(fancy.Assign(form->FancyLayer));
    Press(form->sbFancyThickMeasure, true, [&] { form->sbFancyThickMeasureClick(); });
    EXPECT_EQ(form->EditMode, 4);
    EXPECT_TRUE(form->MeasurePanel.visible());
    EXPECT_FALSE(form->MakeButton.enabled());
    EXPECT_EQ(form->ShapeMeasure.pen().Color, platform::colors::Blue);
    EXPECT_EQ(form->stFancyThick.caption(), "0");

    // Point 1: the guide follows the mouse and stays at the clicked row.
    Press(form->sbPoint1, true, [&] { form->sbPoint1Click(); });
    EXPECT_EQ(form->MeasurePointState, 1);
    EXPECT_FALSE(form->sbPointW.enabled());
    form->MeasureMove({5, 25});
    form->MeasureMove({5, 20});
    ASSERT_EQ(form->Guides.Bands().size(), 1u);
    EXPECT_EQ(form->Guides.Bands()[0].Top, 19);  // one row above the stored row
    form->MeasureClick({5, 20});
    EXPECT_EQ(form->Point1.y, 20);
    form->MeasureMove({5, 30});
    EXPECT_EQ(form->Guides.Bands().size(), 1u);

    // Point 2: a new guide follows the mouse; the mark of point 1 stays.
    Press(form->sbPoint2, true, [&] { form->sbPoint2Click(); });
    form->MeasureMove({5, 60});
    EXPECT_EQ(form->Guides.Bands().size(), 2u);
    form->MeasureClick({5, 60});
    EXPECT_TRUE(form->sbFThick.enabled());
    // With both points set, moving draws no guide.
    form->MeasureMove({5, 70});
    EXPECT_EQ(form->Guides.Bands().size(), 2u);

    // 40 picture pixels at scale 2 in cm: 20 x 2.54 x 0.00625 = 0.3175.
    form->PictureScale = 2;
    form->LengthUnit = 2;
    form->sbFThickClick();
    EXPECT_EQ(form->Yarn.FancyThickness, 40.0);
    EXPECT_EQ(form->Yarn.FancyTop, 20);
    EXPECT_EQ(form->Yarn.FancyBottom, 60);
    EXPECT_EQ(form->stFancyThick.caption(), "0.32");
    EXPECT_TRUE(form->Guides.Bands().empty());
    EXPECT_FALSE(form->sbPoint1.down());
    EXPECT_FALSE(form->sbFThick.enabled());
    EXPECT_TRUE(form->sbPointW.enabled());

    // Width: column 32 at scale 2 in inch is 16 x 0.00625 = 0.1.
    form->LengthUnit = 1;
    Press(form->sbPointW, true, [&] { form->sbPointWClick(); });
    EXPECT_EQ(form->MeasurePointState, 3);
    EXPECT_FALSE(form->sbPoint1.enabled());
    form->MeasureMove({40, 50});
    form->MeasureMove({32, 50});
    ASSERT_EQ(form->Guides.Bands().size(), 1u);
    EXPECT_EQ(form->Guides.Bands()[0], (TRect{32, 0, 33, 99}));
    form->MeasureClick({32, 50});
    EXPECT_TRUE(form->sbFWidth.enabled());
    form->sbFWidthClick();
    EXPECT_EQ(form->Yarn.FancyWidth, 32.0);
    EXPECT_EQ(form->stFancyWidth.caption(), "0.10");
    EXPECT_TRUE(form->Guides.Bands().empty());
    EXPECT_TRUE(form->sbPoint1.enabled());

    // No guide ever reached the pictures.
    EXPECT_EQ(std::memcmp(yarn.GetHandle()->pixels.get(), form->YarnPicture->GetHandle()->pixels.get(),
                          static_cast<std::size_t>(yarn.GetHandle()->byteSize())), 0);
    EXPECT_EQ(std::memcmp(fancy.GetHandle()->pixels.get(), form->FancyLayer->GetHandle()->pixels.get(),
                          static_cast<std::size_t>(fancy.GetHandle()->byteSize())), 0);

    // Leaving keeps the measured values.
    Press(form->sbFancyThickMeasure, false, [&] { form->sbFancyThickMeasureClick(); });
    EXPECT_EQ(form->EditMode, 0);
    EXPECT_FALSE(form->MeasurePanel.visible());
    EXPECT_TRUE(form->MakeButton.enabled());
    EXPECT_EQ(form->ShapeMeasure.pen().Color, platform::colors::Navy);
    EXPECT_EQ(form->Yarn.FancyThickness, 40.0);
}

TEST_F(YarnDesignToolsTest, MeasuringRequestsWithdrawnAndGuidesGoWithTheTool)
{
    Press(form->sbFancyThickMeasure, true, [&] { form->sbFancyThickMeasureClick(); });
    // Point 1 asked for, released, asked for again: the request is withdrawn.
    Press(form->sbPoint1, true, [&] { form->sbPoint1Click(); });
    Press(form->sbPoint1, false, [&] { form->sbPoint1Click(); });
    EXPECT_TRUE(form->sbPointW.enabled());
    Press(form->sbPoint1, true, [&] { form->sbPoint1Click(); });
    EXPECT_EQ(form->MeasurePointState, 0);
    EXPECT_EQ(form->MeasureMode, 0);

    // A guide on show goes when the tool closes, and Make closes it.
    Press(form->sbPoint2, true, [&] { form->sbPoint2Click(); });
    form->MeasureMove({5, 44});
    EXPECT_EQ(form->Guides.Bands().size(), 1u);
    form->MakeButtonClick();
    EXPECT_TRUE(form->Guides.Bands().empty());
    EXPECT_EQ(form->EditMode, 0);
    EXPECT_FALSE(form->sbPoint2.down());
    EXPECT_FALSE(form->MeasurePanel.visible());
}

TEST_F(YarnDesignToolsTest, GuidesAndTheSelectionFrameAreDrawnOverTheView)
{
    const auto plain = PaintedView(*form);
    ASSERT_TRUE(plain);
    ASSERT_GT(plain->Width, 0);
    // A row guide inverts the view's pixels of its row.
    Press(form->sbFancyThickMeasure, true, [&] { form->sbFancyThickMeasureClick(); });
    Press(form->sbPoint1, true, [&] { form->sbPoint1Click(); });
    form->MeasureMove({3, 3});
    const TRect band = form->SelectionViewArea(form->Guides.Bands().at(0));
    const auto guided = PaintedView(*form);
    ASSERT_TRUE(guided);
    const std::int32_t x = band.Left + 1, y = (band.Top + band.Bottom) / 2;
    ASSERT_LT(y, plain->Height);
    EXPECT_EQ(At(*guided, x, y), At(*plain, x, y) ^ 0xFFFFFF);
    EXPECT_EQ(At(*guided, x, band.Bottom), At(*plain, x, band.Bottom));
    form->sbMeaClick();

    // A selection shows a dotted frame on its edge.
    Press(form->sbWindow, true, [&] { form->sbWindowClick(); });
    form->WindowClick({2, 3});
    form->WindowClick({6, 8});
    const TRect frame = form->SelectionViewArea(form->WorkArea->Bounds);
    const auto selected = PaintedView(*form);
    ASSERT_TRUE(selected);
    EXPECT_EQ(At(*selected, frame.Left, frame.Top), 0u);  // the first dot is black
}

TEST_F(YarnDesignToolsTest, UntickingFancyByHandAsksFirst)
{
    // However the box is unticked (here as a click or a key does it), the
    // question comes first and Cancel leaves box and painting alone.
    Put(*form->FancyLayer, 3, 50, kPaint);
    ClearBit(*form->FancyMask, 3, 50);
    {
        platform::DialogResponder r;
        r.answerMessage(ModalResult::Cancel);
        form->cbFancy.setChecked(false);
    }
    EXPECT_TRUE(form->cbFancy.checked());
    EXPECT_EQ(At(*form->FancyLayer, 3, 50), kPaint);
    {
        platform::DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        form->cbFancy.setChecked(false);
    }
    EXPECT_FALSE(form->cbFancy.checked());
    EXPECT_EQ(At(*form->FancyLayer, 3, 50), kWhite);
    // Ticking it asks nothing.
    form->cbFancy.setChecked(true);
    EXPECT_TRUE(form->cbFancy.checked());
}

TEST_F(YarnDesignToolsTest, PrintToAPdfFileAndThePrintWindowsOwnLoop)
{
    testenv::PdfTestPrinter pdf("yarn.pdf");

    // The print window in its real modal loop: Print ends it with O.K.
    auto* dialog = platform::CreateForm<TYarnPrintForm>();
    EXPECT_NE(dialog->lbPrinter.caption().find(kPdfPrinterName), std::string::npos);
    EXPECT_EQ(dialog->caption(), "Print Yarn");
    const auto run = testenv::RunRealModalLoop(*dialog, [](platform::Form& f) {
        dynamic_cast<TYarnPrintForm&>(f).BtnPrint.click();
    });
    platform::Form::Free(dialog);
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Ok);
    EXPECT_FALSE(platform::Application::ModalWindowActive());

    form->Yarn.Name = "Slub";
    ASSERT_TRUE(form->PrintYarn(pdf.printer)) << pdf.printer.LastError();
    EXPECT_EQ(pdf.folder.read("yarn.pdf").substr(0, 4), "%PDF");
}
