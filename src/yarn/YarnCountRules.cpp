/*
 * Works out the count arithmetic behind the designer's count fields. ComputeTotalCount sums the
 * plies into a total, ChooseCountField picks what the field shows, and DistributeCount writes a
 * typed total back into the plies. Each of these clamps plyCount to kMaxPlies and skips null
 * records. The remaining functions turn the length field into picture pixels and build the ply and
 * unit labels.
 */
#include "yarn/YarnCountRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

TotalCount ComputeTotalCount(const PlyRecords& plies, int plyCount, YarnCountUnit unit, std::int32_t loadedVersion)
{
    TotalCount result;
    double sum = 0.0;
    const int n = std::clamp(plyCount, 0, kMaxPlies);
    for (int i = 0; i < n; ++i) {
        const TInfor* ply = plies[static_cast<std::size_t>(i)].get();
        if (!ply)
            continue;
        std::int32_t value = ply->Count;
        // Old-layout files keep every count in the designer's unit, so their plies are neither
        // converted nor marked in UnitInUse, and SameUnit stays true.
        if (!OldLayoutVersion(loadedVersion)) {
            result.UnitInUse[static_cast<std::size_t>(CountUnitIndex(ply->CountUnit))] = 1;
            if (CountUnitIndex(ply->CountUnit) != CountUnitIndex(unit)) {
                result.SameUnit = false;
                // A converted count that rounds to nothing would vanish from
                // the total; a ply with a count weighs at least 1.
                value = ply->Count > 0 ? std::max(ConvertYarnCount(ply->Count, ply->CountUnit, unit), 1) : 0;
            }
        }
        result.PlyCountValue[static_cast<std::size_t>(i)] = value;
        if (value <= 0)
            continue;  // no count: nothing to add, and no reciprocal of 0
        // For an indirect unit, plies of 20 and 30 give 1/20 + 1/30 = 1/12, so the total is 12.
        // Direct counts simply add.
        sum += unit.Indirect() ? 1.0 / value : value;
    }
    result.Total = unit.Indirect() ? (sum > 0 ? 1.0 / sum : 0.0) : sum;
    return result;
}

double ChooseCountField(bool fromEdit, double typed, std::int32_t lastValue, double total, bool unitChanged)
{
    if (!fromEdit)
        return total;
    // A value exactly one away from the last one is treated as a step. After 40, a typed 41 with a
    // total of 45 shows 45, and with a total of 38 shows 41.
    if (typed == lastValue + 1.0)
        return std::max(typed, total);
    if (typed == lastValue - 1.0)
        return std::min(typed, total);
    return unitChanged ? total : typed;
}

void DistributeCount(PlyRecords& plies, int plyCount, YarnCountUnit unit, double total, bool equalPlies)
{
    const int n = std::clamp(plyCount, 0, kMaxPlies);
    if (n == 0)
        return;
    // For an indirect unit, a total of 20 over 2 plies gives 40 each, since 1/40 + 1/40 = 1/20.
    // For a direct unit, 40 over 2 plies gives 20 each.
    const double v = unit.Indirect() ? total * n : total / n;
    for (int i = 0; i < n; ++i) {
        TInfor* ply = plies[static_cast<std::size_t>(i)].get();
        if (!ply)
            continue;
        if (equalPlies || CountUnitIndex(ply->CountUnit) == CountUnitIndex(unit))
            ply->Count = static_cast<std::int32_t>(v);
        else
            ply->Count = ConvertYarnCount(v, unit, ply->CountUnit);
    }
}

bool PlyUnitDiffers(const PlyRecords& plies, int plyCount, YarnCountUnit unit)
{
    bool differs = false;
    const int n = std::clamp(plyCount, 0, kMaxPlies);
    for (int i = 0; i < n; ++i)
        if (const TInfor* ply = plies[static_cast<std::size_t>(i)].get())
            differs = ply->CountUnit.Unit() != unit.Unit() || ply->CountUnit.Indirect() != unit.Indirect();
    return differs;
}

std::int32_t LengthPixels(double value, std::uint8_t lengthUnit, bool& tooShort)
{
    double pixels = 0;
    if (lengthUnit == 2)
        pixels = value * 160 * 0.39370078740157477 + 0.5;
    else
        pixels = value * 160;
    const double least = lengthUnit == 2 ? 1 : 17;
    // Written as !(>=) so that a NaN pixel count also counts as too short.
    tooShort = !(pixels >= least);
    if (tooShort)
        return 16;
    // Very large lengths are capped at the int32 maximum before the cast.
    return static_cast<std::int32_t>(std::min(pixels, 2147483647.0));
}

namespace {

const char* TypeName(std::uint8_t type)
{
    switch (type) {
    case yarnfill::Melange: return "Melange";
    case yarnfill::Rainbow: return "Rainbow";
    default: return "Normal";
    }
}

} // namespace

std::string PlyLabel(const TInfor& ply, int k, YarnCountUnit unit)
{
    char text[96];
    if (ply.Count == 0)
        std::snprintf(text, sizeof text, "%d)   None", k);
    else if (unit.Indirect() && (unit.Unit() == 1 || unit.Unit() == 2))
        std::snprintf(text, sizeof text, "%d)   %s ,  1/%d", k, TypeName(ply.YarnType), ply.Count);
    else
        std::snprintf(text, sizeof text, "%d)   %s ,  %d/1", k, TypeName(ply.YarnType), ply.Count);
    return text;
}

std::string PlyUnitLabel(const TInfor& ply, YarnCountUnit unit, std::int32_t loadedVersion)
{
    if (ply.Count == 0)
        return {};
    return "(Unit : " + CountUnitName(OldLayoutVersion(loadedVersion) ? unit : ply.CountUnit) + " )";
}

void ResetPly(TInfor& ply, YarnCountUnit unit)
{
    ply.CountUnit = unit;
    ply.Count = 5;
    ply.SetTwistTPI(5);
    ply.ColorCount = 1;
    ply.Colors.fill(0);
}

void EnsurePlyRecords(PlyRecords& plies, int plyCount, YarnCountUnit unit)
{
    const int n = std::clamp(plyCount, 0, kMaxPlies);
    // The loop covers all kMaxPlies entries so that records beyond plyCount are deleted. Records
    // that already exist within range are kept as they are.
    for (int i = 0; i < kMaxPlies; ++i) {
        auto& ply = plies[static_cast<std::size_t>(i)];
        if (i < n && !ply) {
            ply = std::make_unique<TInfor>();
            ResetPly(*ply, unit);
        } else if (i >= n) {
            ply.reset();
        }
    }
}
