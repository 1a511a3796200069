/*
 * Tests how one course of a bar's lapping is drawn on the chart. CourseStartShape and
 * CourseEndShape pick a loop shape from a course's chain link and its neighbour, wrapping by the
 * course count. DrawLoopShape turns a shape into moveTo, lineTo and arc calls around a centre, and
 * DrawCourseLap places these at cell positions. Each test records the calls in a RecordingDC and
 * compares their logged text, so every expected string fixes exact pixel coordinates.
 */
#include "lapping/CourseLap.h"

#include "pictures/RecordingDC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws one course on a chart that fills rect with cells W wide and H high.
void DrawCourseLap(Kiv& bar, DrawContext& dc, const ChainLink& link, int xBit, int yBit, int H, int W, int course,
                   int column, const TRect& rect)
{
    ::DrawCourseLap(bar, dc, link, xBit, yBit, ChartGeometry::FromRect(rect, W, H), course, column);
}

Kiv BarWith(std::vector<ChainLink> links)
{
    Kiv bar;
    bar.ChainLinks = std::move(links);
    return bar;
}

// The shape a course of a bar's lapping starts or ends with.
struct ShapeCase {
    const char* name;
    // Three numbers per link, which the case names call a, b and c; a shape depends on this
    // course's link and one neighbour.
    std::vector<ChainLink> links;
    // This may pass the link count, because start shapes look back at the previous course modulo
    // the count.
    int course;
    LoopShape shape;
};

TEST(CourseLap, StartShapes)
{
    const ShapeCase cases[] = {
        {"course 0 always starts level", {{1, 0, 1}, {1, 2, 2}}, 0, LoopShape::LevelStart},
        {"previous c on a: level", {{2, 1, 1}, {1, 0, 1}}, 1, LoopShape::LevelStart},
        {"previous b beyond the larger end: side", {{2, 3, 2}, {1, 0, 1}}, 1, LoopShape::SideStart},
        {"previous b beyond the smaller end: below", {{2, 1, 1}, {0, 1, 1}}, 1, LoopShape::BelowStart},
        {"previous b on the smaller end: side", {{3, 0, 1}, {0, 2, 1}}, 1, LoopShape::SideStart},
        {"previous b inside the overlap from the larger end: below", {{0, 2, 1}, {3, 0, 1}}, 1, LoopShape::BelowStart},
        // Course j - 1 is taken modulo the course count: course 2 of a
        // two-course bar looks at course 1, course 4 at course 1 again.
        {"repeated course looks at the last course", {{2, 1, 1}, {0, 1, 1}}, 2, LoopShape::BelowStart},
        {"second repeat's first course", {{1, 0, 1}, {2, 3, 2}}, 2, LoopShape::SideStart},
        {"courses beyond the count wrap", {{2, 1, 1}, {1, 0, 1}}, 3, LoopShape::LevelStart},
    };
    for (const auto& c : cases) {
        const Kiv bar = BarWith(c.links);
        // The link for a wrapped course is picked with the same modulo. Course 3 of two links
        // draws link 1 and looks back at link 0, whose c equals this a, so it starts level.
        const ChainLink link = c.links[static_cast<std::size_t>(c.course) % c.links.size()];
        EXPECT_EQ(CourseStartShape(bar, link, c.course), c.shape) << c.name;
    }
}

TEST(CourseLap, EndShapes)
{
    const ShapeCase cases[] = {
        {"b = c: open", {{1, 0, 0}, {0, 1, 1}}, 0, LoopShape::OpenEnd},
        {"next a on c: near", {{1, 0, 1}, {1, 2, 1}}, 0, LoopShape::NearEnd},
        {"next a beyond c: far", {{1, 0, 1}, {2, 3, 2}}, 0, LoopShape::FarEnd},
        {"the last course looks at the first", {{2, 3, 2}, {1, 0, 1}}, 1, LoopShape::FarEnd},
        {"the last course wraps onto c", {{1, 0, 1}, {1, 2, 1}}, 1, LoopShape::NearEnd},
    };
    for (const auto& c : cases) {
        const Kiv bar = BarWith(c.links);
        // End shapes look at the next link and the last course wraps to link 0, so course stays
        // below the count here.
        EXPECT_EQ(CourseEndShape(bar, c.links[static_cast<std::size_t>(c.course)], c.course), c.shape) << c.name;
    }
}

// Radius 5 around (100, 50): the diagonal points sit 3.536 off the centre,
// the side points 2 (0.4 r) off the centre line; every value is truncated
// toward zero, so (-10, -10) gives -13 where (100, 50) gives 96.
TEST(CourseLap, LoopShapesAndTheirMirrors)
{
    const struct {
        LoopShape shape;
        bool towardRight;
        int x, y;
        // This chooses whether the pen reaches the first point by a line from where it stands (0 0
        // on a fresh context) or by a move. LevelStart toward the left with it false begins with
        // moveTo 105 50.
        bool lineIn;
        // Each string is the call name and its whole-number arguments. lineTo logs its start and
        // then its end, and arc logs its bounding box and then two points on the circle.
        std::vector<std::string> calls;
    } cases[] = {
        {LoopShape::SideStart, true, 100, 50, true,
         {"lineTo 0 0 95 48", "lineTo 95 48 96 46", "arc 95 45 105 55 100 45 96 46", "moveTo 100 45"}},
        {LoopShape::BelowStart, true, 100, 50, true,
         {"lineTo 0 0 98 55", "lineTo 98 55 96 53", "arc 95 45 105 55 100 45 96 53", "moveTo 100 45"}},
        {LoopShape::LevelStart, true, 100, 50, true, {"lineTo 0 0 95 50", "arc 95 45 105 55 100 45 95 50", "moveTo 100 45"}},
        {LoopShape::OpenEnd, true, 100, 50, true, {"arc 95 45 105 55 105 50 100 45", "moveTo 105 50"}},
        {LoopShape::NearEnd, true, 100, 50, true, {"arc 95 45 105 55 95 50 100 45", "moveTo 95 50"}},
        {LoopShape::FarEnd, true, 100, 50, true,
         {"arc 95 45 105 55 96 53 100 45", "moveTo 96 53", "lineTo 96 53 95 52"}},
        {LoopShape::SideStart, false, 100, 50, true,
         {"lineTo 0 0 105 48", "lineTo 105 48 103 46", "arc 95 45 105 55 103 46 100 45", "moveTo 100 45"}},
        {LoopShape::BelowStart, false, 100, 50, true,
         {"lineTo 0 0 102 55", "lineTo 102 55 103 53", "arc 95 45 105 55 103 53 100 45", "moveTo 100 45"}},
        {LoopShape::LevelStart, false, 100, 50, false,
         {"moveTo 105 50", "arc 95 45 105 55 105 50 100 45", "moveTo 100 45"}},
        {LoopShape::OpenEnd, false, 100, 50, true, {"arc 95 45 105 55 100 45 95 50", "moveTo 95 50"}},
        {LoopShape::NearEnd, false, 100, 50, true, {"arc 95 45 105 55 100 45 105 50", "moveTo 105 50"}},
        {LoopShape::FarEnd, false, 100, 50, true,
         {"arc 95 45 105 55 100 45 103 53", "moveTo 103 53", "lineTo 103 53 105 52"}},
        {LoopShape::SideStart, true, -10, -10, false,
         {"moveTo -15 -12", "lineTo -15 -12 -13 -13", "arc -15 -15 -5 -5 -10 -15 -13 -13", "moveTo -10 -15"}},
    };
    for (const auto& c : cases) {
        RecordingDC dc;
        // For SideStart toward the right at (100, 50), the side point is 95 48, two above the
        // centre line at the left edge. The diagonal point 100 - 3.536, 50 - 3.536 truncates to 96
        // 46, and the arc box is 95 45 105 55.
        DrawLoopShape(dc, c.shape, c.towardRight, c.x, c.y, 5.0, c.lineIn);
        EXPECT_EQ(dc.lines(), c.calls) << static_cast<int>(c.shape) << " toward right " << c.towardRight;
    }
}

// Cells of 20 pixels in {0, 0, 200, 100}: gap p of column 0 at x = 199 - 20p,
// needle k's centre 10 further left, course j's centre line at y = 89 - 20j,
// loops of radius 5.
TEST(CourseLap, CoursesThroughTheRecordingContext)
{
    const TRect rect{0, 0, 200, 100};
    const struct {
        const char* name;
        std::vector<ChainLink> links;
        int course;
        int xBit, yBit;
        bool firstCourse;
        std::vector<std::string> calls;
    } cases[] = {
        {"first course 2-3: level start, far end", {{2, 3, 2}, {1, 0, 1}}, 0, 0, 0, true,
         {"moveTo 159 94", "moveTo 154 89", "arc 144 84 154 94 154 89 149 84", "moveTo 149 84",
          "arc 144 84 154 94 149 84 152 92", "moveTo 152 92", "lineTo 152 92 154 91"}},
        {"1-0 after 2-3: underlap, side start, far end", {{2, 3, 2}, {1, 0, 1}}, 1, 0, 0, false,
         {"lineTo 154 91 184 67", "lineTo 184 67 185 65", "arc 184 64 194 74 189 64 185 65", "moveTo 189 64",
          "arc 184 64 194 74 185 72 189 64", "moveTo 185 72", "lineTo 185 72 184 71"}},
        {"no overlap: a mark half a cell high on gap 3", {{2, 3, 2}, {3, 3, 3}}, 1, 0, 0, false,
         {"lineTo 154 91 139 74", "lineTo 139 74 139 64"}},
        {"no overlap on course 0: the mark starts with a move", {{3, 3, 3}}, 0, 0, 0, true,
         {"moveTo 139 94", "moveTo 139 94", "lineTo 139 94 139 84"}},
        {"2-0: loops on needles 1 and 0 joined at their tops", {{1, 2, 2}, {2, 0, 1}}, 1, 0, 0, false,
         {"lineTo 154 91 164 69", "arc 164 64 174 74 169 64 164 69", "moveTo 169 64", "moveTo 169 64",
          "lineTo 169 64 189 64", "arc 184 64 194 74 184 69 189 64", "moveTo 184 69"}},
        {"bar offsets move the loops only", {{1, 2, 2}, {2, 0, 1}}, 1, 1, 2, false,
         {"lineTo 154 91 165 70", "arc 165 65 175 75 170 65 165 70", "moveTo 170 65", "moveTo 169 64",
          "lineTo 169 64 189 64", "arc 185 65 195 75 185 70 190 65", "moveTo 185 70"}},
        {"first course of a column above course 0 starts with moves", {{2, 3, 2}, {1, 0, 1}}, 1, 0, 0, true,
         {"moveTo 179 74", "moveTo 184 67", "lineTo 184 67 185 65", "arc 184 64 194 74 189 64 185 65",
          "moveTo 189 64", "arc 184 64 194 74 185 72 189 64", "moveTo 185 72", "lineTo 185 72 184 71"}},
    };
    for (const auto& c : cases) {
        Kiv bar = BarWith(c.links);
        bar.FirstCourse = c.firstCourse ? 1 : 0;
        RecordingDC dc;
        // The pen is placed where the previous course would leave it and the log is cleared.
        // Courses that join on therefore start with a lineTo from 154 91, the far end of course 0
        // of 2-3.
        dc.moveTo(154, 91); // where the previous course left the pen
        dc.clear();
        // H and W are both 20. For link 1-0 on course 1 the loop sits on needle 0, with its centre
        // at x 199 - 10 = 189 and y 89 - 20 = 69, giving the arc box 184 64 194 74. A first course
        // replaces the joining lineTo with moves.
        DrawCourseLap(bar, dc, c.links[static_cast<std::size_t>(c.course)], c.xBit, c.yBit, 20, 20, c.course, 0, rect);
        EXPECT_EQ(dc.lines(), c.calls) << c.name;
        // FirstCourse stays 1 only when the course drew the no-overlap mark (a equal to b); a
        // course that drew a loop leaves it 0.
        EXPECT_EQ(bar.FirstCourse, c.firstCourse && c.links[static_cast<std::size_t>(c.course)].a
                                                         == c.links[static_cast<std::size_t>(c.course)].b ? 1 : 0)
            << c.name;
    }
}

TEST(CourseLap, ColumnsStepOneCellLeft)
{
    Kiv bar = BarWith({{2, 3, 2}, {1, 0, 1}});
    RecordingDC column0, column3;
    // Each starts where its column's previous course left the pen.
    column0.moveTo(154, 91);
    // Column 3 lies three cells of 20 pixels, 60, to the left, so its pen starts at 154 - 60 = 94.
    column3.moveTo(94, 91);
    column0.clear();
    column3.clear();
    DrawCourseLap(bar, column0, bar.ChainLinks[1], 0, 0, 20, 20, 1, 0, TRect{0, 0, 200, 100});
    DrawCourseLap(bar, column3, bar.ChainLinks[1], 0, 0, 20, 20, 1, 3, TRect{0, 0, 200, 100});
    ASSERT_EQ(column0.calls().size(), column3.calls().size());
    for (std::size_t i = 0; i < column0.calls().size(); ++i) {
        std::vector<std::int64_t> moved = column0.calls()[i].args;
        // Every x is at an even index (lineTo logs its start too).
        for (std::size_t k = 0; k < moved.size(); k += 2)
            moved[k] -= 60;
        // Only x moves, so every y, arc size and the order of calls match column 0.
        EXPECT_EQ(column3.calls()[i].args, moved) << i;
    }
}

} // namespace
