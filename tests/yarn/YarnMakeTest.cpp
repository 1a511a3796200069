/*
 * Drives MakeYarn, which turns a YarnControls into a yarn record, a view geometry and a 24-bit
 * picture. A seeded generator makes the twisted colours repeatable. The tests check the size and
 * position of a one-ply yarn and that every refusal leaves the record, picture and geometry as
 * they were. They also check that degenerate twists and fills still draw a picture, and that a
 * yarn read from file bytes is remade from its stored values by RemakeLoadedYarn.
 */
#include "yarn/YarnMake.h"

#include "YanSamples.h"
#include "YarnPictureUtil.h"
#include "YarnSamples.h"
#include "common/Random.h"
#include "platform/sys/MemoryStream.h"
#include "yarn/YanFile.h"

#include <gtest/gtest.h>

using namespace yarntest;

namespace {

using yarnsamples::Unit;

// One ply of 150 denier in red, 1 inch long.
YarnControls OnePly()
{
    // The ply's count, PlyCountValue and the yarn's count all agree at 150, so the single ply
    // fills the yarn's thickness. Each case below changes this baseline.
    YarnControls c;
    c.PlyInfor.resize(1);
    c.PlyInfor[0].Colors[0] = 0xC81E1E;
    c.PlyInfor[0].CountUnit = Unit(0x01);
    c.PlyInfor[0].Count = 150;
    c.PlyCountValue = {150};
    c.CountUnit = Unit(0x01);
    c.Twist = 6;
    c.Count = 150;
    c.Length = 1;
    c.LengthUnit = 1;
    return c;
}

TEST(YarnMakeTest, MakesACentredTwistedYarn)
{
    // Seeding first keeps the picture, and so the colour count below, the same on every run.
    ProgramRandom::Seed(5);
    TYarnData yarn;
    YarnView view;
    std::unique_ptr<TDravinaBitmap> picture;
    // The picture starts empty, and MakeYarn creates it.
    ASSERT_EQ(MakeYarn(yarn, OnePly(), view, picture), MakeOutcome::Made);
    // 160 x 10.32358 + 0.5 = 1652 pixels, 100 rows; the yarn 10 thick in rows 45-54.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width, 1652);
    EXPECT_EQ(picture->Height, 100);
    EXPECT_EQ(yarn.PictureWidth, 1652);
    EXPECT_EQ(yarn.PictureHeight, 100);
    EXPECT_EQ(view.YarnTop, 45);
    // YarnBottom is one past the last yarn row: rows 45 to 54 give 55.
    EXPECT_EQ(view.YarnBottom, 55);
    for (std::int32_t y = 0; y < 100; ++y)
        EXPECT_EQ(PixelAt(*picture, 700, y) != kWhite, y >= 45 && y < 55) << y;
    // Twisted: the yarn's rows are not of one colour.
    std::set<std::uint32_t> colours;
    // Packs row 50's first 400 pixels as 0xRRGGBB. More than three distinct colours show that the
    // twist varies along the yarn.
    for (std::int32_t x = 0; x < 400; ++x) {
        const Bgr p = PixelAt(*picture, x, 50);
        colours.insert(p.b | p.g << 8 | p.r << 16);
    }
    EXPECT_GT(colours.size(), 3u);
}

TEST(YarnMakeTest, RefusalsLeaveTheRecordAndPictureAlone)
{
    const struct {
        const char* name;
        void (*change)(YarnControls&);
        MakeOutcome outcome;
    } cases[] = {
        {"no diameter", [](YarnControls& c) { c.Count = 0; }, MakeOutcome::TooFine},
        // 1 denier: d = 160 / 2023 = 0.0791, zoom 126.4; 20 inch x 160 x
        // 126.4 = 404,600 pixels.
        {"too wide", [](YarnControls& c) { c.Count = 1; c.PlyCountValue = {1}; c.Length = 20; }, MakeOutcome::TooWide},
        {"no length", [](YarnControls& c) { c.Length = 0.001; }, MakeOutcome::TooWide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TYarnData yarn;
        YarnView view;
        std::unique_ptr<TDravinaBitmap> picture;
        // A good yarn is made first, so each refusal has a picture, a geometry length of 1652 and
        // saved bytes to preserve.
        EXPECT_EQ(MakeYarn(yarn, OnePly(), view, picture), MakeOutcome::Made);
        TDravinaBitmap* before = picture.get();
        platform::MemoryStream saved;
        // The record's written bytes act as a snapshot and are compared after the refused make.
        EXPECT_EQ(WriteYarnData(yarn, saved), 0u);
        YarnControls controls = OnePly();
        c.change(controls);
        EXPECT_EQ(MakeYarn(yarn, controls, view, picture), c.outcome) << c.name;
        // The same bitmap object must remain; a refusal neither frees nor replaces it.
        EXPECT_EQ(picture.get(), before) << c.name;
        EXPECT_EQ(view.Geometry.Length, 1652) << c.name;
        platform::MemoryStream again;
        EXPECT_EQ(WriteYarnData(yarn, again), 0u);
        EXPECT_EQ(again.bytes(), saved.bytes()) << c.name;
    }
}

// Inputs that once divided by zero or looped: each makes a picture.
TEST(YarnMakeTest, DegenerateTwistsAndFillsFinish)
{
    const struct {
        const char* name;
        void (*change)(YarnControls&);
    } cases[] = {
        {"untwisted yarn and ply", [](YarnControls& c) { c.Twist = 0; c.PlyInfor[0].SetTwistTPI(0); }},
        {"twisted yarn of untwisted plies", [](YarnControls& c) {
             c.PlyInfor.resize(2);
             c.PlyCountValue = {75, 75};
             c.PlyInfor[0].SetTwistTPI(0);
             c.PlyInfor[1].SetTwistTPI(0);
         }},
        {"parallel untwisted plies", [](YarnControls& c) {
             c.Twist = 0;
             c.PlyInfor.resize(3);
             c.PlyCountValue = {40, 40, 40};
             for (auto& p : c.PlyInfor)
                 p.SetTwistTPI(0);
         }},
        {"twist finer than a pixel", [](YarnControls& c) {
             c.Twist = 10000;
             c.PlyInfor.resize(2);
             c.PlyCountValue = {75, 75};
             c.PlyInfor[1].SetTwistTPI(10000);
         }},
        {"rainbow of empty runs", [](YarnControls& c) {
             c.PlyInfor[0].YarnType = 2;
             c.PlyInfor[0].ColorCount = 2;
             c.PlyInfor[0].ValueCount = 2;
             c.PlyInfor[0].Values = {{0, 0}, {1, 0}};
         }},
        {"melange without values", [](YarnControls& c) { c.PlyInfor[0].YarnType = 1; c.PlyInfor[0].ColorCount = 2; }},
        {"twist in TPM", [](YarnControls& c) { c.TwistInTPI = false; c.Twist = 20; }},
    };
    // Each case edits a fresh baseline, so the edits do not add up across cases.
    for (const auto& c : cases) {
        YarnControls controls = OnePly();
        c.change(controls);
        TYarnData yarn;
        YarnView view;
        std::unique_ptr<TDravinaBitmap> picture;
        EXPECT_EQ(MakeYarn(yarn, controls, view, picture), MakeOutcome::Made) << c.name;
        EXPECT_TRUE(picture) << c.name;
        if (picture) {
            // Row 50 is the middle of the 100 rows, where the yarn lies. A white pixel there at
            // column 100 means nothing was drawn.
            EXPECT_NE(PixelAt(*picture, 100, 50), kWhite) << c.name;
        }
    }
}

TEST(YarnMakeTest, LoadedYarnIsRemadeFromItsOwnValues)
{
    // The sample: 150 denier, two plies of 75 denier, 800 pixels at 160 per inch, fancy.
    yansamples::YanSpec spec;
    spec.plies[0].unit = 0x01;
    spec.plies[1].unit = 0x01;
    spec.fancy = 1;
    // The fancy block is 800 columns by 100 rows at 3 bytes each.
    spec.fancySize = 800 * 300;
    platform::MemoryStream in(yansamples::YanBytes(spec));
    TYarnData yarn;
    ASSERT_EQ(ReadYarnData(yarn, in), 0u);
    YarnView view;
    std::unique_ptr<TDravinaBitmap> picture;
    // The remake uses only the record read from the bytes; no controls are passed.
    ASSERT_EQ(RemakeLoadedYarn(yarn, view, picture), MakeOutcome::Made);
    EXPECT_EQ(yarn.Fancy, 1);
    // 800 x 10.32358 + 0.5 = 8259; ply thickness 10 x sqrt(75 / 150) = 7.
    EXPECT_EQ(picture->Width, 8259);
    EXPECT_EQ(view.Geometry.Thickness[1], 7);
    EXPECT_EQ(view.Geometry.Period[0], 275);
}

} // namespace
