#pragma once
// The project description that the Upload command sends: every text of the
// project XML, computed from the design and the records of the windows that
// own them, and the checks on the design name and the upload address.
//
// The main window gathers the records, builds the values here and hands them
// to the XML writer element by element; nothing here knows about windows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GuideBarData;
class Kiv;
class KivLayer;
class MainData;
class MetaData;
class Yarn;
struct SimulationData;

// Rounds to the nearest integer, halves away from zero (2.5 gives 3, -2.5
// gives -3); clamped to the 32-bit range.
std::int32_t RoundHalfAway(double x);

// The CIE Lab value of an sRGB colour seen under D50 as "L/a/b", each a whole
// number ("100/0/0" for white). Single precision throughout, so that the texts
// match those the server already holds.
std::string RGBToLabText(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// A number with thousands separators and one decimal, rounded to 8 significant
// digits ("1,234.6"); beyond 8 integer digits the short exponent form
// ("1.2345679E9"); "INF", "-INF" and "NAN" for values that are not finite.
std::string FormatNumberText(double x);

// "a,b / " for each chain link of the bar; a two-course lapping repeated over
// an even number of at least 4 courses lists only its two links.
std::string ChainLinkText(const Kiv& bar);
// The in/out text of a bar: its description when it has one; otherwise its
// threading runs ("2A 1X 3C ", or "FULL" for a single run), "  START=" and the
// threading shift.
std::string InOutText(const Kiv& bar, const std::string& description);
// The `spec` text of a yarn: its name, or material, count/filaments and lustre.
std::string YarnSpecText(const Yarn& yarn);
// "r,g,b" of a colour held as 0x00BBGGRR.
std::string RgbText(std::int32_t colour);
// The daily production formula written out with its result.
std::string QuotaPerDayText(const MetaData& meta, double courseDensity);

// The design file's name: after the last "/" or "\" (a header read from a
// file written on Windows keeps its backslashes).
std::string UploadFileNameOf(const std::string& path);
// The name of the upload: the file name without its last four characters
// (".trc"), in upper case.
std::string UploadNameOf(const std::string& fileName);
// The name becomes a folder and file names: it must not be empty, "." or "..",
// and must hold no path separator, quote or control character.
bool IsUsableUploadName(const std::string& name);

// The maker's upload address on `host`: http, port 8888, /design_data/upload.
std::string DefaultUploadAddress(const std::string& host);
// An http or https address with a host (and, when given, a port 1 to 65535),
// without blanks or control characters.
bool IsUploadAddress(const std::string& address);

// The values of the project XML, one member per element or attribute.
struct ProjectYarnValues {
    // In `yarn`.
    std::string Idx, Maker, Spec, Code, RgbColor, LabColor, PantoneColor;
    // Beside `yarn` in the layer: the figures of this use.
    std::string Ratio, MmRack, Use, Beam, Total;
};

struct ProjectLayerValues {
    std::string Name;
    // One entry per yarn use of the bar, in the order of the use list; a bar
    // that carries no yarn has none.
    std::vector<ProjectYarnValues> Yarns;
    std::string Course, Array, InOut;
};

struct ProjectFigureValues {
    std::string Wpi, Cpi, Width, WeightPerWidth;
};

struct ProjectValues {
    std::string Name, Code;
    std::vector<ProjectLayerValues> Layers;
    ProjectFigureValues Row, Simulated;
    std::string QuotaPerDay, MachineName, Note, MagnificationRatio;
};

// What the project is computed from.
struct ProjectSources {
    const MainData& Design;
    const KivLayer& Layer;
    const GuideBarData& GuideBars;
    const SimulationData& Simulation;
    const MetaData& Meta;
    // The name of the library colour nearest to a colour; empty when no
    // colour library is open.
    std::function<std::string(std::uint8_t, std::uint8_t, std::uint8_t)> NearestColourName;
};

ProjectValues BuildProjectValues(const std::string& name, const ProjectSources& sources);
