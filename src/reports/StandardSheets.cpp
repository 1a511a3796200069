// The Standard simulation, design image and design data sheets, and the
// layouts of their picture tiles and chart numbers.

#include "reports/StandardSheets.h"

#include "common/Helpers.h"
#include "common/StringTable.h"
#include "document/DesignDocument.h"
#include "pictures/DravinaBitmap.h"
#include "reports/ReportTexts.h"

#include <algorithm>
#include <limits>

namespace report {

// A one-line label with no caption, as a template cell is designed; its text is given when the
// sheet is filled.
Element SheetLabel(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width, Align align)
{
    Element e = Label(name, left, top, width, kLineHeight, align);
    e.caption.clear();
    return e;
}

namespace {

// Tile sizes and grid origins in page units. The simulation picture uses at most 2 x 3 tiles, the
// design image 2 x 5 and the design data chart 2 x 2. The data grid has no top here because its
// block is placed at run time.
constexpr std::int32_t kSimTileW = 360, kSimTileH = 260, kSimLeft = 38, kSimTop = 305;
constexpr std::int32_t kImgTileW = 360, kImgTileH = 190, kImgLeft = 38, kImgTop = 130;
constexpr std::int32_t kDataTileW = 360, kDataTileH = 200, kDataLeft = 38;

// tiles of `size` needed for `extent` pixels, at most `most`
std::int32_t TileCount(std::int32_t extent, std::int32_t size, std::int32_t most)
{
    if (extent <= 0)
        return 1; // one blank tile for an empty picture
    // This is ceiling division with a cap: 720 pixels in 360-wide tiles give 719 / 360 + 1 = 2
    // tiles, while 721 pixels would need 3 and are cut to `most`.
    return std::min(most, (extent - 1) / size + 1);
}

Element RichCell(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                 std::int32_t height)
{
    // The height is set here rather than taken from the lines, so the cell keeps its designed box.
    Element e = RichText(name, left, width, Align::Left);
    e.top = top;
    e.height = height;
    return e;
}

Element Title(const std::string& name, const std::string& caption)
{
    // centred on the page
    Element e = SheetLabel(name, 318, 45, 158, Align::Centre);
    // The title's middle is at 318 + 158 / 2 = 397; it is bold at 19 pixels in a 25-high cell.
    e.font.bold = true;
    e.font.pixelHeight = 19;
    e.height = 25;
    SetCaption(e, caption);
    return e;
}

Element Bold(Element e)
{
    e.font.bold = true;
    return e;
}

Element ImageCell(const Tile& tile, std::shared_ptr<const Picture> picture)
{
    // The tile's page box becomes the image cell, and the picture pointer is moved in, so the
    // picture is shared rather than copied.
    Element e = Image("QRImage", tile.left, tile.top, tile.width, tile.height);
    e.picture = std::move(picture);
    return e;
}

// The header of a one-page sheet as designed: the name and code lines at the
// left margin, the date at the right between them, the department above it.
struct OnePageHeader {
    Element name, code, date, department;
};
// Each call returns the designed cells anew, so AddHeader and WriteHeader agree on the same names
// and geometry.
OnePageHeader SimulationHeader()
{
    return {SheetLabel("QRLabel125", 40, 91, 40, Align::Left), SheetLabel("QRLabel126", 40, 107, 40, Align::Left),
            SheetLabel("QRLabel127", 681, 99, 72, Align::Right),
            Bold(SheetLabel("QRLabel143", 709, 72, 44, Align::Right))};
}
OnePageHeader ImageHeader()
{
    return {SheetLabel("QRLabel135", 40, 91, 40, Align::Left), SheetLabel("QRLabel136", 40, 107, 40, Align::Left),
            SheetLabel("QRLabel137", 672, 99, 81, Align::Right),
            Bold(SheetLabel("QRLabel145", 701, 72, 52, Align::Right))};
}

// Adds the four cells to the template in the order name, code, date, department.
void AddHeader(Template& t, const OnePageHeader& h)
{
    for (const Element* e : {&h.name, &h.code, &h.date, &h.department})
        t.add(*e);
}

// The three header lines and the department, the same on both one-page
// sheets: the date and the department fitted to the right half of their
// lines, the name and the code to the room left of the date, the code also
// left of `codeEnd` (another cell on its line).
void WriteHeader(Template& t, const OnePageHeader& h, std::int32_t codeEnd, const DesignDocument& design,
                 const TStringTable& texts)
{
    // The date is fitted first, because its fitted left edge bounds both the name and the code.
    Element& date = t.cell(h.date.name);
    FitHeaderRightText(date, h.date, StringTableText(texts, 26) + " " + design.metaData.ProductionDate);
    FitHeaderLeftText(t.cell(h.name.name), h.name,
                      StringTableText(texts, 24) + " " + PrintDesignName(design.header.FilePath),
                      date.left - kHeaderGap);
    // The code is also kept left of codeEnd: on the image sheet that is the layer label, and on
    // the simulation sheet it is kPageShort, which leaves the date as its only limit.
    FitHeaderLeftText(t.cell(h.code.name), h.code, StringTableText(texts, 25) + " " + design.header.FabricCode,
                      std::min(date.left, codeEnd) - kHeaderGap);
    FitHeaderRightText(t.cell(h.department.name), h.department, design.metaData.Department);
}

} // namespace

std::vector<Tile> SimulationTiles(std::int32_t width, std::int32_t height)
{
    // Tiles run column by column from the top-left, and tile (i, j) shows source pixels from (360
    // i, 260 j). A 500 x 600 picture gives 2 x 3 tiles; the last sits at page (398, 825) and shows
    // source (360, 520).
    const std::int32_t columns = TileCount(width, kSimTileW, 2);
    const std::int32_t rows = TileCount(height, kSimTileH, 3);
    std::vector<Tile> tiles;
    for (std::int32_t i = 0; i < columns; ++i)
        for (std::int32_t j = 0; j < rows; ++j)
            tiles.push_back({kSimLeft + kSimTileW * i, kSimTop + kSimTileH * j, kSimTileW, kSimTileH, kSimTileW * i,
                             kSimTileH * j});
    return tiles;
}

std::vector<Tile> DesignImageTiles(std::int32_t width, std::int32_t height)
{
    const std::int32_t columns = TileCount(width, kImgTileW, 2);
    const std::int32_t rows = TileCount(height, kImgTileH, 5);
    std::vector<Tile> tiles;
    for (std::int32_t c = 0; c < columns; ++c)
        for (std::int32_t j = 0; j < rows; ++j) {
            // The grid is laid out so the picture's bottom-right corner meets the grid's
            // bottom-right corner, with c and j counted from the right and from the bottom. For
            // 500 x 300 pixels the columns show source x 140 and -220, so the left tile's first
            // 220 columns stay white; the rows show source y 110 and -80.
            Tile t{kImgLeft + kImgTileW * (columns - c - 1), kImgTop + kImgTileH * (rows - j - 1), kImgTileW, kImgTileH,
                   width > kImgTileW ? width - kImgTileW * (c + 1) : 0,
                   height > kImgTileH ? height - kImgTileH * (j + 1) : 0};
            if (t.sourceY < 0) {
                // the picture's top edge on the tile's top edge
                t.height += t.sourceY;
                // The top row is trimmed instead of left blank: at source y -80, the 190-high tile
                // becomes 110 high, starts 80 lower and shows rows 0 to 110.
                t.top -= t.sourceY;
                t.sourceY = 0;
            }
            tiles.push_back(t);
        }
    return tiles;
}

std::vector<Tile> DesignDataTiles(std::int32_t width, std::int32_t height)
{
    // Rows run top-down from source row 0, and each tile's source y equals its top, 200 (rows - m
    // - 1); columns are right-aligned as in DesignImageTiles. For a chart 300 high, the lower
    // tile's rows beyond 100 stay white.
    const std::int32_t columns = TileCount(width, kDataTileW, 2);
    const std::int32_t rows = TileCount(height, kDataTileH, 2);
    std::vector<Tile> tiles;
    for (std::int32_t m = 0; m < rows; ++m)
        for (std::int32_t c = 0; c < columns; ++c)
            tiles.push_back({kDataLeft + kDataTileW * (columns - c - 1), kDataTileH * (rows - m - 1), kDataTileW,
                             kDataTileH, width > kDataTileW ? width - kDataTileW * (c + 1) : 0,
                             height > kDataTileH ? kDataTileH * (rows - m - 1) : 0});
    return tiles;
}

Picture TilePicture(const TDravinaBitmap* source, const Tile& tile)
{
    // A blank tile is returned for a null source, for a source that is not 24 bits per pixel, and
    // for a tile with no pixels.
    Picture p = Picture::Blank(tile.width, tile.height);
    if (!source || source->BitsPerPixel != 24 || p.bgr.empty())
        return p;
    // only the part of the tile's area that lies inside the source is copied
    const std::int32_t x0 = std::max(tile.sourceX, 0);
    const std::int32_t y0 = std::max(tile.sourceY, 0);
    // The area is clipped to the source: a tile 360 wide at source x -220 copies source columns 0
    // to 140 into its own columns 220 to 360.
    const std::int32_t x1 = std::min(tile.sourceX + tile.width, source->Width);
    const std::int32_t y1 = std::min(tile.sourceY + tile.height, source->Height);
    if (x0 >= x1 || y0 >= y1)
        return p;
    // Three bytes a pixel: the copy starts at the tile row and column where the clipped area
    // begins, and each further source row goes one tile-row stride down.
    const std::int64_t stride = static_cast<std::int64_t>(tile.width) * 3;
    std::uint8_t* into = p.row(y0 - tile.sourceY) + static_cast<std::ptrdiff_t>(x0 - tile.sourceX) * 3;
    source->GetRectRows(into, stride, TRect{x0, y0, x1, y1});
    return p;
}

std::vector<NumberLabel> ChartNumberLabels(std::int32_t left, std::int32_t top, std::int32_t right,
                                           std::int32_t bottom, std::int32_t cw, std::int32_t ch)
{
    std::vector<NumberLabel> labels;
    if (cw <= 0 || ch <= 0)
        return labels; // no cells to number
    // Example: cells 10 x 12 on a block spanning 38..758 by 130..510 give a margin of 18 and a
    // chart 702 wide and 362 high. That makes (702 - 5) / 10 + 1 = 70 column numbers (0 to 69) and
    // 362 / 12 = 30 course numbers (1 to 30).
    const std::int32_t m = ch * 3 / 2; // the margin strip of the print picture
    const std::int32_t chartWidth = right - left - m;
    const std::int32_t chartBottom = bottom - m;
    const std::int32_t chartHeight = bottom - top - m;
    const std::int32_t chartRight = right - m;
    const std::int32_t fontHeight = ch * 2 / 3;
    const std::int32_t gaps = (chartWidth - cw / 2) / cw + 1;
    for (std::int32_t l = 0; l < gaps; ++l)
        labels.push_back({std::to_string(l), chartRight - cw / 2 - cw * l, chartBottom + ch / 6 + 2, cw, ch, fontHeight});
    const std::int32_t courses = chartHeight / ch;
    for (std::int32_t k = 1; k <= courses; ++k)
        labels.push_back({std::to_string(k), chartRight + 2, top + chartHeight - ch * k + ch / 6, cw, ch, fontHeight});
    return labels;
}

namespace {

// The room the figure columns keep free between them, in page units.
constexpr std::int32_t kFigureGap = 4;

// A figure column of a template: the heading and its figures in the
// designed cell, a line each. Where a figure is wider than the column (a
// rich text would break it between characters and lose the lines past the
// cell's foot), the heading alone stays in the designed cell and each figure
// is a cell of its own on its line, one piece fitted to the column's width.
void PutFigureColumn(Template& t, const std::string& name, const std::vector<std::string>& lines)
{
    Element& column = t.cell(name);
    column.lines = lines;
    // When every line fits the column, the designed cell holds them all and no cell is added.
    if (std::all_of(lines.begin(), lines.end(),
                    [&column](const std::string& line) { return TextWidth(column.font, line) <= column.width; }))
        return;
    column.lines = {lines.front()};
    // The copy is taken after the cell keeps only its heading, and each figure line below it is
    // cloned from this copy at one line's height.
    const Element designed = column;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Element line = designed;
        line.top = designed.top + kLineHeight * static_cast<std::int32_t>(i);
        line.height = kLineHeight;
        SetNumber(line, lines[i]);
        // The figure is added to the template as a job cell and fitted where it is stored.
        Element& added = t.addJobCell(std::move(line));
        FitTableCell(added, {designed.left, added.top, designed.left + designed.width, added.top + kLineHeight});
    }
}

} // namespace

Placement PlaceFiguresRow(PageStack& pages, std::vector<Element> cells, std::int32_t height)
{
    // The whole row is placed as one block of the given height.
    const std::int32_t top = pages.PlaceOnPage(height);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        Element& cell = cells[c];
        cell.top = top;
        // The first column holds the row captions and keeps its lines in one cell of the full
        // height.
        if (c == 0) {
            cell.height = height;
            pages.Put(std::move(cell));
            continue;
        }
        // a figure as wide as its column keeps the tables' gap from the next
        std::int32_t right = cell.left + cell.width;
        if (c + 1 < cells.size())
            right = std::min(right, cells[c + 1].left - kFigureGap);
        for (std::size_t i = 0; i < cell.lines.size(); ++i) {
            Element line = cell;
            line.top = top + kLineHeight * static_cast<std::int32_t>(i);
            line.height = kLineHeight;
            // The heading stays plain text, and the figures below it go through SetNumber.
            if (i == 0)
                line.lines = {cell.lines[0]};
            else
                SetNumber(line, cell.lines[i]);
            FitTableCell(line, {cell.left, line.top, right, line.top + kLineHeight});
            pages.Put(std::move(line));
        }
    }
    // The placement spans the requested height, however many lines the cells used.
    return {top, height};
}

Element DepartmentCell(const Template& simple, const std::string& department)
{
    // Every sheet's department cell is a clone of the Simple template's department cell.
    Element e = ClonePrintLabel(simple.cell("QRLabel141"));
    SetCaption(e, department);
    // from its template place to the right margin, above the date's line
    FitTableCell(e, {e.left, e.top, kDepartmentRight, e.top + kDepartmentRoomHeight});
    return e;
}

void FitHeaderRightText(Element& label, const Element& designed, const std::string& text)
{
    // Fitted in the page's right half, from kPageShort / 2, on the designed line and one line
    // high.
    FitRightLabel(label, designed, text, kPageShort / 2, designed.top, designed.top + kLineHeight);
}

void FitHeaderLeftText(Element& label, const Element& designed, const std::string& text, std::int32_t right)
{
    // Fitted on the designed line, from the designed left edge to `right`.
    FitLabel(label, designed, text, {designed.left, designed.top, right, designed.top + kLineHeight});
}

std::vector<std::string> BarLappingLines(const SheetContext& context, int b)
{
    const DesignDocument& design = *context.design;
    const Kiv* bar = design.BarAt(b);
    // A missing bar prints an empty lapping list. Only bars 0 to 5 have an EL text, and higher
    // bars get an empty one. Example: links (1,0),(1,2) in option 0 with 24 courses give "10  12
    // =   24 COS".
    const std::string lapping = BarLappingText(bar ? bar->ChainLinks : std::vector<ChainLink>{}, context.chainOption,
                                               context.elMode, b < 6 ? context.elTexts[static_cast<std::size_t>(b)] : "");
    // an EL text keeps its line breaks
    return SplitLines(lapping + " =   " + std::to_string(design.header.Course) + " COS");
}

std::string BarThreadingLine(const DesignDocument& design, int b)
{
    const Kiv* bar = design.BarAt(b);
    // The in/out description is taken at index b % 6. A missing bar uses an empty run list, which
    // prints "FULL" unless there is a description, and its START is 0.
    return BarThreadingText(design.guideBar.InOutDescription[static_cast<std::size_t>(b % 6)],
                            bar ? bar->Threading : std::vector<WaleState>{}) +
           "  START=" + std::to_string(bar ? bar->ThreadingShift : 0);
}

void BuildStandardTemplates(ReportSheets& sheets)
{
    // Each template gets its title and designed cells; the simulation and image sheets are one
    // page with fixed positions.
    Template& sim = sheets.Get("qrStandardSimulation");
    sim.add(Title("QRLabel18", "Simulation Data"));
    AddHeader(sim, SimulationHeader());
    sim.add(RichCell("QRRichText3", 40, 139, 87, 71));
    sim.add(RichCell("QRRichText4", 131, 139, 65, 71));
    sim.add(RichCell("QRRichText25", 203, 139, 65, 71));
    sim.add(RichCell("QRRichText26", 275, 139, 65, 71));
    sim.add(RichCell("QRRichText27", 40, 215, 713, 114));

    Template& image = sheets.Get("qrStandardDesignImage");
    image.add(Title("QRLabel134", "Design Image"));
    AddHeader(image, ImageHeader());
    image.add(SheetLabel("QRLabel138", 672, 115, 81, Align::Right));

    Template& data = sheets.Get("qrStandardDesign");
    data.add(Title("QRLabel59", "Design Data"));
    // The data sheet's cells are designed at top 0, because FillStandardDesign clones them and
    // sets every top from the cursor.
    data.add(SheetLabel("QRLabel128", 40, 0, 40, Align::Left));
    data.add(SheetLabel("QRLabel129", 40, 0, 40, Align::Left));
    data.add(SheetLabel("QRLabel130", 688, 0, 65, Align::Right));
    data.add(RichCell("QRRichText28", 40, 0, 87, kLineHeight));
    data.add(RichCell("QRRichText29", 131, 0, 65, kLineHeight));
    data.add(RichCell("QRRichText30", 203, 0, 65, kLineHeight));
    data.add(RichCell("QRRichText31", 275, 0, 65, kLineHeight));
    data.add(RichCell("QRRichText32", 355, 0, 65, kLineHeight));
    for (const char* name : {"QRRichText33", "QRRichText34", "QRRichText39"})
        data.add(RichCell(name, 40, 0, 713, kLineHeight));
    data.add(RichCell("QRRichText36", 40, 0, 33, kLineHeight));
    data.add(RichCell("QRRichText35", 76, 0, 677, kLineHeight));
    data.add(RichCell("QRRichText37", 40, 0, 33, kLineHeight));
    data.add(RichCell("QRRichText38", 76, 0, 677, kLineHeight));
}

void FillStandardSimulation(ReportSheets& sheets, const SheetContext& context, const TStringTable& texts)
{
    Template& t = sheets.Get("qrStandardSimulation");
    // Tiles added by an earlier fill are dropped before the new ones are added.
    t.added.clear();
    const DesignDocument& design = *context.design;
    const SimulationData& sim = design.simulation;
    WriteHeader(t, SimulationHeader(), kPageShort, design, texts);
    // This is the caption column: an empty heading, then the raw and simulated row captions.
    t.cell("QRRichText3").lines = {"", "RAW", "SIMULATED"};
    PutFigureColumn(t, "QRRichText4",
                    {"WPI", std::to_string(design.header.Gauge), FormatFixedOrDash(2, sim.WalesPerInch)});
    PutFigureColumn(t, "QRRichText25",
                    {"CPC", FormatFixedOrDash(2, design.header.Cpc), FormatFixedOrDash(2, sim.CoursesPerCm)});
    PutFigureColumn(t, "QRRichText26", {"Width", FormatFixedOrDash(2, design.header.Width) + " inch",
                                        FormatFixedOrDash(2, sim.Width) + " inch"});
    t.cell("QRRichText27").lines = {
        "FUZZ : " + std::to_string(sim.Fuzz),
        std::string("FACE : ") + (sim.BackView ? "BACK" : "FRONT"),
        "VERTICAL REPEAT : " + std::to_string(sim.VertRepeats),
        "HORIZONTAL REPEAT : " + std::to_string(sim.HorzRepeats),
        "ZOOM : X" + std::to_string(sim.Zoom) + "." + std::to_string(sim.ZoomTenths),
    };
    // One tile cell per SimulationTiles entry, each holding its own cut of the design picture.
    for (const Tile& tile : SimulationTiles(design.picture.Width, design.picture.Height))
        t.added.push_back(ImageCell(tile, std::make_shared<Picture>(TilePicture(&design.picture, tile))));
}

void FillStandardDesignImage(ReportSheets& sheets, const SheetContext& context, const TStringTable& texts, int n,
                             const ChartPrint& chart)
{
    Template& t = sheets.Get("qrStandardDesignImage");
    t.added.clear(); // tiles and numbers left from an earlier fill
    const DesignDocument& design = *context.design;
    // the layer line stands at the right of the code's line
    Element& layer = t.cell("QRLabel138");
    // Layer 0 prints no layer line; any other layer prints "GB : n" or "LAYER : n", chosen by the
    // bar numbering.
    SetCaption(layer, n == 0 ? std::string() : (context.layerMode != 0 ? "GB : " : "LAYER : ") + std::to_string(n));
    // The layer label's left edge bounds the code, which shares its line.
    WriteHeader(t, ImageHeader(), layer.left, design, texts);
    // Without a chart image, the sheet keeps only its header.
    if (!chart.image)
        return;
    const std::vector<Tile> tiles = DesignImageTiles(chart.image->Width, chart.image->Height);
    // the extents are the tiles' own: a picture's size is no page position
    std::int32_t top = std::numeric_limits<std::int32_t>::max(), bottom = 0;
    std::int32_t left = std::numeric_limits<std::int32_t>::max(), right = 0;
    for (const Tile& tile : tiles) {
        bottom = std::max(bottom, tile.top + tile.height);
        top = std::min(top, tile.top);
        left = std::min(left, tile.left);
        right = std::max(right, tile.left + tile.width);
        t.added.push_back(ImageCell(tile, std::make_shared<Picture>(TilePicture(chart.image, tile))));
    }
    // Numbers are drawn only at zoom 2 or more.
    if (chart.zoom < 2)
        return;
    for (const NumberLabel& n : ChartNumberLabels(left, top, right, bottom, chart.cellWidth, chart.cellHeight)) {
        Element e = SheetLabel("QRLabel", n.left, n.top, n.width, Align::Centre);
        // A fixed box one chart cell wide, with a font two thirds of the cell's height.
        e.autoSize = false;
        e.height = n.height;
        e.font.pixelHeight = n.fontHeight;
        e.caption = n.caption;
        t.addJobCell(std::move(e));
    }
}

void FillStandardDesign(ReportSheets& sheets, const SheetContext& context, const TStringTable& texts)
{
    constexpr std::int32_t kGap = 10;
    const Template& source = sheets.Get("qrStandardDesign");
    const Template& simple = sheets.Get("qrSimple");
    const DesignDocument& design = *context.design;
    const MetaData& meta = design.metaData;
    const SimulationData& sim = design.simulation;
    const auto text = [&texts](int i) { return StringTableText(texts, i); };
    const auto label = [](const Template& from, const char* name, const std::string& caption) {
        Element e = ClonePrintLabel(from.cell(name));
        SetCaption(e, caption);
        return e;
    };
    const auto rich = [&source](const char* name, std::vector<std::string> lines) {
        Element e = ClonePrintRichText(source.cell(name));
        e.lines = std::move(lines);
        return e;
    };
    // The previous job's pages are gone once StartPages returns, and everything below goes onto
    // the new stack.
    PageStack& pages = sheets.StartPages();

    // the header, placed as it comes
    Element title = label(source, "QRLabel59", source.cell("QRLabel59").caption);
    title.top = pages.y;
    pages.y += title.height + 20;
    pages.Put(std::move(title));
    // the name up to the department, the code up to the date
    Element name = ClonePrintLabel(source.cell("QRLabel128"));
    name.top = pages.y;
    pages.y += name.height;
    // The name is bounded by the Simple template's department cell, as on the Simple sheet.
    FitHeaderLeftText(name, name, text(24) + " " + PrintDesignName(design.header.FilePath),
                      simple.cell("QRLabel141").left - kHeaderGap);
    pages.Put(std::move(name));
    Element code = ClonePrintLabel(source.cell("QRLabel129"));
    Element date = ClonePrintLabel(source.cell("QRLabel130"));
    code.top = date.top = pages.y;
    pages.y += date.height + kGap;
    // The date is fitted before the code, because the code's bound is the date's fitted left edge.
    FitHeaderRightText(date, date, text(26) + " " + meta.ProductionDate);
    FitHeaderLeftText(code, code, text(22) + " " + design.header.FabricCode, date.left - kHeaderGap);
    pages.Put(std::move(code));
    pages.Put(std::move(date));
    pages.Put(DepartmentCell(simple, meta.Department));

    // the fabric data: raw from the machine, finished from the simulation
    double grams = 0;
    for (const auto& use : design.layer.YarnUses)
        grams += use ? use->GramsPerYard : 0;
    const double cpc = design.header.Cpc;
    std::vector<Element> fabric{
        rich("QRRichText28", {"", text(13), text(14)}),
        rich("QRRichText29", {text(8), std::to_string(design.header.Gauge), FormatFixedOrDash(2, sim.WalesPerInch)}),
        rich("QRRichText30", {text(9), FormatFixedOrDash(2, cpc), FormatFixedOrDash(2, sim.CoursesPerCm)}),
        rich("QRRichText31", {text(10), FormatFixedOrDash(2, design.header.Width) + " inch",
                              FormatFixedOrDash(2, sim.Width) + " inch"}),
        rich("QRRichText32", {text(11), FormatGrouped(grams) + " g/y", FormatGrouped(grams / cpc * sim.CoursesPerCm) + " g/y"}),
    };
    // The row height is the caption column's three lines.
    const std::int32_t fabricHeight = kLineHeight * LineCount(fabric[0]);
    pages.y = PlaceFiguresRow(pages, std::move(fabric), fabricHeight).bottom() + kGap;

    // Places one cell alone on its row with no extra height, and returns the row's bottom.
    const auto block = [&pages](Element e) { return pages.PlaceRow({std::move(e)}, 0, 0).bottom(); };
    // yards a day, from the production data and not the stored figure
    const double yards = meta.RPM * meta.Hours * 60 * (meta.Efficiency * 0.01) / cpc * (1 / 91.44) * meta.WidthCount;
    pages.y = block(rich("QRRichText33", {"QUOTA/DAY : " + std::to_string(meta.RPM) + " X " +
                                          FormatFixedOrDash(2, meta.Hours) + "h X 60 X " +
                                          FormatFixedOrDash(2, meta.Efficiency * 0.01) + " / " +
                                          FormatFixedOrDash(2, cpc) + " / 91.44 X " + std::to_string(meta.WidthCount) +
                                          " = " + FormatFixedOrDash(2, yards)})) + kGap;
    pages.y = block(rich("QRRichText34", {"MACHINE NAME : " + meta.MachineName})) + kGap;

    const std::int32_t bars = design.header.Bar;
    for (std::int32_t b = 0; b < bars; ++b) {
        pages.y = pages.PlaceRow({rich("QRRichText36", {BarLabel(b, bars, context.layerMode)}),
                                  rich("QRRichText35", BarLappingLines(context, b))},
                                 1, 0).bottom();
    }
    pages.y += kGap;
    for (std::int32_t b = 0; b < bars; ++b) {
        pages.y = pages.PlaceRow({rich("QRRichText37", {BarLabel(b, bars, context.layerMode)}),
                                  rich("QRRichText38", {BarThreadingLine(design, b)})},
                                 1, 0).bottom();
    }
    pages.y += kGap;
    // Empty remarks are given one empty line, so the memo block still has a line.
    pages.y = block(rich("QRRichText39", meta.Remarks.empty() ? std::vector<std::string>{""} : meta.Remarks)) + kGap;

    // the chart picture: the whole block of tiles goes below the cursor or
    // onto a new page, never split over the page bottom
    const TDravinaBitmap* chart = context.chartPicture;
    // With no chart, or a chart with no pixels, the sheet ends after the remarks.
    if (!chart || chart->Width <= 0 || chart->Height <= 0)
        return;
    const std::vector<Tile> tiles = DesignDataTiles(chart->Width, chart->Height);
    std::int32_t blockHeight = 0;
    for (const Tile& tile : tiles)
        blockHeight = std::max(blockHeight, tile.top + tile.height);
    const std::int32_t top = pages.PlaceOnPage(blockHeight);
    for (Tile tile : tiles) {
        auto picture = std::make_shared<Picture>(TilePicture(chart, tile));
        // The top is moved to the page only after the picture is cut, because the cut uses the
        // tile's source offsets and not its top.
        tile.top += top;
        pages.Put(ImageCell(tile, std::move(picture)));
    }
}

} // namespace report
