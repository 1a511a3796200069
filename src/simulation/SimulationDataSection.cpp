#include "simulation/SimulationDataSection.h"

#include "platform/sys/VersionedRecord.h"

#include <algorithm>
#include <limits>

bool WriteSimulationData(const SimulationData& d, platform::BinaryStream& file)
{
    return file.writeI32(kSimulationDataSectionVersion) && file.writeF64(d.CoursesPerCm)
        && file.writeF64(d.WalesPerInch) && file.writeF64(d.Width) && file.writeF64(d.PixelsPerWale)
        && file.writeF64(d.PixelsPerCourse) && file.writeI32(d.VertRepeats) && file.writeI32(d.HorzRepeats)
        && file.writeU8(d.BackView) && file.writeU8(d.ColorOnColor) && file.writeI32(d.Fuzz)
        && file.writeI32(d.BackgroundColor) && file.writeI32(d.Zoom) && file.writeI32(d.ZoomTenths)
        && file.writeI32(d.Effect) && file.writeI32(d.Intensity) && file.writeU8(d.Invert)
        && file.writeU8(d.Optimize) && file.writeU8(d.Randomness);
}

namespace {

// The fields after the version, as far as `v` holds them.
bool ReadFields(SimulationData& d, platform::BinaryStream& file, std::int32_t v)
{
    return file.readF64(d.CoursesPerCm) && file.readF64(d.WalesPerInch) && file.readF64(d.Width)
        && file.readF64(d.PixelsPerWale) && file.readF64(d.PixelsPerCourse) && file.readI32(d.VertRepeats)
        && file.readI32(d.HorzRepeats) && file.readU8(d.BackView) && (v < 5 || file.readU8(d.ColorOnColor))
        && file.readI32(d.Fuzz) && file.readI32(d.BackgroundColor) && file.readI32(d.Zoom)
        && (v < 2 || file.readI32(d.ZoomTenths)) && (v < 3 || (file.readI32(d.Effect) && file.readI32(d.Intensity)))
        && (v < 4 || (file.readU8(d.Invert) && file.readU8(d.Optimize))) && (v < 6 || file.readU8(d.Randomness));
}

} // namespace

bool ReadSimulationData(SimulationData& data, platform::BinaryStream& file)
{
    // Every stored version is read: one above ours holds at least our fields.
    return platform::ReadVersionedRecord(
        file, data, std::numeric_limits<std::int32_t>::max(), [&](SimulationData& d, std::int32_t stored) {
            // The reset keeps the randomness: a section older than version 6
            // holds none, so the option stays as the design before left it.
            ResetSimulationData(d);
            const std::int32_t v = std::min(stored, kSimulationDataSectionVersion);
            if (v >= 1 && !ReadFields(d, file, v))
                return false;
            ClampSimulationData(d);
            d.Version = kSimulationDataSectionVersion;
            return true;
        });
}
