/*
 * Tests of the imaging routines on ImageRecord pictures, each through its own calls: fill limited
 * to a selection region, resampled versus plain shrinking, reduction to an 8-bit palette, copying
 * to an installed clipboard, the fast palette matcher against the linear search, and the striped
 * region outline drawn through a transform. Pictures are made with imaging::create and checked
 * pixel by pixel through pixelValue or pixelColor.
 */
#include "pictures/DravinaBitmap.h"
#include "pictures/Imaging.h"
#include "pictures/PictureClipboard.h"
#include "pictures/PictureTestUtil.h"

#include <gtest/gtest.h>

#include <set>

using namespace testpictures;

namespace {

TEST(Imaging, FillPaintsOnlyInsideTheSelectionRegion)
{
    // Each depth is run because fill and region masking are checked on 1-bit, 8-bit and 24-bit
    // pixels alike.
    for (int bits : {1, 8, 24}) {
        ImageRecord r;
        ASSERT_TRUE(imaging::create(r, 12, 6, bits));
        Region shape = Region::combine(Region::fromRect({1, 1, 5, 3}), Region::fromRect({7, 2, 11, 6}), Region::Op::Or);
        ASSERT_TRUE(imaging::setRegion(r, RegionTransform::identity(), shape, RegionCombine::Set));
        ASSERT_TRUE(imaging::fill(r, clWhite));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(imaging::pixelColor(r, x, y), shape.contains(x, y) ? clWhite : clBlack) << bits << " at " << x << "," << y;
    }
}

TEST(Imaging, ResampledShrinkAveragesAndPlainShrinkPicks)
{
    ImageRecord r;
    ASSERT_TRUE(imaging::create(r, 4, 2, 24));
    // Left half 0, right half 200 in every channel; row 1 all 100.
    for (int x = 0; x < 4; ++x) {
        imaging::setPixelValue(r, x, 0, x < 2 ? 0 : 0xC8C8C8);
        imaging::setPixelValue(r, x, 1, 0x646464);
    }
    ImageRecord plain;
    ASSERT_TRUE(imaging::duplicate(plain, r));
    // Averaging each 2 x 2 block: the left block holds 0, 0 in row 0 and 100, 100 in row 1, giving
    // 50 (0x32).
    ASSERT_TRUE(imaging::resize(r, 2, 1, true));
    EXPECT_EQ(imaging::pixelValue(r, 0, 0), 0x323232u);  // (0 + 0 + 100 + 100) / 4
    EXPECT_EQ(imaging::pixelValue(r, 1, 0), 0x969696u);  // (200 + 200 + 100 + 100) / 4
    ASSERT_TRUE(imaging::resize(plain, 2, 1, false));
    // The plain shrink takes one source pixel per block, here from row 0, so no averaging appears:
    // 0 on the left and 200 on the right.
    EXPECT_EQ(imaging::pixelValue(plain, 0, 0), 0u);
    EXPECT_EQ(imaging::pixelValue(plain, 1, 0), 0xC8C8C8u);
}

TEST(Imaging, ColourResolutionToEightBitsKeepsAtMostTheColourCount)
{
    ImageRecord r;
    ASSERT_TRUE(imaging::create(r, 40, 40, 24));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            imaging::setPixelValue(r, x, y, std::uint32_t(x * 6) | (std::uint32_t(y * 6) << 8));
    ASSERT_TRUE(imaging::convertColorResolution(r, 8, 250));
    EXPECT_EQ(r.bitsPerPixel, 8);
    std::set<std::uint32_t> used;
    int worst = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            used.insert(imaging::pixelValue(r, x, y));
            const TColor c = imaging::pixelColor(r, x, y);
            // The worst channel error over the whole gradient is tracked, so the 40 limit covers
            // every pixel.
            worst = std::max({worst, std::abs(int(GetBValue(c)) - x * 6), std::abs(int(GetGValue(c)) - y * 6)});
        }
    EXPECT_LE(used.size(), 250u);
    EXPECT_LE(worst, 40);
    // Converting back to 24 bits must also succeed once the palette step is done.
    ASSERT_TRUE(imaging::convertColorResolution(r, 24));
    EXPECT_EQ(r.bitsPerPixel, 24);
}

class FakeClipboard final : public IPictureClipboard {
public:
    bool putPicture(std::int32_t width, std::int32_t height, std::int64_t bytesPerRow, const std::uint8_t* pixels) override
    {
        this->width = width;
        this->height = height;
        this->bytesPerRow = bytesPerRow;
        // The first pixel's three bytes are assembled low byte first, so it compares directly with
        // the value set through setPixelValue.
        firstPixel = pixels[0] | (pixels[1] << 8) | (pixels[2] << 16);
        return true;
    }
    std::int32_t width = 0, height = 0;
    std::int64_t bytesPerRow = 0;
    std::uint32_t firstPixel = 0;
};

TEST(Imaging, ClipboardTakesTrueColourPicturesThroughThePlatform)
{
    ImageRecord r;
    ASSERT_TRUE(imaging::create(r, 5, 3, 24));
    imaging::setPixelValue(r, 0, 0, 0x112233);
    // With no clipboard installed, copyToClipboard reports failure.
    EXPECT_FALSE(imaging::copyToClipboard(r));  // no clipboard installed
    FakeClipboard clipboard;
    SetPictureClipboard(&clipboard);
    EXPECT_TRUE(imaging::copyToClipboard(r));
    EXPECT_EQ(clipboard.width, 5);
    EXPECT_EQ(clipboard.height, 3);
    // Five pixels of 3 bytes make 15 bytes, and each row is padded to 16.
    EXPECT_EQ(clipboard.bytesPerRow, 16);
    EXPECT_EQ(clipboard.firstPixel, 0x112233u);
    ImageRecord indexed;
    ASSERT_TRUE(imaging::create(indexed, 5, 3, 8));
    // An 8-bit picture is refused even with a clipboard installed.
    EXPECT_FALSE(imaging::copyToClipboard(indexed));
    SetPictureClipboard(nullptr);
    EXPECT_EQ(imaging::paintPalette(indexed).size(), 256u);
    EXPECT_TRUE(imaging::paintPalette(r).empty());
}

} // namespace

namespace {

TEST(Imaging, ThePaletteMatcherFindsWhatTheLinearSearchFinds)
{
    // Palettes with ties (repeated entries) and clusters, colours all over.
    std::uint32_t x = 99;
    // A fixed-seed linear congruential generator keeps every run identical; the top byte is used
    // as the random value.
    auto next = [&] { x = x * 1664525u + 1013904223u; return std::uint8_t(x >> 24); };
    for (int round = 0; round < 4; ++round) {
        std::array<RGBQUAD, 256> palette{};
        for (auto& q : palette)
            q = round == 0 ? RGBQUAD{std::uint8_t(next() & 0xF0), std::uint8_t(next() & 0xC0), std::uint8_t(next() & 0xF0), 0}
                           : RGBQUAD{next(), next(), next(), 0};
        if (round == 3)
            palette = rampPalette();
        imaging::PaletteMatcher matcher(palette.data(), 256);
        for (int i = 0; i < 20000; ++i) {
            const std::uint8_t r = next(), g = next(), b = next();
            // Asserting equality rather than closeness also checks that ties are broken the same
            // way.
            ASSERT_EQ(matcher.nearest(r, g, b), imaging::nearestIndex(palette.data(), 256, r, g, b)) << round;
        }
    }
}

} // namespace

namespace {

TEST(Imaging, TheRegionOutlineIsTheEdgeInStripesThatMoveWithThePhase)
{
    ImageRecord r;
    ASSERT_TRUE(imaging::create(r, 10, 10, 24));
    TDravinaBitmap canvas;
    ASSERT_TRUE(canvas.Create(30, 30, 24));
    DrawContext* dc = canvas.GetDC();
    ASSERT_NE(dc, nullptr);
    // Outlining fails while the picture has no region.
    EXPECT_FALSE(imaging::outlineRegion(*dc, r, RegionTransform::identity(), 0));
    ASSERT_TRUE(imaging::setRectRegion(r, RegionTransform::identity(), {1, 1, 5, 4}, RegionCombine::Set));
    RegionTransform twice;
    twice.xScaleNum = 2;
    twice.yScaleNum = 2;
    // The transform doubles each axis and shifts by 3 in x, so x 1..5 maps to 5..13 and y 1..4
    // maps to 2..8, with the upper ends exclusive.
    twice.xOffset = 3;
    for (int phase = 0; phase < 8; ++phase) {
        // The canvas is repainted grey before each phase so that only pixels the outline wrote
        // differ from 0x808080.
        canvas.FillRect(RGBColor(128, 128, 128), {0, 0, 30, 30});  // grey: untouched pixels
        ASSERT_TRUE(imaging::outlineRegion(*dc, r, twice, phase));
        // Device rectangle: x 5..12, y 2..7.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inside = x >= 5 && x < 13 && y >= 2 && y < 8;
                const bool edge = inside && (x == 5 || x == 12 || y == 2 || y == 7);
                // Along the diagonal, edge pixels alternate in runs of four, black then white, and
                // each step of phase shifts the stripes by one pixel.
                const std::uint32_t expected = !edge ? 0x808080u : ((x + y + phase) % 8 >= 4 ? 0xFFFFFFu : 0u);
                ASSERT_EQ(value(canvas, x, y), expected) << "phase " << phase << " at " << x << "," << y;
            }
    }
    canvas.ReleaseDC(dc);
}

} // namespace
