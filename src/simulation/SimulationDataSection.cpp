#include "simulation/SimulationDataSection.h"

bool WriteSimulationDataSection(const SimulationData& d, platform::BinaryStream& file)
{
    return file.writeI32(kSimulationDataSectionVersion) && file.writeF64(d.CoursesPerCm)
        && file.writeF64(d.WalesPerInch) && file.writeF64(d.Width) && file.writeF64(d.PixelsPerWale)
        && file.writeF64(d.PixelsPerCourse) && file.writeI32(d.RepeatsAcross) && file.writeI32(d.RepeatsDown)
        && file.writeU8(d.BackView) && file.writeU8(d.ColourOnColour) && file.writeI32(d.Fuzz)
        && file.writeI32(d.BackgroundColour) && file.writeI32(d.ZoomWhole) && file.writeI32(d.ZoomTenths)
        && file.writeI32(d.Effect) && file.writeI32(d.Intensity) && file.writeU8(d.Invert)
        && file.writeU8(d.Optimise) && file.writeU8(d.Randomness);
}

bool ReadSimulationDataSection(SimulationData& d, platform::BinaryStream& file)
{
    ResetSimulationData(d);
    std::int32_t v = 0;
    if (!file.readI32(v) || v > kSimulationDataSectionVersion)
        return false;
    d.Version = v;
    if (v < 1)
        return d.Version = kSimulationDataSectionVersion, true;
    if (!(file.readF64(d.CoursesPerCm) && file.readF64(d.WalesPerInch) && file.readF64(d.Width)
          && file.readF64(d.PixelsPerWale) && file.readF64(d.PixelsPerCourse) && file.readI32(d.RepeatsAcross)
          && file.readI32(d.RepeatsDown) && file.readU8(d.BackView)))
        return false;
    if (v >= 5 && !file.readU8(d.ColourOnColour))
        return false;
    if (!(file.readI32(d.Fuzz) && file.readI32(d.BackgroundColour) && file.readI32(d.ZoomWhole)))
        return false;
    if (v >= 2 && !file.readI32(d.ZoomTenths))
        return false;
    if (v >= 3 && !(file.readI32(d.Effect) && file.readI32(d.Intensity)))
        return false;
    if (v >= 4 && !(file.readU8(d.Invert) && file.readU8(d.Optimise)))
        return false;
    if (v >= 6 && !file.readU8(d.Randomness))
        return false;
    d.Version = kSimulationDataSectionVersion;
    return true;
}
