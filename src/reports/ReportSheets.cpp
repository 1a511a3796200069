/*
 * Builds the run's report templates and holds the printed pages. The constructor creates one
 * template per name, landscape for the two that Landscape names. It then fills them through the
 * sheet builders, sets band sizes, and last marks own fonts and applies each template's font, an
 * order the font rules need. Language fonts and fixed captions are later changed in place. A job
 * adds cells to the templates and pages to PrintPages; ClearPrintObjects drops both, and Clear
 * reports whether both are gone. The clone helpers and picture copiers produce a job's cells and
 * the 24-bit pictures of its image cells.
 */
#include "reports/ReportSheets.h"

#include "common/StringTable.h"
#include "reports/CostSheet.h"
#include "reports/EditionSheet.h"
#include "reports/TemplateCells.h"
#include "reports/YarnSheet.h"
#include "pictures/DravinaBitmap.h"
#include "reports/StandardSheets.h"

#include <algorithm>
#include <stdexcept>

namespace report {

// Sets only kind, name and box; the font is Element's default design font, and picture stays empty
// until ClonePrintImage gives the job's copy one.
Element Image(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    Element e;
    e.kind = ElementKind::Image;
    e.name = name;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    return e;
}

namespace {

// The cells of the portrait design sheet: only place, size, alignment and
// font matter, the fill gives tops and texts.
void BuildSimple(Template& t)
{
    // The detail band of this sheet is 718 wide and 51 high.
    t.bandWidth = 718;
    t.bandHeight = 51;
    Element title = Label("qrlTitle", 335, 45, 128, 25, Align::Centre, true);
    // Enlarged from the design font's 13 pixels, so MarkOwnFonts counts the title as having its
    // own font and FollowFont leaves it alone.
    title.font.pixelHeight = 19;
    t.add(title);
    t.add(Label("QRLabel2", 40, 0, 58, 17, Align::Left));
    t.add(Label("QRLabel60", 40, 0, 65, 17, Align::Left));
    t.add(Label("QRLabel58", 616, 0, 137, 17, Align::Left));
    t.add(Label("QRLabel141", 616, 81, 134, 17, Align::Left, true));
    t.add(Image("QRImgLogo", 666, 40, 88, 40));
    // the yarn table columns
    const struct { const char* name; std::int32_t left, width; Align align; } yarnColumns[] = {
        {"QRRichText12", 40, 33, Align::Left},   {"QRRichText13", 74, 33, Align::Left},
        {"QRRichText2", 108, 83, Align::Left},   {"QRRichText5", 192, 144, Align::Left},
        {"QRRichText6", 339, 80, Align::Right},  {"QRRichText7", 421, 56, Align::Right},
        {"QRRichText8", 478, 99, Align::Right},  {"QRRichText9", 576, 49, Align::Right},
        {"QRRichText10", 627, 56, Align::Right}, {"QRRichText11", 684, 70, Align::Right},
    };
    // The order of adding is the order of page.elements, and so of printed().
    for (const auto& c : yarnColumns)
        t.add(RichText(c.name, c.left, c.width, c.align));
    // the fabric data block
    t.add(RichText("QRRichText1", 40, 87, Align::Left));
    const struct { const char* name; std::int32_t left, width; } fabricColumns[] = {
        {"QRRichText14", 131, 110}, {"QRRichText15", 243, 110}, {"QRRichText16", 360, 121},
        {"QRRichText17", 488, 121}, {"QRRichText65", 611, 110},
    };
    for (const auto& c : fabricColumns)
        t.add(RichText(c.name, c.left, c.width, Align::Right));
    t.add(RichText("QRRichText18", 40, 713, Align::Left));
    t.add(RichText("QRRichText19", 40, 713, Align::Left));
    t.add(RichText("QRRichText21", 40, 33, Align::Left));
    t.add(RichText("QRRichText20", 76, 677, Align::Left));
    t.add(RichText("QRRichText67", 40, 353, Align::Left));
    t.add(RichText("QRRichText22", 40, 33, Align::Left));
    t.add(RichText("QRRichText23", 76, 677, Align::Left));
    t.add(RichText("QRRichText68", 40, 353, Align::Left));
    t.add(RichText("QRRichText24", 40, 713, Align::Left));
    t.add(RichText("QRRichText66", 40, 353, Align::Left));
    t.add(RichText("QRRichText59", 400, 353, Align::Left));
    t.add(Image("QRImgDesign", 40, 0, 356, 234));
    t.add(Image("QRImgSimulation", 397, 0, 356, 234));
}

// Only these two templates are built landscape, and SetReportFonts resets only their size to 13
// pixels.
bool Landscape(const std::string& name) { return name == "qrSimpleLandscape" || name == "qrTotalCost"; }

// The cells whose font follows the language, besides the templates' own fonts.
std::vector<std::string> LanguageFontCells()
{
    std::vector<std::string> names{"QRLabel4",  "qrl_0_1",   "QRLabel3",   "QRLabel142", "qrlTitle",
                                   "QRLabel141", "qrlTC_Title", "QRLabel147", "QRLabel18",  "QRLabel143",
                                   "QRLabel59", "QRLabel144", "QRLabel61",  "QRLabel148", "QRLabel63",
                                   "QRLabel81", "QRLabel146", "QRLabel145", "AnyQRImage",
                                   // the design image sheet's name, code and date lines take the
                                   // language's face at every fill; its template keeps its own font
                                   "QRLabel135", "QRLabel136", "QRLabel137"};
    // Adds QRRichText1 to QRRichText65 except 59; every cell with one of these names, in any
    // template, takes the language's face.
    for (int i = 1; i <= 65; ++i)
        if (i != 59 && (i < 66))
            names.push_back("QRRichText" + std::to_string(i));
    return names;
}

} // namespace

const std::vector<std::string>& ReportSheets::TemplateNames()
{
    // Static, so the returned reference stays valid; this order is also the order of templates.
    static const std::vector<std::string> names{
        "qrSimpleLandscape", "qrSimple",     "qrStandardSimulation", "qrStandardDesign", "qrStandardDesignImage",
        "qrStandardYarn",    "qrStandardYarnZorvik", "qrTotalCost", "AnyQuickRep", "QuickRep1"};
    return names;
}

ReportSheets::ReportSheets()
{
    // All templates are created before any reference is taken, because a later emplace_back could
    // move them; from here on, Get finds every listed name.
    for (const auto& name : TemplateNames())
        templates.emplace_back(name, Landscape(name));
    BuildSimple(Get("qrSimple"));
    BuildSimpleLandscape(Get("qrSimpleLandscape"));
    BuildStandardTemplates(*this);
    // Runs after the builders, so these band sizes override any that the builders set.
    Get("qrSimpleLandscape").bandHeight = 35;
    Get("qrTotalCost").bandHeight = 718;
    BuildTotalCost(Get("qrTotalCost"));
    BuildStandardYarn(Get("qrStandardYarn"));
    BuildStandardYarnZorvik(Get("qrStandardYarnZorvik"));
    for (const char* name : {"qrStandardSimulation", "qrStandardDesign", "qrStandardDesignImage", "qrStandardYarn",
                             "qrStandardYarnZorvik"}) {
        // The five standard sheets share one band of 718 x 50.
        Get(name).bandWidth = 718;
        Get(name).bandHeight = 50;
    }
    Template& any = Get("AnyQuickRep");
    any.bandWidth = 718;
    any.bandHeight = 51;
    // The one image of this template covers 772 x 1100 at 13, 13.
    any.add(Image("AnyQRImage", 13, 13, 772, 1100));
    // Only QuickRep1 prints with an empty title; the others keep Template's default.
    Get("QuickRep1").title.clear();
    // MarkOwnFonts must follow every builder, while fonts are still compared against the design
    // font; FollowFont then gives the remaining cells their template's font.
    for (auto& t : templates) {
        t.MarkOwnFonts();
        t.FollowFont();
    }
}

Template& ReportSheets::Get(const std::string& name)
{
    // Linear search by name; an unknown name throws std::out_of_range.
    for (auto& t : templates)
        if (t.name() == name)
            return t;
    throw std::out_of_range("no template " + name);
}

const Template& ReportSheets::Get(const std::string& name) const { return const_cast<ReportSheets*>(this)->Get(name); }

void ReportSheets::SetReportFonts(const std::string& face, std::int32_t charset)
{
    for (auto& t : templates) {
        // These three templates keep their fonts at each language change, but their cells named in
        // LanguageFontCells still take the new face in the loop below.
        if (t.name() == "AnyQuickRep" || t.name() == "QuickRep1" || t.name() == "qrStandardDesignImage")
            continue;
        if (Landscape(t.name()))
            t.font.pixelHeight = 13; // 10 points
        t.font.face = face;
        t.font.charset = charset;
        // every cell without a font of its own prints in the sheet's font
        t.FollowFont();
    }
    // and these keep their own size and style in the language's face
    for (const auto& name : LanguageFontCells())
        for (auto& t : templates)
            for (auto& e : t.page.elements)
                if (e.name == name) {
                    e.font.face = face;
                    e.font.charset = charset;
                    RefitCaption(e); // a title keeps its centre, whatever the face's widths
                }
}

void ReportSheets::SetFixedCaptions(const TStringTable& landscape, const TStringTable& cost)
{
    // Print_landscape index, label, and whether the label is recentred
    // (45 is not used)
    static const struct { int index; const char* name; bool recentre; } landscapeCaptions[] = {
        {0, "QRLabel3", false},   {1, "QRLabel4", false},   {2, "QRLabel5", false},   {3, "QRLabel9", true},
        {4, "QRLabel10", true},   {5, "QRLabel14", true},   {6, "QRLabel12", true},   {7, "QRLabel15", true},
        {8, "QRLabel19", true},   {9, "QRLabel16", true},   {10, "QRLabel11", true},  {11, "QRLabel13", true},
        {12, "QRLabel6", false},  {13, "QRLabel20", true},  {14, "QRLabel22", true},  {15, "QRLabel21", true},
        {16, "QRLabel23", true},  {17, "QRLabel24", true},  {18, "QRLabel25", true},  {19, "QRLabel26", true},
        {20, "QRLabel27", true},  {21, "QRLabel28", true},  {22, "QRLabel33", true},  {23, "QRLabel34", true},
        {24, "QRLabel35", true},  {25, "QRLabel37", true},  {26, "QRLabel36", true},  {27, "QRLabel38", true},
        {28, "QRLabel17", true},  {29, "QRLabel7", false},  {30, "QRLabel39", true},  {31, "QRLabel44", true},
        {32, "QRLabel45", true},  {33, "QRLabel46", true},  {34, "QRLabel47", true},  {35, "QRLabel48", true},
        {36, "QRLabel49", true},  {37, "QRLabel50", true},  {38, "QRLabel8", false},  {39, "QRLabel52", true},
        {40, "QRLabel53", true},  {41, "QRLabel54", true},  {42, "QRLabel55", true},  {43, "QRLabel56", true},
        {44, "QRLabel57", true},  {46, "QRLabel142", true}, {47, "qrl_0_1", true},
    };
    Template& sheet = Get("qrSimpleLandscape");
    for (const auto& c : landscapeCaptions) {
        // Entries whose label is not on the sheet are skipped, and that index is simply not used.
        if (!sheet.hasCell(c.name))
            continue; // the sheet's cells come with the sheet
        Element& label = sheet.cell(c.name);
        const std::int32_t oldWidth = label.width;
        const Align align = label.align;
        // Setting the caption while Left-aligned keeps left in place as the width changes. The
        // original alignment is then restored, and a recentred label moves by 0.4 of its growth
        // instead of SetCaption's rule: width 60 to 85 moves left by 10.
        label.align = Align::Left;
        SetCaption(label, StringTableText(landscape, c.index));
        label.align = align;
        if (c.recentre)
            RecentreLabel(oldWidth, label);
    }
    // A caption's string index is its position in this array, so qrlTC_Title takes 0 and
    // qrlTC_TreatPrice1, the 44th entry, takes 43.
    static const char* const costCaptions[] = {
        "qrlTC_Title", "qrlTC_ExchangeRate", "qrlTC_UsePart", "qrlTC_Date", "qrlTC_Code", "qrlTC_Name",
        "qrlTC_TreatWeight1", "qrlTC_Ratio1", "qrlTC_RawWeight1", "qrlTC_RawWidth1", "qrlTC_TreatWidth1",
        "qrlTC_RawGauge1", "qrlTC_TreatGauge1", "qrlTC_RawCourse1", "qrlTreatCourse1", "qrlTC_YarnName",
        "qrlTC_Composition", "qrlTC_NetWeight", "qrlTC_Loss", "qrlTC_TreatLoss", "qrlTC_YarnCostPerKG",
        "qrlTC_YarnCost", "qrlTC_YarnCostUS", "qrlTC_TotalYarnCost1", "qrlTC_ProductionCost1",
        "qrlTC_MachineCount", "qrlTC_CMT_Machine", "qrlTC_data1", "qrlTC_data2", "qrlTC_data3", "qrlTC_data4",
        "qrlTC_data5", "qrlTC_data6", "qrlTC_data7", "qrlTC_RawLoss1", "qrlTC_RawCost1", "qrlTC_RawMargin1",
        "qrlTC_RawPrice1", "qrlTC_TreatFee1", "qrlTC_TreatLoss1", "qrlTC_TreatCost1", "qrlTC_TotalTreatCost1",
        "qrlTC_TreatMargin1", "qrlTC_TreatPrice1"};
    static const char* const ratioCaptions[] = {
        "qrlTC_Ratio_Title", "qrlTC_TotalYarnCostRatio", "qrlTC_ProductionCostRatio", "qrlTC_data1Ratio",
        "qrlTC_data2Ratio", "qrlTC_data3Ratio", "qrlTC_data4Ratio", "qrlTC_data5Ratio", "qrlTC_data6Ratio",
        "qrlTC_data7Ratio", "qrlTC_RawLossRatio", "qrlTC_RawCostRatio", "qrlTC_RawMarginRatio",
        "qrlTC_RawPriceRatio", "qrlTC_TreatFeeRatio", "qrlTC_TreatLossRatio", "qrlTC_TreatCostRatio",
        "qrlTC_TotalTreatCostRatio", "qrlTC_TreatMarginRatio", "qrlTC_TreatPriceRatio"};
    Template& costSheet = Get("qrTotalCost");
    int index = 0;
    for (const char* name : costCaptions) {
        if (costSheet.hasCell(name))
            SetCaption(costSheet.cell(name), StringTableText(cost, index));
        // Counted even for a missing cell, so each index stays tied to its position.
        ++index;
    }
    // Every ratio label gets the same string, index 44, the one after the last cost caption.
    for (const char* name : ratioCaptions)
        if (costSheet.hasCell(name))
            SetCaption(costSheet.cell(name), StringTableText(cost, 44));
}

void ReportSheets::ClearPrintObjects()
{
    // Dropping the page stack and every template's added cells together is what lets Clear()
    // return true again.
    PrintPages.reset();
    for (auto& t : templates)
        t.added.clear();
}

PageStack& ReportSheets::StartPages()
{
    // emplace replaces any earlier stack, and AddPrintPage is called once before the stack is
    // handed out.
    PrintPages.emplace();
    PrintPages->AddPrintPage();
    return *PrintPages;
}

bool ReportSheets::Clear() const
{
    if (PrintPages)
        return false;
    // True only when no page stack exists and no template holds job cells.
    return std::all_of(templates.begin(), templates.end(), [](const Template& t) { return t.added.empty(); });
}

std::vector<Page> ReportSheets::PagesOf(Output output, Sheet sheet) const
{
    // Template output is one page, the sheet's template with its added cells; any other output is
    // the run's pages, and there are none before StartPages.
    if (output == Output::Template)
        return {Get(TemplateName(sheet)).printed()};
    if (!PrintPages)
        return {};
    return PrintPages->pages;
}

Element ClonePrintLabel(const Element& cell)
{
    // The copy keeps place, font and caption; lines and picture are dropped, so the label carries
    // no rich-text or image content.
    Element e = cell;
    e.lines.clear();
    e.picture.reset();
    return e;
}

Element ClonePrintRichText(const Element& cell)
{
    // The text is emptied so the job writes it afresh; place and font come from the template cell.
    Element e = cell;
    e.lines.clear();
    e.caption.clear();
    return e;
}

Element ClonePrintImage(const Element& cell)
{
    Element e = cell;
    // Each clone gets its own new white picture of the cell's size, so drawing into one changes
    // neither another clone nor the template cell. A size of zero or less gives an empty picture.
    e.picture = std::make_shared<Picture>(Picture::Blank(cell.width, cell.height));
    return e;
}

Picture CopyPicturePart(const TDravinaBitmap* source, std::int32_t width, std::int32_t height)
{
    Picture p = Picture::Blank(width, height);
    // Without a positive-sized 24-bit source, or with an empty cell picture, the cell stays white.
    if (!source || source->BitsPerPixel != 24 || source->Width <= 0 || source->Height <= 0 || p.bgr.empty())
        return p;
    // A larger source is copied from its right and bottom part: 120 x 50 into 88 x 40 starts at
    // 32, 10 and copies 88 x 40. A smaller source starts at 0, 0 and copies its own size.
    const std::int32_t sx = source->Width > width ? source->Width - width : 0;
    const std::int32_t sy = source->Height > height ? source->Height - height : 0;
    const std::int32_t w = std::min(width, source->Width - sx);
    const std::int32_t h = std::min(height, source->Height - sy);
    // the copy stays inside the source; the rest of the cell stays white
    const TRect rect{sx, sy, sx + w, sy + h};
    // The stride is the cell's full row, width * 3 bytes, which matches Picture's layout.
    source->GetRectRows(p.bgr.data(), static_cast<std::int64_t>(width) * 3, rect);
    return p;
}

Picture ScaledPicture(const TDravinaBitmap* source, std::int32_t width, std::int32_t height)
{
    Picture p = Picture::Blank(width, height);
    if (!source || source->BitsPerPixel != 24 || source->Width <= 0 || source->Height <= 0 || p.bgr.empty())
        return p;
    for (std::int32_t y = 0; y < height; ++y) {
        // Nearest-sample mapping, computed in 64 bits: a cell 40 high from a source 100 high reads
        // row y * 100 / 40, so y = 3 reads row 7.
        const auto sy = static_cast<std::int32_t>(static_cast<std::int64_t>(y) * source->Height / height);
        std::uint8_t* out = p.row(y);
        for (std::int32_t x = 0; x < width; ++x) {
            const auto sx = static_cast<std::int32_t>(static_cast<std::int64_t>(x) * source->Width / width);
            const std::uint32_t c = source->GetPixel(sx, sy); // red in the low byte
            // GetPixel has red in the low byte, so these shifts write blue, green and red in
            // Picture's byte order.
            out[3 * x] = static_cast<std::uint8_t>(c >> 16);
            out[3 * x + 1] = static_cast<std::uint8_t>(c >> 8);
            out[3 * x + 2] = static_cast<std::uint8_t>(c);
        }
    }
    return p;
}

} // namespace report
