#pragma once
// The picture part of Make: ply strips filled by their type, twist shading,
// the plies wound, packed or stacked into the yarn strip, the strip centred
// in the 100-row picture, and hair.
//
// All pictures are 24-bit TDravinaBitmaps (bytes blue, green, red). The maker
// reads the record and the geometry it is given; FillPly also stores the
// reserved colours (no pure white or black) in the record's plies. Melange
// and hair draw from the program's random generator.

#include "yarn/YarnData.h"
#include "yarn/YarnGeometry.h"

#include <array>
#include <cstdint>
#include <vector>

class TDravinaBitmap;

// The melange table: 100 colour indexes, colour c filling Value[c]
// consecutive entries; the rest goes to the last colour, shares beyond 100
// are cut off.
void BuildMelangeTable(std::array<std::uint8_t, 100>& table, const TInfor& ply);

class YarnImageMaker {
public:
    YarnImageMaker(TYarnData& yarn, const YarnView& view, std::int32_t hairDensity, std::int32_t hairLength)
        : Yarn(yarn), View(view), HairDensity(hairDensity), HairLength(hairLength) {}

    // Fills every row of the strip by the ply's type; a Z ply counts its
    // positions from the right end.
    void FillPly(TDravinaBitmap& strip, int p);
    // Twist stripes on a one-ply yarn strip or a parallel-ply band.
    void DrawTwist(TDravinaBitmap& strip, int p);
    // Fills the yarn strip from the ply strips: tight twist, wound plies or
    // parallel plies.
    void ComposePlies(TDravinaBitmap& yarnStrip, const std::vector<TDravinaBitmap*>& plyStrips);
    // Copies the strip's rows into the middle rows of the picture.
    void PlaceYarnStrip(TDravinaBitmap& picture, const TDravinaBitmap& strip);
    void DrawHair(TDravinaBitmap& picture);
    // One random turn of a hair: a new direction within 2 of the current one.
    void HairStep(std::int32_t& dx, std::int32_t& dy, std::int32_t& direction);

    // Which composition ComposePlies takes: 'A' tight twist, 'B' wound, 'C' parallel.
    char CompositionMethod() const;

private:
    void composeTight(TDravinaBitmap& yarnStrip, const std::vector<TDravinaBitmap*>& plyStrips);
    void composeWound(TDravinaBitmap& yarnStrip, const std::vector<TDravinaBitmap*>& plyStrips);
    void composeParallel(TDravinaBitmap& yarnStrip, const std::vector<TDravinaBitmap*>& plyStrips);
    std::int32_t plyCount() const { return static_cast<std::int32_t>(Yarn.Plies.size()); }

    TYarnData& Yarn;
    const YarnView& View;
    std::int32_t HairDensity;
    std::int32_t HairLength;
};
