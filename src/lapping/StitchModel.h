#pragma once
// What the run-in optimisation needs of the simulation's stitch model: a grid
// of wales x courses stitch cells that wraps in both directions, filled with
// the yarns of a design and settled into its balanced positions.
//
// The optimisation creates one model through a StitchModelFactory, uses it
// for one bar and destroys it. Cell indices may lie outside the grid: cells
// wrap, and CellX and CellY give the unwrapped coordinates (a cell one repeat
// below lies one repeat height lower), so a stitch and the one below it can be
// measured across the repeat edge.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class KivLayer;

class StitchModel {
public:
    using BarFlags = std::array<std::uint8_t, 6>;

    virtual ~StitchModel() = default;

    // Places the yarns of every bar of the layer into the cells; bars whose
    // flag is set brighten or darken their stitches by their run-in ratio.
    virtual void PlaceYarns(KivLayer& layer, const BarFlags& showRunin) = 0;
    // Settles the stitch positions and computes the loop shades; bars whose
    // flag is set pull on no stitch through their underlaps.
    virtual void Optimize(std::uint8_t optimise, std::int32_t effect, const BarFlags& noTension) = 0;

    virtual bool HasStitch(int wale, int course) const = 0;
    // The loop shading factor, 0 to 1.
    virtual double LoopShade(int wale, int course) const = 0;
    // The loop's half-width vector; the stitch lengths read it.
    virtual void SetLoopVector(int wale, int course, double x, double y) = 0;
    virtual double CellX(int wale, int course) const = 0;
    virtual double CellY(int wale, int course) const = 0;
    // The length of the bar's yarn through the stitch x 480, truncated; 0 when
    // no yarn of the bar passes the cell.
    virtual std::int32_t StitchLength(int wale, int course, int bar, std::int32_t formula) = 0;
};

// Makes a model of wales x courses empty cells with the given spacings; none
// when no model is available.
using StitchModelFactory = std::function<std::unique_ptr<StitchModel>(
    std::int32_t wales, std::int32_t courses, double waleSpacing, double courseSpacing)>;

// The program's factory, which the guide-bar window hands to the
// optimisation: the simulation's stitch grid, installed at start-up (the
// lapping code cannot reach the simulation's itself). An empty factory until
// then, so the optimisation reports that it has no model.
const StitchModelFactory& InstalledStitchModelFactory();
void InstallStitchModelFactory(StitchModelFactory factory);
