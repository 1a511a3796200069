// The measure objects: geometry in pixels, the micrometre conversions and
// the readouts, with 9.375 micrometres per pixel (300000 / 320 / 100).

#include "capture/MeasureObjects.h"

#include <gtest/gtest.h>

namespace {

constexpr double kUm = 9.375;

TEST(MeasureObjects, KindNumbersAndListPositionsAreTwoSchemes)
{
    const struct {
        MeasureChoice choice;
        MeasureKind kind;
    } cases[] = {{MeasureChoice::Point, MeasureKind::Point},
                 {MeasureChoice::Line, MeasureKind::Line},
                 {MeasureChoice::Triangle, MeasureKind::Triangle},
                 {MeasureChoice::Polygon, MeasureKind::Polygon},
                 {MeasureChoice::Circle, MeasureKind::Circle}};
    for (const auto& c : cases) {
        EXPECT_EQ(KindOfChoice(c.choice), c.kind);
        EXPECT_EQ(ChoiceOfKind(static_cast<std::uint8_t>(c.kind)), c.choice);
    }
    EXPECT_EQ(static_cast<int>(MeasureChoice::Polygon), 3);
    EXPECT_EQ(static_cast<int>(MeasureKind::Polygon), 6);
    for (std::uint8_t none : {3, 5, 7})
        EXPECT_FALSE(ChoiceOfKind(none));
}

TEST(MeasureObjects, RightTriangleHasItsFootHeightAndArea)
{
    MeasureTriangle t{{0, 0}, {10, 0}, {10, 10}, {}, 0.0};
    t.ComputeFoot();
    EXPECT_EQ(t.foot, (MeasurePoint{10, 0}));
    EXPECT_DOUBLE_EQ(t.ComputeHeight(), 10.0);
    EXPECT_DOUBLE_EQ(t.Area(), 50.0);
    // 10 x 9.375 = 93.75 -> 94; 9.375 x (50 x 9.375) = 4394.53 -> 4395.
    EXPECT_EQ(TriangleReadout(t, kUm), "H = 94 um, S = 4395 um\u00B2");
}

TEST(MeasureObjects, TriangleFootCases)
{
    const struct {
        MeasurePoint apex, start, end, foot;
        double height;
    } cases[] = {
        // A base of no length: the foot is its start, the height the distance to it (3-4-5).
        {{0, 0}, {3, 4}, {3, 4}, {3, 4}, 5.0},
        // Base along (-2, -1) from the origin, apex (-3, 0): t = 6 / sqrt 5, the foot
        // (-2.4, -1.2) rounds half up to (-2, -1), not toward zero to (-1, 0).
        // Height from (-3, 0) to (-2, -1): sqrt 2.
        {{-3, 0}, {0, 0}, {-2, -1}, {-2, -1}, 1.4142135623730951},
    };
    for (const auto& c : cases) {
        MeasureTriangle t{c.apex, c.start, c.end, {}, 0.0};
        t.ComputeFoot();
        EXPECT_EQ(t.foot, c.foot);
        EXPECT_DOUBLE_EQ(t.ComputeHeight(), c.height);
    }
}

TEST(MeasureObjects, ClosedSquarePolygon)
{
    GO_POLYGON g;
    EXPECT_EQ(g.Last(), nullptr);
    EXPECT_DOUBLE_EQ(g.Perimeter(), 0.0);
    g.AddVertex(0, 0);
    EXPECT_DOUBLE_EQ(g.Perimeter(), 0.0);
    EXPECT_EQ(g.Previous(), nullptr);
    for (auto [x, y] : {std::pair{10, 0}, {10, 10}, {0, 10}, {0, 0}})
        g.AddVertex(x, y);
    EXPECT_EQ(*g.First(), (MeasurePoint{0, 0}));
    EXPECT_EQ(*g.Previous(), (MeasurePoint{0, 10}));
    EXPECT_DOUBLE_EQ(g.Perimeter(), 40.0);
    EXPECT_DOUBLE_EQ(g.Area(), 100.0);
    // 40 x 9.375 = 375; 9.375 x (100 x 9.375) = 8789.06 -> 8789.
    EXPECT_EQ(PolygonReadout(g, kUm), "L = 375 um, S = 8789 um\u00B2");
}

TEST(MeasureObjects, CircleFromItsDiameter)
{
    MeasureCircle c{{0, 0}, {3, 0}, {}, 0};
    c.Compute();
    // Centre 1.5 + 0.5 -> 2; radius 1.5 + 0.5 -> 2; area 4 pi = 12.566.
    EXPECT_EQ(c.centre, (MeasurePoint{2, 0}));
    EXPECT_EQ(c.radius, 2);
    EXPECT_NEAR(c.Area(), 12.566370614359172, 1e-12);
    // Length of the diameter 2 x 2: 37.5 -> 38; 9.375 x (12.566 x 9.375) = 1104.47 -> 1104.
    EXPECT_EQ(CircleReadout(c, kUm), "L = 38 um, S = 1104 um\u00B2");

    MeasureCircle left{{-3, 0}, {0, 0}, {}, 0};
    left.Compute();
    // (-3 + 0) x 0.5 = -1.5, rounded half up: -1.
    EXPECT_EQ(left.centre, (MeasurePoint{-1, 0}));
}

TEST(MeasureObjects, LineAndLargeFiguresInSixtyFourBits)
{
    EXPECT_EQ(LineReadout({{0, 0}, {30, 40}}, kUm), "469 um"); // 50 x 9.375 = 468.75

    // A triangle of 100000-pixel sides: its doubled area 10^10 is beyond 32 bits.
    MeasureTriangle t{{0, 0}, {100000, 0}, {100000, 100000}, {}, 0.0};
    EXPECT_DOUBLE_EQ(t.Area(), 5e9);
    EXPECT_EQ(MicronArea(5e9, kUm), 439453125000); // 5e9 x 87.890625
    GO_POLYGON g;
    for (auto [x, y] : {std::pair{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}})
        g.AddVertex(x, y);
    EXPECT_DOUBLE_EQ(g.Area(), 1e10);
    MeasureCircle c{{0, 0}, {200000, 0}, {}, 0};
    c.Compute();
    EXPECT_NEAR(c.Area(), 3.141592653589793e10, 1.0);
}

TEST(MeasureObjects, HeaderTextIsZeroFilledAndCutAtACharacter)
{
    GraphicObjectHeader h;
    EXPECT_EQ(h.type, 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(h.object));
    for (char c : h.text)
        EXPECT_EQ(c, 0);
    // 126 ASCII bytes, then a two-byte character that would end at byte 128.
    const std::string text = std::string(126, 'a') + "\u00B2";
    h.SetText(text);
    EXPECT_EQ(h.Text(), std::string(126, 'a'));
    h.SetText("0 um");
    EXPECT_EQ(h.Text(), "0 um");
    EXPECT_EQ(h.text[4], 0);
}

} // namespace
