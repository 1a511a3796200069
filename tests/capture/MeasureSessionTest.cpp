// Measuring sessions: presses and moves of each kind, kind changes, undo and
// the readout label, at 9.375 micrometres per pixel.

#include "capture/CaptureDrawing.h"
#include "capture/MeasureSession.h"

#include <gtest/gtest.h>

namespace {

constexpr double kUm = 9.375;
using C = MeasureChoice;

TEST(MeasureSession, LineFollowsTheMouseAndEndsAtTheSecondPress)
{
    MeasureSession s;
    s.Press(C::Line, 0, 0, false, kUm);
    EXPECT_EQ(s.Readout(), "0 um");
    EXPECT_EQ(s.ClickCount, 1);
    s.Move(C::Line, 3, 4, kUm); // 5 px: 46.875 -> 47
    EXPECT_EQ(s.Readout(), "47 um");
    s.Press(C::Line, 30, 40, false, kUm);
    EXPECT_EQ(s.Readout(), "469 um");
    EXPECT_EQ(s.ClickCount, 0);
    s.Move(C::Line, 0, 0, kUm); // a finished line stays
    EXPECT_EQ(s.Readout(), "469 um");
}

TEST(MeasureSession, EachKindReadsItsFigure)
{
    struct Click {
        int x, y;
        bool ctrl;
    };
    const struct {
        C choice;
        std::vector<Click> clicks;
        std::string readout;
    } cases[] = {
        {C::Triangle, {{0, 0, false}, {10, 0, false}, {10, 10, false}}, "H = 94 um, S = 4395 um\u00B2"},
        {C::Polygon, {{0, 0, false}, {10, 0, false}, {10, 10, false}, {0, 10, true}}, "L = 375 um, S = 8789 um\u00B2"},
        {C::Circle, {{0, 0, false}, {3, 0, false}}, "L = 38 um, S = 1104 um\u00B2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.readout);
        MeasureSession s;
        for (const Click& k : c.clicks) {
            s.Move(c.choice, k.x, k.y, kUm);
            s.Press(c.choice, k.x, k.y, k.ctrl, kUm);
        }
        EXPECT_EQ(s.Readout(), c.readout);
        EXPECT_EQ(s.ClickCount, 0);
        EXPECT_EQ(s.Objects.size(), 1u);
    }
}

TEST(MeasureSession, ClosedPolygonRepeatsItsFirstVertexAndLabelsThePrevious)
{
    MeasureSession s;
    s.Press(C::Polygon, 0, 0, false, kUm);
    s.Press(C::Polygon, 10, 0, false, kUm);
    s.Press(C::Polygon, 10, 10, false, kUm);
    EXPECT_EQ(s.Readout(), ""); // empty until closed
    s.Press(C::Polygon, 0, 10, true, kUm);
    const auto& g = std::get<GO_POLYGON>(s.Objects.back().object);
    ASSERT_EQ(g.Vertices().size(), 5u);
    EXPECT_EQ(g.Vertices().back(), (MeasurePoint{0, 0}));
    EXPECT_EQ(*g.Previous(), (MeasurePoint{0, 10}));
}

TEST(MeasureSession, PointsAreCountedAndUndoShowsTheRest)
{
    MeasureSession s;
    EXPECT_EQ(s.Readout(), "0");
    for (int i = 0; i < 3; ++i)
        s.Press(C::Point, i, i, false, kUm);
    EXPECT_EQ(s.Readout(), "3");
    EXPECT_TRUE(s.Undo());
    EXPECT_EQ(s.Readout(), "2");
    s.Press(C::Line, 0, 0, false, kUm);
    s.Press(C::Line, 30, 40, false, kUm);
    EXPECT_EQ(s.Readout(), "469 um");
    EXPECT_TRUE(s.Undo());
    EXPECT_TRUE(s.Undo());
    EXPECT_TRUE(s.Undo());
    // Nothing left: the label shows 0, not the removed value.
    EXPECT_EQ(s.Readout(), "0");
    EXPECT_FALSE(s.Undo());
}

TEST(MeasureSession, KindChangeLeavesTheUnfinishedFigure)
{
    MeasureSession s;
    s.Press(C::Line, 5, 5, false, kUm);
    s.ChoiceChanged();
    s.Press(C::Circle, 0, 0, false, kUm);
    ASSERT_EQ(s.Objects.size(), 2u);
    EXPECT_EQ(s.Objects[0].Text(), "0 um");
    // A press of another kind than the last object changes no object.
    MeasureSession t;
    t.Press(C::Point, 1, 1, false, kUm);
    t.ClickCount = 1;
    t.Press(C::Line, 9, 9, false, kUm);
    EXPECT_EQ(t.ClickCount, 0);
    EXPECT_EQ(std::get<MeasurePoint>(t.Objects.back().object), (MeasurePoint{1, 1}));
}

TEST(MeasureSession, UndoEndsTheFigureBeingDrawn)
{
    MeasureSession s;
    s.Press(C::Line, 0, 0, false, kUm);
    s.Press(C::Line, 30, 40, false, kUm); // finished: 469 um
    s.Press(C::Line, 100, 100, false, kUm);
    EXPECT_TRUE(s.Undo()); // the unfinished line goes, and with it the figure
    EXPECT_EQ(s.ClickCount, 0);
    s.Move(C::Line, 0, 300, kUm);
    // The finished line is not stretched by the next move or press.
    EXPECT_EQ(s.Readout(), "469 um");
    s.Press(C::Line, 0, 300, false, kUm);
    ASSERT_EQ(s.Objects.size(), 2u);
    EXPECT_EQ(std::get<MeasureLine>(s.Objects[0].object).end, (MeasurePoint{30, 40}));

    // Clearing in the middle of a polygon: the next press starts a new one.
    MeasureSession p;
    p.Press(C::Polygon, 0, 0, false, kUm);
    p.Clear();
    p.Press(C::Polygon, 5, 5, false, kUm);
    EXPECT_EQ(p.Objects.size(), 1u);
}

TEST(Readouts, StayWholeInsideThePicture)
{
    // A text of 40 x 13 on a picture of 120 x 80.
    const struct {
        TPoint at, expected;
    } cases[] = {
        {{10, 20}, {10, 20}},  // room enough: at its point
        {{100, 20}, {80, 20}}, // would run off the right edge
        {{10, 75}, {10, 67}},  // off the bottom
        {{119, 79}, {80, 67}}, // the corner
        {{-5, -3}, {0, 0}},    // a point off the picture
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadoutOrigin(c.at, {40, 13}, {120, 80}), c.expected) << c.at.x << "," << c.at.y;
    // A text wider than the picture starts at its left edge.
    EXPECT_EQ(ReadoutOrigin({50, 10}, {200, 13}, {120, 80}), (TPoint{0, 10}));
}

} // namespace
