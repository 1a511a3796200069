#include "yarn/SimpleUndo.h"
#include "yarn/VWorkArea.h"

#include "pictures/Imaging.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TDravinaBitmap> Picture(int bits, std::int32_t width = 30, std::int32_t height = 25)
{
    auto p = std::make_unique<TDravinaBitmap>();
    p->Create(width, height, bits);
    p->FillRect(clWhite, {0, 0, width, height});
    return p;
}

TEST(WorkAreaTest, RectangleFromTwoCornersAndItsMask)
{
    for (const int bits : {24, 8}) {
        SCOPED_TRACE(bits);
        auto owned = Picture(bits);
        TDravinaBitmap* picture = owned.get();
        TVWorkArea area(&picture);
        // Columns 3 to 10, rows 5 to 20.
        const bool set = area.SetRectRegion(picture, {10, 5, 3, 20});
        EXPECT_TRUE(set);
        EXPECT_EQ(area.Bounds, (TRect{3, 5, 11, 21}));
        EXPECT_TRUE(area.Mask);
        if (!set || !area.Mask)
            continue;
        EXPECT_EQ(area.Mask->Width, 8);
        EXPECT_EQ(area.Mask->Height, 16);
        EXPECT_EQ(area.Mask->BitsPerPixel, bits == 8 ? 8 : 1);
        EXPECT_EQ(area.Mask->GetPixel(0, 0), bits == 8 ? 255u : 0xFFFFFFu);
        EXPECT_EQ(picture->GetHandle()->region->bounds(), (TRect{3, 5, 11, 21}));
        if (bits == 8) {
            RGBQUAD entry[1];
            area.Mask->GetColors(128, 1, entry);
            EXPECT_EQ(entry[0].rgbRed, 128);
            EXPECT_EQ(entry[0].rgbBlue, 128);
        }
    }
}

TEST(WorkAreaTest, MaskIsBlackOutsideAnOddRegion)
{
    auto owned = Picture(24);
    TDravinaBitmap* picture = owned.get();
    TVWorkArea area(&picture);
    Region l = Region::fromRect({2, 2, 6, 4});
    l.addSpan(4, 2, 3);  // an L: rows 2-3 columns 2-5, row 4 column 2
    ASSERT_TRUE(area.SetRegion(&l));
    EXPECT_EQ(area.Bounds, (TRect{2, 2, 6, 5}));
    EXPECT_EQ(area.Mask->GetPixel(0, 2), 0xFFFFFFu);
    EXPECT_EQ(area.Mask->GetPixel(1, 2), 0u);
    EXPECT_EQ(area.Mask->GetPixel(3, 1), 0xFFFFFFu);

    // Null drops the mask and keeps the bounds.
    EXPECT_TRUE(area.SetRegion(nullptr));
    EXPECT_FALSE(area.Mask);
    EXPECT_EQ(area.Bounds, (TRect{2, 2, 6, 5}));

    // An empty region has no mask to make: the picture's region goes too.
    imaging::setRectRegion(*picture->GetHandle(), RegionTransform::identity(), {1, 1, 4, 4}, RegionCombine::Set);
    const Region empty;
    EXPECT_FALSE(area.SetRegion(&empty));
    EXPECT_FALSE(area.Mask);
    EXPECT_FALSE(imaging::hasRegion(*picture->GetHandle()));
}

TEST(WorkAreaTest, ClearAndReset)
{
    auto owned = Picture(24);
    TDravinaBitmap* picture = owned.get();
    TVWorkArea area(&picture);
    // Nothing to clear: nothing to repaint, the mask stays.
    const Region r = Region::fromRect({1, 1, 3, 3});
    ASSERT_TRUE(area.SetRegion(&r));
    EXPECT_EQ(area.ClearRegion(), (TRect{0, 0, 0, 0}));
    EXPECT_TRUE(area.Mask);

    ASSERT_TRUE(area.SetRectRegion(picture, {4, 6, 9, 8}));
    EXPECT_EQ(area.ClearRegion(), (TRect{4, 6, 10, 9}));
    EXPECT_FALSE(area.Mask);
    EXPECT_FALSE(imaging::hasRegion(*picture->GetHandle()));

    ASSERT_TRUE(area.SetRectRegion(picture, {0, 0, 2, 2}));
    area.RegionList.push_back(std::make_unique<Region>(r));
    area.Reset(false);
    EXPECT_FALSE(area.Mask);
    EXPECT_FALSE(imaging::hasRegion(*picture->GetHandle()));
    EXPECT_EQ(area.RegionList.size(), 1u);
    area.Reset(true);
    EXPECT_TRUE(area.RegionList.empty());

    // The work area follows the owner's member.
    auto other = Picture(8);
    picture = other.get();
    ASSERT_TRUE(area.SetRectRegion(picture, {0, 0, 1, 1}));
    EXPECT_EQ(area.Mask->BitsPerPixel, 8);
}

TEST(SimpleUndoTest, UndoAndRedoWithTheSelection)
{
    auto owned = Picture(24, 12, 6);
    TDravinaBitmap* picture = owned.get();
    TVWorkArea area(&picture);
    TSimpleUndo undo;
    undo.Attach(picture, &area);
    const TRect whole{0, 0, 12, 6};

    // Undo with nothing stored only stores the current state.
    EXPECT_TRUE(undo.UndoSnapshot(whole));
    EXPECT_EQ(undo.Snapshots.size(), 1u);
    EXPECT_EQ(picture->GetPixel(3, 3), 0xFFFFFFu);

    // Edit 1 without a selection; edit 2 with one.
    ASSERT_TRUE(undo.ResetSnapshot(whole));
    picture->FillRect(0x0000FF, {0, 0, 4, 6});
    ASSERT_TRUE(undo.ResetSnapshot(whole));
    EXPECT_EQ(undo.Snapshots.size(), 1u);
    ASSERT_TRUE(area.SetRectRegion(picture, {5, 1, 8, 3}));
    picture->FillRect(0x00FF00, {5, 1, 9, 4});  // fills the selection only

    // Undo: back to red only and no selection.
    ASSERT_TRUE(undo.UndoSnapshot(whole));
    EXPECT_EQ(undo.Snapshots.size(), 1u);
    EXPECT_EQ(picture->GetPixel(6, 2), 0xFFFFFFu);
    EXPECT_EQ(picture->GetPixel(1, 1), 0x0000FFu);
    EXPECT_FALSE(area.Mask);
    EXPECT_FALSE(imaging::hasRegion(*picture->GetHandle()));

    // Redo: the green fill and its selection come back.
    ASSERT_TRUE(undo.UndoSnapshot(whole));
    EXPECT_EQ(picture->GetPixel(6, 2), 0x00FF00u);
    ASSERT_TRUE(area.Mask);
    EXPECT_EQ(area.Bounds, (TRect{5, 1, 9, 4}));
    EXPECT_EQ(undo.LastSnapshot()->Copy->GetPixel(6, 2), 0xFFFFFFu);
}

TEST(SimpleUndoTest, AFailedSnapshotKeepsThePreviousOne)
{
    auto owned = Picture(24, 12, 6);
    TDravinaBitmap* picture = owned.get();
    TSimpleUndo undo;
    undo.Attach(picture, nullptr);
    ASSERT_TRUE(undo.ResetSnapshot({0, 0, 12, 6}));
    TSimpleUndoData* kept = undo.LastSnapshot();
    EXPECT_FALSE(undo.ResetSnapshot({5, 5, 5, 9}));  // no pixels to copy
    EXPECT_EQ(undo.LastSnapshot(), kept);
    EXPECT_FALSE(undo.UndoSnapshot({3, 3, 1, 1}));
    EXPECT_EQ(undo.Snapshots.size(), 1u);

    // A restore into a picture that has since shrunk is cut to it.
    picture->Create(5, 3, 24);
    EXPECT_TRUE(undo.UndoSnapshot({0, 0, 5, 3}));
    EXPECT_EQ(picture->GetPixel(4, 2), 0xFFFFFFu);

    // Destroying the undo leaves the picture alone.
    {
        TSimpleUndo scoped;
        scoped.Attach(picture, nullptr);
        scoped.ResetSnapshot({0, 0, 5, 3});
    }
    EXPECT_EQ(picture->Width, 5);
}

} // namespace
