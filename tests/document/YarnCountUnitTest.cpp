#include "document/YarnCountUnit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

YarnCountUnit Unit(std::uint8_t code)
{
    YarnCountUnit unit;
    unit.Value = code;
    return unit;
}

TEST(YarnCountUnitTest, EveryByteNamesOneOfTheSixSystems)
{
    const struct {
        std::uint8_t code;
        int index;
    } cases[] = {{0x00, 0}, {0x01, 1}, {0x05, 1}, {0x7F, 1}, {0x80, 2}, {0x81, 3},
                 {0x82, 4}, {0x83, 5}, {0x87, 5}, {0xFF, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(CountUnitIndex(Unit(c.code)), c.index) << "code " << int{c.code};
}

TEST(YarnCountUnitTest, DiameterInPixelsAtAResolution)
{
    const struct {
        const char* name;
        std::uint16_t resolution;
        std::int16_t count;
        std::uint8_t code;
        double pixels;
    } cases[] = {
        {"150 denier", 160, 150, 0x01, std::sqrt(150.0) * 160 / 2023.0},
        {"30 cotton", 160, 30, 0x80, 160 / (std::sqrt(30.0) * 26.95)},
        {"20 tex", 300, 20, 0x00, std::sqrt(20.0) * 300 / 674.33},
        {"40 worsted", 100, 40, 0x81, 100 / (std::sqrt(40.0) * 21.3)},
        {"9 Y.S.W.", 100, 9, 0x82, 100 / (3 * 13.5)},
        {"16 linen", 100, 16, 0x83, 100 / (4 * 16.0)},
        // Unit numbers beyond the table read as Denier and Linen.
        {"direct unit 6", 160, 150, 0x06, std::sqrt(150.0) * 160 / 2023.0},
        {"indirect unit 9", 100, 16, 0x89, 100 / (4 * 16.0)},
        {"count 0 direct", 160, 0, 0x01, 0},
        {"count 0 indirect", 160, 0, 0x80, 0},
        {"negative count", 160, -40, 0x01, 0},
        {"resolution 0", 0, 40, 0x80, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(YarnDiameter(c.resolution, c.count, Unit(c.code)), c.pixels) << c.name;
    // The literal values of the two worked examples.
    EXPECT_NEAR(YarnDiameter(160, 150, Unit(0x01)), 0.96866, 5e-6);
    EXPECT_NEAR(YarnDiameter(160, 30, Unit(0x80)), 1.08393, 5e-6);
}

} // namespace
