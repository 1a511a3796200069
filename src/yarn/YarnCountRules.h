#pragma once
// The designer's count rules: the total count of a yarn from its plies, the
// share of a typed total that each ply gets, the length field in picture
// pixels, and the texts that show a ply and its unit.
//
// Counts of a direct unit add up; for an indirect unit (length per weight)
// the reciprocals add up. Each ply keeps its count in its own unit; the total
// is in the designer's unit, so a ply of another unit is converted first,
// whether the yarn has one ply or several.

#include "yarn/YarnData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The designer's ply records: entries 0 to PlyCount - 1 exist.
using PlyRecords = std::array<std::unique_ptr<TInfor>, kMaxPlies>;

inline constexpr int kCountUnits = 6;

struct TotalCount {
    double Total = 0;       // in the designer's unit; 0 when no ply has a count
    bool SameUnit = true;   // every ply is in the designer's unit
    std::array<std::uint8_t, kCountUnits> UnitInUse{};
    std::array<std::int32_t, kMaxPlies> PlyCountValue{};
};

// Yarns loaded from files before version 400 keep every count in the
// designer's unit.
inline bool OldLayoutVersion(std::int32_t version) { return version >= 1 && version <= 399; }

// The total of the first `plyCount` plies. A ply of another unit is
// converted into the designer's, at least 1 when it has a count; a ply
// without a count adds nothing.
TotalCount ComputeTotalCount(const PlyRecords& plies, int plyCount, YarnCountUnit unit, std::int32_t loadedVersion);

// What the count field shows after the total was worked out: the total r
// when not typed (fromEdit false); a step up or down from the last handled
// value keeps the larger or smaller of the step and r; any other typed
// value stays, unless a unit was just chosen.
double ChooseCountField(bool fromEdit, double typed, std::int32_t lastValue, double total, bool unitChanged);

// Gives each of the first `plyCount` plies its share of a typed total: the
// total times the ply count for an indirect unit, divided by it for a direct
// one; plies of another unit get that share converted, unless all plies are
// equal. Nothing for no plies.
void DistributeCount(PlyRecords& plies, int plyCount, YarnCountUnit unit, double total, bool equalPlies);

// Whether the plies' units differ from the designer's; the last existing ply
// decides.
bool PlyUnitDiffers(const PlyRecords& plies, int plyCount, YarnCountUnit unit);

// The length field in picture pixels at 160 per inch: lengthUnit 2 is
// centimetres (rounded), else inches (cut). A length below 1 pixel (cm) or
// 17 (inch) gives 16 and sets `tooShort`.
std::int32_t LengthPixels(double value, std::uint8_t lengthUnit, bool& tooShort);

// "k)   Normal ,  5/1", "k)   Melange ,  1/40" (Worsted and Y.S.W.) or
// "k)   None" for a ply without a count.
std::string PlyLabel(const TInfor& ply, int k, YarnCountUnit unit);
// "(Unit : Tex )" with the ply's unit (the designer's for an old file), empty
// for a ply without a count.
std::string PlyUnitLabel(const TInfor& ply, YarnCountUnit unit, std::int32_t loadedVersion);

// Makes the records of plies 0 to plyCount - 1 that are missing (reset to
// the designer's unit) and deletes the others.
void EnsurePlyRecords(PlyRecords& plies, int plyCount, YarnCountUnit unit);
// The unit, count 5, 5 TPI, one colour, all colours black; the type,
// direction and hair stay.
void ResetPly(TInfor& ply, YarnCountUnit unit);
