/*
 * Tests writing and reading layer stacks. The layout checked here is a count, then the current
 * index, then one record per layer: a name length and the name, then the visible and has-mask
 * bytes, the width, the height and the depth. After that come a picture block and, when the layer
 * has a mask, a mask block, each prefixed by its stored length. Stacks are written from a view and
 * read back, cut to a rectangle, read with and without a given palette, and damaged one field at a
 * time. Each refused read must leave the view's own layers, pixels and palette as they were.
 */
#include "kit/LayerFile.h"

#include "kit/LayerFileSamples.h"
#include "kit/LayerStack.h"
#include "pictures/CompressedBlock.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace layersamples;
using namespace viewtest;

namespace {

// The program's set-up: Background 800 x 100 at 24 bits, then "Fancy".
struct ProgramStack {
    // The picture is 800 x 100 inside a 200 x 100 control. Its Background is white and has no
    // mask, and AddLayer puts a white 24-bit "Fancy" layer with a mask above it.
    ProgramStack() : s(800, 100, 200, 100)
    {
        s.view.Bitmap->FillRect(clWhite, {0, 0, 800, 100});
        s.view.AddLayer("Fancy", 800, 100, 24, 0xFFFFFF, nullptr);
    }
    LayerStack s;
};

// ReadBlock reads the block's length prefix and then its bytes. If the read fails the vector is
// emptied, so callers can detect failure from a size of zero.
std::vector<std::uint8_t> ReadRows(platform::MemoryStream& in, std::size_t length)
{
    std::vector<std::uint8_t> rows(length);
    if (!ReadBlock(in, rows.data(), length, kBlockZlib))
        rows.clear();
    return rows;
}

TEST(LayerFile, TheProgramsStackFieldByField)
{
    ProgramStack p;
    platform::MemoryStream in(Saved(p.s.view));
    std::uint32_t count = 0, current = 0, length = 0, width = 0, height = 0;
    std::uint8_t visible = 0, hasMask = 0, bits = 0;
    std::string name;
    ASSERT_TRUE(in.readU32(count) && in.readU32(current));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(current, 1u);

    ASSERT_TRUE(in.readU32(length) && in.readString(name, length));
    // 10 is the length of "Background". It has no terminator.
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(name, "Background");
    ASSERT_TRUE(in.readU8(visible) && in.readU8(hasMask) && in.readU32(width) && in.readU32(height) && in.readU8(bits));
    EXPECT_EQ(std::vector<int>({visible, hasMask, int(width), int(height), bits}),
              std::vector<int>({1, 0, 800, 100, 24}));
    // White rows compress: the block is shorter than its 2,400 x 100 bytes
    // and inflates to exactly that many.
    const std::int64_t at = in.position();
    // This reads the stored length only to check it, then seeks back to the same position so that
    // ReadRows finds the block from its length prefix.
    std::uint32_t stored = 0;
    ASSERT_TRUE(in.readU32(stored) && in.seek(at));
    // 800 pixels times 3 bytes is 2,400 bytes, which is already a multiple of 4, so the rows have
    // no padding. A stored length below 240,000 means the block was compressed.
    EXPECT_LT(stored, 2400u * 100u);
    const std::vector<std::uint8_t> background = ReadRows(in, 2400 * 100);
    ASSERT_EQ(background.size(), 2400u * 100u);
    EXPECT_EQ(background.front(), 0xFF);

    ASSERT_TRUE(in.readU32(length) && in.readString(name, length));
    EXPECT_EQ(name, "Fancy");
    ASSERT_TRUE(in.readU8(visible) && in.readU8(hasMask) && in.readU32(width) && in.readU32(height) && in.readU8(bits));
    EXPECT_EQ(std::vector<int>({visible, hasMask, int(width), int(height), bits}),
              std::vector<int>({1, 1, 800, 100, 24}));
    // Next comes Fancy's picture block, then its mask block, because Fancy's has-mask byte is 1.
    EXPECT_EQ(ReadRows(in, 2400 * 100).size(), 2400u * 100u);
    // A 1-bit mask 800 wide: rows of 100 bytes, all set (white).
    const std::vector<std::uint8_t> mask = ReadRows(in, 100 * 100);
    ASSERT_EQ(mask.size(), 100u * 100u);
    // Byte 5050 is row 50, byte 50 of the mask, which is well inside the picture. All its bits are
    // set.
    EXPECT_EQ(mask[5050], 0xFF);
    // Nothing follows the last mask block.
    EXPECT_EQ(in.remaining(), 0);
}

// The pixel values change with x and y, so zlib cannot make the 5 x 2 picture smaller and the
// writer stores it raw.
TEST(LayerFile, RowsThatDoNotShrinkAreStoredRaw)
{
    TVLayerImage view;
    ASSERT_TRUE(view.Bitmap->Create(5, 2, 24));
    paintPixels(*view.Bitmap, [](std::int32_t x, std::int32_t y) {
        return RGBColor(std::uint8_t(x * 51), std::uint8_t(y * 97 + 13), std::uint8_t(x * y * 71 + 5));
    });
    const std::vector<std::uint8_t> bytes = Saved(view);
    // count, current, name "Background", flags, size, depth, then the block:
    // rows of 16 bytes (15 rounded up), stored as they are.
    const std::size_t blockAt = 4 + 4 + 4 + 10 + 1 + 1 + 4 + 4 + 1;
    // The stream ends right after the block: a 4-byte length, then two rows of 15 bytes each
    // padded to 16.
    ASSERT_EQ(bytes.size(), blockAt + 4 + 32);
    // The length is a little-endian u32, so its first byte holds 32.
    EXPECT_EQ(bytes[blockAt], 32);
    // The second row starts 16 bytes after the first, which shows the padded row width is stored
    // rather than the 15 meaningful bytes.
    EXPECT_EQ(bytes[blockAt + 4 + 16], view.Bitmap->GetHandle()->row(1)[0]);
}

// Each read layer must have exactly the rectangle's size. Read pixel (x, y) is compared with
// written pixel (x + Left, y + Top). Masks are compared only where the written layer has one.
void expectSameLayers(TVLayerImage& read, TVLayerImage& written, const TRect& rect)
{
    ASSERT_EQ(read.Layers.size(), written.Layers.size());
    EXPECT_EQ(read.LayerIndex, written.LayerIndex);
    for (std::size_t i = 0; i < read.Layers.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "layer " << i);
        const TVLayer& a = *read.Layers[i];
        const TVLayer& b = *written.Layers[i];
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_EQ(a.Visible, b.Visible);
        EXPECT_EQ(a.HasMask, b.HasMask);
        ASSERT_EQ(a.Bitmap->Width, rect.Width());
        ASSERT_EQ(a.Bitmap->Height, rect.Height());
        EXPECT_EQ(a.Bitmap->BitsPerPixel, b.Bitmap->BitsPerPixel);
        EXPECT_EQ(a.PreviewBitmap->Width, TVLayer::kPreviewSize);
        for (std::int32_t y = 0; y < rect.Height(); ++y)
            for (std::int32_t x = 0; x < rect.Width(); ++x) {
                ASSERT_EQ(a.Bitmap->GetPixel(x, y), b.Bitmap->GetPixel(x + rect.Left, y + rect.Top)) << x << "," << y;
                if (b.MaskBitmap) {
                    ASSERT_EQ(a.MaskBitmap->GetPixel(x, y), b.MaskBitmap->GetPixel(x + rect.Left, y + rect.Top))
                        << x << "," << y;
                }
            }
    }
    // The view's Bitmap, CurrentMask and CurrentVisible must refer to the current layer's own
    // objects, not to copies of them.
    const TVLayer& current = *read.Layers[std::size_t(read.LayerIndex)];
    EXPECT_EQ(read.Bitmap, current.Bitmap.get());
    EXPECT_EQ(read.CurrentMask, current.MaskBitmap.get());
    EXPECT_EQ(read.CurrentVisible, current.Visible != 0);
}

// Three layers of distinct pixels, the middle one hidden and current.
struct ThreeLayers {
    // The top layer is repainted with the coordinates swapped, so that no two layers share their
    // pixels. The middle layer is then made current, and hidden through the start-then-change pair
    // of calls.
    ThreeLayers() : s(40, 30, 40, 30)
    {
        paintPixels(*s.view.Bitmap, colourOf);
        s.threeLayers();
        paintPixels(*s.view.Bitmap, [](std::int32_t x, std::int32_t y) { return colourOf(y, x); });
        s.view.SetIndex(1);
        s.view.StartLayerVisibleChange(1, false);
        s.view.LayerVisibleChange(1, false);
    }
    LayerStack s;
};

TEST(LayerFile, RoundTripOfAWholeStack)
{
    ThreeLayers t;
    const std::vector<std::uint8_t> bytes = Saved(t.s.view);
    ASSERT_FALSE(bytes.empty());
    TVLayerImage read;
    platform::MemoryStream in(bytes);
    ASSERT_TRUE(read.LoadFromLayerFile(in, nullptr));
    // Nothing left over means the reader consumed each block exactly.
    EXPECT_EQ(in.remaining(), 0);
    expectSameLayers(read, t.s.view, {0, 0, 40, 30});
    // The composites are rebuilt: the Background's own picture below.
    EXPECT_EQ(read.Lower, read.Layers[0]->Bitmap.get());
    // After the read, Lower points at the Background layer's own bitmap rather than a built
    // composite.
    EXPECT_TRUE(read.LowerShared);
    EXPECT_EQ(read.Upper, read.Layers[2]->Bitmap.get());
    // Writing what was read gives the same bytes.
    EXPECT_EQ(Saved(read), bytes);
}

TEST(LayerFile, TheProgramsStackReadsBackWithFancyCurrent)
{
    ProgramStack p;
    // The mask is black for x < 400 and white from x = 400 on. The read checks that edge at pixels
    // 399 and 400.
    paintPixels(*p.s.view.CurrentMask, [](std::int32_t x, std::int32_t) { return x < 400 ? 0u : 1u; });
    TVLayerImage read;
    platform::MemoryStream in(Saved(p.s.view));
    ASSERT_TRUE(read.LoadFromLayerFile(in, nullptr));
    EXPECT_EQ(read.LayerIndex, 1);
    EXPECT_EQ(read.Layers[1]->Name, "Fancy");
    EXPECT_EQ(read.Lower, read.Layers[0]->Bitmap.get());
    EXPECT_EQ(read.CurrentMask->GetPixel(399, 50), clBlack);
    EXPECT_EQ(read.CurrentMask->GetPixel(400, 50), clWhite);
}

TEST(LayerFile, RoundTripOfARectangle)
{
    ThreeLayers t;
    // This rectangle gives layers of 25 x 27 pixels, offset by (10, 3).
    const TRect rect{10, 3, 35, 30};
    platform::MemoryStream out;
    ASSERT_TRUE(t.s.view.SaveToLayerFile(out, rect));
    TVLayerImage read;
    // Writing left the position at the end of the stream, so it has to be rewound before reading.
    out.seek(0);
    ASSERT_TRUE(read.LoadFromLayerFile(out, nullptr));
    expectSameLayers(read, t.s.view, rect);

    // The program's stack cut to (10, 0, 110, 100): 100 x 100 pictures.
    ProgramStack p;
    platform::MemoryStream program;
    // Columns 10 to 109 of the 800-pixel-wide stack, which is 100 pixels wide.
    ASSERT_TRUE(p.s.view.SaveToLayerFile(program, TRect{10, 0, 110, 100}));
    program.seek(0);
    ASSERT_TRUE(read.LoadFromLayerFile(program, nullptr));
    ASSERT_EQ(read.Layers.size(), 2u);
    for (const auto& layer : read.Layers) {
        EXPECT_EQ(layer->Bitmap->Width, 100);
        EXPECT_EQ(layer->Bitmap->Height, 100);
    }
}

// In an 8-bit stack the masks are 8 bits as well, holding 0 and 255. The stored pixels are palette
// indexes, so their colours come from the palette passed to the read, or from the view's palette
// when none is passed.
TEST(LayerFile, EightBitStacksReadWithTheGivenOrTheViewsPalette)
{
    std::array<RGBQUAD, 256> palette{}, other{};
    for (int i = 0; i < 256; ++i) {
        palette[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i / 2), std::uint8_t(255 - i), 0};
        other[std::size_t(i)] = {std::uint8_t(255 - i), 0, std::uint8_t(i), 0};
    }
    TVLayerImage view;
    ASSERT_TRUE(view.Bitmap->Create(6, 5, 8, palette.data()));
    view.Bitmap->FillRect(PaletteIndex(4), {0, 0, 6, 5});
    ASSERT_EQ(view.AddLayer("A", 6, 5, 8, PaletteIndex(40), palette.data()), 1);
    paintPixels(*view.CurrentMask, [](std::int32_t x, std::int32_t) { return x < 3 ? 0u : 255u; });
    const std::vector<std::uint8_t> bytes = Saved(view);

    TVLayerImage read;
    platform::MemoryStream in(bytes);
    ASSERT_TRUE(read.LoadFromLayerFile(in, other.data()));
    EXPECT_EQ(read.Palette, other);
    EXPECT_EQ(read.Bitmap->BitsPerPixel, 8);
    EXPECT_EQ(read.CurrentMask->BitsPerPixel, 8);
    // Index 40, the fill of layer "A", reads back as the current layer's pixel.
    EXPECT_EQ(read.Bitmap->GetPixel(1, 1), 40u);
    EXPECT_EQ(read.CurrentMask->GetPixel(1, 1), 0u);
    EXPECT_EQ(read.CurrentMask->GetPixel(4, 1), 255u);
    RGBQUAD entry{};
    read.Bitmap->GetColors(7, 1, &entry);
    EXPECT_EQ(entry, other[7]);

    // Without a palette the view's own is used.
    TVLayerImage again;
    again.Palette = palette;
    platform::MemoryStream second(bytes);
    ASSERT_TRUE(again.LoadFromLayerFile(second, nullptr));
    again.Layers[0]->Bitmap->GetColors(7, 1, &entry);
    EXPECT_EQ(entry, palette[7]);
}

TEST(LayerFile, StacksThatWouldNotReadBackAreNotWritten)
{
    TVLayerImage unallocated;
    platform::MemoryStream out;
    // An empty out.size() shows the refusal comes before any byte is written.
    EXPECT_FALSE(unallocated.SaveToLayerFile(out));
    EXPECT_EQ(out.size(), 0);

    ThreeLayers t;
    EXPECT_FALSE(t.s.view.SaveToLayerFile(out, TRect{5, 5, 5, 10}));  // empty
    // A name one character over kMaxLayerNameLength is refused. The next line restores a valid
    // name so that only the mask depth is wrong below.
    t.s.view.Layers[2]->Name = std::string(kMaxLayerNameLength + 1, 'n');
    EXPECT_FALSE(t.s.view.SaveToLayerFile(out));
    t.s.view.Layers[2]->Name = "ok";
    // The layer is 24 bits, so an 8-bit mask does not match its depth.
    t.s.mask(2).Create(40, 30, 8);  // a mask of the wrong depth
    EXPECT_FALSE(t.s.view.SaveToLayerFile(out));
    EXPECT_EQ(out.size(), 0);

    // A failing write is reported.
    ThreeLayers good;
    platform::MemoryStream full;
    // The stream refuses writes past 100 bytes, so the save runs out of room partway through.
    full.setWriteLimit(100);
    EXPECT_FALSE(good.s.view.SaveToLayerFile(full));
}

// Saving to a path replaces the file only after a full write. A failed save leaves the earlier
// bytes on disk, and a failed load leaves the view as it was, still 8 pixels wide.
TEST(LayerFile, SavingToAPathReplacesTheFileOnlyWhenAllWasWritten)
{
    testenv::ScratchFolder folder;
    const std::string path = folder.file("stack.lyr");
    ThreeLayers t;
    ASSERT_TRUE(t.s.view.SaveToLayerFile(path));
    TVLayerImage read;
    ASSERT_TRUE(read.LoadFromLayerFile(path, nullptr));
    expectSameLayers(read, t.s.view, {0, 0, 40, 30});
    const std::string before = folder.read("stack.lyr");

    TVLayerImage unallocated;
    EXPECT_FALSE(unallocated.SaveToLayerFile(path));
    EXPECT_EQ(folder.read("stack.lyr"), before);
    EXPECT_TRUE(t.s.view.SaveToLayerFile(path, TRect{0, 0, 8, 8}));
    ASSERT_TRUE(read.LoadFromLayerFile(path, nullptr));
    EXPECT_EQ(read.Bitmap->Width, 8);

    // The folder "missing" does not exist, so the file cannot be created.
    EXPECT_FALSE(t.s.view.SaveToLayerFile(folder.file("missing/stack.lyr")));
    EXPECT_FALSE(read.LoadFromLayerFile(folder.file("absent.lyr"), nullptr));
    EXPECT_EQ(read.Bitmap->Width, 8);
}

// A view with layers of its own, which a failed read must leave alone.
struct Reader {
    // The view is 8 x 6 with three layers and the middle one current. A failed load must leave
    // these untouched.
    Reader() : s(8, 6, 8, 6)
    {
        s.threeLayers();
        s.view.SetIndex(1);
    }
    bool load(const std::vector<std::uint8_t>& bytes)
    {
        platform::MemoryStream in(bytes);
        return s.view.LoadFromLayerFile(in, nullptr);
    }
    LayerStack s;
};

TEST(LayerFile, ASmallStackReadsWhole)
{
    for (std::uint32_t count : {1u, 2u, 3u}) {
        SCOPED_TRACE(count);
        Reader r;
        StackSpec spec = SmallStack(count);
        spec.current = 0;
        // SmallStack layers are 3 x 2, hence the expected width of 3.
        EXPECT_TRUE(r.load(StackBytes(spec)));
        EXPECT_EQ(r.s.view.Layers.size(), count);
        EXPECT_EQ(r.s.view.LayerIndex, 0);
        EXPECT_EQ(r.s.view.Bitmap->Width, 3);
        if (!r.s.view.Layers.empty()) {
            EXPECT_EQ(r.s.view.Layers[0]->Name, "Background");
        }
    }
}

// Every proper prefix of a raw stack and of a compressed one must be refused. The same Reader is
// reused across all lengths, so any change made by an earlier prefix would still show at every
// later check. The whole file must read at the end.
TEST(LayerFile, AFileCutShortAnywhereIsRefusedAndTheLayersStay)
{
    ThreeLayers compressed;
    for (const std::vector<std::uint8_t>& bytes : {StackBytes(SmallStack(3)), Saved(compressed.s.view)}) {
        Reader r;
        const ViewSnapshot before(r.s.view);
        // The lengths read as whole, the lengths that changed the view.
        std::vector<std::size_t> read, changed;
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            if (r.load({bytes.begin(), bytes.begin() + std::ptrdiff_t(length)}))
                read.push_back(length);
            // The snapshot holds the layer pointers as well as the names and pixels, so even
            // replacing a layer with an equal copy counts as a change.
            if (!(ViewSnapshot(r.s.view) == before))
                changed.push_back(length);
        }
        EXPECT_EQ(read, std::vector<std::size_t>{});
        EXPECT_EQ(changed, std::vector<std::size_t>{});
        EXPECT_TRUE(r.load(bytes));
    }
}

// ReadLayerStack reports why it refused each damaged stack. For example, a current index of 2 in a
// stack of 2 is refused, so the index must be below the count. A count of 99 passes the count
// check and fails the size limit instead, while 100 fails the count check.
TEST(LayerFile, DamagedStacksAreRefusedForWhatIsWrong)
{
    using Damage = std::function<void(StackSpec&)>;
    struct Row {
        const char* name;
        Damage damage;
        LayerFileStatus status;
    };
    const std::vector<std::uint8_t> garbage{0x78, 0x9C, 0x01, 0x02, 0x03, 0x04};
    const Row rows[] = {
        {"no layers", [](StackSpec& s) { s.count = 0; }, LayerFileStatus::BadCount},
        {"a hundred layers", [](StackSpec& s) { s.count = 100; }, LayerFileStatus::BadCount},
        {"a count far too large", [](StackSpec& s) { s.count = 0xFFFFFFFF; }, LayerFileStatus::BadCount},
        {"more records said than stored", [](StackSpec& s) { s.count = 3; }, LayerFileStatus::Truncated},
        {"current at the count", [](StackSpec& s) { s.current = 2; }, LayerFileStatus::BadCurrent},
        {"a huge name length", [](StackSpec& s) { s.records[1].nameLength = 0xFFFFFFF0; }, LayerFileStatus::BadName},
        {"a name past the end", [](StackSpec& s) { s.records[1].nameLength = 1000; }, LayerFileStatus::Truncated},
        {"a mask on the bottom layer", [](StackSpec& s) { s.records[0].hasMask = 1; }, LayerFileStatus::BadFlags},
        {"no mask above the bottom", [](StackSpec& s) { s.records[1].hasMask = 0; }, LayerFileStatus::BadFlags},
        {"a has-mask byte of 2", [](StackSpec& s) { s.records[1].hasMask = 2; }, LayerFileStatus::BadFlags},
        {"a missing mask block", [](StackSpec& s) { s.records[1].maskBlock = false; }, LayerFileStatus::Truncated},
        {"width 0", [](StackSpec& s) { s.records[0].width = 0; }, LayerFileStatus::BadSize},
        {"a side beyond the limit", [](StackSpec& s) { s.records[0].height = 70000; }, LayerFileStatus::BadSize},
        {"too many pixels",
         [&](StackSpec& s) {
             // Each side of 60000 is under 70000, yet the area is still refused.
             s.records[0].width = s.records[0].height = 60000;
             s.records[0].picture = garbage;
         },
         LayerFileStatus::BadSize},
        // 99 x 11,585 x 11,585 = 13.3 billion pixels, above 2^28 = 268,435,456:
        // told by the count and the bottom layer's header, before its block.
        {"99 layers of the largest side each",
         [&](StackSpec& s) {
             s.count = 99;
             s.records[0].width = s.records[0].height = 11585;
             s.records[0].picture = garbage;
         },
         LayerFileStatus::TooLarge},
        // 2 x 11,585 x 11,585 = 268,424,450 is within it: the block is read.
        {"2 layers of the largest side each",
         [&](StackSpec& s) {
             s.records[0].width = s.records[0].height = 11585;
             s.records[0].picture = garbage;
         },
         LayerFileStatus::BadPixels},
        {"layers of two sizes", [](StackSpec& s) { s.records[1].width = 4; }, LayerFileStatus::BadSize},
        {"depth 1", [](StackSpec& s) { s.records[0].bits = 1; }, LayerFileStatus::BadDepth},
        {"depth 32", [](StackSpec& s) { s.records[1].bits = 32; }, LayerFileStatus::BadDepth},
        {"layers of two depths", [](StackSpec& s) { s.records[1].bits = 8; }, LayerFileStatus::BadDepth},
        {"a block longer than the rows", [](StackSpec& s) { s.records[0].picture = PatternRows(40, 3); },
         LayerFileStatus::BadPixels},
        {"a block past the end", [](StackSpec& s) { s.records[1].pictureStored = 5000; }, LayerFileStatus::Truncated},
        {"a broken zlib stream", [&](StackSpec& s) { s.records[1].picture = garbage; }, LayerFileStatus::BadPixels},
        {"a large picture claimed by a few bytes",
         [&](StackSpec& s) {
             for (RecordSpec& r : s.records) {
                 r.width = r.height = 10000;
                 r.picture = r.mask = garbage;
             }
         },
         LayerFileStatus::BadPixels},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StackSpec spec = SmallStack(2);
        row.damage(spec);
        const std::vector<std::uint8_t> bytes = StackBytes(spec);
        platform::MemoryStream in(bytes);
        std::vector<std::unique_ptr<TVLayer>> layers;
        std::int32_t current = -1;
        // current starts at -1 so that a failed read cannot pass by chance with an index of 0.
        EXPECT_EQ(TVLayerImage::ReadLayerStack(in, nullptr, layers, current), row.status);
        // Any layers already read are dropped when a later field fails.
        EXPECT_TRUE(layers.empty());

        Reader r;
        const ViewSnapshot before(r.s.view);
        EXPECT_FALSE(r.load(bytes));
        EXPECT_TRUE(ViewSnapshot(r.s.view) == before);
        // The view still paints its own stack.
        r.s.view.Paint();
        std::string wrong; // the first pixel that is not the stack's
        for (std::int32_t y = 0; y < 6 && wrong.empty(); ++y)
            for (std::int32_t x = 0; x < 8 && wrong.empty(); ++x)
                if (r.s.screen.at(x, y) != LayerStack::threeLayerColour(x, y))
                    wrong = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(wrong, "");
    }
}

} // namespace
