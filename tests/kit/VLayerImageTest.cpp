/*
 * Tests TVLayerImage, a view over a stack of layer pictures. It covers adding layers, switching
 * the current layer with SetIndex, and the Lower and Upper composites built from the layers below
 * and above it. It also covers painting onto a Screen at a given zoom and scroll, the grid, the
 * mask overlay, the sub-picture, paint events, selection outlines, resizing, 8-bit palettes and
 * layer swap files. LayerStack sets up a view painting to a screen, with helpers for each layer's
 * picture and mask, and threeLayers builds a fixed stack whose expected colours
 * LayerStack::threeLayerColour gives. Most tests build a stack, change one setting, paint, and
 * compare screen pixels with the colours the layers should produce. A final group tests
 * TVLayer::MakePreview.
 */
#include "kit/VLayerImage.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "kit/LayerStack.h"
#include "platform/sys/FileSystem.h"
#include "support/TestEnv.h"

#include <algorithm>
#include <string>
#include <gtest/gtest.h>

using namespace viewtest;

namespace {

TEST(VLayerImage, ANewViewHoldsOneUnallocatedBackgroundLayer)
{
    TVLayerImage view;
    ASSERT_EQ(view.Layers.size(), 1u);
    EXPECT_EQ(view.Layers[0]->Name, "Background");
    EXPECT_EQ(view.Layers[0]->HasMask, 0);
    EXPECT_EQ(view.Layers[0]->MaskBitmap, nullptr);
    EXPECT_TRUE(view.Layers[0]->TempName.empty());
    EXPECT_EQ(view.LayerIndex, 0);
    // The view's Bitmap points at layer 0's picture rather than a picture of its own.
    EXPECT_EQ(view.Bitmap, view.Layers[0]->Bitmap.get());
    EXPECT_TRUE(view.Active);
    EXPECT_EQ(view.Lower, nullptr);
    EXPECT_EQ(view.Upper, nullptr);
    EXPECT_TRUE(view.IsBack());

    Screen screen(50, 50);
    view.Width = view.Height = 50;
    view.SetPaintContext(screen.dc);
    view.Paint();
    // The background picture was never allocated, so painting leaves the screen at its fill
    // colour.
    EXPECT_TRUE(screen.filled({0, 0, 50, 50}, kScreenFill));
}

TEST(VLayerImage, TheProgramsTwoLayersShareTheirPicturesAsComposites)
{
    LayerStack s(800, 100, 200, 100);
    // AddLayer returns 1 on success and makes the new layer current.
    ASSERT_EQ(s.view.AddLayer("Fancy", 800, 100, 24, 0xFFFFFF, nullptr), 1);
    EXPECT_EQ(s.view.LayerIndex, 1);
    TDravinaBitmap* background = &s.picture(0);
    TDravinaBitmap* fancy = &s.picture(1);
    TDravinaBitmap* fancyMask = &s.mask(1);
    EXPECT_EQ(s.view.Bitmap, fancy);
    EXPECT_EQ(s.view.CurrentMask, fancyMask);
    EXPECT_EQ(fancy->BitsPerPixel, 24);
    EXPECT_EQ(fancyMask->BitsPerPixel, 1);
    EXPECT_EQ(fancy->GetPixel(799, 99), clWhite);
    // The new layer's picture starts in the given fill colour and its mask starts white.
    EXPECT_EQ(fancyMask->GetPixel(0, 0), clWhite);
    EXPECT_FALSE(s.view.IsBack());
    EXPECT_EQ(s.view.Lower, background);
    // With one layer below, Lower is that layer's own picture, shared rather than composited.
    EXPECT_TRUE(s.view.LowerShared);
    EXPECT_EQ(s.view.Upper, nullptr);

    // The white Fancy layer is transparent: the view shows the Background.
    s.view.Paint();
    EXPECT_TRUE(s.screen.filled({0, 0, 200, 100}, kRed));

    ASSERT_TRUE(fancy->SetRegion(Region::fromRect({10, 10, 20, 20}), 1));
    // Switching layers carries the current layer's region over to the new current layer, so the
    // Background ends up with Fancy's rectangle.
    s.view.SetIndex(0);
    EXPECT_EQ(s.view.Bitmap, background);
    EXPECT_EQ(s.view.Lower, nullptr);
    EXPECT_EQ(s.view.Upper, fancy);
    EXPECT_EQ(s.view.UpperMask, fancyMask);
    EXPECT_TRUE(s.view.UpperShared);
    std::unique_ptr<Region> region = background->GetRegion(false);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->bounds(), TRect({10, 10, 20, 20}));

    // Back to Fancy, which has no region now... and back again: the
    // Background loses its region to the one it gets (none).
    fancy->FreeRegion();
    // Switching back gives Fancy the Background's region, so Fancy has one again even though it
    // was freed.
    s.view.SetIndex(1);
    EXPECT_NE(fancy->GetRegion(false), nullptr);
    fancy->FreeRegion();
    s.view.SetIndex(0);
    // With Fancy's region freed, switching to the Background replaces its region with none.
    EXPECT_EQ(background->GetRegion(false), nullptr);
}

TEST(VLayerImage, AddLayerKeepsTheNinetyNineLayerLimit)
{
    LayerStack s(2, 2, 10, 10);
    // The stack starts with one layer, so 98 more additions reach 99.
    for (int i = 1; i < 99; ++i)
        ASSERT_EQ(s.view.AddLayer("L", 2, 2, 24, 0xFFFFFF, nullptr), 1) << i;
    EXPECT_EQ(s.view.Layers.size(), 99u);
    EXPECT_EQ(s.view.AddLayer("one too many", 2, 2, 24, 0xFFFFFF, nullptr), 0);
    EXPECT_EQ(s.view.Layers.size(), 99u);
    EXPECT_EQ(s.view.LayerIndex, 98);
    // An index outside the list is refused before anything changes.
    EXPECT_THROW(s.view.SetIndex(99), std::out_of_range);
    EXPECT_EQ(s.view.LayerIndex, 98);
    EXPECT_EQ(s.view.Bitmap, &s.picture(98));
}

TEST(VLayerImage, AddLayerDepths)
{
    LayerStack s(4, 4, 10, 10);
    // 8 bits without a palette: a 24-bit layer with a 1-bit mask.
    ASSERT_EQ(s.view.AddLayer("A", 4, 4, 8, 0xFFFFFF, nullptr), 1);
    EXPECT_EQ(s.picture(1).BitsPerPixel, 24);
    EXPECT_EQ(s.mask(1).BitsPerPixel, 1);
    EXPECT_EQ(s.view.Palette[7], RGBQUAD{});

    TVLayerImage indexed;
    const auto palette = [] {
        std::array<RGBQUAD, 256> p{};
        for (int i = 0; i < 256; ++i)
            p[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2), 0};
        return p;
    }();
    ASSERT_TRUE(indexed.Bitmap->Create(4, 4, 8, palette.data()));
    // On an 8-bit picture with a palette, the layer stays 8-bit and is filled with index 7. Its
    // mask is 8-bit and starts at 255, and the view copies the palette.
    ASSERT_EQ(indexed.AddLayer("B", 4, 4, 8, PaletteIndex(7), palette.data()), 1);
    EXPECT_EQ(indexed.Bitmap->BitsPerPixel, 8);
    EXPECT_EQ(indexed.Bitmap->GetPixel(3, 3), 7u);
    EXPECT_EQ(indexed.CurrentMask->BitsPerPixel, 8);
    EXPECT_EQ(indexed.CurrentMask->GetPixel(0, 0), 255u);
    EXPECT_EQ(indexed.Palette, palette);

    // A layer that cannot be made changes nothing.
    EXPECT_EQ(indexed.AddLayer("C", 0, 4, 24, 0, nullptr), 0);
    EXPECT_EQ(indexed.Layers.size(), 2u);
}

TEST(VLayerImage, AnOwnedUpperCompositeCombinesTheLayersAbove)
{
    LayerStack s(10, 8, 10, 8);
    s.threeLayers();
    s.view.BackgroundColor = RGBColor(1, 2, 3);
    // From layer 0 two layers lie above, so Upper must be a composite the view owns, not layer 1's
    // picture.
    s.view.SetIndex(0);
    ASSERT_NE(s.view.Upper, nullptr);
    EXPECT_FALSE(s.view.UpperShared);
    EXPECT_NE(s.view.Upper, &s.picture(1));
    for (std::int32_t y = 0; y < 8; ++y)
        for (std::int32_t x = 0; x < 10; ++x) {
            // For this stack the layers above together cover y < 4 or x < 6. There UpperMask is
            // black and Upper holds the stack's colour; elsewhere Upper holds BackgroundColor.
            const bool covered = y < 4 || x < 6;
            EXPECT_EQ(s.view.UpperMask->GetPixel(x, y), covered ? clBlack : clWhite) << x << "," << y;
            EXPECT_EQ(s.view.Upper->GetPixel(x, y), covered ? LayerStack::threeLayerColour(x, y) : RGBColor(1, 2, 3))
                << x << "," << y;
        }
}

TEST(VLayerImage, PaintsTheCompositeOfThreeLayersFromAnyCurrentLayer)
{
    for (std::int32_t current : {0, 1, 2}) {
        SCOPED_TRACE(current);
        LayerStack s(10, 8, 10, 8);
        s.threeLayers();
        s.view.SetIndex(current);
        s.view.Paint();
        // Keeps only the first mismatch, so a failure reports one coordinate instead of up to 80.
        std::string wrong; // the first pixel that is not the stack's
        for (std::int32_t y = 0; y < 8 && wrong.empty(); ++y)
            for (std::int32_t x = 0; x < 10 && wrong.empty(); ++x)
                if (s.screen.at(x, y) != LayerStack::threeLayerColour(x, y))
                    wrong = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(wrong, "");
    }
}

TEST(VLayerImage, HiddenLayersAreLeftOut)
{
    LayerStack s(10, 8, 10, 8);
    s.threeLayers();
    s.view.Layers[2]->Visible = 0;
    // From layer 0 the layers above are still composited into an owned picture even though layer 2
    // is hidden.
    s.view.SetIndex(0);
    // Sharing goes by position (one layer above), not by visibility.
    EXPECT_FALSE(s.view.UpperShared);
    s.view.Paint();
    // Layer 2 is left out, so (8, 1) shows the red bottom layer and (2, 1) the green middle one.
    EXPECT_EQ(s.screen.at(8, 1), kRed);
    EXPECT_EQ(s.screen.at(2, 1), kGreen);

    // The current layer hidden: the layers around it still show.
    s.view.Layers[2]->Visible = 1;
    s.view.SetIndex(1);
    // Hiding the current layer 1 still shows the bottom layer at (2, 6) and the top layer at (2,
    // 1).
    s.view.CurrentVisible = false;
    s.view.Paint();
    EXPECT_EQ(s.screen.at(2, 6), kRed);
    EXPECT_EQ(s.screen.at(2, 1), kBlue);
}

TEST(VLayerImage, WithoutALowerCompositeTheCurrentLayerShowsWhole)
{
    LayerStack s(10, 8, 10, 8);
    s.threeLayers();
    s.view.Layers[0]->Visible = 0;
    s.view.SetIndex(1);
    // The only layer below is hidden, so no Lower picture is built.
    EXPECT_EQ(s.view.Lower, nullptr);
    s.view.Paint();
    // Green everywhere its own mask would have let the bottom show, blue above.
    EXPECT_EQ(s.screen.at(8, 6), kGreen);
    EXPECT_EQ(s.screen.at(8, 1), kBlue);
    s.view.CurrentVisible = false;
    s.view.Paint();
    // With the current layer hidden too and nothing below, the uncovered pixel reads white while
    // the layer above still shows.
    EXPECT_EQ(s.screen.at(8, 6), clWhite);
    EXPECT_EQ(s.screen.at(8, 1), kBlue);
}

TEST(VLayerImage, ACompositeThatCannotBeBuiltLeavesTheCurrentLayerAlone)
{
    LayerStack s(10, 8, 10, 8);
    s.threeLayers();
    s.view.SetIndex(1);
    s.picture(0).Free();  // the bottom picture is gone
    // Switching to layer 2 must build Lower from the freed bottom picture, which fails.
    s.view.SetIndex(2);
    EXPECT_EQ(s.view.MakeBeforeBitmap(), 0);
    EXPECT_EQ(s.view.Lower, nullptr);
    EXPECT_EQ(s.view.Upper, nullptr);
    s.view.Paint();
    // With no composites the current layer is painted alone, filling the screen in its blue.
    EXPECT_TRUE(s.screen.filled({0, 0, 10, 8}, kBlue));
}

TEST(VLayerImage, VisibleAreaAtThreeToTwo)
{
    LayerStack s(1000, 1000, 300, 200);
    paintPixels(s.picture(0), colourOf);
    // At zoom 3/2, screen pixel x shows picture pixel PositionX + x * 2 / 3.
    s.view.SetZoom(3, 2, nullptr);
    s.view.SetPosition(10, 10);
    ASSERT_EQ(TPoint({s.view.PositionX, s.view.PositionY}), TPoint({10, 10}));
    s.screen.clear();
    s.view.Paint();
    // cols 200, rows 132 (133 rounded down), screen 300 x 198.
    EXPECT_EQ(s.screen.at(299, 197), colourOf(10 + 299 * 2 / 3, 10 + 197 * 2 / 3));
    EXPECT_EQ(s.screen.at(0, 0), colourOf(10, 10));
    EXPECT_TRUE(s.screen.filled({0, 198, 300, 200}, kViewColour));
}

TEST(VLayerImage, GridNeedsFivePixelsAndFollowsTheScroll)
{
    LayerStack s(100, 100, 40, 40);
    s.view.GridGapX = s.view.GridGapY = 2.0;
    s.view.GridColor = RGBColor(0, 0, 255);
    s.view.SetGrid(true);
    // At zoom 1 a gap of 2 is only 2 screen pixels, under the five the grid needs, so nothing is
    // drawn.
    EXPECT_TRUE(s.screen.filled({0, 0, 40, 40}, kRed));
    s.view.SetZoom(4, 1, nullptr);
    // At zoom 4 the gap is 8 screen pixels. Scrolled to x = 3, picture column 4 lands at screen x
    // (4 - 3) * 4 = 4 and column 6 at 12, while screen x 8 falls between them; row 0 is a grid row
    // too.
    s.view.SetPosition(3, 0);
    EXPECT_EQ(s.screen.at(4, 1), s.view.GridColor);
    EXPECT_EQ(s.screen.at(12, 1), s.view.GridColor);
    EXPECT_EQ(s.screen.at(8, 1), kRed);
    EXPECT_EQ(s.screen.at(1, 0), s.view.GridColor);
    EXPECT_EQ(s.screen.at(1, 4), kRed);
}

TEST(VLayerImage, MaskOverlayInvertsWhereTheViewsMaskIsWhite)
{
    LayerStack s(10, 8, 10, 8);
    auto* mask = new TDravinaBitmap;
    ASSERT_TRUE(mask->Create(10, 8, 1));
    // Index 1 in this 1-bit mask is white, set here for columns 0 to 4.
    paintPixels(*mask, [](std::int32_t x, std::int32_t) { return x < 5 ? 1u : 0u; });
    s.view.SetMask(mask);
    s.view.SetMaskEnabled(true);
    // Where the mask is white, the screen shows the picture's colour with every bit flipped.
    EXPECT_EQ(s.screen.at(2, 2), kRed ^ 0xFFFFFF);
    EXPECT_EQ(s.screen.at(7, 2), kRed);
}

TEST(VLayerImage, PaintEventsInOrderAndTheirDrawingShows)
{
    LayerStack s(10, 8, 10, 8);
    s.threeLayers();
    std::vector<std::string> order;
    s.view.OnPaintRange = [&](TVImage*, DrawContext* dc, int x, int y) {
        order.push_back("range " + std::to_string(x) + "," + std::to_string(y));
        // Drawing from the range event must survive the rest of the paint.
        dc->setPixel(0, 7, clBlack);
    };
    s.view.OnPaintVector = [&](DrawContext*, int, int, int, int) { order.push_back("vector"); };
    s.view.OnPaintDirectly = [&](DrawContext* dc, int, int, int w, int h) {
        order.push_back("directly " + std::to_string(w) + "x" + std::to_string(h));
        dc->setPixel(9, 7, clWhite);
    };
    s.view.OnPaint = [&](TVImage*) { order.push_back("paint"); };
    s.view.Paint();
    // The range event receives the view position (0, 0) and the direct event the 10x8 size.
    EXPECT_EQ(order, (std::vector<std::string>{"range 0,0", "vector", "directly 10x8", "paint"}));
    EXPECT_EQ(s.screen.at(0, 7), clBlack);
    EXPECT_EQ(s.screen.at(9, 7), clWhite);
}

TEST(VLayerImage, APaintStartedDuringAnotherLayeredPaintDrawsNothing)
{
    LayerStack first(10, 8, 10, 8);
    LayerStack second(10, 8, 10, 8);
    int secondPaints = 0;
    second.view.OnPaint = [&](TVImage*) { ++secondPaints; };
    first.view.OnPaint = [&](TVImage*) {
        EXPECT_TRUE(TVLayerImage::Painting());
        // A Paint on a second view from inside the first view's OnPaint must find the paint still
        // in progress.
        second.view.Paint();
    };
    first.view.Paint();
    EXPECT_EQ(secondPaints, 0);
    // The nested paint draws nothing and fires no OnPaint, so the second screen keeps its fill.
    EXPECT_TRUE(second.screen.filled({0, 0, 10, 8}, kScreenFill));
    EXPECT_FALSE(TVLayerImage::Painting());
    second.view.Paint();
    // Once the outer paint has ended, the second view paints normally.
    EXPECT_EQ(secondPaints, 1);
}

TEST(VLayerImage, SubPictureIsLaidThroughItsMask)
{
    LayerStack s(10, 8, 10, 8);
    s.view.SetSubEnabled(true);
    ASSERT_TRUE(s.view.SubBitmap->Create(4, 3, 24));
    s.view.SubBitmap->FillRect(kGreen, {0, 0, 4, 3});
    ASSERT_TRUE(s.view.SubMaskBitmap->Create(4, 3, 1));
    paintPixels(*s.view.SubMaskBitmap, [](std::int32_t x, std::int32_t) { return x == 0 ? 1u : 0u; });
    // With SubMode off, only the top-left corner of SubRect places the 4x3 sub-picture, covering x
    // 5 to 8 and y 2 to 4.
    s.view.SubRect = {5, 2, 0, 0};
    s.view.Paint();
    EXPECT_EQ(s.screen.at(6, 3), kRed);  // not shown until it is visible
    s.view.SetSubVisible(true);
    s.view.Paint();
    // The sub-picture's mask is 1 in column 0, so that column lets the picture show through.
    EXPECT_EQ(s.screen.at(5, 3), kRed);  // its mask's white column
    EXPECT_EQ(s.screen.at(6, 3), kGreen);
    EXPECT_EQ(s.screen.at(8, 4), kGreen);
    EXPECT_EQ(s.screen.at(9, 4), kRed);
    EXPECT_EQ(s.screen.at(6, 5), kRed);

    // Scrolled past its left edge, the sub-picture is cut.
    LayerStack wide(40, 8, 10, 8);
    wide.view.SetSubEnabled(true);
    ASSERT_TRUE(wide.view.SubBitmap->Create(4, 3, 24));
    wide.view.SubBitmap->FillRect(kGreen, {0, 0, 4, 3});
    ASSERT_TRUE(wide.view.SubMaskBitmap->Create(4, 3, 1));
    wide.view.SubRect = {5, 2, 0, 0};
    wide.view.SubVisible = true;
    // Scrolled to x = 7, the sub-picture's columns 5 to 8 land at screen x -2 to 1, so only screen
    // columns 0 and 1 show green.
    wide.view.SetPositionX(7);
    EXPECT_EQ(wide.screen.at(0, 3), kGreen);
    EXPECT_EQ(wide.screen.at(1, 3), kGreen);
    EXPECT_EQ(wide.screen.at(2, 3), kRed);
}

TEST(VLayerImage, SubPictureInRectangleModeSharesThePicturesCoordinates)
{
    LayerStack s(10, 8, 10, 8);
    s.view.SetSubEnabled(true);
    ASSERT_TRUE(s.view.SubBitmap->Create(10, 8, 24));
    paintPixels(*s.view.SubBitmap, colourOf);
    ASSERT_TRUE(s.view.SubMaskBitmap->Create(10, 8, 1));
    // In rectangle mode SubRect selects the part of the sub-picture to show, at the same
    // coordinates as the picture, with right and bottom exclusive.
    s.view.SubMode = true;
    s.view.SubRect = {2, 3, 5, 6};
    s.view.SetSubVisible(true);
    s.view.Paint();
    EXPECT_EQ(s.screen.at(2, 3), colourOf(2, 3));
    EXPECT_EQ(s.screen.at(4, 5), colourOf(4, 5));
    EXPECT_EQ(s.screen.at(5, 5), kRed);
    EXPECT_EQ(s.screen.at(1, 3), kRed);
}

TEST(VLayerImage, CoordinatesAndMouseInPictureCoordinates)
{
    LayerStack s(400, 400, 100, 100);
    TPoint seen;
    s.view.OnMouseUp = [&](TGraphicControl*, TMouseButton, TShiftState, int x, int y) { seen = {x, y}; };
    s.view.SetZoom(4, 1, nullptr);
    s.view.SetPosition(10, 20);
    s.view.MouseUp(mbRight, {}, 9, 9);
    // Without CoordinationTransfer the handler gets screen coordinates unchanged.
    EXPECT_EQ(seen, TPoint({9, 9}));
    s.view.CoordinationTransfer = true;
    s.view.MouseUp(mbRight, {}, 9, 9);
    // With it, screen (9, 9) at zoom 4 and position (10, 20) becomes (10 + 9 / 4, 20 + 9 / 4) =
    // (12, 22).
    EXPECT_EQ(seen, TPoint({12, 22}));
    s.view.SetCrossPos({12, 22});
    // SetCrossPos converts back to the screen: ((12 - 10) * 4, (22 - 20) * 4) = (8, 8).
    EXPECT_EQ(s.view.CrossPos, TPoint({8, 8}));
}

TEST(VLayerImage, OutlineAdvancesOnlyOnAPictureWithARegion)
{
    LayerStack s(20, 20, 20, 20);
    // With no region on the picture the phase does not move.
    s.view.OutlineBitmapRgn(false);
    EXPECT_EQ(s.view.FramePhase, 0);
    ASSERT_TRUE(s.view.Bitmap->SetRegion(Region::fromRect({4, 4, 12, 12}), 1));
    DrawContext* held = s.view.Bitmap->GetDC();
    s.view.OutlineBitmapRgn(false);
    // While the picture's DC is held, the outline does not advance either.
    EXPECT_EQ(s.view.FramePhase, 0);
    s.view.Bitmap->ReleaseDC(held);

    for (int i = 1; i <= 8; ++i) {
        s.view.OutlineBitmapRgn(i % 2 == 0);
        // Once the DC is released, each call moves the phase on by one, wrapping from 7 to 0.
        EXPECT_EQ(s.view.FramePhase, i % 8);
    }
    // Both forms draw the same outline.
    Screen other(20, 20);
    s.view.SetPaintContext(other.dc);
    for (bool library : {false, true}) {
        other.clear();
        s.view.FramePhase = 2;
        s.view.OutlineBitmapRgn(library);
        for (std::int32_t x = 4; x < 12; ++x)
            EXPECT_EQ(other.at(x, 11), (x + 11 + 3) % 8 >= 4 ? clWhite : clBlack) << library << " " << x;
        // Only the edge is drawn; the inside of the region keeps the screen fill.
        EXPECT_EQ(other.at(8, 8), kScreenFill);
    }

    // Into another picture, at its own scale.
    TDravinaBitmap target;
    ASSERT_TRUE(target.Create(20, 20, 24));
    target.FillRect(kGreen, {0, 0, 20, 20});
    s.view.WAOutlineBitmapRgn(&target, false);
    EXPECT_EQ(s.view.FramePhase, 3);  // no region on it: nothing
    ASSERT_TRUE(target.SetRegion(Region::fromRect({0, 0, 3, 3}), 1));
    s.view.WAOutlineBitmapRgn(&target, false);
    EXPECT_EQ(s.view.FramePhase, 4);
    // The phase is now 4, so (2, 2) gives (2 + 2 + 4) % 8 = 0, black, on the edge of the 3x3
    // region.
    EXPECT_EQ(target.GetPixel(2, 2), (2 + 2 + 4) % 8 >= 4 ? clWhite : clBlack);
    EXPECT_EQ(target.GetPixel(1, 1), kGreen);
}

TEST(VLayerImage, ResizeLayerKeepsTheContentAndFillsTheNewArea)
{
    LayerStack s(20, 10, 40, 100);
    s.addLayer(kGreen, [](std::int32_t x, std::int32_t y) { return x < 2 && y < 2; });
    // Both layers become 30x100; their old content stays in place and the new area takes the given
    // white.
    s.view.ResizeLayer(30, 100, 0xFFFFFF);
    for (std::size_t i : {0u, 1u}) {
        EXPECT_EQ(s.picture(i).Width, 30);
        EXPECT_EQ(s.picture(i).Height, 100);
        EXPECT_EQ(s.picture(i).GetPixel(29, 99), clWhite);
    }
    EXPECT_EQ(s.picture(0).GetPixel(19, 9), kRed);
    EXPECT_EQ(s.picture(1).GetPixel(0, 0), kGreen);
    EXPECT_EQ(s.mask(1).GetPixel(0, 0), clBlack);
    // Layer 1's mask keeps its covered corner black and is white, uncovered, in the new area.
    EXPECT_EQ(s.mask(1).GetPixel(25, 50), clWhite);
    s.view.Paint();
    EXPECT_EQ(s.screen.at(0, 0), kGreen);
    EXPECT_EQ(s.screen.at(19, 9), kRed);
    EXPECT_EQ(s.screen.at(25, 50), clWhite);
    // The screen is 40 wide, so past the 30-column picture it shows the view's own colour.
    EXPECT_EQ(s.screen.at(35, 50), kViewColour);
    // The other layer's thumbnail was remade.
    EXPECT_EQ(s.view.Layers[0]->PreviewBitmap->Width, TVLayer::kPreviewSize);
}

TEST(VLayerImage, EightBitStacksUseTheViewsPalette)
{
    std::array<RGBQUAD, 256> palette{};
    for (int i = 0; i < 256; ++i)
        palette[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(255 - i), 0};
    TVLayerImage view;
    ASSERT_TRUE(view.Create(6, 4, 8, 0, palette.data()));
    view.Bitmap->FillRect(PaletteIndex(9), {0, 0, 6, 4});
    ASSERT_EQ(view.AddLayer("A", 6, 4, 8, PaletteIndex(20), palette.data()), 1);
    ASSERT_EQ(view.AddLayer("B", 6, 4, 8, PaletteIndex(30), palette.data()), 1);
    // In an 8-bit mask index 0 covers, and the rest of B's mask starts at 255.
    view.CurrentMask->FillRect(PaletteIndex(0), {0, 0, 2, 4});  // B covers x < 2
    view.SetIndex(0);
    // The owned upper composite is filled with entry 1 where nothing covers.
    ASSERT_NE(view.Upper, nullptr);
    EXPECT_EQ(view.Upper->BitsPerPixel, 8);
    EXPECT_EQ(view.Upper->GetPixel(0, 0), 30u);
    // Only B covers column 4, and it does not reach there, so the composite holds index 1 and its
    // mask 255.
    EXPECT_EQ(view.Upper->GetPixel(4, 0), 1u);
    EXPECT_EQ(view.UpperMask->GetPixel(4, 0), 255u);

    Screen screen(6, 4);
    view.Width = 6;
    view.Height = 4;
    view.SetPaintContext(screen.dc);
    view.Paint();
    // Index 30 turns into red 225, green 30 and blue 30 on screen; column 4 shows the background's
    // index 9.
    EXPECT_EQ(screen.at(0, 0), RGBColor(255 - 30, 30, 30));
    EXPECT_EQ(screen.at(4, 0), RGBColor(255 - 9, 9, 9));

    // New colours for the pictures that painting reads.
    std::array<RGBQUAD, 256> other = palette;
    other[9] = {1, 2, 3, 0};
    view.ChangeRGBColors(other.data());
    EXPECT_EQ(view.Palette, other);
    view.Paint();
    // The new entry 9, blue 1, green 2 and red 3, reaches the screen as RGBColor(3, 2, 1).
    EXPECT_EQ(screen.at(4, 0), RGBColor(3, 2, 1));

    view.SetBackgroundColor(0x123456, palette.data());
    EXPECT_EQ(view.BackgroundColor, 0x123456u);
    // Setting the background colour with a palette also puts that palette back on the view.
    EXPECT_EQ(view.Palette, palette);
    EXPECT_EQ(view.Create(6, 4, 8, 0, nullptr), false);  // 8 bits need a palette
}

TEST(VLayerImage, LayersReserveNoTemporaryNamesAndRemoveOnlyTheirOwnSwapFiles)
{
    testenv::ScratchFolder data;
    const std::string savedDataDir = DataDir;
    // DataDir is a global; pointing it at the scratch folder moves LayerScratchFolder there too.
    DataDir = data.path();
    {
        // A file that looks like a swap file but that this program did not make.
        ASSERT_TRUE(platform::CreateFolders(LayerScratchFolder()));
        const std::string foreign = JoinPath(LayerScratchFolder(), "DVL00001.TMP");
        data.write("scratch/DVL00001.TMP", "someone else's");
        std::string made;
        {
            TVLayerImage view;
            ASSERT_TRUE(view.Bitmap->Create(4, 4, 24));
            ASSERT_EQ(view.AddLayer("A", 4, 4, 24, 0, nullptr), 1);
            for (const auto& layer : view.Layers)
                EXPECT_TRUE(layer->TempName.empty());
            // Names are only made on request, and the file is created as it is named.
            ASSERT_TRUE(view.Layers[1]->MakeLayerTempName());
            made = view.Layers[1]->TempName;
            EXPECT_TRUE(platform::FileExists(made));
            EXPECT_EQ(platform::FolderOf(made), LayerScratchFolder());
            EXPECT_NE(made, foreign);
        }
        // Destroying the view removes the swap file it made but leaves the foreign file with a
        // similar name.
        EXPECT_FALSE(platform::FileExists(made));
        EXPECT_TRUE(platform::FileExists(foreign));
    }
    DataDir = savedDataDir;
}

} // namespace

namespace {

TEST(VLayer, MakePreviewScalesThePictureOrOneRectangleOfIt)
{
    TVLayer layer("A", false);
    ASSERT_TRUE(layer.Bitmap->Create(100, 50, 24));
    layer.Bitmap->FillRect(kRed, {0, 0, 100, 50});
    // An empty rectangle previews the whole picture, stretched from 100x50 to 500x500, which is 5
    // times across and 10 times down.
    layer.MakePreview(nullptr, {});
    ASSERT_EQ(layer.PreviewBitmap->Width, 500);
    ASSERT_EQ(layer.PreviewBitmap->Height, 500);
    EXPECT_EQ(layer.PreviewBitmap->GetPixel(499, 499), kRed);

    layer.Bitmap->FillRect(kGreen, {50, 0, 100, 50});
    // Only the given rectangle is redrawn at that scale: x 50 * 5 = 250 and y 10 * 10 = 100 to 20
    // * 10 = 200. Outside it the earlier red stays.
    layer.MakePreview(nullptr, {50, 10, 100, 20});  // to (250, 100)-(500, 200)
    EXPECT_EQ(layer.PreviewBitmap->GetPixel(250, 100), kGreen);
    EXPECT_EQ(layer.PreviewBitmap->GetPixel(499, 199), kGreen);
    EXPECT_EQ(layer.PreviewBitmap->GetPixel(499, 200), kRed);
    EXPECT_EQ(layer.PreviewBitmap->GetPixel(249, 150), kRed);
}

} // namespace

TEST(VLayerImage, OutlineOfAnotherLayerIsPartOfThePaint)
{
    // The selection lies on layer 1 while layer 0 is shown as current.
    LayerStack s(20, 20, 20, 20);
    s.addLayer(kGreen, [](std::int32_t, std::int32_t) { return false; });
    s.view.SetIndex(0);
    // OutlineLayer names layer 1 as the one whose region is outlined, though layer 0 is current.
    s.view.OutlineLayer = 1;
    const int invalidated = s.view.InvalidateCount;
    s.view.OutlineBitmapRgn(false);
    EXPECT_EQ(s.view.FramePhase, 0);  // no selection yet
    ASSERT_TRUE(s.picture(1).SetRegion(Region::fromRect({4, 4, 12, 12}), 1));
    s.view.OutlineBitmapRgn(false);
    // Once layer 1 has a region, the call moves the phase to 1 and asks the view to repaint.
    EXPECT_EQ(s.view.FramePhase, 1);
    EXPECT_GT(s.view.InvalidateCount, invalidated);
    // Every paint draws it, dashed black and white along the selection's
    // edge, and the next phase moves the dashes on.
    auto edge = [&] {
        s.view.Paint();
        std::vector<TColor> row;
        for (std::int32_t x = 4; x < 12; ++x)
            row.push_back(s.screen.at(x, 11));
        return row;
    };
    s.view.FramePhase = 2;
    const std::vector<TColor> first = edge();
    // The dash pattern repeats every 8 pixels, so the 8 edge pixels split into 4 black and 4
    // white.
    EXPECT_EQ(std::count(first.begin(), first.end(), clBlack), 4);
    EXPECT_EQ(std::count(first.begin(), first.end(), clWhite), 4);
    // Layer 1 covers nothing, so inside the selection the red bottom layer shows.
    EXPECT_EQ(s.screen.at(8, 8), kRed);
    s.view.FramePhase = 3;
    // A different phase shifts the dashes along the edge.
    EXPECT_NE(edge(), first);
}
