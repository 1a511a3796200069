/*
 * Checks that TTransfer applies its steps to a point in the order they were called, for scaling,
 * translation and rotation alike.
 */
#include "kit/Transfer.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

TEST(Transfer, OperationsComposeInTheOrderCalled)
{
    TTransfer t;
    t.scaling(2, 3);
    t.translation(10, 20);
    long double x = 0, y = 0;
    // (1, 1) is scaled to (2, 3), then moved by (10, 20).
    t.convert2(1, 1, x, y);
    EXPECT_EQ(x, 12.0L);
    EXPECT_EQ(y, 23.0L);

    // Translating first moves the point before it is scaled.
    t.init();
    t.translation(10, 20);
    t.scaling(2, 3);
    x = 1;
    y = 1;
    // convert overwrites its arguments: (1, 1) moves to (11, 21), then scales to (22, 63).
    t.convert(x, y);
    EXPECT_EQ(x, 22.0L);
    EXPECT_EQ(y, 63.0L);
}

TEST(Transfer, RotationTurnsCounterClockwiseInMathematicalAxes)
{
    TTransfer t;
    t.rotation(std::numbers::pi_v<long double> / 2);
    long double x = 0, y = 0;
    t.convert2(1, 0, x, y);
    EXPECT_NEAR(static_cast<double>(x), 0.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(y), 1.0, 1e-15);

    // Rotation after a translation turns the translated point too.
    t.init();
    t.translation(1, 0);
    t.rotation(std::numbers::pi_v<long double>);
    // (1, 0) moves to (2, 0), then a half turn takes it to (-2, 0).
    t.convert2(1, 0, x, y);
    EXPECT_NEAR(static_cast<double>(x), -2.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(y), 0.0, 1e-15);
}

} // namespace
