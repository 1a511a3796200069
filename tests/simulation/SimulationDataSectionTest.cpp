/*
 * Tests the simulation settings section. WriteSimulationData writes the version 6 layout of 81
 * bytes. ReadSimulationData reads each stored version by its own length and gives the fields it
 * lacks their defaults. It also clamps values out of range and changes nothing when the stream
 * ends inside the section. SectionOfVersion builds sections byte by byte with every field off its
 * default. Before gives a record unlike both the defaults and those sections, so each test can see
 * exactly what reading changed.
 */
#include "simulation/SimulationDataSection.h"

#include "document/DocumentSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using samples::Bytes;

// The bytes the writer produces, used for comparing whole records.
std::vector<std::uint8_t> Written(const SimulationData& d)
{
    return samples::Written(d, WriteSimulationData);
}

// A section of the stored version `v` (written in the layout of
// min(v, 6)) whose every field differs from its default.
Bytes SectionOfVersion(std::int32_t v)
{
    Bytes b;
    b.i32(v);
    if (v < 1)
        return b;
    // Version 1 totals 4 + 5 x 8 + 2 x 4 + 1 + 3 x 4 = 65 bytes; each later version appends or
    // inserts its fields, up to 81.
    b.f64(15.0).f64(30.0).f64(50.0).f64(3.0).f64(4.0).i32(2).i32(3).u8(1);
    // The version 5 colour-on-colour byte sits between the back-view byte and the fuzz, not at the
    // end, so a reader must branch in mid-section.
    if (v >= 5)
        b.u8(1);
    b.i32(7).i32(0x111111).i32(3);
    if (v >= 2)
        b.i32(5);
    if (v >= 3)
        b.i32(2).i32(9);
    if (v >= 4)
        b.u8(1).u8(0);
    if (v >= 6)
        b.u8(1);
    return b;
}

// A record whose fields the stored sections all change, the randomness on as
// a design opened before may have left it.
SimulationData Before()
{
    // Version 1 lets the cut-short test see that the version was not touched either.
    SimulationData d;
    d.Version = 1;
    d.PixelsPerWale = 99.0;
    d.PixelsPerCourse = 98.0;
    d.Effect = 1;
    d.Fuzz = 40;
    d.Randomness = 1;
    return d;
}

} // namespace

TEST(SimulationDataSectionTest, WritesVersionSixInFileOrder)
{
    SimulationData d;
    d.PixelsPerWale = 1.5;
    d.PixelsPerCourse = 2.5;
    d.VertRepeats = 2;
    d.HorzRepeats = 3;
    d.ColorOnColor = 1;
    d.Optimize = 0;
    d.Randomness = 1;
    Bytes expected;
    // Defaults plus the fields set above, in file order: 4 + 40 + 8 + 2 + 12 + 4 + 8 + 2 + 1 = 81
    // bytes.
    expected.i32(6).f64(20.0).f64(28.0).f64(54.0).f64(1.5).f64(2.5).i32(2).i32(3).u8(0).u8(1);
    expected.i32(0).i32(0x808080).i32(4).i32(0).i32(0).i32(4).u8(0).u8(0).u8(1);
    ASSERT_EQ(expected.data.size(), 81u);
    EXPECT_EQ(Written(d), expected.data);
}

// Each stored version is read by its own length; what it lacks takes the
// defaults, and the version is 6 afterwards.
TEST(SimulationDataSectionTest, EveryVersionReadsItsOwnLengthIntoDefaults)
{
    const struct {
        std::int32_t version;
        std::int64_t length;
    } cases[] = {{-3, 4}, {0, 4}, {1, 65}, {2, 69}, {3, 77}, {4, 79}, {5, 80}, {6, 81}, {7, 81}, {1000, 81}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const int v = std::min(c.version, 6);
        Bytes b = SectionOfVersion(c.version);
        EXPECT_EQ(static_cast<std::int64_t>(b.data.size()), c.length);
        // A trailing byte checks that reading stops at the section's own length and leaves exactly
        // one byte.
        b.u8(0xEE); // the next section's first byte
        SimulationData d = Before();
        auto in = b.stream();
        EXPECT_TRUE(ReadSimulationData(d, in));
        EXPECT_EQ(in.remaining(), 1);
        EXPECT_EQ(d.Version, 6);
        EXPECT_EQ(d.CoursesPerCm, v >= 1 ? 15.0 : 20.0);
        EXPECT_EQ(d.WalesPerInch, v >= 1 ? 30.0 : 28.0);
        EXPECT_EQ(d.Width, v >= 1 ? 50.0 : 54.0);
        EXPECT_EQ(d.PixelsPerWale, v >= 1 ? 3.0 : 99.0);
        EXPECT_EQ(d.PixelsPerCourse, v >= 1 ? 4.0 : 98.0);
        EXPECT_EQ(d.VertRepeats, v >= 1 ? 2 : 1);
        EXPECT_EQ(d.HorzRepeats, v >= 1 ? 3 : 1);
        EXPECT_EQ(d.BackView, v >= 1 ? 1 : 0);
        EXPECT_EQ(d.ColorOnColor, v >= 5 ? 1 : 0);
        EXPECT_EQ(d.Fuzz, v >= 1 ? 7 : 0);
        EXPECT_EQ(d.BackgroundColor, v >= 1 ? 0x111111 : 0x808080);
        EXPECT_EQ(d.Zoom, v >= 1 ? 3 : 4);
        EXPECT_EQ(d.ZoomTenths, v >= 2 ? 5 : 0);
        EXPECT_EQ(d.Effect, v >= 3 ? 2 : 0);
        EXPECT_EQ(d.Intensity, v >= 3 ? 9 : 4);
        EXPECT_EQ(d.Invert, v >= 4 ? 1 : 0);
        EXPECT_EQ(d.Optimize, v >= 4 ? 0 : 1);
        EXPECT_EQ(d.Randomness, 1); // stored by version 6, kept from Before() by the others
    }
}

// A section without the randomness leaves it as the design opened before left
// it; version 6 brings its own.
TEST(SimulationDataSectionTest, RandomnessStaysUnlessTheSectionHoldsIt)
{
    // Below version 6 the randomness keeps its earlier value, 0 or 1; a version 6 section sets it
    // even over 0.
    const struct {
        std::int32_t version;
        std::uint8_t before;
        std::uint8_t expected;
    } cases[] = {
        {0, 1, 1}, {1, 1, 1}, {5, 1, 1}, {5, 0, 0}, {6, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", before " << int(c.before));
        SimulationData d;
        d.Randomness = c.before;
        auto in = SectionOfVersion(c.version).stream(); // a version 6 section stores 1
        EXPECT_TRUE(ReadSimulationData(d, in));
        EXPECT_EQ(d.Randomness, c.expected);
    }
}

TEST(SimulationDataSectionTest, WhatIsWrittenReadsBackInAllNineteenFields)
{
    SimulationData fresh;
    SimulationData rich;
    auto in = SectionOfVersion(6).stream();
    ASSERT_TRUE(ReadSimulationData(rich, in));
    // Both the defaults and a fully read version 6 record must survive writing and reading back
    // into Before() byte for byte.
    for (const SimulationData* d : {&fresh, &rich}) {
        platform::MemoryStream file(Written(*d));
        SimulationData back = Before();
        EXPECT_TRUE(ReadSimulationData(back, file));
        EXPECT_EQ(back.Version, 6);
        EXPECT_EQ(Written(back), Written(*d));
    }
}

// Densities, widths and zooms the windows and the run divide by or show
// directly are held within their ranges; one that is not a number takes the
// default.
TEST(SimulationDataSectionTest, ValuesOutsideTheirRangesAreClampedOnReading)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The rules differ by field. Courses per cm is held to 1 to 100, and wales per inch falls back
    // to 28 when zero, negative or infinite. Width is raised to at least 1, with 5000 kept. Zoom
    // is held to 1 to 100 and tenths to 0 to 9. A value that is not a number takes the field's
    // default.
    const struct {
        const char* name;
        std::function<void(SimulationData&)> store;
        std::function<void(const SimulationData&)> check;
    } cases[] = {
        {"density 0", [](SimulationData& d) { d.CoursesPerCm = 0.0; },
         [](const SimulationData& d) { EXPECT_EQ(d.CoursesPerCm, 1.0); }},
        {"density negative", [](SimulationData& d) { d.CoursesPerCm = -5.0; },
         [](const SimulationData& d) { EXPECT_EQ(d.CoursesPerCm, 1.0); }},
        {"density above 100", [](SimulationData& d) { d.CoursesPerCm = 250.0; },
         [](const SimulationData& d) { EXPECT_EQ(d.CoursesPerCm, 100.0); }},
        {"density not a number", [nan](SimulationData& d) { d.CoursesPerCm = nan; },
         [](const SimulationData& d) { EXPECT_EQ(d.CoursesPerCm, 20.0); }},
        {"density in range", [](SimulationData& d) { d.CoursesPerCm = 1.5; },
         [](const SimulationData& d) { EXPECT_EQ(d.CoursesPerCm, 1.5); }},
        {"wales per inch 0", [](SimulationData& d) { d.WalesPerInch = 0.0; },
         [](const SimulationData& d) { EXPECT_EQ(d.WalesPerInch, 28.0); }},
        {"wales per inch negative", [](SimulationData& d) { d.WalesPerInch = -3.0; },
         [](const SimulationData& d) { EXPECT_EQ(d.WalesPerInch, 28.0); }},
        {"wales per inch infinite", [inf](SimulationData& d) { d.WalesPerInch = inf; },
         [](const SimulationData& d) { EXPECT_EQ(d.WalesPerInch, 28.0); }},
        {"wales per inch small", [](SimulationData& d) { d.WalesPerInch = 0.5; },
         [](const SimulationData& d) { EXPECT_EQ(d.WalesPerInch, 0.5); }},
        {"width 0", [](SimulationData& d) { d.Width = 0.0; }, [](const SimulationData& d) { EXPECT_EQ(d.Width, 1.0); }},
        {"width not a number", [nan](SimulationData& d) { d.Width = nan; },
         [](const SimulationData& d) { EXPECT_EQ(d.Width, 54.0); }},
        {"width large", [](SimulationData& d) { d.Width = 5000.0; },
         [](const SimulationData& d) { EXPECT_EQ(d.Width, 5000.0); }},
        {"zoom 0", [](SimulationData& d) { d.Zoom = 0; }, [](const SimulationData& d) { EXPECT_EQ(d.Zoom, 1); }},
        {"zoom negative", [](SimulationData& d) { d.Zoom = -7; }, [](const SimulationData& d) { EXPECT_EQ(d.Zoom, 1); }},
        {"zoom above 100", [](SimulationData& d) { d.Zoom = 1000; },
         [](const SimulationData& d) { EXPECT_EQ(d.Zoom, 100); }},
        {"tenths negative", [](SimulationData& d) { d.ZoomTenths = -1; },
         [](const SimulationData& d) { EXPECT_EQ(d.ZoomTenths, 0); }},
        {"tenths above 9", [](SimulationData& d) { d.ZoomTenths = 15; },
         [](const SimulationData& d) { EXPECT_EQ(d.ZoomTenths, 9); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulationData stored;
        c.store(stored);
        // Each odd value goes into the file through the writer; only what reading makes of it is
        // checked.
        platform::MemoryStream file(Written(stored));
        SimulationData d;
        EXPECT_TRUE(ReadSimulationData(d, file));
        c.check(d);
    }
}

// A section the file ends inside changes nothing, so the design-file reader
// can refuse the file with the open design as it was.
TEST(SimulationDataSectionTest, ASectionCutShortFailsAndChangesNothing)
{
    for (std::int32_t v : {1, 3, 6}) {
        const Bytes whole = SectionOfVersion(v);
        // Every prefix shorter than the whole section, from the empty stream on, must fail.
        for (std::size_t cut = 0; cut < whole.data.size(); ++cut) {
            SCOPED_TRACE(std::to_string(v) + " cut at " + std::to_string(cut));
            platform::MemoryStream in(std::vector<std::uint8_t>(whole.data.begin(), whole.data.begin() + static_cast<std::ptrdiff_t>(cut)));
            SimulationData d = Before();
            EXPECT_FALSE(ReadSimulationData(d, in));
            // Equal bytes show every field as Before() left it, and the version is checked apart.
            EXPECT_EQ(Written(d), Written(Before()));
            EXPECT_EQ(d.Version, 1);
        }
    }
}
