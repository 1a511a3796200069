// The Simple sheet: the portrait design sheet built block by block on
// run-time pages from the cells of the template qrSimple.

#include "reports/StandardSheets.h"

#include "common/Helpers.h"
#include "common/StringTable.h"
#include "document/DesignDocument.h"
#include "reports/ReportTexts.h"
#include "reports/YarnTexts.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// These are page units: the room under the title, and the gap left after the date line, before the
// fabric figures, after each production line and around the memo.
constexpr std::int32_t kTitleGap = 20;
constexpr std::int32_t kGap = 10;
// This is the tallest a logo prints; a taller logo is scaled down and keeps its proportions.
constexpr std::int32_t kLogoHeightLimit = 41;

// Carries one fill of the Simple sheet: the template the cells are cloned from, and the job's page
// stack. Each section reads the cursor pages.y and leaves it below what it placed, so the sections
// must run in the order FillSimple calls them.
struct SimpleFill {
    ReportSheets& sheets;
    const SheetContext& context;
    const TStringTable& texts;
    const DesignDocument& design;
    const Template& source;
    PageStack& pages;

    std::string text(int n) const { return StringTableText(texts, n); }

    // The clone keeps the template cell's place, width and font, and only its lines are replaced,
    // so the template cell itself stays as designed.
    Element richText(const char* name, std::vector<std::string> lines) const
    {
        Element e = ClonePrintRichText(source.cell(name));
        e.lines = std::move(lines);
        return e;
    }
    Element label(const char* name, const std::string& caption) const
    {
        Element e = ClonePrintLabel(source.cell(name));
        SetCaption(e, caption);
        return e;
    }
    // A rich-text block alone on its row with the page check; returns where it went.
    Placement block(Element e, std::int32_t extra = 0)
    {
        std::vector<Element> row;
        row.push_back(std::move(e));
        return pages.PlaceRow(std::move(row), 0, extra);
    }

    void header();
    void yarnTable();
    void fabricData();
    void production();
    void barRows();
    void memo();
    void pictures();
};

void SimpleFill::header()
{
    Element title = label("qrlTitle", text(0));
    // The title starts at the cursor, and its height is read before the cell is moved into the
    // page.
    title.top = pages.y;
    const std::int32_t titleHeight = title.height;
    pages.Put(std::move(title));
    pages.y += titleHeight + kTitleGap;

    // the name up to the department, the code up to the date, the date
    // from its place to the right margin
    Element name = ClonePrintLabel(source.cell("QRLabel2"));
    name.top = pages.y;
    const std::int32_t nameHeight = name.height;
    // The right bound is the department cell's left edge less kHeaderGap, so the name is fitted to
    // end before the department starts.
    FitHeaderLeftText(name, name, text(24) + " " + PrintDesignName(design.header.FilePath),
                      source.cell("QRLabel141").left - kHeaderGap);
    pages.Put(std::move(name));
    pages.y += nameHeight;

    Element code = ClonePrintLabel(source.cell("QRLabel60"));
    Element date = ClonePrintLabel(source.cell("QRLabel58"));
    code.top = date.top = pages.y;
    const std::int32_t dateHeight = date.height;
    // The date's box runs from its own left edge to kDepartmentRight on one line; the code on the
    // same line is then bounded by the date's left edge.
    FitLabel(date, date, text(26) + " " + design.metaData.ProductionDate,
             {date.left, date.top, kDepartmentRight, date.top + kLineHeight});
    FitHeaderLeftText(code, code, text(25) + " " + design.header.FabricCode, date.left - kHeaderGap);
    pages.Put(std::move(code));
    pages.Put(std::move(date));
    pages.y += dateHeight + kGap;

    // Neither the department nor the logo moves the cursor: both keep their template tops.
    Element department = DepartmentCell(source, design.metaData.Department);
    Element logo = ClonePrintImage(source.cell("QRImgLogo"));
    const TDravinaBitmap* picture = design.metaData.Logo.get();
    if (picture && picture->Width > 0 && picture->Height > 0) {
        // the cell takes the logo's size, then no more than 41 high
        logo.width = picture->Width;
        logo.height = picture->Height;
        if (logo.height > kLogoHeightLimit) {
            // Integer scaling: a 200 x 82 logo becomes 200 * 41 / 82 = 100 wide and 41 high.
            logo.width = logo.width * kLogoHeightLimit / logo.height;
            logo.height = kLogoHeightLimit;
        }
        // and no wider than the header's right half
        const std::int32_t widest = kDepartmentRight - source.cell("QRLabel58").left;
        if (logo.width > widest) {
            // The height shrinks in the same ratio as the width and stays at least 1, so a very
            // wide logo still gets a picture.
            logo.height = std::max(1, logo.height * widest / logo.width);
            logo.width = widest;
        }
        // The picture is scaled to the cell's final size. Without a logo that has pixels, the cell
        // keeps the template size and the blank picture of its clone.
        logo.picture = std::make_shared<Picture>(ScaledPicture(picture, logo.width, logo.height));
    }
    // right-aligned to the department's end, which stays inside the margin
    logo.left = std::min(department.left + department.width, kDepartmentRight) - logo.width;
    pages.Put(std::move(department));
    pages.Put(std::move(logo));
}

void SimpleFill::yarnTable()
{
    // These are the ten columns from left to right, each paired by position with the string-table
    // index of its heading below.
    static const char* const columns[] = {"QRRichText12", "QRRichText13", "QRRichText2", "QRRichText5",
                                          "QRRichText6",  "QRRichText7",  "QRRichText8", "QRRichText9",
                                          "QRRichText10", "QRRichText11"};
    static const int headings[] = {27, 1, 21, 2, 22, 3, 5, 6, 7, 4};
    std::vector<Element> header;
    for (int i = 0; i < 10; ++i)
        header.push_back(richText(columns[i], {text(headings[i])}));
    // each cell is as high as its own lines; the first cell's height moves the cursor
    const std::int32_t firstHeight = kLineHeight * LineCount(header[0]);
    // The header row is placed by the first cell's height. A heading with more lines in another
    // column is still put at its full height, but it does not move the cursor.
    const std::int32_t top = pages.PlaceOnPage(firstHeight);
    std::vector<std::int32_t> heights;
    for (auto& cell : header) {
        cell.top = top;
        cell.height = kLineHeight * LineCount(cell);
        heights.push_back(cell.height);
        pages.Put(cell);
    }
    pages.y = top + firstHeight;

    const auto& yarns = design.layer.Yarns;
    for (const auto& use : design.layer.YarnUses) {
        // A yarn index outside the yarn list leaves the maker, name and code empty.
        const Yarn* yarn = use->YarnIndex >= 0 && use->YarnIndex < static_cast<std::int32_t>(yarns.size())
                               ? yarns[static_cast<std::size_t>(use->YarnIndex)].get()
                               : nullptr;
        std::string yarnName;
        if (yarn) {
            yarnName = yarn->Name;
            // Without a stored name, the name is built from the material, the count's whole part,
            // "/", the filament count and the lustre.
            if (yarnName.empty()) {
                AppendMaterialText(yarnName, yarn->Material, yarn->MaterialName);
                yarnName += IntegerPart(yarn->Count) + "/" +
                            std::to_string(yarn->Filaments) + " ";
                AppendLustreText(yarnName, yarn->Lustre, yarn->LustreName);
            }
        }
        // One value per column, in the column order above; the yarn letter is 'A' plus the yarn
        // index.
        const std::string values[10] = {
            BarLabel(use->BarIndex, design.header.Bar, context.layerMode),
            std::string(1, static_cast<char>('A' + use->YarnIndex)),
            yarn ? yarn->Maker : std::string(),
            yarnName,
            yarn ? yarn->Code : std::string(),
            FormatFixedOrDash(2, use->Percent) + "%",
            std::to_string(use->MmPerRack),
            std::to_string(use->Use),
            std::to_string(use->Beam),
            std::to_string(use->Total)};
        // Every yarn row is as high as the first heading and is placed one row at a time with
        // PlaceOnPage.
        const std::int32_t rowTop = pages.PlaceOnPage(heights[0]);
        for (int i = 0; i < 10; ++i) {
            // A row cell is a copy of its column's heading cell, so it keeps that column's left
            // edge, width and font.
            Element cell = header[static_cast<std::size_t>(i)];
            if (i >= 5)
                SetNumber(cell, values[i]); // share, mm/rack, use, beam and total
            else
                cell.lines = {values[i]};
            cell.top = rowTop;
            // a text wider than its column is fitted to it within the row
            FitTableCell(cell, {cell.left, rowTop, cell.left + cell.width, rowTop + heights[0]});
            pages.Put(std::move(cell));
        }
        pages.y = rowTop + heights[0];
    }
}

void SimpleFill::fabricData()
{
    const auto& sim = design.simulation;
    const double cpc = design.header.Cpc;
    const double widths = design.metaData.WidthCount;
    double grams = 0;
    for (const auto& use : design.layer.YarnUses)
        grams += use->GramsPerYard;
    // the finished weight scales the raw one by the simulated to the machine density
    const double finished = grams / cpc * sim.CoursesPerCm;
    // Example: 300 g/y raw at 20 c/cm with 22 simulated c/cm gives 330 g/y finished. A Cpc or
    // width count of 0 gives an infinite or NaN quotient, which FormatGrouped prints as "-".
    const std::vector<Element> cells{
        richText("QRRichText1", {text(23), text(13), text(14)}),
        richText("QRRichText14", {text(8), std::to_string(design.header.Gauge) + " w/inch",
                                  FormatFixedOrDash(2, sim.WalesPerInch) + " w/inch"}),
        richText("QRRichText15", {text(9), FormatFixedOrDash(2, cpc) + " c/cm",
                                  FormatFixedOrDash(2, sim.CoursesPerCm) + " c/cm"}),
        richText("QRRichText16", {text(10), FormatFixedOrDash(2, design.header.Width) + " inch",
                                  FormatFixedOrDash(2, sim.Width) + " inch"}),
        richText("QRRichText17", {text(11), FormatGrouped(grams) + " g/y", FormatGrouped(finished) + " g/y"}),
        richText("QRRichText65", {text(12), FormatGrouped(grams / widths) + " g/y",
                                  FormatGrouped(finished / widths) + " g/y"}),
    };
    pages.y += kGap;
    // The row is as high as the caption column's lines plus one line; PlaceFiguresRow splits every
    // figure column into single lines.
    const Placement p = PlaceFiguresRow(pages, cells, kLineHeight * LineCount(cells[0]) + kLineHeight);
    pages.y = p.bottom();
}

void SimpleFill::production()
{
    const auto& meta = design.metaData;
    const double cpc = design.header.Cpc;
    // Yards a day: courses knitted (RPM x hours x 60 minutes x efficiency) divided by courses per
    // cm give cm, divided by 91.44 cm per yard give yards, then multiplied by the widths. Example:
    // 1000 x 24 x 60 x 0.8 / 20 / 91.44 x 2 = 1259.84.
    const double yards = meta.RPM * meta.Hours * 60 * (meta.Efficiency * 0.01) / cpc / 91.44 * meta.WidthCount;
    const std::string line = text(15) + " : " + std::to_string(meta.RPM) + " X " + FormatFixedOrDash(2, meta.Hours) +
                             "h X 60 X " + FormatFixedOrDash(2, meta.Efficiency * 0.01) + " / " +
                             FormatFixedOrDash(2, cpc) + " / 91.44 X " + std::to_string(meta.WidthCount) + " = " +
                             FormatFixedOrDash(2, yards);
    // Each line is its own block placed with the page check, with kGap below it.
    pages.y = block(richText("QRRichText18", {line})).bottom() + kGap;
    pages.y = block(richText("QRRichText19", {text(16) + " : " + meta.MachineName})).bottom() + kGap;
}

void SimpleFill::barRows()
{
    const std::int32_t bars = design.header.Bar;
    for (std::int32_t b = 0; b < bars; ++b) {
        // A bar's label and its lapping lines share one row; an EL text can give the lapping cell
        // several lines.
        std::vector<Element> row{richText("QRRichText21", {BarLabel(b, bars, context.layerMode)}),
                                 richText("QRRichText20", BarLappingLines(context, b))};
        pages.y = pages.PlaceRow(std::move(row), 1, 2 * kLineHeight).bottom();
    }
    // The threading heading follows the last lapping row directly, with no gap.
    pages.y = block(richText("QRRichText67", {text(17)})).bottom();
    for (std::int32_t b = 0; b < bars; ++b) {
        std::vector<Element> row{richText("QRRichText22", {BarLabel(b, bars, context.layerMode)}),
                                 richText("QRRichText23", {BarThreadingLine(design, b)})};
        pages.y = pages.PlaceRow(std::move(row), 1, kLineHeight).bottom();
    }
}

void SimpleFill::memo()
{
    pages.y += kGap;
    pages.y = block(richText("QRRichText68", {text(20)})).bottom();
    pages.y = block(richText("QRRichText24", design.metaData.Remarks)).bottom() + kGap;
}

void SimpleFill::pictures()
{
    // The zoom prints as "X" followed by its whole part, a point and its tenths, for example
    // "X2.5".
    Element simulationCaption = richText("QRRichText59", {text(19) + " : X" + std::to_string(design.simulation.Zoom) +
                                                          "." + std::to_string(design.simulation.ZoomTenths)});
    Element chartCaption = richText("QRRichText66", {text(18)});
    simulationCaption.height = kLineHeight * LineCount(simulationCaption);
    chartCaption.height = kLineHeight * LineCount(chartCaption);
    // the pictures stand below the taller caption of the row
    const std::int32_t captionHeight = std::max(simulationCaption.height, chartCaption.height);

    Element chart = ClonePrintImage(source.cell("QRImgDesign"));
    Element simulation = ClonePrintImage(source.cell("QRImgSimulation"));
    // A source larger than the cell shows its bottom-right part and a smaller one sits top-left,
    // as CopyPicturePart describes.
    chart.picture = std::make_shared<Picture>(CopyPicturePart(context.chartPicture, chart.width, chart.height));
    simulation.picture = std::make_shared<Picture>(CopyPicturePart(&design.picture, simulation.width, simulation.height));

    // A caption goes with its picture: the captions and the pictures are
    // placed as one block, so a page never ends with captions whose
    // pictures went on to the next page.
    const std::int32_t top = pages.PlaceOnPage(captionHeight + chart.height);
    simulationCaption.top = chartCaption.top = top;
    chart.top = simulation.top = top + captionHeight;
    pages.Put(std::move(simulationCaption));
    pages.Put(std::move(chartCaption));
    pages.Put(std::move(chart));
    pages.Put(std::move(simulation));
    pages.y = top + captionHeight;
}

} // namespace

void FillSimple(ReportSheets& sheets, const SheetContext& context, const TStringTable& texts)
{
    // The template's title caption is set to the sheet's title text from the table.
    Template& source = sheets.Get("qrSimple");
    source.cell("qrlTitle").caption = StringTableText(texts, 0);
    // The previous job's pages are dropped here, so every fill starts on a fresh first page.
    PageStack& pages = sheets.StartPages();
    SimpleFill fill{sheets, context, texts, *context.design, source, pages};
    // The sections follow the sheet from top to bottom, and each starts at the cursor the one
    // before it left.
    fill.header();
    fill.yarnTable();
    fill.fabricData();
    fill.production();
    fill.barRows();
    fill.memo();
    fill.pictures();
}

} // namespace report
