#pragma once
// The settings check of a simulation run: the simulation window's four edits
// (zoom, width, courses per cm, fuzz), its back-view box and background
// swatch are parsed, kept within their ranges and turned, with the design's
// machine figures and the size of the picture view, into the picture scale
// and the repeat counts of SimulationData.
//
// The picture scale is 41 pixels per centimetre (104.14 per inch) at zoom
// factor 1. One repeat tile is the design's repeat of wales across and its
// courses down; the picture holds as many tiles as fill the view once, and
// one more each way.

#include "document/SimulationData.h"

#include <cstdint>
#include <optional>
#include <string>

class KivLayer;
class MainData;

// Picture pixels per inch and per centimetre at zoom factor 1.
inline constexpr double kSimulationPixelsPerInch = 104.14;
inline constexpr double kSimulationPixelsPerCm = 41.0;

// The texts of the window's settings as the user left them; the check writes
// back the texts it corrects (an empty zoom, a width below 1, ...).
struct SimulationSettingsEntry {
    std::string Zoom;
    std::string Width;
    std::string Density;
    std::string Fuzz;
    bool BackView = false;
    std::int32_t BackgroundColor = 0x808080; // red in the low byte
};

// What the design gives the settings: the machine's gauge (wales per inch),
// the knitting width in inch, the course count and the repeat in wales.
struct SimulationDesignFigures {
    std::int32_t Gauge = 0;
    double KnittingWidth = 0;
    std::int32_t Courses = 0;
    std::int32_t RepeatWales = 0;
};

// The repeat of wales: the layer's needle repeat, or with the automatic
// repeat the least common multiple of the bars' threading totals.
std::int32_t RepeatWalesOf(const KivLayer& layer);
// The repeat a run simulates: a repeat of one wale (a fully threaded bar) or
// of one course is simulated as two, the same fabric, since the spandex and
// run-in shading and the treatment effect work on a grid of at least two
// wales and two courses and would leave such a design without them.
std::int32_t SimulatedRepeat(std::int32_t repeat);
// The figures of a run, with the simulated repeats.
SimulationDesignFigures DesignFiguresOf(const MainData& header, const KivLayer& layer);

// A zoom as the user typed it: the whole part and the tenths digit read from
// the digits themselves ("4.1" is 4 and 1 tenth; "2.35" is 2 and 3 tenths),
// kept within 1.0 to 100.9. Text is what the edit shows afterwards: "1.0"
// below 1, "100" above 100, otherwise what was typed.
struct ZoomEntry {
    std::int32_t Whole = 4;
    std::int32_t Tenths = 0;
    std::string Text;
};
// Nothing for a text that is not digits with at most one point (an empty
// text, a lone point).
std::optional<ZoomEntry> ParseZoomEntry(const std::string& text);

enum class SettingsCheck {
    Ok,
    // An edit does not hold a number of its kind; nothing is stored.
    Unparsable,
    // The settings parse but give no picture: no gauge, knitting width,
    // courses or repeat, or a tile less than a pixel wide or high. Nothing is
    // stored either.
    Unusable,
};

// The check itself: `boxWidth` x `boxHeight` is the size of the picture
// view. On Ok the record holds the new settings and the derived values.
SettingsCheck CheckSimulationSettings(SimulationSettingsEntry& entry, const SimulationDesignFigures& design,
                                      std::int32_t boxWidth, std::int32_t boxHeight, SimulationData& data);

// The zoom factor of the record: Zoom + ZoomTenths / 10.
double ZoomFactorOf(const SimulationData& data);

// The zoom edit's text for the record: "4.0".
std::string ZoomText(const SimulationData& data);

// The fuzz edit's Enter: a whole number is kept within 0 to 99 and written
// back; nothing for any other text.
std::optional<std::int32_t> LimitFuzzEntry(const std::string& text);
