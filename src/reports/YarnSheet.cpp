// The standard yarn data sheet, built block by block on run-time pages from
// the cells of the template qrStandardYarn.

#include "reports/YarnSheet.h"

#include "common/Helpers.h"
#include "common/StringTable.h"
#include "document/DesignDocument.h"
#include "reports/MmRackRuns.h"
#include "reports/ReportTexts.h"
#include "reports/StandardSheets.h"
#include "reports/TemplateCells.h"
#include "reports/YarnTexts.h"

#include <algorithm>
#include <array>

namespace report {

namespace {

// Space left below the centred title before the name line.
constexpr std::int32_t kTitleGap = 20;
// Space left below the code and date line, the fabric data row and each production block.
constexpr std::int32_t kGap = 10;
// Space left below the yarn table and below the use table's sum.
constexpr std::int32_t kTableGap = 20;
// Run columns side by side on one page before runs() starts a new page.
constexpr std::int32_t kRunColumns = 4;
constexpr std::int32_t kColumnGap = 4;                  // kept free between the columns of the tables
constexpr std::int32_t kRightMargin = kPageShort - 38;  // the 10 mm margin of the templates

// One column of the yarn use table: the template cell its texts are cloned from, its place and
// width, and the alignment that decides which edge its room is narrowed on.
struct UseColumn {
    const char* cell;
    std::int32_t left, width;
    Align align;
};
// The entries are ordered by position across the page, not by cell name (QRRichText43 is the third
// column), and an index here is the column index used by useTable's headings and values.
constexpr UseColumn kUseColumns[11] = {
    {"QRRichText40", 40, 36, Align::Left},   {"QRRichText41", 77, 36, Align::Left},
    {"QRRichText43", 113, 144, Align::Left}, {"QRRichText42", 259, 63, Align::Right},
    {"QRRichText44", 324, 61, Align::Right}, {"QRRichText45", 387, 60, Align::Right},
    {"QRRichText46", 448, 71, Align::Right}, {"QRRichText47", 521, 64, Align::Right},
    {"QRRichText48", 586, 51, Align::Right}, {"QRRichText49", 638, 57, Align::Right},
    {"QRRichText58", 697, 56, Align::Right},
};

// The room of each column of the yarn use table. The table has no rules
// between its columns, so its texts keep the column gap from each other: a
// left-aligned column's text ends the gap before the next column starts, a
// right-aligned one's begins the gap after the room of the column before it
// ends.
struct UseRoom {
    std::int32_t left, right;
};
// Works left to right because a right-aligned column's left edge depends on the room already
// computed for the column before it. For example, column 0 (40, width 36) ends at min(76, 77 - 4)
// = 73; column 3 (259, right) starts at max(259, 255 + 4) = 259; column 4 (324) starts at max(324,
// 322 + 4) = 326.
std::array<UseRoom, 11> UseColumnRooms()
{
    std::array<UseRoom, 11> rooms{};
    for (std::size_t c = 0; c < rooms.size(); ++c) {
        const UseColumn& column = kUseColumns[c];
        UseRoom& room = rooms[c];
        room = {column.left, column.left + column.width};
        if (column.align == Align::Left && c + 1 < rooms.size())
            room.right = std::min(room.right, kUseColumns[c + 1].left - kColumnGap);
        if (column.align == Align::Right && c > 0)
            room.left = std::max(room.left, rooms[c - 1].right + kColumnGap);
    }
    return rooms;
}

// The references one fill works with. Every method places cells through `pages` and moves its
// cursor `pages.y` down, so the methods must run in the order FillStandardYarn calls them.
struct YarnFill {
    const SheetContext& context;
    const TStringTable& texts;
    const DesignDocument& design;
    const Template& source;
    PageStack& pages;

    std::string text(int n) const { return StringTableText(texts, n); }
    // Starts from a clone of the template's named cell, so the template itself keeps its designed
    // lines for the next fill.
    Element richText(const char* name, std::vector<std::string> lines) const
    {
        Element e = ClonePrintRichText(source.cell(name));
        e.lines = std::move(lines);
        return e;
    }
    // An index outside the yarn list, negative ones included, gives null; callers then show an
    // empty description and a cost of 0.
    const Yarn* yarnOf(std::int32_t index) const
    {
        const auto& yarns = design.layer.Yarns;
        return index >= 0 && static_cast<std::size_t>(index) < yarns.size() ? yarns[static_cast<std::size_t>(index)].get()
                                                                              : nullptr;
    }
    // A block alone on its row with the page check; the cursor goes below it and `gap` further.
    void block(Element e, std::int32_t gap)
    {
        std::vector<Element> row;
        row.push_back(std::move(e));
        // The cursor goes to the placed block's bottom, which may be on a new page, not to the old
        // cursor plus the block's height.
        pages.y = pages.PlaceRow(std::move(row), 0, 0).bottom() + gap;
    }

    void header();
    void yarnTable();
    void useTable();
    void fabricData();
    void production();
    void runs();
};

// Places the title, the name line, the code and date line and the department, in that order, each
// at the cursor except the department.
void YarnFill::header()
{
    Element title = ClonePrintLabel(source.cell("QRLabel61"));
    title.top = pages.y;
    pages.y += title.height + kTitleGap;
    pages.Put(std::move(title));

    // the department stands on the line above the name's: the name has its
    // line to the right margin, the code up to the date
    Element name = ClonePrintLabel(source.cell("QRLabel131"));
    name.top = pages.y;
    pages.y += name.height;
    // The top is set before the fit because the fresh clone serves as its own designed cell, and
    // the fit restores the designed top.
    FitHeaderLeftText(name, name, text(24) + " " + PrintDesignName(design.header.FilePath), kDepartmentRight);
    pages.Put(std::move(name));

    Element code = ClonePrintLabel(source.cell("QRLabel132"));
    code.top = pages.y;
    Element date = ClonePrintLabel(source.cell("QRLabel133"));
    date.top = pages.y;
    // Code and date share one line, so the cursor moves once, by the date's height plus the gap.
    pages.y += date.height + kGap;
    // The date is fitted first: its fitted left edge, less kHeaderGap, is the right limit of the
    // fabric code on the same line.
    FitHeaderRightText(date, date, text(26) + " " + design.metaData.ProductionDate);
    FitHeaderLeftText(code, code, text(25) + " " + design.header.FabricCode, date.left - kHeaderGap);
    pages.Put(std::move(code));
    pages.Put(std::move(date));

    Element department = ClonePrintLabel(source.cell("QRLabel148"));
    // The unmodified template cell is passed as the designed one, so the department is never given
    // the cursor's top and keeps its designed top (72).
    FitHeaderRightText(department, source.cell("QRLabel148"), design.metaData.Department);
    pages.Put(std::move(department));
}

void YarnFill::yarnTable()
{
    // Each heading's left is also its column's left; the next heading's left, less the column gap,
    // ends the room a value may take.
    static const struct { const char* caption; std::int32_t left; } heads[] = {
        {"IDX", 40},   {"NAME", 70},   {"CODE", 210},   {"MAKER", 275},   {"SPEC.", 330},  {"COL.", 450},
        {"CONT.", 485}, {"REFL.", 535}, {"TRANS.", 575}, {"COST/Kg", 630}, {"DATE", 695}};
    // The headings take the style of the name label (left-aligned, 17 high) and are set one line
    // high.
    const Element base = ClonePrintLabel(source.cell("QRLabel131"));
    std::vector<Element> header;
    for (const auto& h : heads) {
        Element e = base;
        e.left = h.left;
        e.height = kLineHeight;
        e.autoSize = true;
        SetCaption(e, h.caption);
        header.push_back(std::move(e));
    }
    pages.PlaceFixedRow(header, kLineHeight);
    pages.y += kLineHeight;

    const auto& yarns = design.layer.Yarns;
    for (std::size_t i = 0; i < yarns.size(); ++i) {
        const Yarn& yarn = *yarns[i];
        // Entries match the headings by index: the row letter follows the yarn's position (first
        // 'A', second 'B'), and entry 5 (COL.) stays empty because the swatch shows the colour.
        const std::string values[11] = {std::string(1, static_cast<char>('A' + i)),
                                        yarn.Name,
                                        yarn.Code,
                                        yarn.Maker,
                                        YarnDescription(yarn),
                                        std::string(),
                                        FormatFixedOrDash(2, YarnContent(yarn.Ratio)) + "%",
                                        FormatFixedOrDash(2, yarn.Refl),
                                        FormatFixedOrDash(2, yarn.Trans),
                                        FormatFixedOrDash(2, yarn.UnitPrice),
                                        yarn.DateText};
        const std::int32_t top = pages.PlaceOnPage(kLineHeight);
        for (std::size_t c = 0; c < 11; ++c) {
            if (c == 5)
                continue; // the swatch goes in below
            // Each value cell starts as a copy of its heading, so it keeps that column's left and
            // style.
            Element e = header[c];
            if (c >= 6 && c <= 9)
                SetNumber(e, values[c]); // content, reflectance, transmittance, price
            else
                SetCaption(e, values[c]);
            e.top = top;
            // a text that would run into the next column is fitted to its own
            FitTableCell(e, {e.left, top, c + 1 < 11 ? heads[c + 1].left - kColumnGap : kRightMargin,
                             top + kLineHeight});
            pages.Put(std::move(e));
        }
        // A placement only for its bottom(), which moves the cursor below the row.
        const Placement p{top, kLineHeight};
        // a rectangle shape filled with the yarn's colour and outlined by its
        // pen, so that a white yarn's swatch shows too
        Element swatch;
        swatch.kind = ElementKind::Shape;
        swatch.name = "swatch";
        // The swatch sits at the COL. column's left, 4 units below the row's top, 20 x 11.
        swatch.left = 450;
        swatch.top = p.top + 4;
        swatch.width = 20;
        swatch.height = 11;
        swatch.filled = true;
        swatch.colour = static_cast<std::int32_t>(yarn.Colour);
        pages.Put(std::move(swatch));
        pages.y = p.bottom();
    }
    pages.y += kTableGap;
}

// The heading row, one row per yarn use, then the sum of the per-yard costs under COST/Y.
void YarnFill::useTable()
{
    static const char* const headings[11] = {nullptr, "IDX", "SPEC.", "m/y", "g/y", "%",
                                             "mm/RACK", "USE", "BEAM", "TOTAL", "COST/Y"};
    std::vector<Element> header;
    for (int c = 0; c < 11; ++c)
        header.push_back(richText(kUseColumns[c].cell, {c == 0 ? text(27) : std::string(headings[c])}));
    for (auto& e : header)
        e.height = kLineHeight * LineCount(e);
    // The heading row moves the cursor by column 0's height only, though each heading cell keeps
    // its own measured height.
    const std::int32_t headerHeight = header[0].height;
    {
        const std::int32_t top = pages.PlaceOnPage(headerHeight);
        for (Element e : header) {
            e.top = top;
            pages.Put(std::move(e));
        }
        pages.y = top + headerHeight;
    }
    const std::array<UseRoom, 11> rooms = UseColumnRooms();
    double total = 0;
    for (const auto& use : design.layer.YarnUses) {
        const Yarn* yarn = yarnOf(use->YarnIndex);
        // The unit price is per kilogram, so 0.001 turns grams per yard into kilograms: 12.50 at
        // 80 g/y gives 1.00. A use whose yarn is missing costs 0 and still leaves the total
        // unchanged.
        const double cost = yarn ? yarn->UnitPrice * use->GramsPerYard * 0.001 : 0.0;
        total += cost;
        const std::string values[11] = {BarLabel(use->BarIndex, design.header.Bar, context.layerMode),
                                        std::string(1, static_cast<char>('A' + use->YarnIndex)),
                                        yarn ? YarnDescription(*yarn) : std::string(),
                                        FormatFixedOrDash(3, use->MetresPerYard),
                                        FormatFixedOrDash(2, use->GramsPerYard),
                                        FormatFixedOrDash(2, use->Percent) + "%",
                                        std::to_string(use->MmPerRack),
                                        std::to_string(use->Use),
                                        std::to_string(use->Beam),
                                        std::to_string(use->Total),
                                        FormatFixedOrDash(2, cost)};
        const std::int32_t top = pages.PlaceOnPage(kLineHeight);
        for (int c = 0; c < 11; ++c) {
            // Each value cell is a copy of its column's heading cell, so it keeps that cell's
            // left, width and alignment before being fitted to the column's room.
            Element e = header[static_cast<std::size_t>(c)];
            if (c >= 3)
                SetNumber(e, values[c]); // the figures from m/y on
            else
                e.lines = {values[c]};
            e.top = top;
            e.height = kLineHeight;
            const UseRoom& room = rooms[static_cast<std::size_t>(c)];
            // The room from UseColumnRooms keeps the column gap clear of the neighbouring texts.
            FitTableCell(e, {room.left, top, room.right, top + kLineHeight});
            pages.Put(std::move(e));
        }
        pages.y = top + kLineHeight;
    }
    // The sum is a copy of the COST/Y heading cell, fitted to the same room as that column's
    // values.
    Element sum = header[10];
    SetNumber(sum, FormatFixedOrDash(2, total));
    const std::int32_t top = pages.PlaceOnPage(kLineHeight);
    sum.top = top;
    sum.height = kLineHeight;
    FitTableCell(sum, {rooms[10].left, top, rooms[10].right, top + kLineHeight});
    pages.Put(std::move(sum));
    pages.y = top + kTableGap;
}

void YarnFill::fabricData()
{
    // The weight in the design row is the sum of every use's grams per yard.
    double grams = 0;
    for (const auto& use : design.layer.YarnUses)
        grams += use->GramsPerYard;
    const auto& h = design.header;
    const auto& s = design.simulation;
    // The first cell holds the row captions (a blank heading, then the design and simulation
    // rows); each other cell is a heading over a design figure and a simulation figure.
    std::vector<Element> row{
        richText("QRRichText50", {"", text(13), text(14)}),
        richText("QRRichText51", {text(8), std::to_string(h.Gauge), FormatFixedOrDash(2, s.WalesPerInch)}),
        richText("QRRichText52", {text(9), FormatFixedOrDash(2, h.Cpc), FormatFixedOrDash(2, s.CoursesPerCm)}),
        richText("QRRichText53",
                 {text(10), FormatFixedOrDash(2, h.Width) + " inch", FormatFixedOrDash(2, s.Width) + " inch"}),
        richText("QRRichText54", {text(11), FormatGrouped(grams, 1) + " g/y",
                                  FormatGrouped(grams / h.Cpc * s.CoursesPerCm, 1) + " g/y"})};
    // The row is as high as the captions' cell, three lines here.
    const std::int32_t height = kLineHeight * LineCount(row[0]);
    pages.y = PlaceFiguresRow(pages, std::move(row), height).bottom() + kGap;
}

void YarnFill::production()
{
    const auto& meta = design.metaData;
    const double cpc = design.header.Cpc;
    // RPM times hours times 60 gives courses a day; efficiency in per cent scales them, dividing
    // by courses per cm gives cm, and 91.44 cm per yard gives yards, times the width count. For
    // example, 1000 RPM, 20 h, 85 %, Cpc 20 and 2 widths give 1,020,000 / 20 / 91.44 x 2 =
    // 1115.49.
    const double yards = meta.RPM * meta.Hours * 60 * (meta.Efficiency * 0.01) / cpc * (1 / 91.44) * meta.WidthCount;
    // The printed text repeats the same figures and steps as the computation above.
    block(richText("QRRichText55",
                   {"QUOTA/DAY : " + std::to_string(meta.RPM) + " X " + FormatFixedOrDash(2, meta.Hours) +
                    "h X 60 X " + FormatFixedOrDash(2, meta.Efficiency * 0.01) + " / " +
                    FormatFixedOrDash(2, cpc) + " / 91.44 X " + std::to_string(meta.WidthCount) + " = " +
                    FormatFixedOrDash(2, yards)}),
          kGap);
    block(richText("QRRichText56", {"MACHINE NAME : " + meta.MachineName}), kGap);
    // The remarks are passed as the block's lines, one entry a line.
    block(richText("QRRichText57", meta.Remarks), kGap);
}

// The runs of every bar, flowing down one column after another, four to a
// page. A bar's label and "mm/RACK" go with its first run line, so a column
// never ends in a header; every line is counted against the page's foot.
void YarnFill::runs()
{
    const Element templ = ClonePrintRichText(source.cell("QRRichText60"));
    const std::int32_t pageHeight = kPageLong;
    // The first page's columns all start at the cursor; after a page break, at the new page's
    // cursor.
    std::int32_t top = pages.y;
    int k = 0;
    Element column = templ;
    column.left = 40;
    column.top = top;
    column.height = 0;
    // Adds a group of lines to the current column. A group that would pass the foot's reserve
    // closes the column and opens the next one, or a new page after the fourth; an empty column
    // takes any group, so a group taller than the room is never moved on for ever.
    const auto append = [&](std::vector<std::string> group) {
        const auto needed = static_cast<std::int32_t>(column.lines.size() + group.size()) * kLineHeight;
        if (!column.lines.empty() && pageHeight - kBottomReserve < top + needed) {
            pages.Put(column);
            if (k < kRunColumns - 1) {
                ++k;
            } else {
                pages.AddPrintPage();
                top = pages.y;
                k = 0;
            }
            column = templ;
            // Columns after the first start at the template width times k plus 80: with width 160
            // the lefts are 40, 240, 400 and 560.
            column.left = k == 0 ? 40 : templ.width * k + 80;
            column.top = top;
        }
        for (auto& line : group)
            column.lines.push_back(std::move(line));
        column.height = kLineHeight * static_cast<std::int32_t>(column.lines.size());
    };
    const std::int32_t bars = design.header.Bar;
    for (std::int32_t b = 0; b < bars; ++b) {
        // The bar's label and "mm/RACK" are pushed into the first run's group, then cleared, so
        // later runs go one line a group.
        std::vector<std::string> heading{BarLabel(b, bars, context.layerMode), "mm/RACK"};
        const Kiv* bar = design.BarAt(b);
        for (std::string& line : bar ? RunLines(*bar) : std::vector<std::string>{}) {
            heading.push_back(std::move(line));
            append(std::move(heading));
            heading.clear();
        }
        if (!heading.empty())
            append(std::move(heading)); // a bar without runs
        // The closing lines follow the bar's last run without a check, so a
        // column or page never starts with them; they stay inside the foot's
        // reserve, and the cell grows to show them.
        column.lines.push_back("================");
        column.lines.push_back("         ");
        column.height = kLineHeight * static_cast<std::int32_t>(column.lines.size());
    }
    // Columns are put only when they overflow, so the last column, still open, is put here.
    pages.Put(std::move(column));
}

} // namespace

// Material text, then the integer part of the count, "/", the filament count and a space, then the
// lustre text: a count of 75.0 with 36 filaments gives "75/36 " between the two.
std::string YarnDescription(const Yarn& yarn)
{
    std::string text;
    AppendMaterialText(text, yarn.Material, yarn.MaterialName);
    text += IntegerPart(yarn.Count) + "/" + std::to_string(yarn.Filaments) + " ";
    AppendLustreText(text, yarn.Lustre, yarn.LustreName);
    return text;
}

// Turns a ratio into a percentage, 100 / (ratio + 1): ratio 3 gives 25. The negated test also
// catches NaN, so any divisor below 0.01 is raised to it and the result stays finite.
double YarnContent(double ratio)
{
    double d = ratio + 1;
    if (!(d >= 0.01))
        d = 0.01;
    return 100 / d;
}

// Tops are 0 where the fill sets them from the cursor; only the department keeps its designed top
// of 72.
void BuildStandardYarn(Template& t)
{
    t.add(Label("QRLabel61", 287, 0, 193, 25, Align::Centre, true)).caption = "Composition Data";
    // Sets the title's size on the last element added, so it must follow the title's add directly.
    t.page.elements.back().font.pixelHeight = 19;
    // Header captions are cleared because each fill writes them.
    t.add(Label("QRLabel131", 40, 0, 58, 17, Align::Left)).caption.clear();
    t.add(Label("QRLabel132", 40, 0, 65, 17, Align::Left)).caption.clear();
    t.add(Label("QRLabel133", 688, 0, 65, 17, Align::Right)).caption.clear();
    t.add(Label("QRLabel148", 709, 72, 46, 17, Align::Right, true)).caption.clear();
    for (const UseColumn& c : kUseColumns)
        t.add(RichText(c.cell, c.left, c.width, c.align));
    t.add(RichText("QRRichText50", 40, 87, Align::Left));
    t.add(RichText("QRRichText51", 131, 65, Align::Left));
    t.add(RichText("QRRichText52", 203, 65, Align::Left));
    t.add(RichText("QRRichText53", 275, 65, Align::Left));
    t.add(RichText("QRRichText54", 347, 65, Align::Left));
    t.add(RichText("QRRichText55", 40, 713, Align::Left));
    t.add(RichText("QRRichText56", 40, 713, Align::Left));
    t.add(RichText("QRRichText57", 40, 713, Align::Left));
    t.add(RichText("QRRichText60", 328, 160, Align::Right));
}

// Each step starts where the previous one left the cursor; the run columns are added only in EL
// mode. Cells are looked up by name in qrStandardYarn, so they must match the names
// BuildStandardYarn adds.
void FillStandardYarn(ReportSheets& sheets, const SheetContext& context, const TStringTable& texts)
{
    PageStack& pages = sheets.StartPages();
    YarnFill fill{context, texts, *context.design, sheets.Get("qrStandardYarn"), pages};
    fill.header();
    fill.yarnTable();
    fill.useTable();
    fill.fabricData();
    fill.production();
    if (context.elMode)
        fill.runs();
}

} // namespace report
