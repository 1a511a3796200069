/*
 * Builds the fixtures that document tests share: a designed yarn with a picture, a layer filled
 * with three yarns, two yarn uses and bars whose per-course data varies with course and bar, and
 * the bytes the layer section writer gives for a layer. The seed shifts the repeat, a colour, the
 * rack length and the chain links, so two filled layers can be told apart.
 */
#include "DocumentSamples.h"

#include "document/LayerSection.h"

namespace samples {

Yarn DesignedYarn(int width)
{
    Yarn y;
    y.Name = "Melange 2/70";
    y.Code = "M-270";
    y.Maker = "Harnick Mills";
    y.Designed = 1;
    y.Diameter = 0.21;
    y.Resolution = 600;
    y.CountUnit.SetUnit(3);
    y.CountUnit.SetIndirect(true);
    y.Material = 5;
    y.MaterialName = "Modal";
    // The picture holds kPictureBytesPerColumn bytes for each column; each byte is i * 7 cut to
    // eight bits, so i = 37 gives 259, stored as 3.
    y.Picture.resize(static_cast<std::size_t>(width) * Yarn::kPictureBytesPerColumn);
    for (std::size_t i = 0; i < y.Picture.size(); ++i)
        y.Picture[i] = static_cast<std::uint8_t>(i * 7);
    return y;
}

void FillLayer(KivLayer& layer, int bars, int courses, int seed)
{
    // Clearing first means a reused layer ends with only these yarns, uses and bars.
    layer.Yarns.clear();
    layer.YarnUses.clear();
    layer.Bars.clear();
    layer.NeedleRepeat = 24 + seed;
    layer.RepeatMode = 0;
    auto plain = std::make_unique<Yarn>();
    plain->Name = "Nylon 40/20";
    plain->Colour = 0x1020F0 + seed;
    layer.Yarns.push_back(std::move(plain));
    layer.Yarns.push_back(std::make_unique<Yarn>(DesignedYarn(4)));
    auto third = std::make_unique<Yarn>();
    third->Count = 70.0;
    third->Filaments = 34;
    third->Lustre = 9;
    third->LustreName = "Semi-bright";
    layer.Yarns.push_back(std::move(third));
    for (int i = 0; i < 2; ++i) {
        auto use = std::make_unique<YarnUse>();
        use->YarnIndex = i;
        use->BarIndex = i;
        use->Use = 600 + i;
        use->Beam = 4;
        use->Total = 2400 + i;
        use->MetresPerYard = 1.5 + i;
        use->GramsPerYard = 0.25 * (i + 1);
        use->Percent = 50.0;
        use->MmPerRack = 1650 + seed;
        layer.YarnUses.push_back(std::move(use));
    }
    for (int b = 0; b < bars; ++b) {
        Kiv& bar = *layer.AddBar();
        // The course count is set before the loop below fills the per-course fields by index.
        bar.SetCourseCount(courses);
        bar.Reserved = 7 + b;
        bar.ThreadingShift = b - 1;
        bar.Shown = static_cast<std::uint8_t>(b % 2);
        bar.Threading = {{0, 2, 1, 1}, {1, 1, 0, 0}, {2, 3, 1, 0}};
        for (int c = 0; c < courses; ++c) {
            const auto i = static_cast<std::size_t>(c);
            // For course 7 of bar 1 with seed 0 this gives {2, 0, 1}.
            bar.ChainLinks[i] = {c % 5 + seed, (c + b) % 4, c % 3};
            bar.CourseStates[i] = {1700 - c % 50, 1600 + b, 100 + c % 7};
            bar.RaiseFlags[i] = static_cast<std::uint8_t>(c % 3 == 0);
            bar.ForceFlags[i] = static_cast<std::uint8_t>(c % 4 == 1);
        }
    }
}

std::vector<std::uint8_t> LayerBytes(const KivLayer& layer)
{
    platform::MemoryStream stream;
    // The result is only the bytes the section writer put into the memory stream.
    WriteLayerSection(layer, stream);
    return stream.bytes();
}

} // namespace samples
