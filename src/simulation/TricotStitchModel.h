#pragma once
// The stitch grid as the run-in optimisation's stitch model: the start-up
// installs MakeTricotStitchModel as the program's factory
// (InstallStitchModelFactory), which the guide-bar window hands to
// SetDefaultWithOptimization.

#include "lapping/StitchModel.h"
#include "simulation/Tricot.h"

#include <cstdint>
#include <memory>

class TricotStitchModel : public StitchModel {
public:
    TricotStitchModel(std::int32_t wales, std::int32_t courses, double waleSpacing, double courseSpacing)
        : grid_(wales, courses, waleSpacing, courseSpacing)
    {
    }

    void PlaceYarns(KivLayer& layer, const BarFlags& showRunin) override;
    void Optimize(std::uint8_t optimise, std::int32_t effect, const BarFlags& noTension) override;
    bool HasStitch(int wale, int course) const override;
    double LoopShade(int wale, int course) const override;
    void SetLoopVector(int wale, int course, double x, double y) override;
    double CellX(int wale, int course) const override;
    double CellY(int wale, int course) const override;
    std::int32_t StitchLength(int wale, int course, int bar, std::int32_t formula) override;

private:
    Tricot grid_;
};

// A model of wales x courses cells, or none when the grid cannot be built
// (no wale or no course).
std::unique_ptr<StitchModel> MakeTricotStitchModel(std::int32_t wales, std::int32_t courses, double waleSpacing,
                                                   double courseSpacing);
