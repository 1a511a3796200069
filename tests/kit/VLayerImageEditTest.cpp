/*
 * Checks TVLayerImage's layer list edits on small 4 x 4 stacks: insert, delete, copy, exchange,
 * merge, flatten, stretch, visibility switches, handing out layer pictures, composition and the
 * background picture. EditStack builds each stack, with covers and layerColour giving every layer
 * its own colour over a cross of pixels. expectedAt lays the layers up from their own pictures and
 * masks. After each edit expectConsistent checks the rules every operation must keep and compares
 * Composition with expectedAt, so a test need only check what is particular to its operation.
 */
#include "kit/VLayerImage.h"

#include "kit/LayerStack.h"

#include <gtest/gtest.h>

#include <functional>

using namespace viewtest;

namespace {

constexpr std::int32_t kSide = 4;

TColor layerColour(int i)
{
    // i = 0 gives (20, 0, 200) and i = 1 gives (60, 10, 170); every step changes all three
    // channels, so the at most four layers these tests colour this way are told apart.
    return RGBColor(static_cast<std::uint8_t>(40 * i + 20), static_cast<std::uint8_t>(10 * i),
                    static_cast<std::uint8_t>(200 - 30 * i));
}

// Layer i above the bottom covers a cross: column i - 1 and row i - 1, so
// the crosses of two layers meet and their order shows.
bool covers(int i, std::int32_t x, std::int32_t y)
{
    // Layer 1 covers column 0 and row 0, layer 2 column 1 and row 1, so they overlap at (0, 1) and
    // (1, 0).
    return x == i - 1 || y == i - 1;
}

// A 4 x 4 stack of `count` layers named L0, L1, ...; the layers given in
// `hidden` are hidden and layer `current` is current.
struct EditStack {
    // Layer 0 is filled with its colour and has no mask; each later layer is added with AddLayer
    // in its colour, with a mask that is 0, black, on its cross and 1 elsewhere. Hidden flags are
    // written directly, then the chosen layer, the top one by default, is made current.
    explicit EditStack(int count, int current = -1, std::vector<int> hidden = {}) : s(kSide, kSide, kSide, kSide)
    {
        s.view.Layers[0]->Name = "L0";
        s.view.Bitmap->FillRect(layerColour(0), {0, 0, kSide, kSide});
        for (int i = 1; i < count; ++i) {
            std::string name(1, 'L');
            name += std::to_string(i);
            s.view.AddLayer(name, kSide, kSide, 24, layerColour(i), nullptr);
            paintPixels(*s.view.CurrentMask, [i](std::int32_t x, std::int32_t y) { return covers(i, x, y) ? 0u : 1u; });
        }
        for (int i : hidden)
            s.view.Layers[std::size_t(i)]->Visible = 0;
        if (current < 0)
            current = count - 1;
        // Going through EndOfLayerVisibleChange makes Bitmap, CurrentMask and CurrentVisible match
        // the chosen layer, as expectConsistent requires.
        s.view.EndOfLayerVisibleChange(current, s.view.Layers[std::size_t(current)]->Visible != 0);
    }

    TVLayerImage& view() { return s.view; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> n;
        for (const auto& layer : s.view.Layers)
            n.push_back(layer->Name);
        return n;
    }

    LayerStack s;
};

bool shownAt(const TVLayerImage& v, std::size_t i)
{
    // For the current layer the view's CurrentVisible counts, not the layer's own flag, which
    // LayerVisibleChange leaves alone.
    return static_cast<std::int32_t>(i) == v.LayerIndex ? v.CurrentVisible : v.Layers[i]->Visible != 0;
}

// The stack laid up from the layers' own pictures and masks, for a stack
// whose bottom layer shows.
TColor expectedAt(const TVLayerImage& v, std::int32_t x, std::int32_t y)
{
    // The bottom layer is taken whole; each shown layer above replaces the colour where its mask
    // is black, so the topmost covering layer wins.
    TColor c = v.Layers[0]->Bitmap->GetPixel(x, y);
    for (std::size_t i = 1; i < v.Layers.size(); ++i)
        if (shownAt(v, i) && v.Layers[i]->MaskBitmap->GetPixel(x, y) == clBlack)
            c = v.Layers[i]->Bitmap->GetPixel(x, y);
    return c;
}

// The rules every operation keeps, and composites that match the list.
void expectConsistent(TVLayerImage& v)
{
    // The list holds 1 to 99 layers, the index points inside it, Bitmap and CurrentMask are the
    // current layer's own, and only the bottom layer lacks a mask.
    ASSERT_GE(v.Layers.size(), 1u);
    ASSERT_LE(v.Layers.size(), 99u);
    ASSERT_GE(v.LayerIndex, 0);
    ASSERT_LT(static_cast<std::size_t>(v.LayerIndex), v.Layers.size());
    const TVLayer& current = *v.Layers[std::size_t(v.LayerIndex)];
    EXPECT_EQ(v.Bitmap, current.Bitmap.get());
    EXPECT_EQ(v.CurrentMask, current.MaskBitmap.get());
    for (std::size_t i = 0; i < v.Layers.size(); ++i)
        EXPECT_EQ(v.Layers[i]->MaskBitmap != nullptr, i > 0) << "layer " << i;
    // With the bottom layer hidden expectedAt does not apply, so the check stops at the structural
    // rules.
    if (!v.Layers[0]->Visible)
        return;
    std::unique_ptr<TDravinaBitmap> composed = v.Composition();
    ASSERT_NE(composed, nullptr);
    for (std::int32_t y = 0; y < v.Bitmap->Height; ++y)
        for (std::int32_t x = 0; x < v.Bitmap->Width; ++x)
            ASSERT_EQ(composed->GetPixel(x, y), expectedAt(v, x, y)) << x << "," << y;
}

TEST(VLayerImageEdit, ListOperationsAndTheirRefusals)
{
    using Op = std::function<int(TVLayerImage&)>;
    const Op insert = [](TVLayerImage& v) { return v.InsertLayer("N", kSide, kSide, 24, clWhite, nullptr); };
    const Op remove = [](TVLayerImage& v) { return v.DeleteLayer(); };
    const Op copy = [](TVLayerImage& v) { return v.CopyLayer("C"); };
    auto exchange = [](std::int32_t a, std::int32_t b) {
        return Op([=](TVLayerImage& v) { return v.ExchangeLayer(a, b); });
    };
    const Op merge = [](TVLayerImage& v) { return v.MergeVisibleLayer() ? 1 : 0; };
    const std::vector<std::string> untouched;  // the names as they were

    struct Row {
        const char* name;
        int count, current;
        std::vector<int> hidden;
        Op op;
        int result;
        std::vector<std::string> names;  // empty: unchanged
        int index;                       // -1: unchanged
    };
    // The rows show: insert puts the new layer at the current index, refused while the bottom
    // layer is current; delete removes the current layer and makes the one below current, never
    // the bottom or only layer; copy goes on top and becomes current; exchange keeps the current
    // layer current at its new place and never moves the bottom; merge succeeds without change
    // when one layer shows and fails with the hidden bottom current.
    const Row rows[] = {
        {"insert below the current layer", 4, 2, {}, insert, 1, {"L0", "L1", "N", "L2", "L3"}, 2},
        {"insert on top of the bottom layer", 2, 1, {}, insert, 1, {"L0", "N", "L1"}, 1},
        {"insert while the bottom layer is current", 3, 0, {}, insert, 0, untouched, -1},
        {"delete the top layer", 3, 2, {}, remove, 1, {"L0", "L1"}, 1},
        {"delete the layer above the bottom", 3, 1, {}, remove, 1, {"L0", "L2"}, 0},
        {"delete the bottom layer", 3, 0, {}, remove, 0, untouched, -1},
        {"delete the only layer", 1, 0, {}, remove, 0, untouched, -1},
        {"copy a middle layer", 3, 1, {}, copy, 1, {"L0", "L1", "L2", "C"}, 3},
        {"copy the bottom layer", 2, 0, {}, copy, 1, {"L0", "L1", "C"}, 2},
        {"exchange with the current layer second", 4, 3, {}, exchange(1, 3), 1, {"L0", "L3", "L2", "L1"}, 1},
        {"exchange with the current layer first", 4, 1, {}, exchange(1, 3), 1, {"L0", "L3", "L2", "L1"}, 3},
        {"exchange two other layers", 4, 1, {}, exchange(2, 3), 1, {"L0", "L1", "L3", "L2"}, 1},
        {"exchange with the bottom layer", 3, 1, {}, exchange(0, 2), 0, untouched, -1},
        {"exchange the bottom layer second", 3, 1, {}, exchange(2, 0), 0, untouched, -1},
        {"merge with one layer shown", 3, 1, {0, 2}, merge, 1, untouched, -1},
        {"merge with the hidden bottom layer current", 3, 0, {0}, merge, 0, untouched, -1},
        {"merge into the bottom layer", 3, 2, {}, merge, 1, {"L0"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditStack e(row.count, row.current, row.hidden);
        const std::vector<std::string> before = e.names();
        const std::int32_t index = e.view().LayerIndex;
        // Kept to show that a refused operation leaves the current picture in place, not just the
        // index.
        const TDravinaBitmap* bitmap = e.view().Bitmap;
        EXPECT_EQ(row.op(e.view()), row.result);
        EXPECT_EQ(e.names(), row.names.empty() ? before : row.names);
        if (row.index < 0) {
            EXPECT_EQ(e.view().LayerIndex, index);
            EXPECT_EQ(e.view().Bitmap, bitmap);
        } else {
            EXPECT_EQ(e.view().LayerIndex, row.index);
        }
        expectConsistent(e.view());
    }
}

TEST(VLayerImageEdit, IndicesOutsideTheListThrow)
{
    EditStack e(3);
    // Index 3 is one past the three layers; each call must throw std::out_of_range and leave the
    // list as it was.
    EXPECT_THROW(e.view().ExchangeLayer(1, 3), std::out_of_range);
    EXPECT_THROW(e.view().EndOfLayerVisibleChange(-1, true), std::out_of_range);
    EXPECT_THROW(e.view().GetLayerBitmap(3, nullptr), std::out_of_range);
    EXPECT_EQ(e.names(), (std::vector<std::string>{"L0", "L1", "L2"}));
}

TEST(VLayerImageEdit, InsertAndCopyStopAtNinetyNineLayers)
{
    EditStack e(2);
    // Two layers plus 96 additions make 98, so one insert reaches the limit of 99.
    for (int i = 2; i < 98; ++i)
        ASSERT_EQ(e.view().AddLayer("A", kSide, kSide, 24, clWhite, nullptr), 1);
    // One below the limit: the last layer can still be inserted or copied.
    ASSERT_EQ(e.view().InsertLayer("I", kSide, kSide, 24, clWhite, nullptr), 1);
    ASSERT_EQ(e.view().Layers.size(), 99u);
    TDravinaBitmap* current = e.view().Bitmap;
    EXPECT_EQ(e.view().InsertLayer("J", kSide, kSide, 24, clWhite, nullptr), 0);
    EXPECT_EQ(e.view().CopyLayer("K"), 0);
    EXPECT_EQ(e.view().Layers.size(), 99u);
    EXPECT_EQ(e.view().Bitmap, current);

    // Deleting one frees a place, and the copy goes on top as the 99th layer.
    e.view().DeleteLayer();
    EXPECT_EQ(e.view().CopyLayer("K"), 1);
    EXPECT_EQ(e.view().Layers.size(), 99u);
    EXPECT_EQ(e.view().Layers.back()->Name, "K");
}

TEST(VLayerImageEdit, InsertedLayerIsWhiteAndTakesTheSelectionRegion)
{
    EditStack e(3, 2);
    ASSERT_TRUE(e.view().Bitmap->SetRegion(Region::fromRect({1, 1, 3, 3}), 1));
    // The selection region set on the old current picture moves to the new layer, whose picture is
    // filled with kGreen and whose mask is all white.
    ASSERT_EQ(e.view().InsertLayer("N", kSide, kSide, 24, kGreen, nullptr), 1);
    EXPECT_EQ(e.view().Bitmap->GetPixel(0, 0), kGreen);
    EXPECT_EQ(e.view().CurrentMask->GetPixel(2, 2), clWhite);
    std::unique_ptr<Region> region = e.view().Bitmap->GetRegion(false);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->bounds(), TRect({1, 1, 3, 3}));
    // A white mask lets everything below show.
    expectConsistent(e.view());
}

TEST(VLayerImageEdit, CopyLayerDuplicatesPictureAndMask)
{
    EditStack e(3, 1);
    paintPixels(*e.view().Bitmap, [](std::int32_t x, std::int32_t y) { return colourOf(x, y); });
    ASSERT_EQ(e.view().CopyLayer("C"), 1);
    const TVLayer& copy = *e.view().Layers[3];
    // The copy becomes current, and its picture and mask match layer 1's pixel for pixel: the
    // painted colourOf values and layer 1's cross.
    EXPECT_EQ(e.view().Bitmap, copy.Bitmap.get());
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x) {
            EXPECT_EQ(copy.Bitmap->GetPixel(x, y), colourOf(x, y));
            EXPECT_EQ(copy.MaskBitmap->GetPixel(x, y), covers(1, x, y) ? clBlack : clWhite);
        }
    expectConsistent(e.view());

    // A copy of the bottom layer covers everything below it, as the bottom
    // layer does.
    EditStack b(2, 0);
    // The bottom layer has no mask, so its copy gets an all-black mask over a copy of its picture.
    ASSERT_EQ(b.view().CopyLayer("C"), 1);
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x) {
            EXPECT_EQ(b.view().CurrentMask->GetPixel(x, y), clBlack);
            EXPECT_EQ(b.view().Bitmap->GetPixel(x, y), layerColour(0));
        }
    expectConsistent(b.view());
}

TEST(VLayerImageEdit, VisibilitySwitches)
{
    EditStack e(3, 2);
    // Hiding a layer that is not current: its flag, then the rebuild.
    e.view().StartLayerVisibleChange(1, false);
    EXPECT_EQ(e.view().Layers[1]->Visible, 0);
    EXPECT_EQ(e.view().LayerVisibleChange(1, false), 1);
    EXPECT_EQ(e.view().LayerIndex, 2);
    expectConsistent(e.view());

    // LayerVisibleChange alone never writes a layer's flag; for the current
    // layer it sets the view's copy.
    EXPECT_EQ(e.view().LayerVisibleChange(1, true), 1);
    EXPECT_EQ(e.view().Layers[1]->Visible, 0);
    EXPECT_EQ(e.view().LayerVisibleChange(2, false), 1);
    EXPECT_FALSE(e.view().CurrentVisible);
    expectConsistent(e.view());

    // EndOfLayerVisibleChange makes the layer current with that visibility.
    ASSERT_TRUE(e.view().Bitmap->SetRegion(Region::fromRect({0, 0, 2, 2}), 1));
    // The region set on layer 2's picture must follow to layer 1's picture, now current.
    EXPECT_EQ(e.view().EndOfLayerVisibleChange(1, true), 1);
    EXPECT_EQ(e.view().LayerIndex, 1);
    EXPECT_EQ(e.view().Layers[1]->Visible, 1);
    EXPECT_TRUE(e.view().CurrentVisible);
    EXPECT_NE(e.view().Bitmap->GetRegion(false), nullptr);
    // Layer 2 is shown again by the two-step switch so the stack is whole for the final check.
    e.view().StartLayerVisibleChange(2, true);
    e.view().LayerVisibleChange(2, true);
    expectConsistent(e.view());
}

TEST(VLayerImageEdit, MergeWithTheBottomLayerHiddenKeepsTheMergedMask)
{
    // Layers 0 and 2 hidden, layer 3 current: layers 1 and 3 become layer 1.
    EditStack e(4, 3, {0, 2});
    // The addresses taken here show that layer 1's picture receives the merge in place and hidden
    // layer 2 keeps its own picture at index 2.
    TDravinaBitmap* merged = &e.s.picture(1);
    TDravinaBitmap* hidden = &e.s.picture(2);
    ASSERT_TRUE(e.view().MergeVisibleLayer());
    EXPECT_EQ(e.names(), (std::vector<std::string>{"L0", "L1", "L2"}));
    EXPECT_EQ(e.view().LayerIndex, 1);
    EXPECT_EQ(e.view().Bitmap, merged);
    EXPECT_EQ(&e.s.picture(2), hidden);
    EXPECT_EQ(e.view().Layers[0]->Visible, 0);
    EXPECT_EQ(e.view().Layers[2]->Visible, 0);
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x) {
            SCOPED_TRACE(testing::Message() << x << ',' << y);
            // Where layer 3's cross lies the merged picture takes layer 3's colour, elsewhere
            // layer 1's; the mask is the union of both crosses, so hidden layer 0 still shows
            // where neither covers.
            EXPECT_EQ(merged->GetPixel(x, y), covers(3, x, y) ? layerColour(3) : layerColour(1));
            EXPECT_EQ(e.view().CurrentMask->GetPixel(x, y), covers(1, x, y) || covers(3, x, y) ? clBlack : clWhite);
            EXPECT_EQ(hidden->GetPixel(x, y), layerColour(2));
        }
    expectConsistent(e.view());
}

TEST(VLayerImageEdit, MergeIntoTheBottomLayerKeepsHiddenLayersInPlace)
{
    EditStack e(4, 3, {2});
    ASSERT_TRUE(e.view().Bitmap->SetRegion(Region::fromRect({1, 0, 3, 2}), 1));
    // shown records the visible result before the merge, which the merged bottom picture must
    // equal pixel for pixel while hidden L2 stays behind as layer 1.
    std::vector<TColor> shown;
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x)
            shown.push_back(expectedAt(e.view(), x, y));

    ASSERT_TRUE(e.view().MergeVisibleLayer());
    EXPECT_EQ(e.names(), (std::vector<std::string>{"L0", "L2"}));
    EXPECT_EQ(e.view().LayerIndex, 0);
    EXPECT_EQ(e.view().Layers[1]->Visible, 0);
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x)
            EXPECT_EQ(e.view().Bitmap->GetPixel(x, y), shown[std::size_t(y * kSide + x)]) << x << "," << y;
    // The current layer's selection region goes to the merged picture.
    std::unique_ptr<Region> region = e.view().Bitmap->GetRegion(false);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->bounds(), TRect({1, 0, 3, 2}));
    expectConsistent(e.view());
}

TEST(VLayerImageEdit, MergeLeavesAHiddenCurrentLayerOut)
{
    EditStack e(3, 2, {2});
    // L2 is current but hidden, so only L0 and L1 merge; L2 survives as layer 1 with its own
    // picture, and the bottom layer becomes current.
    ASSERT_TRUE(e.view().MergeVisibleLayer());
    EXPECT_EQ(e.names(), (std::vector<std::string>{"L0", "L2"}));
    EXPECT_EQ(e.view().LayerIndex, 0);
    EXPECT_EQ(e.s.picture(1).GetPixel(3, 3), layerColour(2));
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x)
            EXPECT_EQ(e.view().Bitmap->GetPixel(x, y), covers(1, x, y) ? layerColour(1) : layerColour(0));
    expectConsistent(e.view());
}

TEST(VLayerImageEdit, FlattenComposesEveryLayerHiddenOrNot)
{
    // Layer 1 is hidden, yet the expected colours below use every layer's cross, since flattening
    // includes hidden layers.
    EditStack e(4, 2, {1});
    ASSERT_TRUE(e.view().Bitmap->SetRegion(Region::fromRect({0, 0, 1, 1}), 1));
    std::vector<TColor> all;
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x) {
            TColor c = layerColour(0);
            for (int i = 1; i < 4; ++i)
                if (covers(i, x, y))
                    c = layerColour(i);
            all.push_back(c);
        }
    ASSERT_TRUE(e.view().FlattenLayer());
    EXPECT_EQ(e.names(), (std::vector<std::string>{"L0"}));
    EXPECT_EQ(e.view().LayerIndex, 0);
    // A single layer leaves no composites above or below, and the selection region survives the
    // flatten.
    EXPECT_EQ(e.view().Lower, nullptr);
    EXPECT_EQ(e.view().Upper, nullptr);
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x)
            EXPECT_EQ(e.view().Bitmap->GetPixel(x, y), all[std::size_t(y * kSide + x)]) << x << "," << y;
    EXPECT_NE(e.view().Bitmap->GetRegion(false), nullptr);
    expectConsistent(e.view());
}

TEST(VLayerImageEdit, FlattenAnEightBitStack)
{
    std::array<RGBQUAD, 256> palette{};
    for (int i = 0; i < 256; ++i)
        palette[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(255 - i), 0};
    TVLayerImage view;
    ASSERT_TRUE(view.Bitmap->Create(kSide, kSide, 8, palette.data()));
    view.Bitmap->FillRect(PaletteIndex(3), {0, 0, kSide, kSide});
    ASSERT_EQ(view.AddLayer("A", kSide, kSide, 8, PaletteIndex(9), palette.data()), 1);
    // Index 0 covers, 255 lets the bottom show.
    paintPixels(*view.CurrentMask, [](std::int32_t x, std::int32_t) { return x < 2 ? 0u : 255u; });
    ASSERT_TRUE(view.FlattenLayer());
    ASSERT_EQ(view.Layers.size(), 1u);
    EXPECT_EQ(view.Bitmap->BitsPerPixel, 8);
    // Column 1 is covered by layer A, so it keeps index 9; column 2 shows the bottom's index 3,
    // and the result stays 8 bits per pixel.
    EXPECT_EQ(view.Bitmap->GetPixel(1, 2), 9u);
    EXPECT_EQ(view.Bitmap->GetPixel(2, 2), 3u);
}

TEST(VLayerImageEdit, ResizeStretchScalesEveryPictureAndMask)
{
    EditStack e(3, 1);
    // Stretching 4 x 4 to 8 x 12 doubles each column and triples each row, so mask pixel (x, y)
    // comes from (x / 2, y / 3); for layer 1, (1, 5) maps to (0, 1) on its cross.
    e.view().ResizeStretchLayer(8, 12);
    for (std::size_t i = 0; i < 3; ++i) {
        const TVLayer& layer = *e.view().Layers[i];
        ASSERT_EQ(layer.Bitmap->Width, 8);
        ASSERT_EQ(layer.Bitmap->Height, 12);
        EXPECT_EQ(layer.Bitmap->GetPixel(7, 11), layerColour(int(i)));
        if (i == 0)
            continue;
        ASSERT_EQ(layer.MaskBitmap->Width, 8);
        ASSERT_EQ(layer.MaskBitmap->Height, 12);
        for (std::int32_t y = 0; y < 12; ++y)
            for (std::int32_t x = 0; x < 8; ++x)
                EXPECT_EQ(layer.MaskBitmap->GetPixel(x, y), covers(int(i), x / 2, y / 3) ? clBlack : clWhite)
                    << i << ": " << x << "," << y;
    }
    // The composites were scaled with the layers, not rebuilt.
    ASSERT_NE(e.view().Upper, nullptr);
    EXPECT_EQ(e.view().Upper->Width, 8);
    // MakeBeforeBitmap rebuilds the composites so expectConsistent sees them match the stretched
    // layers.
    e.view().MakeBeforeBitmap();
    expectConsistent(e.view());

    // A size below 1 changes nothing.
    e.view().ResizeStretchLayer(0, 5);
    EXPECT_EQ(e.s.picture(2).Width, 8);
}

TEST(VLayerImageEdit, LayerPicturesHandedOutAndBack)
{
    EditStack e(3, 2);
    TDravinaBitmap* mask = &e.s.picture(0);
    // The bottom layer has no mask, so the out parameter is set to null even though it held a
    // picture address.
    EXPECT_EQ(e.view().GetLayerBitmap(0, &mask), &e.s.picture(0));
    EXPECT_EQ(mask, nullptr);
    TDravinaBitmap* picture = e.view().GetLayerBitmap(1, &mask);
    EXPECT_EQ(picture, &e.s.picture(1));
    EXPECT_EQ(mask, &e.s.mask(1));
    EXPECT_EQ(e.view().GetLayerBitmap(2, nullptr), e.view().Bitmap);

    // A change below the current layer shows once the composites are rebuilt.
    picture->FillRect(kBlue, {0, 0, kSide, kSide});
    // At (0, 3) layer 1's cross covers and layer 2's does not, so after SetLayerBitmap and the
    // rebuild the composite shows the blue fill.
    e.view().SetLayerBitmap(1);
    e.view().MakeBeforeBitmap();
    expectConsistent(e.view());
    EXPECT_EQ(e.view().Composition()->GetPixel(0, 3), kBlue);
}

TEST(VLayerImageEdit, CompositionOfTheWholeStackAndOfARectangle)
{
    EditStack e(3, 1);
    // The view's sub-picture is not part of a composition.
    e.view().SetSubEnabled(true);
    e.view().SubVisible = true;
    ASSERT_TRUE(e.view().SubBitmap->Create(kSide, kSide, 24));
    e.view().SubBitmap->FillRect(kGreen, {0, 0, kSide, kSide});
    ASSERT_TRUE(e.view().SubMaskBitmap->Create(kSide, kSide, 1));
    e.view().SubMaskBitmap->FillRect(clBlack, {0, 0, kSide, kSide});
    e.view().Paint();
    ASSERT_EQ(e.s.screen.at(3, 3), kGreen);  // painting shows it
    // The same stack composed into a new 24-bit picture shows the layers only, with no green from
    // the sub-picture.
    std::unique_ptr<TDravinaBitmap> whole = e.view().Composition();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Width, kSide);
    EXPECT_EQ(whole->BitsPerPixel, 24);
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x)
            EXPECT_EQ(whole->GetPixel(x, y), expectedAt(e.view(), x, y)) << x << "," << y;

    // A rectangle drawn at the corner of the context; the part outside the
    // picture draws nothing.
    Screen screen(6, 6);
    // The rectangle (1, 2, 5, 4) is drawn at the context origin, but a 4 x 4 picture has only
    // columns 1 to 3 and rows 2 to 3 of it, leaving a 3 x 2 block.
    e.view().Composition(screen.dc, {1, 2, 5, 4});
    for (std::int32_t y = 0; y < 6; ++y)
        for (std::int32_t x = 0; x < 6; ++x) {
            const bool drawn = x < 3 && y < 2;
            EXPECT_EQ(screen.at(x, y), drawn ? whole->GetPixel(x + 1, y + 2) : kScreenFill) << x << "," << y;
        }

    // The current layer hidden and nothing below it: white where no layer
    // above covers.
    EditStack h(2, 1, {0});
    // Hiding current layer 1 over a hidden bottom leaves no layer shown, so (3, 3) comes out
    // white.
    h.view().LayerVisibleChange(1, false);
    EXPECT_EQ(h.view().Composition()->GetPixel(3, 3), clWhite);
}

TEST(VLayerImageEdit, BackgroundModeFollowsEveryChange)
{
    EditStack e(4, 3);
    ASSERT_TRUE(e.view().InitBackGround(1));
    // Deleting top layer 3 makes layer 2 current, and the background picture is remade for it.
    ASSERT_EQ(e.view().DeleteLayer(), 1);
    ASSERT_NE(e.view().ExtraBitmap, nullptr);
    // The background is the stack up to the current layer, layer 2.
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x) {
            TColor c = layerColour(0);
            for (int i = 1; i <= 2; ++i)
                if (covers(i, x, y))
                    c = layerColour(i);
            EXPECT_EQ(e.view().ExtraBitmap->GetPixel(x, y), c) << x << "," << y;
        }
    // Flattening leaves the bottom layer current, so no background picture remains.
    ASSERT_TRUE(e.view().FlattenLayer());
    EXPECT_EQ(e.view().ExtraBitmap, nullptr);
}

} // namespace
