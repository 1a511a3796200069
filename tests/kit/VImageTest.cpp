/*
 * Checks TVImage, a zoomable view over one picture, through its public fields and setters. It
 * covers position clamping and alignment, zoom around an anchor, the order of hooks and events,
 * zoom taken from a parent view, mask and sub-picture switching, the outline patterns shared by
 * live views, file loading and mouse messages. Most tests build a TDravinaBitmap, point the view's
 * Bitmap at it and size the control to 100 x 100, then read fields such as PositionX or
 * InvalidateCount. LoggingView and EventLog record each hook and event as a string, so a test can
 * compare the whole sequence at once.
 */
#include "kit/VImage.h"

#include "kit/ViewTestUtil.h"
#include "pictures/ImageFile.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace viewtest;

namespace {

// A view that logs its hooks and events, and whose position hook answers what
// the test says.
class LoggingView : public TVImage {
public:
    // Both handlers capture this and log_ is a reference, so the EventLog must outlive the view;
    // handlers and overrides all append to the same log, so its entries keep the order of the
    // calls.
    explicit LoggingView(EventLog& log) : log_(log)
    {
        OnPositionChange = [this](TVImage*) { log_.add("OnPositionChange"); };
        OnInvalidate = [this](TGraphicControl*) { log_.add("Invalidate"); };
    }
    void Paint() override { log_.add("Paint"); }
    bool PositionChange() override
    {
        log_.add("PositionChange");
        // Cases set positionChanges to pick this answer, which decides whether an unchanged
        // SetPositionY or SetPosition still fires the move events.
        return positionChanges;
    }
    bool positionChanges = true;

private:
    EventLog& log_;
};

struct ViewFixture : ::testing::Test {
    // A control of 100 x 100 over a picture of the given size.
    void setUp(std::int32_t pictureW, std::int32_t pictureH)
    {
        // A failed ASSERT returns only from this helper, so the test body still runs, against an
        // empty picture.
        ASSERT_TRUE(picture.Create(pictureW, pictureH, 24));
        view.Bitmap = &picture;
        view.Width = 100;
        view.Height = 100;
    }
    TDravinaBitmap picture;
    TVImage view;
};

TEST(VImagePosition, SetPositionXClampsAndAligns)
{
    struct Case {
        const char* name;
        std::int32_t pictureW, zoomIn, zoomOut, x, expected;
    };
    // Worked limits for a 100-pixel control: at 1:1 a 400-wide picture allows 0..300; at 1:3 it
    // shows 300 picture pixels, so 1000 allows up to 700, aligned down to 699; at 4:1 only 25
    // pixels show, so 400 stops at 375; at 3:2 about 66 show and 101 aligns down to 100.
    const Case cases[] = {
        {"a picture narrower than the control always shows from 0", 50, 1, 1, 30, 0},
        {"below 0 becomes 0", 400, 1, 1, -5, 0},
        {"inside the range is kept", 400, 1, 1, 150, 150},
        {"past the end stops at the last full view", 400, 1, 1, 350, 300},
        {"zoom out 3: aligned down to a multiple of 3", 1000, 1, 3, 10, 9},
        {"zoom out 3: the end aligned too", 1000, 1, 3, 900, 699},
        {"magnified 4:1: 25 pixels visible", 400, 4, 1, 390, 375},
        {"a 3:2 zoom aligns to 2", 400, 3, 2, 101, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDravinaBitmap pic;
        EXPECT_TRUE(pic.Create(c.pictureW, 10, 24));
        // A fresh picture and view per case keeps zoom and position from leaking between rows.
        TVImage v;
        v.Bitmap = &pic;
        v.Width = 100;
        v.ZoomIn = c.zoomIn;
        v.ZoomOut = c.zoomOut;
        v.SetPositionX(c.x);
        EXPECT_EQ(v.PositionX, c.expected);
    }
}

TEST(VImagePosition, SetZoomKeepsTheAnchoredPointInPlace)
{
    struct Case {
        const char* name;
        std::int32_t pictureSize, fromIn, fromOut, posX, posY;
        std::int32_t toIn, toOut;
        bool withAnchor;
        TPoint anchor;
        TPoint expected;
    };
    // Without an anchor the control centre (50, 50) is used. Row 6 traced: at 4:1 from (100, 80)
    // the anchor (40, 20) sits over picture point (110, 85); at 1:1 that point must stay under
    // (40, 20), giving (70, 65). Last row: at 2:1 from 350 the centre sees 375, so 1:1 wants 325,
    // clamped to 300.
    const Case cases[] = {
        {"2:1 around the centre of a 100 x 100 control", 400, 1, 1, 0, 0, 2, 1, false, {}, {25, 25}},
        {"2:1 around the top-left corner", 400, 1, 1, 0, 0, 2, 1, true, {0, 0}, {0, 0}},
        {"2:1 around the bottom-right corner", 400, 1, 1, 0, 0, 2, 1, true, {100, 100}, {50, 50}},
        {"1:2 from (100, 100) around the centre", 400, 1, 1, 100, 100, 1, 2, false, {}, {50, 50}},
        {"zooming out past a small picture clamps to 0", 150, 1, 1, 50, 50, 1, 2, false, {}, {0, 0}},
        {"4:1 to 1:1 around (40, 20)", 400, 4, 1, 100, 80, 1, 1, true, {40, 20}, {70, 65}},
        {"the result is aligned to the new zoom out", 400, 1, 1, 101, 101, 1, 3, true, {0, 0}, {99, 99}},
        {"clamped at the far end", 400, 2, 1, 350, 350, 1, 1, false, {}, {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDravinaBitmap pic;
        EXPECT_TRUE(pic.Create(c.pictureSize, c.pictureSize, 24));
        TVImage v;
        v.Bitmap = &pic;
        v.Width = v.Height = 100;
        v.ZoomIn = c.fromIn;
        v.ZoomOut = c.fromOut;
        v.PositionX = c.posX;
        v.PositionY = c.posY;
        v.SetZoom(c.toIn, c.toOut, c.withAnchor ? &c.anchor : nullptr);
        EXPECT_EQ(v.ZoomIn, c.toIn);
        EXPECT_EQ(v.ZoomOut, c.toOut);
        EXPECT_EQ(TPoint({v.PositionX, v.PositionY}), c.expected);
    }
}

TEST_F(ViewFixture, SetZoomIgnoresRatiosWithZeroOrLessAndUnchangedPairs)
{
    setUp(400, 400);
    view.PositionX = 40;
    // Each pair is zero or negative in one part, or equal to the current 1:1, so none may touch
    // zoom, position or InvalidateCount.
    for (auto [in, out] : {std::pair{0, 1}, {1, 0}, {-2, 1}, {2, -1}, {1, 1}}) {
        view.SetZoom(in, out, nullptr);
        EXPECT_EQ(view.ZoomIn, 1);
        EXPECT_EQ(view.ZoomOut, 1);
        EXPECT_EQ(view.PositionX, 40);
        EXPECT_EQ(view.InvalidateCount, 0);
    }
    // The same ratio as another pair still counts as a change.
    view.SetZoom(2, 2, nullptr);
    EXPECT_EQ(view.ZoomIn, 2);
    EXPECT_EQ(view.InvalidateCount, 1);
}

TEST(VImageEvents, PositionOperationsFireInOrder)
{
    struct Case {
        const char* name;
        std::function<void(TVImage&)> act;
        bool positionChanges;
        std::vector<std::string> expected;
    };
    // moved is the sequence when PositionX changes, which never consults the position hook; movedY
    // puts the hook's own call first, as SetPositionY, SetPosition and SetZoom do.
    const std::vector<std::string> moved{"OnPositionChange", "Paint", "Invalidate"};
    const std::vector<std::string> movedY{"PositionChange", "OnPositionChange", "Paint", "Invalidate"};
    // Read together: a real change fires the move events whatever the hook answers; with no
    // change, a true from the hook still fires them; SetPosition() re-clamps without Paint; a zoom
    // whose hook reports no change still paints but skips OnPositionChange.
    const Case cases[] = {
        {"x changed: no position hook", [](TVImage& v) { v.SetPositionX(10); }, true, moved},
        {"x unchanged: nothing", [](TVImage& v) { v.SetPositionX(0); }, true, {}},
        {"y changed: the hook's answer is not used", [](TVImage& v) { v.SetPositionY(10); }, false, movedY},
        {"y unchanged, the hook reports a change", [](TVImage& v) { v.SetPositionY(0); }, true, movedY},
        {"y unchanged, no change reported", [](TVImage& v) { v.SetPositionY(0); }, false, {"PositionChange"}},
        {"both: y changed", [](TVImage& v) { v.SetPosition(10, 10); }, false, movedY},
        {"both: only x changed", [](TVImage& v) { v.SetPosition(10, 0); }, false, moved},
        {"both: nothing changed", [](TVImage& v) { v.SetPosition(0, 0); }, false, {"PositionChange"}},
        {"re-clamp: no paint", [](TVImage& v) { v.SetPosition(); }, true,
         {"PositionChange", "OnPositionChange", "Invalidate"}},
        {"zoom", [](TVImage& v) { v.SetZoom(2, 1, nullptr); }, true, movedY},
        {"zoom, no change reported: still paints", [](TVImage& v) { v.SetZoom(2, 1, nullptr); }, false,
         {"PositionChange", "Paint", "Invalidate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        TDravinaBitmap pic;
        EXPECT_TRUE(pic.Create(400, 400, 24));
        LoggingView v(log);
        v.Bitmap = &pic;
        v.Width = v.Height = 100;
        v.positionChanges = c.positionChanges;
        c.act(v);
        EXPECT_EQ(log.entries, c.expected);
    }
}

TEST(VImageEvents, SettersPaintAtOnceThenInvalidateOnlyWhenTheValueChanges)
{
    EventLog log;
    LoggingView v(log);
    v.SetGrid(true);
    v.SetGrid(true);
    v.SetGridGapX(2.0);
    v.SetGridMark(5);
    v.SetSubVisible(true);
    // SetGrid, SetGridGapX and SetGridMark each paint then invalidate; the repeated SetGrid(true)
    // adds nothing; SetSubVisible only invalidates.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Paint", "Invalidate", "Paint", "Invalidate", "Paint",
                                                      "Invalidate", "Invalidate"}));
    log.entries.clear();
    // Cross lines switched on show with the next paint; switched off, they ask for one.
    v.SetCrossLine(true);
    EXPECT_TRUE(log.entries.empty());
    v.SetCrossLine(false);
    EXPECT_EQ(log.entries, std::vector<std::string>{"Invalidate"});
}

TEST(VImageChild, TakesItsZoomFromTheParentAndIgnoresItsOwnSetters)
{
    TDravinaBitmap pic;
    ASSERT_TRUE(pic.Create(400, 400, 24));
    TVImage parent, child;
    parent.Bitmap = child.Bitmap = &pic;
    parent.Width = parent.Height = child.Width = child.Height = 100;
    child.ParentImage = &parent;
    parent.SetZoom(1, 3, nullptr);
    EXPECT_EQ(child.GetZoomIn(), 1);
    EXPECT_EQ(child.GetZoomOut(), 3);

    // Each of these is ignored on a child: the zoom stays the parent's 1:3, Grid stays off,
    // GridGapX keeps 1.0 and nothing is invalidated.
    child.SetZoom(4, 1, nullptr);
    child.SetGrid(true);
    child.SetGridGapX(7.0);
    child.SetGridColor(0xFF);
    EXPECT_EQ(child.ZoomIn, 1);
    EXPECT_EQ(child.ZoomOut, 3);
    EXPECT_FALSE(child.Grid);
    EXPECT_EQ(child.GridGapX, 1.0);
    EXPECT_EQ(child.InvalidateCount, 0);

    // No clamping for a child, only the alignment to the parent's zoom.
    child.SetPositionX(-7);
    // With the parent at 1:3 positions snap to multiples of 3 but are not clamped: -7 gives -6 and
    // 5000 gives 4998, far past the 400-pixel picture.
    EXPECT_EQ(child.PositionX, -6);
    child.SetPositionY(5000);
    EXPECT_EQ(child.PositionY, 4998);

    // A grandchild follows through its parent.
    TVImage grandchild;
    // The grandchild has no Bitmap or size; only its zoom lookup through two ParentImage links is
    // checked.
    grandchild.ParentImage = &child;
    parent.SetZoom(8, 1, nullptr);
    EXPECT_EQ(grandchild.GetZoomIn(), 8);
}

TEST(VImageMask, SettingAndSwitchingTheMask)
{
    TVImage v;
    v.SetMaskEnabled(true);
    EXPECT_FALSE(v.MaskEnabled);  // no mask to enable
    // The mask is handed to the view and the test never deletes it.
    auto* mask = new TDravinaBitmap;
    v.SetMask(mask);
    v.SetMaskEnabled(true);
    EXPECT_TRUE(v.MaskEnabled);
    v.SetMask(nullptr);  // deletes the mask and switches it off
    EXPECT_EQ(v.Mask, nullptr);
    EXPECT_FALSE(v.MaskEnabled);
}

TEST(VImageSub, EnablingMakesFreshEmptyPictures)
{
    TVImage v;
    v.SetSubEnabled(true);
    ASSERT_NE(v.SubBitmap, nullptr);
    ASSERT_NE(v.SubMaskBitmap, nullptr);
    ASSERT_TRUE(v.SubBitmap->Create(4, 4, 24));
    v.SetSubEnabled(false);
    EXPECT_EQ(v.SubBitmap, nullptr);
    EXPECT_EQ(v.SubMaskBitmap, nullptr);
    // After switching off and on, SubBitmap has no handle, so the 4 x 4 picture made earlier is
    // not reused; none of these switches invalidates.
    v.SetSubEnabled(true);
    EXPECT_EQ(v.SubBitmap->GetHandle(), nullptr);
    EXPECT_EQ(v.InvalidateCount, 0);
}

TEST(VImagePatterns, ShareTheEightOutlinePatternsWhileAViewLives)
{
    // FInstance counts live views, so this test needs no other TVImage alive when it starts.
    ASSERT_EQ(TVImage::FInstance, 0);
    auto first = std::make_unique<TVImage>();
    auto second = std::make_unique<TVImage>();
    EXPECT_EQ(TVImage::FInstance, 2);
    first.reset();
    // With one view still alive the eight shared patterns must remain. Pattern k is 8 x 8 diagonal
    // stripes four pixels wide, shifted by k: for k = 0, (0, 0) is black and (4, 0) white; for k =
    // 1, (3, 0) is already white.
    for (int k = 0; k < 8; ++k) {
        TDravinaBitmap* pattern = TVImage::bmFrameRgn[std::size_t(k)];
        ASSERT_NE(pattern, nullptr);
        ASSERT_EQ(pattern->Width, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(pattern->GetPixel(x, y), (x + y + k) % 8 >= 4 ? clWhite : clBlack) << k << " " << x << "," << y;
    }
    // Dropping the last view brings the count to 0 and leaves every pattern slot null.
    second.reset();
    EXPECT_EQ(TVImage::FInstance, 0);
    for (TDravinaBitmap* pattern : TVImage::bmFrameRgn)
        EXPECT_EQ(pattern, nullptr);
}

TEST(VImageFile, LoadFromFileReportsAPictureThatCouldNotBeLoaded)
{
    testenv::ScratchFolder folder;
    // A file with a bmp name but no picture in it, then one that does not exist; neither load may
    // fire any hook.
    folder.write("broken.bmp", "BM not a picture");
    EventLog log;
    TDravinaBitmap pic;
    LoggingView v(log);
    v.Bitmap = &pic;
    EXPECT_FALSE(v.LoadFromFile(folder.file("broken.bmp")));
    EXPECT_FALSE(v.LoadFromFile(folder.file("missing.bmp")));
    EXPECT_TRUE(log.entries.empty());

    TDravinaBitmap saved;
    ASSERT_TRUE(saved.Create(6, 4, 24));
    ASSERT_TRUE(saved.SaveToFile(folder.file("good.bmp"), imagefile::kBitmap));
    EXPECT_TRUE(v.LoadFromFile(folder.file("good.bmp")));
    EXPECT_EQ(pic.Width, 6);
    // A good load refits the position to the new 6 x 4 picture: hook, OnPositionChange and
    // Invalidate, with no Paint.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"PositionChange", "OnPositionChange", "Invalidate"}));
}

TEST(VImageMessages, MouseEnterAndLeaveFireTheirEvents)
{
    TVImage v;
    std::vector<std::string> seen;
    v.OnMouseEnter = [&](TVImage* s) { seen.push_back(s == &v ? "enter" : "?"); };
    v.OnMouseLeave = [&](TVImage*) { seen.push_back("leave"); };
    v.Dispatch(CM_MOUSEENTER);
    // A message code other than the two mouse ones fires neither event.
    v.Dispatch(0x0200);
    v.Dispatch(CM_MOUSELEAVE);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "leave"}));
}

} // namespace
