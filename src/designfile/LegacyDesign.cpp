#include "designfile/LegacyDesign.h"

#include "document/LayerSection.h"
#include "document/MainDataSection.h"
#include "reports/MetaDataSection.h"
#include "simulation/SimulationPictureSection.h"

bool ReadLegacyDesignHeader(LegacyDesignHeader& h, platform::BinaryStream& file)
{
    LegacyDesignHeader r;
    if (!(file.readI32(r.Bar) && file.readI32(r.Course) && file.readI32(r.SimWalesPerInch)
          && file.readF64(r.SimCoursesPerCm) && file.readI32(r.RepeatsAcross) && file.readI32(r.RepeatsDown)
          && file.readU8(r.BackView) && file.readI32(r.Fuzz) && file.readI32(r.Gauge) && file.readF64(r.Cpc)
          && file.readF64(r.Width) && file.readI32(r.BackgroundColour) && file.readI32(r.ZoomWhole)))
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

    ResetSimulationData(sim);
    sim.WalesPerInch = old.SimWalesPerInch;
    // The simulated width follows the machine width at the simulation's
    // gauge; without a simulation gauge the reset width stays.
    if (old.SimWalesPerInch != 0)
        sim.Width = old.Gauge * old.Width / old.SimWalesPerInch;
    sim.CoursesPerCm = old.SimCoursesPerCm;
    sim.BackgroundColour = old.BackgroundColour;
    sim.ZoomWhole = old.ZoomWhole;
    sim.ZoomTenths = 0;
    sim.RepeatsAcross = old.RepeatsAcross;
    sim.RepeatsDown = old.RepeatsDown;
    sim.BackView = old.BackView;
    sim.Fuzz = old.Fuzz;
}

} // namespace

bool ReadLegacyDesign(platform::BinaryStream& file, std::int32_t v, std::uint8_t documentMode, DesignDocument& r)
{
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
    if (documentMode)
        ApplyLegacyHeader(old, r.header, r.simulation);
    return true;
}
