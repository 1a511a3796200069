/*
 * Reads the layer block of files below version 100: a bar count, fixed-size yarn records, then for
 * each bar its lapping, threading runs and per-course rack values. Each legacy yarn record becomes
 * one yarn and one yarn use. Each threading run describes its yarn by its properties, and
 * YarnIndexFor turns those into an index, adding yarns as needed. The needle repeat is then
 * derived from the threadings read.
 */
#include "document/LegacyLayerBlock.h"

#include "document/BarSection.h"
#include "document/DocumentLimits.h"
#include "document/OldWaleState2.h"

#include <cstring>
#include <limits>

namespace {

constexpr std::int64_t kLegacyYarnRecordSize = 64;
constexpr std::int64_t kMinLegacyBarBlockSize = 25;

// Copies a field out of the raw record, so an offset needs no alignment.
template <class T>
T Field(const std::uint8_t* record, std::size_t offset)
{
    T value;
    std::memcpy(&value, record + offset, sizeof(T));
    return value;
}

// Legacy yarn record, 64 bytes: i32 bar index, u8 material (+3), f64 count,
// i32 filaments, u8 lustre (+3), i32 colour, i32 mm per rack, f64 metres per
// yard, i32 total ends, 4 unused bytes, f64 grams per yard, f64 percent.
bool ReadLegacyYarn(KivLayer& layer, platform::BinaryStream& file)
{
    std::uint8_t record[kLegacyYarnRecordSize];
    if (!file.readBytes(record, sizeof record))
        return false;
    auto yarn = std::make_unique<Yarn>();
    yarn->Material = Field<std::uint8_t>(record, 4);
    yarn->Count = Field<double>(record, 8);
    yarn->Filaments = Field<std::int32_t>(record, 16);
    yarn->Lustre = Field<std::uint8_t>(record, 20);
    yarn->Colour = Field<std::int32_t>(record, 24);
    auto use = std::make_unique<YarnUse>();
    // The use points at the yarn pushed below; its index is the list size before the push.
    use->YarnIndex = static_cast<std::int32_t>(layer.Yarns.size());
    use->BarIndex = Field<std::int32_t>(record, 0);
    use->MmPerRack = Field<std::int32_t>(record, 28);
    use->MetresPerYard = Field<double>(record, 32);
    use->Total = Field<std::int32_t>(record, 40);
    use->GramsPerYard = Field<double>(record, 48);
    use->Percent = Field<double>(record, 56);
    layer.Yarns.push_back(std::move(yarn));
    layer.YarnUses.push_back(std::move(use));
    return true;
}

std::int32_t YarnIndexFor(KivLayer& layer, const OldWaleState2& old)
{
    for (std::size_t i = 0; i < layer.Yarns.size(); ++i) {
        const Yarn& y = *layer.Yarns[i];
        // Yarns are compared field by field, the count exactly, and the first match is reused, so
        // runs of one yarn share one index.
        if (y.Colour == old.Colour && y.Count == old.Count && y.Filaments == old.Filaments
            && y.Material == old.Material() && y.Lustre == old.Lustre())
            return static_cast<std::int32_t>(i);
    }
    auto yarn = std::make_unique<Yarn>();
    yarn->Colour = old.Colour;
    yarn->Count = old.Count;
    yarn->Filaments = old.Filaments;
    yarn->Material = old.Material();
    yarn->Lustre = old.Lustre();
    layer.Yarns.push_back(std::move(yarn));
    return static_cast<std::int32_t>(layer.Yarns.size() - 1);
}

bool ReadLegacyBar(KivLayer& layer, Kiv& bar, platform::BinaryStream& file, int fileVersion)
{
    // The file's runs replace the bar's default run.
    bar.Threading.clear();
    std::size_t n = 0;
    if (!ReadBarLapping(bar, file)
        || !ReadListCount(file, std::numeric_limits<std::int64_t>::max(), OldWaleStateSize(fileVersion), n))
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        OldWaleState2 old;
        if (!ReadOldWaleState(old, file, fileVersion))
            return false;
        // A run of no needles is dropped; if every run is dropped, the bar gets one default run
        // back.
        if (old.Needles <= 0)
            continue;
        bar.Threading.push_back({YarnIndexFor(layer, old), old.Needles, old.Threaded, old.Mark});
    }
    if (bar.Threading.empty())
        bar.Threading.emplace_back();

    // At most 5,000 course states of 4 bytes each; only the rack value of each state is read.
    if (!ReadListCount(file, kMaxCourseCount, 4, n))
        return false;
    bar.CourseStates.resize(n);
    for (CourseState2& state : bar.CourseStates)
        if (!file.readI32(state.MmPerRack))
            return false;
    return true;
}

} // namespace

bool ReadOldWaleState(OldWaleState2& run, platform::BinaryStream& file, int fileVersion)
{
    // Read into a copy and kept only on success. Up to version 1, three padding bytes follow the
    // threaded flag and there is no mark (32 bytes); from version 2 there is no padding and a mark
    // byte comes last (30 bytes).
    OldWaleState2 r = run;
    std::uint8_t padding[3];
    bool ok = file.readI32(r.Needles) && file.readI32(r.Colour) && file.readF64(r.Count)
        && file.readI32(r.Unused) && file.readI32(r.Filaments) && file.readU8(r.Threaded);
    if (ok && fileVersion <= 1)
        ok = file.readBytes(padding, sizeof padding);
    ok = ok && file.readI32(r.MaterialAndLustre);
    if (ok && fileVersion >= 2)
        ok = file.readU8(r.Mark);
    if (ok)
        run = r;
    return ok;
}

bool ReadLegacyLayerBlock(KivLayer& layer, platform::BinaryStream& file, int fileVersion)
{
    std::int32_t barCount = 0;
    std::size_t yarnCount = 0;
    if (!file.readI32(barCount) || barCount < 1 || barCount > kMaxBarCount)
        return false;
    if (!ReadListCount(file, std::numeric_limits<std::int64_t>::max(), kLegacyYarnRecordSize, yarnCount))
        return false;
    // Each bar block takes at least 25 bytes, so a count the rest of the file cannot hold fails
    // before any yarn or bar is read.
    if (barCount > file.remaining() / kMinLegacyBarBlockSize)
        return false;
    for (std::size_t i = 0; i < yarnCount; ++i)
        if (!ReadLegacyYarn(layer, file))
            return false;
    for (std::int32_t b = 0; b < barCount; ++b)
        if (!ReadLegacyBar(layer, *layer.AddBar(), file, fileVersion))
            return false;
    // This happens only when no yarn record was read and no run added a yarn.
    if (layer.Yarns.empty())
        layer.Yarns.push_back(std::make_unique<Yarn>());
    // The older layout has no repeat of its own: it is the automatic one, and
    // the repeat mode stays automatic.
    layer.NeedleRepeat = layer.AutomaticNeedleRepeat();
    return true;
}
