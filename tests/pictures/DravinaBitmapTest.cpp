/*
 * Checks the picture class against fixed numbers: row lengths padded to whole 4-byte units, failed
 * and repeated creation, palettes, pixel reads, canvas resizing, scaling, flips and exchange, many
 * of them also counting OnChange calls. Row access is driven through a table of nested begin and
 * end calls, which pins down which slot buffers exist at each depth. Contexts and canvases are
 * taken and released in turn to show that only one may be out at a time. A picture with a context
 * out or rows open refuses to exchange. The last test covers the locked-block bitmap's stride and
 * scan lines.
 */
#include "pictures/Canvas.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/VBitmap.h"
#include "pictures/PictureTestUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace testpictures;

namespace {

// One creation case: the size and depth to ask for, and the row length in bytes the picture must
// then report.
struct SizeCase {
    const char* name;
    std::int32_t width, height;
    int bits;
    std::int64_t bytesPerRow;
};

TEST(DravinaBitmap, CreateGivesSizesAndPaddedRowLength)
{
    // Row lengths round the bits of a row up to whole 4-byte units: 81 pixels at 24 bits are 243
    // bytes, stored as 244; 33 pixels at 1 bit need 5 bytes, stored as 8; 5 pixels at 8 bits need
    // 5, stored as 8.
    const SizeCase cases[] = {
        {"thumbnail", 80, 100, 24, 240},
        {"odd 24-bit width", 81, 1, 24, 244},
        {"one 24-bit pixel", 1, 1, 24, 4},
        {"1-bit ten wide", 10, 3, 1, 4},
        {"1-bit 32 wide", 32, 1, 1, 4},
        {"1-bit 33 wide", 33, 1, 1, 8},
        {"8-bit 5 wide", 5, 2, 8, 8},
        {"8-bit 4 wide", 4, 2, 8, 4},
    };
    for (const auto& c : cases) {
        TDravinaBitmap b;
        int changes = 0;
        // A successful Create must notify exactly once.
        b.OnChange = [&] { ++changes; };
        EXPECT_TRUE(b.Create(c.width, c.height, c.bits)) << c.name;
        EXPECT_EQ(b.Width, c.width) << c.name;
        EXPECT_EQ(b.Height, c.height) << c.name;
        EXPECT_EQ(b.BitsPerPixel, c.bits) << c.name;
        EXPECT_EQ(b.BytesPerRow(), c.bytesPerRow) << c.name;
        EXPECT_EQ(changes, 1) << c.name;
        EXPECT_NE(b.GetHandle(), nullptr) << c.name;
    }
}

TEST(DravinaBitmap, EmptyAndFailedCreationLeaveNothingAllocated)
{
    // A fresh picture has no buffer and depth 0.
    TDravinaBitmap b;
    EXPECT_EQ(b.GetHandle(), nullptr);
    EXPECT_EQ(b.BitsPerPixel, 0);
    ASSERT_TRUE(b.Create(4, 4, 24));
    int changes = 0;
    b.OnChange = [&] { ++changes; };
    // Depth 0, width 0 and depth 16 are each refused. The checks below show that the refusal also
    // drops the 4×4 picture made before, without a notification.
    EXPECT_FALSE(b.Create(4, 4, 0));
    EXPECT_FALSE(b.Create(0, 4, 8));
    EXPECT_FALSE(b.Create(4, 4, 16));
    EXPECT_EQ(b.GetHandle(), nullptr);
    EXPECT_EQ(b.Width, 0);
    EXPECT_EQ(b.Height, 0);
    EXPECT_EQ(changes, 0);
    b.Free();  // freeing an empty picture does nothing
    EXPECT_EQ(b.GetHandle(), nullptr);
}

TEST(DravinaBitmap, PaletteIsWrittenOnlyForEightBits)
{
    // The 8-bit palette passed to Create must read back whole. A second Create without one falls
    // back to the default grey ramp, where entry 200 holds 200 in each channel.
    const auto ramp = rampPalette();
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(2, 2, 8, ramp.data()));
    std::array<RGBQUAD, 256> read{};
    b.GetColors(0, 256, read.data());
    EXPECT_EQ(read, ramp);
    ASSERT_TRUE(b.Create(2, 2, 8));
    b.GetColors(0, 256, read.data());
    EXPECT_EQ(read[200], (RGBQUAD{200, 200, 200, 0}));  // the default grey ramp
    RGBQUAD one{1, 2, 3, 0};
    // PutColors and GetColors work on a range: the one entry written at index 7 reads back into
    // the first element of the output array.
    b.PutColors(7, 1, &one);
    b.GetColors(7, 1, read.data());
    EXPECT_EQ(read[0], one);
}

TEST(DravinaBitmap, CreateIfResizedKeepsAPictureOfTheSameSize)
{
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(100, 50, 24));
    setValue(b, 3, 3, 0x123456);
    int changes = 0;
    b.OnChange = [&] { ++changes; };
    // At the same size the picture and its pixels are kept even though the depth differs (24 is
    // kept where 1 was asked for), and no notification fires. A new size recreates the picture at
    // the asked depth and notifies once.
    EXPECT_TRUE(b.CreateIfResized(100, 50, 1));
    EXPECT_EQ(b.BitsPerPixel, 24);
    EXPECT_EQ(value(b, 3, 3), 0x123456u);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(b.CreateIfResized(10, 50, 8));
    EXPECT_EQ(b.BitsPerPixel, 8);
    EXPECT_EQ(changes, 1);
}

TEST(DravinaBitmap, GetPixelGivesIndexesAndRedLowColours)
{
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(2, 1, 24));
    // 24-bit rows store blue, green and red in that order, and pixel 1 starts at byte 3. GetPixel
    // packs them red-low: 0x30 + 0x20·256 + 0x10·65536. At 8 bits it gives the palette index.
    std::uint8_t* row = b.GetHandle()->row(0);
    row[3] = 0x10;  // blue
    row[4] = 0x20;  // green
    row[5] = 0x30;  // red
    EXPECT_EQ(b.GetPixel(1, 0), 0x30u + 0x20u * 256u + 0x10u * 65536u);
    ASSERT_TRUE(b.Create(2, 1, 8));
    setValue(b, 1, 0, 201);
    EXPECT_EQ(b.GetPixel(1, 0), 201u);
}

TEST(DravinaBitmap, ResizeCanvasAndScaleRefuseEmptySizesAndNeverCreatedPictures)
{
    TDravinaBitmap b;
    int changes = 0;
    b.OnChange = [&] { ++changes; };
    // A picture that was never created has no depth: nothing to make.
    EXPECT_FALSE(b.ResizeCanvas(10, 10, clWhite));
    EXPECT_FALSE(b.Scale(10, 10, false));
    EXPECT_EQ(b.GetHandle(), nullptr);
    ASSERT_TRUE(b.Create(4, 4, 8));
    changes = 0;
    // Zero widths or heights are refused before anything changes, so nothing is notified.
    EXPECT_FALSE(b.ResizeCanvas(0, 10, clWhite));
    EXPECT_FALSE(b.Scale(10, 0, false));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(b.ResizeCanvas(4, 4, clWhite));  // same size: nothing done, still notified
    // Scaling to the same size also succeeds, and both same-size calls count as changes, which
    // makes 2.
    EXPECT_TRUE(b.Scale(4, 4, true));
    EXPECT_EQ(changes, 2);
}

TEST(DravinaBitmap, ResizeCanvasKeepsTheTopLeftFillsTheRestAndKeepsTheRegion)
{
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(100, 50, 24));
    fillPattern(b);
    // The old bytes are read with rows 300 bytes apart (100 pixels × 3, already a multiple of 4).
    const std::vector<std::uint8_t> before = pixelBytes(b);
    ASSERT_TRUE(b.SetRegion(Region::fromRect({5, 5, 20, 20}), 1));
    ASSERT_TRUE(b.ResizeCanvas(60, 80, clWhite));
    EXPECT_EQ(b.Width, 60);
    EXPECT_EQ(b.Height, 80);
    bool same = true;
    // The first 60 columns of the first 50 rows must hold the old bytes. Columns 60..99 are cut
    // away, and rows 50..79 are new and filled with white.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x)
            for (int c = 0; c < 3; ++c)
                same = same && b.GetHandle()->row(y)[x * 3 + c] == before[std::size_t(y * 300 + x * 3 + c)];
    EXPECT_TRUE(same);
    for (int y = 50; y < 80; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(value(b, x, y), 0xFFFFFFu) << x << "," << y;
    // The region set before the resize survives with the same bounds.
    std::unique_ptr<Region> region = b.GetRegion(false);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->bounds(), (TRect{5, 5, 20, 20}));
}

TEST(DravinaBitmap, ScaleResizesTheContent)
{
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(2, 2, 8));
    setValue(b, 0, 0, 1);
    setValue(b, 1, 0, 2);
    setValue(b, 0, 1, 3);
    setValue(b, 1, 1, 4);
    // Each source pixel must end up over a 2×3 block: (3, 0) still shows source (1, 0), (1, 2)
    // shows source (0, 0), and row 3 starts the second source row.
    ASSERT_TRUE(b.Scale(4, 6, false));
    EXPECT_EQ(b.Width, 4);
    EXPECT_EQ(b.Height, 6);
    EXPECT_EQ(value(b, 0, 0), 1u);
    EXPECT_EQ(value(b, 3, 0), 2u);
    EXPECT_EQ(value(b, 1, 2), 1u);
    EXPECT_EQ(value(b, 0, 3), 3u);
    EXPECT_EQ(value(b, 3, 5), 4u);
}

TEST(DravinaBitmap, RowAccessNests)
{
    TDravinaBitmap b;
    // Without a buffer there is nothing to read, and the failed call must not open a level.
    EXPECT_FALSE(b.BeginRowAccess());  // not allocated
    EXPECT_EQ(b.RowAccessDepth, 0);
    ASSERT_TRUE(b.Create(10, 3, 24));

    struct Step {
        const char* what;
        int begin;  // slots to ask for; 0 means EndRowAccess
        bool result;
        int depth;
        bool slot0, slot1;  // whether GetRow works through slots 0 and 1
    };
    // The table's rules: a nested level may ask for no more slots than the outer level opened.
    // Closing a nested level keeps the buffers, and closing the last one frees them. Extra closes
    // stay at depth 0. A refused call leaves the depth as it was, and twelve slots exceed the
    // limit of eleven.
    const Step steps[] = {
        {"outer level, one slot", 1, true, 1, true, false},
        {"nested level, one slot", 1, true, 2, true, false},
        {"nested level asking for two slots fails", 2, false, 2, true, false},
        {"close the nested level: buffers stay", 0, true, 1, true, false},
        {"close the outer level: buffers go", 0, true, 0, false, false},
        {"closing once more keeps depth 0", 0, true, 0, false, false},
        {"outer level with two slots", 2, true, 1, true, true},
        {"nested one-slot level in a two-slot one", 1, true, 2, true, true},
        {"nested two-slot level", 2, true, 3, true, true},
        {"more than eleven slots", 12, false, 3, true, true},
    };
    for (const auto& s : steps) {
        if (s.begin == 0)
            b.EndRowAccess();
        else
            EXPECT_EQ(b.BeginRowAccess(s.begin), s.result) << s.what;
        // GetRow returns a buffer only through slots that exist at the current depth.
        EXPECT_EQ(b.RowAccessDepth, s.depth) << s.what;
        EXPECT_EQ(b.GetRow(0, 0) != nullptr, s.slot0) << s.what;
        EXPECT_EQ(b.GetRow(0, 1) != nullptr, s.slot1) << s.what;
    }
}

TEST(DravinaBitmap, BuffersOfAnOuterLevelAreNotUsedForLongerRows)
{
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(4, 2, 8));
    ASSERT_TRUE(b.BeginRowAccess());
    ASSERT_TRUE(b.BeginRowAccess());
    // Re-creating closes one level; the outer one keeps its 4-byte buffer.
    ASSERT_TRUE(b.Create(400, 2, 24));
    // GetRow and PutRow refuse rather than use the outer level's 4-byte buffer for rows that are
    // now 1200 bytes long (400 × 3).
    EXPECT_EQ(b.RowAccessDepth, 1);
    EXPECT_EQ(b.GetRow(0), nullptr);
    EXPECT_FALSE(b.PutRow(0));
    b.EndRowAccess();
    // Once every level is closed, a new level gets buffers sized for the new rows.
    ASSERT_TRUE(b.BeginRowAccess());
    EXPECT_NE(b.GetRow(1), nullptr);
    b.EndRowAccess();
}

TEST(DravinaBitmap, TwoSlotsHoldTwoRowsAtOnce)
{
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(3, 2, 8));
    setValue(b, 0, 0, 11);
    setValue(b, 0, 1, 22);
    ASSERT_TRUE(b.BeginRowAccess(2));
    // Slot 0 holds a copy of row 0 and slot 1 a copy of row 1 at the same time. Swapping their
    // first bytes and writing both back must swap the stored pixels.
    std::uint8_t* a = b.GetRow(0, 0);
    std::uint8_t* c = b.GetRow(1, 1);
    ASSERT_TRUE(a && c);
    std::swap(a[0], c[0]);
    EXPECT_TRUE(b.PutRow(0, 0));
    EXPECT_TRUE(b.PutRow(1, 1));
    EXPECT_FALSE(b.PutRow(2, 0));  // outside the picture
    b.EndRowAccess();
    EXPECT_EQ(value(b, 0, 0), 22u);
    EXPECT_EQ(value(b, 0, 1), 11u);
}

TEST(DravinaBitmap, OneContextOrCanvasAtATime)
{
    TDravinaBitmap b;
    EXPECT_EQ(b.GetDC(), nullptr);  // nothing to draw into
    ASSERT_TRUE(b.Create(4, 4, 24));
    // While the context is out, DCOut is 1, and neither a second context nor a canvas is handed
    // out.
    DrawContext* dc = b.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(b.DCOut, 1);
    EXPECT_EQ(b.GetDC(), nullptr);
    EXPECT_EQ(b.GetCanvas(), nullptr);
    b.ReleaseDC(nullptr);  // clears the flag even without a context
    EXPECT_EQ(b.DCOut, 0);
    TCanvas* canvas = b.GetCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(b.GetDC(), nullptr);
    // The canvas draws through the picture. LineTo from 0 to 3 leaves out x 3, so x 2 is the pixel
    // checked.
    canvas->Pen.Color = RGBColor(255, 0, 0);
    canvas->MoveTo(0, 0);
    canvas->LineTo(3, 0);
    // Releasing the canvas also clears the flag, so a new GetDC works again.
    b.ReleaseCanvas(canvas);
    EXPECT_EQ(b.DCOut, 0);
    EXPECT_EQ(b.GetPixel(2, 0), RGBColor(255, 0, 0));
    EXPECT_NE(b.GetDC(), nullptr);
}

TEST(DravinaBitmap, FillRectPaintsOnlyTheRectangleAndKeepsTheRegion)
{
    TDravinaBitmap b;
    ASSERT_TRUE(b.Create(10, 10, 8));
    ASSERT_TRUE(b.SetRegion(Region::fromRect({0, 0, 3, 3}), 1));
    // Index 9 lands only inside [2,6)×[2,5), and every other pixel stays 0.
    b.FillRect(PaletteIndex(9), {2, 2, 6, 5});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(value(b, x, y), (x >= 2 && x < 6 && y >= 2 && y < 5) ? 9u : 0u) << x << "," << y;
    // GetRegion(true) returns the region and removes it from the picture, as the next call shows.
    std::unique_ptr<Region> region = b.GetRegion(true);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->bounds(), (TRect{0, 0, 3, 3}));
    EXPECT_EQ(b.GetRegion(false), nullptr);  // removed by the query
}

TEST(DravinaBitmap, FlipAndMirrorOnEveryDepth)
{
    for (int bits : {1, 8, 24}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        TDravinaBitmap b, original;
        // Width 13 is not a multiple of 8, so 1-bit rows end in a partly used byte that mirroring
        // must handle.
        const bool made = b.Create(13, 5, bits) && original.Create(13, 5, bits);
        EXPECT_TRUE(made);
        if (!made)
            continue;
        fillPattern(b);
        fillPattern(original);
        // Flip followed by Mirror turns the picture half round: pixel (x, y) must hold what the
        // original had at (12 − x, 4 − y).
        EXPECT_TRUE(b.Flip());
        EXPECT_TRUE(b.Mirror());
        std::string wrong; // the first pixel not where the turn puts it
        for (int y = 0; y < 5 && wrong.empty(); ++y)
            for (int x = 0; x < 13 && wrong.empty(); ++x)
                if (value(b, x, y) != value(original, 12 - x, 4 - y))
                    wrong = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(wrong, "");
    }
    TDravinaBitmap empty;
    EXPECT_FALSE(empty.Flip());
    EXPECT_FALSE(empty.Mirror());
}

TEST(DravinaBitmap, ExchangeTradesPicturesWithoutCopyingAndTellsBoth)
{
    TDravinaBitmap a, b;
    ASSERT_TRUE(a.Create(7, 5, 24));
    ASSERT_TRUE(b.Create(3, 2, 8));
    fillPattern(a);
    fillPattern(b, 4);
    a.Tag = 1;
    b.Tag = 2;
    const std::vector<std::uint8_t> aBytes = pixelBytes(a), bBytes = pixelBytes(b);
    // Keeps the address of a's pixel buffer, to show that the exchange moves buffers instead of
    // copying them.
    const std::uint8_t* aPixels = a.GetHandle()->pixels.get();
    int aChanges = 0, bChanges = 0;
    a.OnChange = [&] { ++aChanges; };
    b.OnChange = [&] { ++bChanges; };

    // Width, height, depth, Tag and the buffer trade places, and each side is notified once.
    ASSERT_TRUE(a.Exchange(b));
    EXPECT_EQ(a.Width, 3);
    EXPECT_EQ(a.Height, 2);
    EXPECT_EQ(a.BitsPerPixel, 8);
    EXPECT_EQ(b.Width, 7);
    EXPECT_EQ(b.BitsPerPixel, 24);
    EXPECT_EQ(a.Tag, 2);
    EXPECT_EQ(b.Tag, 1);
    EXPECT_EQ(pixelBytes(a), bBytes);
    EXPECT_EQ(pixelBytes(b), aBytes);
    EXPECT_EQ(b.GetHandle()->pixels.get(), aPixels);
    EXPECT_EQ(aChanges, 1);
    EXPECT_EQ(bChanges, 1);

    // Not while a context is out or rows are being read: nothing changes.
    DrawContext* dc = a.GetDC();
    ASSERT_NE(dc, nullptr);
    // A context out on either side blocks the exchange, whichever side calls, and so do open rows
    // on b.
    EXPECT_FALSE(a.Exchange(b));
    EXPECT_FALSE(b.Exchange(a));
    a.ReleaseDC(dc);
    ASSERT_TRUE(b.BeginRowAccess());
    EXPECT_FALSE(a.Exchange(b));
    b.EndRowAccess();
    // After the refused calls, a still has b's old width and b still holds a's old buffer.
    EXPECT_EQ(a.Width, 3);
    EXPECT_EQ(b.GetHandle()->pixels.get(), aPixels);

    // With an empty picture: the other one becomes empty.
    TDravinaBitmap empty;
    // Exchanging with a never-created picture moves b's picture across and leaves b without a
    // buffer.
    ASSERT_TRUE(empty.Exchange(b));
    EXPECT_EQ(empty.Width, 7);
    EXPECT_EQ(b.Width, 0);
    EXPECT_EQ(b.GetHandle(), nullptr);
}

TEST(DravinaBitmap, DeleteBitmapClearsThePointer)
{
    TDravinaBitmap* none = nullptr;
    // A null pointer is accepted and left null; a live picture is deleted and the pointer is set
    // to null.
    DeleteBitmap(none);
    EXPECT_EQ(none, nullptr);
    auto* b = new TDravinaBitmap;
    ASSERT_TRUE(b->Create(2, 2, 24));
    DeleteBitmap(b);
    EXPECT_EQ(b, nullptr);
}

TEST(VBitmap, StrideAndBlock)
{
    TVBitmap v;
    // A 10-pixel 1-bit row needs 2 bytes, padded to a stride of 4; at 24 bits, 30 bytes become 32.
    ASSERT_TRUE(v.Create(10, 4, 1));
    EXPECT_EQ(v.Stride, 4);
    EXPECT_EQ(v.Bits, nullptr);  // not locked yet
    // Lock hands out the block zero-filled: the first 16 bytes cover all 4 rows.
    std::uint8_t* bits = v.Lock();
    ASSERT_NE(bits, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bits[i], 0);
    v.Fill(0xAA);
    EXPECT_EQ(v.ScanLine(3)[3], 0xAA);
    // Rows run top-down, Stride apart: row 2 starts 2 × 4 = 8 bytes into the block.
    EXPECT_EQ(v.ScanLine(2), bits + 8);
    // Unlock clears Bits again, and after Free there is nothing to lock.
    v.Unlock();
    EXPECT_EQ(v.Bits, nullptr);
    ASSERT_TRUE(v.Create(10, 4, 24));
    EXPECT_EQ(v.Stride, 32);
    v.Free();
    EXPECT_EQ(v.Lock(), nullptr);
}

} // namespace
