/*
 * Writes the layer section and reads it back through a scratch layer. ReadLayerSection chooses the
 * current or the legacy reader by file version, and either one fills the scratch. Only a complete
 * read is swapped into the live layer, so a failure part-way drops whatever was read.
 */
#include "document/LayerSection.h"

#include "document/BarSection.h"
#include "document/DocumentLimits.h"
#include "document/LegacyLayerBlock.h"
#include "document/YarnFile.h"

#include <limits>

namespace {

// Yarn and yarn-use lists get no count cap; only the smallest record size goes to ReadListCount.
constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();
// The smallest records any writer produced (version 1 of each).
constexpr std::int64_t kMinYarnRecordSize = 68;
constexpr std::int64_t kMinYarnUseRecordSize = 48;

// A counted list of records, each read into a new default record.
template <class T>
bool ReadRecords(platform::BinaryStream& file, std::int64_t minRecordSize,
                 bool (*read)(T&, platform::BinaryStream&), std::vector<std::unique_ptr<T>>& list)
{
    // Records are appended one at a time, so a failure leaves the list partly filled; that list
    // belongs to the scratch layer.
    std::size_t n = 0;
    if (!ReadListCount(file, kNoLimit, minRecordSize, n))
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        auto record = std::make_unique<T>();
        if (!read(*record, file))
            return false;
        list.push_back(std::move(record));
    }
    return true;
}

bool ReadCurrentLayerSection(KivLayer& layer, platform::BinaryStream& file, int fileVersion)
{
    std::int32_t version = 0;
    if (!file.readI32(version))
        return false;
    // Every layer section written holds at least one bar; one without bars
    // cannot be a design.
    if (version < 1 || !file.readI32(layer.NeedleRepeat))
        return false;

    // The bar count is capped at six, and each bar section is read into a bar appended in file
    // order.
    std::size_t n = 0;
    if (!ReadRecords(file, kMinYarnRecordSize, ReadYarnRecord, layer.Yarns)
        || !ReadRecords(file, kMinYarnUseRecordSize, ReadYarnUseRecord, layer.YarnUses)
        || !ReadListCount(file, kMaxBarCount, kMinBarSectionSize, n) || n < 1)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!ReadBarSection(*layer.AddBar(), file, fileVersion))
            return false;

    // The scratch layer starts in automatic mode, so the version-1 value has to be set before the
    // optional byte.
    layer.RepeatMode = 0;
    return version < 2 || file.readU8(layer.RepeatMode);
}

} // namespace

bool WriteYarnUseRecord(const YarnUse& use, platform::BinaryStream& file)
{
    return file.writeI32(kYarnUseRecordVersion) && file.writeI32(use.YarnIndex) && file.writeI32(use.BarIndex)
        && file.writeI32(use.Use) && file.writeI32(use.Beam) && file.writeI32(use.Total)
        && file.writeF64(use.MetresPerYard) && file.writeF64(use.GramsPerYard) && file.writeF64(use.Percent)
        && file.writeI32(use.MmPerRack);
}

bool ReadYarnUseRecord(YarnUse& use, platform::BinaryStream& file)
{
    std::int32_t version = 0;
    if (!file.readI32(version))
        return false;
    // Fields are read into a copy and kept only when all of them were read, so a short record
    // leaves `use` unchanged; a version below 1 reads no field.
    YarnUse u = use;
    if (version >= 1
        && !(file.readI32(u.YarnIndex) && file.readI32(u.BarIndex) && file.readI32(u.Use) && file.readI32(u.Beam)
             && file.readI32(u.Total) && file.readF64(u.MetresPerYard) && file.readF64(u.GramsPerYard)
             && file.readF64(u.Percent) && file.readI32(u.MmPerRack)))
        return false;
    use = u;
    return true;
}

bool WriteLayerSection(const KivLayer& layer, platform::BinaryStream& file)
{
    // Each write runs only while all earlier ones succeeded, and the counts come from the list
    // sizes.
    bool ok = file.writeI32(kLayerSectionVersion) && file.writeI32(layer.NeedleRepeat)
        && file.writeI32(static_cast<std::int32_t>(layer.Yarns.size()));
    for (std::size_t i = 0; ok && i < layer.Yarns.size(); ++i)
        ok = WriteYarnRecord(*layer.Yarns[i], file);
    ok = ok && file.writeI32(static_cast<std::int32_t>(layer.YarnUses.size()));
    for (std::size_t i = 0; ok && i < layer.YarnUses.size(); ++i)
        ok = WriteYarnUseRecord(*layer.YarnUses[i], file);
    ok = ok && file.writeI32(static_cast<std::int32_t>(layer.Bars.size()));
    for (std::size_t i = 0; ok && i < layer.Bars.size(); ++i)
        ok = WriteBarSection(*layer.Bars[i], file);
    return ok && file.writeU8(layer.RepeatMode);
}

bool ReadLayerSection(KivLayer& layer, platform::BinaryStream& file, int fileVersion)
{
    if (fileVersion <= 0)
        return true;
    // Read into a scratch layer, so that a failure leaves the design whole.
    KivLayer scratch;
    // Without this, the default yarn would come first and shift every yarn index the file stores.
    scratch.Yarns.clear();
    const bool ok = fileVersion >= 100 ? ReadCurrentLayerSection(scratch, file, fileVersion)
                                       : ReadLegacyLayerBlock(scratch, file, fileVersion);
    if (ok)
        layer.SwapStoredContents(scratch);
    return ok;
}
