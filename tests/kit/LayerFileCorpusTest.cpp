// Replays the layer-file fuzzer's seed corpus and every crash it has found,
// so that the reader stays safe on them without fuzzing.

#include "../../fuzz/LayerFileFuzz.h"
#include "kit/LayerFileSamples.h"
#include "kit/LayerStack.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

using namespace layersamples;

namespace {

const std::string kFuzzFolder = LV_LAYER_FILE_FUZZ_DIR;

TEST(LayerFileCorpusTest, SeedsAndFoundCrashesReadWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(kFuzzFolder, RunLayerFileInput), 6);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew:
// stacks the view writes (compressed and raw blocks, a hidden layer, 8 bits,
// a rectangle) and a few damaged ones.
TEST(LayerFileCorpusTest, DISABLED_WriteSeedCorpus)
{
    using testenv::WriteFileBytes;
    using namespace viewtest;
    const std::string dir = kFuzzFolder + "/corpus/";

    LayerStack program(16, 8, 16, 8);
    program.view.Bitmap->FillRect(clWhite, {0, 0, 16, 8});
    program.view.AddLayer("Fancy", 16, 8, 24, 0xFFFFFF, nullptr);
    paintPixels(*program.view.CurrentMask, [](std::int32_t x, std::int32_t) { return x < 5 ? 0u : 1u; });
    const std::vector<std::uint8_t> programBytes = Saved(program.view);
    WriteFileBytes(dir + "seed-program-stack", programBytes);
    WriteFileBytes(dir + "seed-cut-short", {programBytes.begin(), programBytes.begin() + 40});

    LayerStack three(7, 5, 7, 5);
    paintPixels(*three.view.Bitmap, colourOf);
    three.threeLayers();
    three.view.SetIndex(1);
    three.view.StartLayerVisibleChange(1, false);
    three.view.LayerVisibleChange(1, false);
    WriteFileBytes(dir + "seed-three-layers-one-hidden", Saved(three.view));
    platform::MemoryStream cut;
    three.view.SaveToLayerFile(cut, TRect{2, 1, 6, 5});
    WriteFileBytes(dir + "seed-rectangle", cut.bytes());

    std::array<RGBQUAD, 256> palette{};
    for (int i = 0; i < 256; ++i)
        palette[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), 0, 0};
    TVLayerImage indexed;
    indexed.Bitmap->Create(5, 3, 8, palette.data());
    indexed.Bitmap->FillRect(PaletteIndex(12), {0, 0, 5, 3});
    indexed.AddLayer("Indexed", 5, 3, 8, PaletteIndex(200), palette.data());
    paintPixels(*indexed.CurrentMask, [](std::int32_t x, std::int32_t y) { return (x + y) % 2 ? 0u : 255u; });
    WriteFileBytes(dir + "seed-eight-bits", Saved(indexed));

    WriteFileBytes(dir + "seed-raw-blocks", StackBytes(SmallStack(3)));
    StackSpec depth = SmallStack(2);
    depth.records[1].bits = 32;
    WriteFileBytes(dir + "seed-bad-depth", StackBytes(depth));
    StackSpec mask = SmallStack(2);
    mask.records[1].hasMask = 0;
    WriteFileBytes(dir + "seed-no-mask-above-the-bottom", StackBytes(mask));
}

} // namespace
