/*
 * Reads a design in the older layout section by section, in file order. In document mode it maps
 * the old header onto the current design header and simulation settings once every section has
 * been read.
 */
#include "designfile/LegacyDesign.h"

#include "document/LayerSection.h"
#include "document/MainDataSection.h"
#include "reports/MetaDataSection.h"
#include "simulation/SimulationPictureSection.h"

bool ReadLegacyDesignHeader(LegacyDesignHeader& h, platform::BinaryStream& file)
{
    // Reads into a scratch record so that `h` changes only when all thirteen fields came.
    LegacyDesignHeader r;
    if (!(file.readI32(r.Bar) && file.readI32(r.Course) && file.readI32(r.SimWalesPerInch)
          && file.readF64(r.SimCoursesPerCm) && file.readI32(r.VertRepeats) && file.readI32(r.HorzRepeats)
          && file.readU8(r.BackView) && file.readI32(r.Fuzz) && file.readI32(r.Gauge) && file.readF64(r.Cpc)
          && file.readF64(r.Width) && file.readI32(r.BackgroundColor) && file.readI32(r.Zoom)))
        return false;
    h = r;
    return true;
}

namespace {

void ApplyLegacyHeader(const LegacyDesignHeader& old, MainData& header, SimulationData& sim)
{
    header.Bar = old.Bar;
    header.Course = old.Course;
    header.Gauge = old.Gauge;
    header.Cpc = old.Cpc;
    header.Width = old.Width;
    header.Spare.clear();
    header.FabricCode.clear();
    header.FirstRemark.clear();
    header.Version = 2;

    // The file holds no randomness: the option stays as it was.
    ResetSimulationData(sim);
    sim.WalesPerInch = old.SimWalesPerInch;
    // The machine's needles (gauge x width) spread at the simulation's wales
    // per inch; without a usable wales per inch the default width stays.
    if (old.SimWalesPerInch > 0)
        sim.Width = old.Gauge * old.Width / old.SimWalesPerInch;
    sim.CoursesPerCm = old.SimCoursesPerCm;
    sim.BackgroundColor = old.BackgroundColor;
    sim.Zoom = old.Zoom;
    // The old header holds only the zoom's whole part, so its tenths start at zero.
    sim.ZoomTenths = 0;
    sim.VertRepeats = old.VertRepeats;
    sim.HorzRepeats = old.HorzRepeats;
    sim.BackView = old.BackView;
    sim.Fuzz = old.Fuzz;
    ClampSimulationData(sim);
}

} // namespace

bool ReadLegacyDesign(platform::BinaryStream& file, std::int32_t v, std::uint8_t documentMode, DesignDocument& r)
{
    // Versions from kFirstCurrentLayoutVersion up belong to the current layout and are refused
    // here.
    if (v < 1 || v >= kFirstCurrentLayoutVersion)
        return false;
    LegacyDesignHeader old;
    if (!ReadLegacyDesignHeader(old, file) || !MainDataCountsValid(old.Bar, old.Course))
        return false;
    if (v > 4 && !ReadMetaDataSection(r.metaData, file))
        return false;
    if (!ReadLayerSection(r.layer, file, v))
        return false;
    if (documentMode) {
        if (!r.treatment.ReadSection(file, v))
            return false;
    } else if (file.remaining() < kLegacyTreatmentBlockSize || !file.seek(file.position() + kLegacyTreatmentBlockSize)) {
        return false;
    }
    if (!ReadSimulationPicture(r.picture, file, v))
        return false;
    // The header and settings change only after every section has been read, so a failed read
    // leaves them as they were.
    if (documentMode)
        ApplyLegacyHeader(old, r.header, r.simulation);
    return true;
}
