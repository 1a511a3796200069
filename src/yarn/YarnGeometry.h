#pragma once
// The values part of Make: what the designer collects from its controls into
// the yarn record, and the geometry of the yarn picture (thickness of the
// yarn and of each ply, display zoom, twist periods, picture length).
//
// Order matters: the thicknesses and periods are taken at the zoom that
// draws the yarn 10 pixels thick; the zoom is then settled so that 16 / zoom
// is whole for the detail view, and the picture length, the ply fills and the
// twist shading use the settled zoom. Files and pictures rely on that order.

#include "yarn/YarnData.h"

#include <array>
#include <cstdint>
#include <vector>

// Entry 0 the whole yarn, entries 1 to 4 the plies; in picture pixels.
struct PlyGeometry {
    std::array<std::int32_t, 5> Thickness{};
    std::array<std::int32_t, 5> Period{};  // twist period; 0 = untwisted
    std::int32_t Length = 800;             // picture length
};

// What Make reads from the designer's controls.
struct YarnControls {
    std::vector<TInfor> PlyInfor;                // the plies, 1 to 4
    std::array<std::int32_t, 4> PlyCountValue{}; // each ply's count in CountUnit
    YarnCountUnit CountUnit;
    std::uint8_t TwistDirection = kTwistS;
    bool TwistInTPI = true;
    double Twist = 0;            // the twist field, in TPI or TPM
    bool Hair = false;
    double Count = 0;            // the yarn's count field
    double Length = 5;           // the length field
    std::uint8_t LengthUnit = 1; // 1 inch, 2 centimetre
    std::int32_t HairDensity = 0;
    std::int32_t HairLength = 0;
};

// What Make works out besides the record.
struct YarnView {
    PlyGeometry Geometry;
    std::int32_t PeriodLcm = 0;
    double DiameterPx = 0;   // at 160 pixels per inch
    double PictureScale = 1; // picture pixels per yarn pixel
    double PartZoom = 16;    // magnification of the detail view
    std::int32_t ZoomIn = 16, ZoomOut = 1;  // the detail view's zoom in : out
    std::int32_t YarnTop = 0, YarnBottom = 100;
};

// Fills the record from the controls (plies, twist, hair, count, length)
// and computes the geometry; the fancy flag is cleared.
void CollectYarnData(TYarnData& yarn, const YarnControls& controls, YarnView& view);

// The geometry of the record at its resolution, with each ply's count in
// `unit`. The picture length is the record's Length at the settled zoom.
// Sizes that would not fit 32 bits are held at the largest value, which Make
// then refuses.
void ComputePlyGeometry(TYarnData& yarn, const std::array<std::int32_t, 4>& plyCountValue, YarnCountUnit unit,
                        YarnView& view);

// Each ply's count taken into the yarn's unit, as a loaded yarn is remade.
std::array<std::int32_t, 4> PlyCountValues(const TYarnData& yarn);

// The heights of parallel plies sharing the yarn's thickness T, in
// proportion to their thicknesses; they add up to T and each keeps a row.
std::vector<std::int32_t> BandHeights(std::int32_t total, const std::vector<std::int32_t>& thicknesses);
