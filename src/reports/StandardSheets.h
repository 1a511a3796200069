#pragma once
// The Simple Landscape sheet and the Standard simulation, design image and
// design data sheets: their template cells, their fills, and the layouts of
// their picture tiles and chart numbers as pure functions of sizes.

#include "reports/ReportSheets.h"

#include <cstdint>
#include <string>
#include <vector>

class DesignDocument;
class TDravinaBitmap;
class TStringTable;

namespace report {

// One picture tile: where it sits on the page, its own size, and the corner
// of the source area it shows (which may lie outside the source; only the
// part inside is copied).
struct Tile {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    std::int32_t sourceX = 0, sourceY = 0;
};

// The simulation picture from its top-left corner: up to 2 x 3 tiles of
// 360 x 260 from (38, 305), column by column.
std::vector<Tile> SimulationTiles(std::int32_t width, std::int32_t height);
// The chart print picture from its bottom-right corner: up to 2 x 5 tiles of
// 360 x 190 ending at (758, 130 + 190 rows); a topmost tile that would reach
// above the picture is shortened and moved down.
std::vector<Tile> DesignImageTiles(std::int32_t width, std::int32_t height);
// The chart picture of the design data sheet: up to 2 x 2 tiles of 360 x 200,
// its right-hand part and its top, tile tops relative to the block's top.
std::vector<Tile> DesignDataTiles(std::int32_t width, std::int32_t height);

// A tile's picture: the tile's area of `source`, clipped to the source, the
// rest white. A source that is not a 24-bit picture gives a white tile.
Picture TilePicture(const TDravinaBitmap* source, const Tile& tile);

// The needle-gap and course numbers beside a chart print placed by tiles
// whose outer edges are `left`, `top`, `right`, `bottom`, with cells of
// cw x ch pixels and a margin strip of 1.5 cells on the right and below.
struct NumberLabel {
    std::string caption;
    std::int32_t left = 0, top = 0, width = 0, height = 0, fontHeight = 0;
};
std::vector<NumberLabel> ChartNumberLabels(std::int32_t left, std::int32_t top, std::int32_t right,
                                           std::int32_t bottom, std::int32_t cw, std::int32_t ch);

// An auto-sized label cell one line high, caption empty.
Element SheetLabel(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width, Align align);

// A bar's lapping row text (its links or EL text, " =   ", the course count
// and " COS", one entry per line) and its threading row text (its runs and
// "  START=" with its threading shift), shared by the portrait sheets.
std::vector<std::string> BarLappingLines(const SheetContext& context, int b);
std::string BarThreadingLine(const DesignDocument& design, int b);

// Places the fabric data row of a portrait sheet at the cursor (on a new
// page when it does not fit below it), `height` high: the row captions'
// cell (the first) as it is, and each figure column (a heading, then its
// figures) as one cell a line, the heading a text and the figures numbers,
// each fitted to its column's width.
Placement PlaceFiguresRow(PageStack& pages, std::vector<Element> cells, std::int32_t height);

// The department of the portrait design sheets at its place in the Simple
// template, fitted to the room from there to the right margin above the
// code and date line; the logo ends where it ends.
inline constexpr std::int32_t kDepartmentRight = kPageShort - 40;
inline constexpr std::int32_t kDepartmentRoomHeight = 26;
Element DepartmentCell(const Template& simple, const std::string& department);

// A text set right-aligned at the right of a portrait header's line (a
// department, a date) from its `designed` cell, fitted to the right half of
// that line from its designed size at every fill.
void FitHeaderRightText(Element& label, const Element& designed, const std::string& text);
// The room kept free between two texts on one line of a header.
inline constexpr std::int32_t kHeaderGap = 8;
// A text set left-aligned at the left margin of a portrait header's line (the
// design name, the fabric code) from its `designed` cell, fitted to its line
// up to `right` (the next cell on the line less kHeaderGap, or the margin)
// from its designed size at every fill.
void FitHeaderLeftText(Element& label, const Element& designed, const std::string& text, std::int32_t right);

// The cells of the templates, called once when the sheets are made.
void BuildSimpleLandscape(Template& t);
void BuildStandardTemplates(ReportSheets& sheets);

// True when a bar carries more than one yarn, which the landscape sheet
// does not list.
bool LandscapeOmitsYarns(const DesignDocument& design);

void FillSimpleLandscape(ReportSheets& sheets, const SheetContext& context);
void FillStandardSimulation(ReportSheets& sheets, const SheetContext& context, const TStringTable& texts);

// What the design image sheet reads of the chart window around the fill.
struct ChartPrint {
    const TDravinaBitmap* image = nullptr; // the print picture; null when none was made
    std::int32_t zoom = 4;                 // 1 (X 1/4), 2 (X 1/2) or 4 (X 1)
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
};
// n = 0 the design window, 1 to 6 one bar.
void FillStandardDesignImage(ReportSheets& sheets, const SheetContext& context, const TStringTable& texts, int n,
                             const ChartPrint& chart);
void FillStandardDesign(ReportSheets& sheets, const SheetContext& context, const TStringTable& texts);

} // namespace report
