/*
 * Tests the sheet control without painting: its defaults, the sums between control and document
 * points, how position, grid and zoom settings are checked, and how mouse events select, hover,
 * drag and reach the host's handlers. SheetFixture gives a document one block and records every
 * point its three mouse handlers report, so a test can tell which events a drag kept to itself.
 * The last test reads the inner item handed out for item and grid elements.
 */
#include "kit/VDocument.h"

#include "DocTestElements.h"
#include "kit/VDocGridElement.h"
#include "kit/VDocItemElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Shift = TVDocument::TShiftState;

TEST(VDocument, StartsAsA105PixelDesignViewWithAnEightPixelGrid)
{
    const TVDocument doc;
    EXPECT_EQ(doc.Width, 105);
    EXPECT_EQ(doc.Height, 105);
    EXPECT_TRUE(doc.Design);
    EXPECT_EQ(doc.GridSpace, 8);
    // Position (0, 0) at 1:1.
    EXPECT_EQ(doc.GetViewStatus(), (ViewStatus{0, 0, 1, 1}));
    EXPECT_EQ(doc.Sheet, nullptr);
    EXPECT_EQ(doc.Selected, nullptr);
    EXPECT_EQ(doc.PendingHit, 0);
}

TEST(VDocument, ConvertsBetweenScreenAndDocumentWithTruncation)
{
    TVDocument doc;
    doc.SetZoom(3, 2);
    doc.SetPosition(10, -4);
    const ViewStatus v = doc.GetViewStatus();
    // Division truncates toward zero: 7 * 2 / 3 is 4, giving 14, and for y -14 / 3 is -4, giving
    // -8.
    EXPECT_EQ(v.DocFromScreenX(7), 7 * 2 / 3 + 10);
    EXPECT_EQ(v.DocFromScreenY(-7), -7 * 2 / 3 - 4);
    // The other way, (15 - 10) * 3 / 2 is 7, and for y (-5 + 4) * 3 / 2 truncates to -1.
    EXPECT_EQ(v.ScreenFromDocX(15), 5 * 3 / 2);
    EXPECT_EQ(v.ScreenFromDocY(-5), -1 * 3 / 2);
    EXPECT_EQ(doc.ChangePoint({11, 0}), (TPoint{1, 6}));
    // ChangeRect maps each corner the same way and adds no extra pixel: right (20 - 10) * 3 / 2 =
    // 15, bottom (2 + 4) * 3 / 2 = 9.
    EXPECT_EQ(doc.ChangeRect({10, -4, 20, 2}), (TRect{0, 0, 15, 9}));
}

TEST(VDocument, PositionSettersSnapToTheGridAndStopAtZero)
{
    struct Case {
        const char* name;
        std::int32_t grid;
        std::int32_t x;
        std::int32_t expected;
    };
    // The single setters clamp anything below zero to 0 and round down to a multiple of the grid:
    // 20 with a grid of 8 gives 16.
    const Case cases[] = {
        {"negative", 8, -5, 0},
        {"rounded down to the grid", 8, 20, 16},
        {"already on the grid", 8, 24, 24},
        {"no grid", 0, 21, 21},
        {"below one grid step", 8, 7, 0},
    };
    for (const Case& c : cases) {
        TVDocument doc;
        doc.SetGridSpace(c.grid);
        doc.SetPosX(c.x);
        doc.SetPosY(c.x);
        EXPECT_EQ(doc.View.PosX, c.expected) << c.name;
        EXPECT_EQ(doc.View.PosY, c.expected) << c.name;
    }

    TVDocument doc;
    // SetPosition neither snaps nor clamps; (20, -5) stays as given.
    doc.SetPosition(20, -5);
    EXPECT_EQ(doc.View.PosX, 20);
    EXPECT_EQ(doc.View.PosY, -5);
    // A new grid puts the position on it.
    doc.SetPosition(21, 14);
    doc.SetGridSpace(5);
    EXPECT_EQ(doc.View.PosX, 20);
    // 21 and 14 round down to 20 and 10 on a grid of 5; clearing the grid then leaves them there.
    EXPECT_EQ(doc.View.PosY, 10);
    doc.SetGridSpace(0);
    EXPECT_EQ(doc.View.PosX, 20);
}

TEST(VDocument, ZoomPairsWithZeroOrLessAreIgnored)
{
    TVDocument doc;
    doc.SetZoom(4, 3);
    // Each pair has a zero or negative part, so the 4:3 set first stays.
    for (const auto& [in, out] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {-2, 1}, {2, -1}})
        doc.SetZoom(in, out);
    EXPECT_EQ(doc.View.ZoomIn, 4);
    EXPECT_EQ(doc.View.ZoomOut, 3);
}

struct SheetFixture : ::testing::Test {
    SheetFixture()
    {
        block = sheet.AddElement(std::make_unique<TestBlock>(TRect{10, 10, 50, 30}, &deleted));
        doc.SetSheet(&sheet);
        // The handlers record points as they arrive; an event the control keeps to itself leaves
        // its list unchanged.
        doc.OnMouseDown = [this](TVDocument*, TVDocument::TMouseButton, Shift, int x, int y) { downs.push_back({x, y}); };
        doc.OnMouseMove = [this](TVDocument*, Shift, int x, int y) { moves.push_back({x, y}); };
        doc.OnMouseUp = [this](TVDocument*, TVDocument::TMouseButton, Shift, int x, int y) { ups.push_back({x, y}); };
    }

    // Selects the block, hovers at `from`, presses, moves to `to` and releases.
    void drag(TPoint from, TPoint to)
    {
        // (20, 15) is inside the block and away from all its handles.
        ASSERT_TRUE(doc.Select({20, 15}, false));
        doc.MouseMove({}, from.x, from.y);
        doc.MouseDown(TVDocument::mbLeft, {}, from.x, from.y);
        doc.MouseMove({}, to.x, to.y);
        doc.MouseUp(TVDocument::mbLeft, {}, to.x, to.y);
    }

    int deleted = 0;
    TVDocSheet sheet;
    TVDocElement* block = nullptr;
    TVDocument doc;
    std::vector<TPoint> downs, moves, ups;
};

TEST_F(SheetFixture, EventsCarryDocumentPointsSnappedToTheGrid)
{
    // No block is selected, so the press is only reported; with the default grid of 8, (13, 21)
    // snaps down to (8, 16).
    doc.MouseDown(TVDocument::mbLeft, {}, 13, 21);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], (TPoint{8, 16}));

    // At 2:1 from (3, 5) the control point (13, 21) is document (9, 15).
    doc.SetZoom(2, 1);
    doc.SetPosition(3, 5);
    doc.MouseMove({}, 13, 21);
    doc.MouseUp(TVDocument::mbRight, {}, 13, 21);
    doc.SetGridSpace(0);
    doc.MouseDown(TVDocument::mbRight, {}, 13, 21);
    // The move and the right release, still on grid 8, report (9, 15) snapped down to (8, 8).
    EXPECT_EQ(moves, (std::vector<TPoint>{{8, 8}}));
    EXPECT_EQ(ups, (std::vector<TPoint>{{8, 8}}));
    EXPECT_EQ(downs.back(), (TPoint{9, 15}));
}

TEST_F(SheetFixture, HoveringSetsThePendingHitAndTheCursor)
{
    struct Case {
        TPoint p;
        std::uint8_t hit;
        TVDocument::TCursor cursor;
    };
    const Case cases[] = {
        {{9, 11}, dhTopLeft, TVDocument::crSizeNWSE},  {{30, 8}, dhTop, TVDocument::crSizeNS},
        {{52, 12}, dhTopRight, TVDocument::crSizeNESW}, {{10, 20}, dhLeft, TVDocument::crSizeWE},
        {{49, 20}, dhRight, TVDocument::crSizeWE},      {{12, 29}, dhBottomLeft, TVDocument::crSizeNESW},
        {{30, 31}, dhBottom, TVDocument::crSizeNS},     {{50, 30}, dhBottomRight, TVDocument::crSizeNWSE},
        {{20, 15}, dhMove, TVDocument::crArrow},        {{60, 60}, dhNone, TVDocument::crArrow},
    };
    doc.Select({20, 15}, false);
    for (const Case& c : cases) {
        doc.MouseMove({}, c.p.x, c.p.y);
        EXPECT_EQ(doc.PendingHit, c.hit) << c.p.x << "," << c.p.y;
        EXPECT_EQ(doc.Cursor, c.cursor) << c.p.x << "," << c.p.y;
    }
    // The kinds' own codes.
    EXPECT_EQ(TVDocument::CursorForHit(10), TVDocument::crSizeWE);
    EXPECT_EQ(TVDocument::CursorForHit(11), TVDocument::crSizeNS);
    for (std::uint8_t hit : {12, 13, 14})
        EXPECT_EQ(TVDocument::CursorForHit(hit), TVDocument::crHandPoint);
    EXPECT_EQ(TVDocument::CursorForHit(15), TVDocument::crArrow);
}

TEST_F(SheetFixture, InViewModeOnlySomeKindsShowTheirHandles)
{
    doc.SetDesign(false);
    doc.Select({20, 15}, false);
    doc.MouseMove({}, 9, 11);
    // In view mode the block's own kind shows no handle, so hovering over its corner leaves the
    // hit at 0.
    EXPECT_EQ(doc.PendingHit, 0);

    for (std::uint8_t kind : {14, 15, 16, 18}) {
        block->Kind = kind;
        // Cleared each time so a hit left from the previous kind cannot pass the check.
        doc.PendingHit = 0;
        doc.MouseMove({}, 9, 11);
        EXPECT_EQ(doc.PendingHit, dhTopLeft) << int(kind);
    }
}

TEST_F(SheetFixture, MovingWithNothingSelectedInViewModeReadsNoKind)
{
    doc.SetDesign(false);
    doc.MouseMove({}, 20, 15);
    // With no selection the hit stays 0, and the host still hears of the move.
    EXPECT_EQ(doc.PendingHit, 0);
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(SheetFixture, AMoveDragShiftsTheElement)
{
    doc.SetGridSpace(0);
    drag({20, 20}, {25, 28});
    // The pointer moved by (5, 8), and so did all four edges; DragHit is 0 again after the
    // release.
    EXPECT_EQ(block->Rect, (TRect{15, 18, 55, 38}));
    EXPECT_EQ(block->DragHit, 0);
    // Mouse events that belong to the drag are not reported.
    EXPECT_TRUE(downs.empty());
    EXPECT_TRUE(ups.empty());
    // Only the hover before the press reached the host.
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(SheetFixture, AMoveDragFollowsTheGrid)
{
    // Press at (20, 20) snaps to (16, 16), release at (25, 28) to (24, 24).
    drag({20, 20}, {25, 28});
    // The snapped points differ by (8, 8), which the whole rectangle moves by.
    EXPECT_EQ(block->Rect, (TRect{18, 18, 58, 38}));
}

TEST_F(SheetFixture, AHandleDragTracksButLeavesTheBaseElementAsItWas)
{
    doc.SetGridSpace(0);
    ASSERT_TRUE(doc.Select({20, 15}, false));
    doc.MouseMove({}, 50, 20);
    ASSERT_EQ(doc.PendingHit, dhRight);
    doc.MouseDown(TVDocument::mbLeft, {}, 50, 20);
    // The press hands the pending hit to the block and clears it on the control.
    EXPECT_EQ(block->DragHit, dhRight);
    EXPECT_EQ(doc.PendingHit, 0);
    doc.MouseMove({}, 70, 25);
    EXPECT_EQ(block->WorkRect, (TRect{10, 10, 70, 30}));
    // Hovering during the drag does not change the hit.
    EXPECT_EQ(doc.PendingHit, 0);
    doc.MouseUp(TVDocument::mbLeft, {}, 70, 25);
    // Rect is kept as it was, though WorkRect had reached 70, and DragHit is cleared.
    EXPECT_EQ(block->Rect, (TRect{10, 10, 50, 30}));
    EXPECT_EQ(block->DragHit, 0);
}

TEST_F(SheetFixture, OnlyASingleLeftPressStartsADrag)
{
    doc.Select({20, 15}, false);
    doc.MouseMove({}, 20, 15);
    // A double press starts no drag, keeps the pending hit, and is not reported either.
    doc.MouseDown(TVDocument::mbLeft, Shift{.Double = true}, 20, 15);
    EXPECT_EQ(block->DragHit, 0);
    EXPECT_EQ(doc.PendingHit, dhMove);
    EXPECT_TRUE(downs.empty());

    // A right press starts no drag and goes to the host.
    doc.MouseDown(TVDocument::mbRight, {}, 20, 15);
    EXPECT_EQ(block->DragHit, 0);
    EXPECT_EQ(downs.size(), 1u);
}

TEST_F(SheetFixture, APressAfterTheElementsWereClearedStartsNoDrag)
{
    doc.Select({20, 15}, false);
    doc.MouseMove({}, 20, 15);
    ASSERT_EQ(doc.PendingHit, dhMove);
    // RemoveData deletes the sheet's elements and drops the selection and the pending hit with
    // them.
    doc.RemoveData();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(doc.Selected, nullptr);
    EXPECT_EQ(doc.PendingHit, 0);
    doc.MouseDown(TVDocument::mbLeft, {}, 20, 15);
    EXPECT_EQ(downs.size(), 1u);

    // A hit left pending without a selection is not acted on either.
    doc.PendingHit = dhMove;
    doc.MouseDown(TVDocument::mbLeft, {}, 20, 15);
    EXPECT_EQ(downs.size(), 2u);
}

TEST_F(SheetFixture, SelectionIsDroppedAndRemoved)
{
    EXPECT_FALSE(doc.Select({60, 60}, false));
    EXPECT_EQ(doc.Selected, nullptr);
    // (10, 10) is the block's corner, and corners count as inside.
    EXPECT_TRUE(doc.Select({10, 10}, false));
    EXPECT_EQ(doc.Selected, block);
    doc.MouseMove({}, 20, 15);
    doc.ResetSelectElement();
    EXPECT_EQ(doc.Selected, nullptr);
    EXPECT_EQ(doc.PendingHit, 0);

    doc.Select({10, 10}, false);
    doc.MouseMove({}, 20, 15);
    // Removing the selection deletes the block from the sheet, not just the selection.
    doc.RemoveSelect();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(sheet.Elements.empty());
    EXPECT_EQ(doc.Selected, nullptr);
    EXPECT_EQ(doc.PendingHit, 0);

    TVDocument noSheet;
    // Without a sheet Select finds nothing, and the two removals have nothing to act on.
    EXPECT_FALSE(noSheet.Select({0, 0}, true));
    noSheet.RemoveSelect();
    noSheet.RemoveData();
}

// Element kinds whose current item the control hands out.
class ItemBlock : public TVDocItemElement {
public:
    using TVDocItemElement::TVDocItemElement;
    // DrawDesign is left empty; these blocks are only needed for their item data.
    void DrawDesign(DrawContext&, const ViewStatus&, bool) override {}
};
class GridBlock : public TVDocGridElement {
public:
    using TVDocGridElement::TVDocGridElement;
    void DrawDesign(DrawContext&, const ViewStatus&, bool) override {}
};

TEST(VDocumentSelection, InnerElementsAreTheCurrentItemsOfKinds12And13)
{
    TVDocSheet sheet;
    auto* item = static_cast<ItemBlock*>(sheet.AddElement(std::make_unique<ItemBlock>(TRect{0, 0, 9, 9})));
    auto* grid = static_cast<GridBlock*>(sheet.AddElement(std::make_unique<GridBlock>(TRect{20, 0, 29, 9})));
    auto* plain = sheet.AddElement(std::make_unique<TestBlock>(TRect{40, 0, 49, 9}));
    TVDocObject sub;
    item->CurrentItem = &sub;
    grid->ColCount = 3;
    for (int i = 0; i < 6; ++i)
        grid->Items.push_back(std::make_unique<TVDocObject>(TRect{i, 0, i, 0}));

    TVDocument doc;
    doc.SetSheet(&sheet);
    // Nothing selected: no kind is read, nothing is handed out.
    EXPECT_EQ(doc.GetSelectElement(false), nullptr);
    EXPECT_EQ(doc.GetSelectElement(true), nullptr);

    doc.Select({5, 5}, false);
    EXPECT_EQ(doc.GetSelectElement(false), item);
    EXPECT_EQ(doc.GetSelectElement(true), &sub);

    doc.Select({45, 5}, false);
    EXPECT_EQ(doc.GetSelectElement(false), plain);
    EXPECT_EQ(doc.GetSelectElement(true), nullptr);
    // An element that calls itself kind 12 without that kind's layout.
    plain->Kind = 12;
    EXPECT_EQ(doc.GetSelectElement(true), nullptr);

    doc.Select({25, 5}, false);
    struct Case {
        std::int32_t row, col;
        int index;  // -1: none
    };
    // The index is row * ColCount + col and must fall among the six items: (1, 2) gives 5, (0, 4)
    // gives 4 since the column is not held below ColCount, (2, 0) gives 6 and nothing, and a
    // negative row or column or the largest 32-bit row gives nothing.
    const Case cases[] = {{0, 0, 0}, {1, 2, 5}, {0, 4, 4}, {2, 0, -1}, {1, 3, -1}, {-1, 2, -1}, {0, -1, -1},
                          {0x7FFFFFFF, 3, -1}};
    for (const Case& c : cases) {
        grid->Row = c.row;
        grid->Col = c.col;
        EXPECT_EQ(doc.GetSelectElement(true), c.index < 0 ? nullptr : grid->Items[std::size_t(c.index)].get())
            << c.row << "," << c.col;
    }
    grid->Items.clear();
    grid->Row = grid->Col = 0;
    // With no items even (0, 0) hands out nothing.
    EXPECT_EQ(doc.GetSelectElement(true), nullptr);
}

} // namespace
