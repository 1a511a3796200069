#pragma once
// One simulation run: the checked settings (SimulationSettings.h) and the
// design become one 24-bit picture of the knitted fabric.
//
// The run sizes the picture first and refuses a picture or a stitch grid
// beyond the limits below before it allocates anything; then it places the
// bars' yarns on a stitch grid of one repeat, lets the treatment prepare the
// grid, solves the stitch geometry, builds and draws the yarn map (one tile,
// copied over the picture), shades spandex and run-in brightness, and applies
// the treatment effect last. The grid lives only during the run, the yarn
// map's large blocks stay for the next run; the picture belongs to the
// caller.
//
// The run needs no window: the caller passes the progress sink, and the
// randomness of the drawing comes from the program-wide generator, which a
// test seeds.

#include "common/ProgressReport.h"
#include "document/GuideBarData.h"
#include "document/TreatmentData.h"
#include "document/SimulationData.h"
#include "simulation/SimulationLimits.h"

#include <array>
#include <cstdint>
#include <string>

class KivLayer;
class TDravinaBitmap;
class TStringTable;

// The sizes of one run, in 64 bits; a size beyond that range is held at the
// largest value, which no limit lets through.
struct SimulationSize {
    std::int64_t TileWidth = 0;  // pixels of one repeat
    std::int64_t TileHeight = 0;
    std::int64_t PictureWidth = 0;
    std::int64_t PictureHeight = 0;
    std::int64_t Cells = 0;      // of the stitch grid: repeat wales x courses

    std::int64_t Pixels() const;
    // Whether a run may allocate this: a tile of at least a pixel, a picture
    // and a grid within the limits.
    bool WithinLimits() const;
};

// The sizes for settings that passed the check.
SimulationSize SimulationSizeOf(const SimulationData& data, std::int32_t repeatWales, std::int32_t courses);

// The spacings of the stitch grid of a run: the tile's whole pixels over the
// repeat, so that one repeat of the grid is exactly one tile and a yarn that
// leaves the tile on one side joins its copy on the other without a step at
// the seam. The settings keep the exact scale.
struct GridSpacing {
    double Wale = 0;   // pixels between neighbouring wales
    double Course = 0; // pixels between neighbouring courses
};
GridSpacing GridSpacingOf(const SimulationSize& size, std::int32_t repeatWales, std::int32_t courses);

// The progress titles of the stages, from the simulation window's texts.
struct SimulationProgressTitles {
    std::string Placing;   // yarn placement and the treatment's preparation
    std::string Solving;   // the stitch geometry and the yarn map
    std::string Drawing;
    std::string Spandex;
    std::string RunIn;
    std::string Treatment;
};
SimulationProgressTitles ProgressTitlesOf(const TStringTable& simulationTexts);

// What the run reads besides the settings.
struct SimulationJob {
    KivLayer& Layer;
    const GuideBarData& GuideBar;
    TreatmentData& Treatment; // its records are fitted to the current bar's courses
    const SimulationData& Settings;
    std::int32_t RepeatWales;
    std::int32_t Courses;
    std::int32_t CurrentBar = 0; // the main window's
    // Threads that share the work; 0 as many as the machine allows. The
    // picture is the same for any number.
    unsigned Workers = 0;
};

enum class SimulationOutcome {
    // The picture holds the new simulation.
    Rendered,
    // Drawn, but a shading or treatment pass found no memory and left the
    // picture as it was before that pass.
    RenderedWithoutAPass,
    // The picture or the grid would pass the limits: nothing was allocated
    // and the picture is as it was.
    TooLarge,
    // Memory ran out while the picture was made: the picture is empty.
    NoMemory,
};

// Whether the window tells the user that memory ran out (the Message table's
// text 68).
inline bool NeedsMemoryMessage(SimulationOutcome outcome) { return outcome != SimulationOutcome::Rendered; }

// The run into `picture`, with the settings' derived values as the check left
// them. `progress` may be null. A picture of the run's size is drawn over in
// place; the run's other large blocks are kept for the next run.
SimulationOutcome RunSimulation(const SimulationJob& job, TDravinaBitmap& picture, IProgressReport* progress,
                                const SimulationProgressTitles& titles);

// Gives back the large blocks the last run kept (the window that shows the
// simulation closes, or a first run is to be measured).
void ReleaseSimulationBuffers();
