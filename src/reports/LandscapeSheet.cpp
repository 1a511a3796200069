// The landscape sheet of the Simple style: one ruled page of the fabric's
// test piece, bars and yarn weights, whose value cells are written in place
// in the template qrSimpleLandscape.

#include "reports/StandardSheets.h"

#include "common/Helpers.h"
#include "document/DesignDocument.h"
#include "document/YarnCountUnit.h"
#include "reports/ReportTexts.h"
#include "reports/YarnTexts.h"

#include <cmath>

namespace report {

namespace {

// The row numbers of the value cells of bar index 0 to 5 in the two tables.
constexpr int kYarnRows[6] = {4, 5, 6, 7, 15, 17};
constexpr int kWeightRows[6] = {9, 10, 11, 12, 16, 18};
constexpr std::int32_t kYarnTops[6] = {309, 334, 356, 380, 405, 429};
constexpr std::int32_t kWeightTops[6] = {522, 545, 568, 590, 614, 637};
const char* const kYarnLabels[6] = {"QRLabel29", "QRLabel30", "QRLabel31", "QRLabel32", "QRLabel139", "QRLabel149"};
const char* const kWeightLabels[6] = {"QRLabel40", "QRLabel41", "QRLabel42", "QRLabel43", "QRLabel140", "QRLabel163"};

// The single value cells: their designed place and alignment, and the room
// of the ruled box they stand in (left, top, right, bottom).
struct ValueCell {
    const char* name;
    std::int32_t left, top, width;
    Align align;
    CellRoom room;
};
const ValueCell kValues[] = {
    {"qrl_0_1", 513, 79, 40, Align::Left, {513, 78, 1080, 102}},
    {"qrl_1_1", 71, 151, 64, Align::Centre, {41, 149, 166, 171}},
    {"qrl_1_2", 207, 151, 52, Align::Centre, {172, 149, 295, 171}},
    {"qrl_1_3", 479, 151, 28, Align::Centre, {431, 149, 556, 171}},
    {"qrl_1_4", 583, 151, 82, Align::Centre, {562, 149, 686, 171}},
    {"qrl_1_5", 731, 151, 48, Align::Centre, {692, 149, 817, 171}},
    {"qrl_1_6", 849, 151, 76, Align::Centre, {823, 149, 951, 171}},
    {"qrl_1_7", 1004, 151, 28, Align::Centre, {957, 149, 1080, 171}},
    {"qrl_2_1", 479, 174, 28, Align::Centre, {431, 171, 556, 194}},
    {"qrl_2_2", 583, 174, 82, Align::Centre, {562, 171, 686, 194}},
    {"qrl_2_3", 731, 174, 48, Align::Centre, {692, 171, 817, 194}},
    {"qrl_2_4", 849, 174, 76, Align::Centre, {823, 171, 951, 194}},
    {"qrl_3_1", 70, 242, 66, Align::Centre, {41, 239, 166, 261}},
    {"qrl_3_2", 217, 242, 34, Align::Centre, {172, 239, 297, 261}},
    {"qrl_3_3", 346, 242, 36, Align::Centre, {303, 239, 425, 261}},
    {"qrl_3_4", 457, 242, 72, Align::Centre, {431, 239, 556, 261}},
    {"qrl_3_5", 608, 242, 32, Align::Centre, {562, 239, 687, 261}},
    {"qrl_3_6", 740, 242, 30, Align::Centre, {693, 239, 818, 261}},
    {"qrl_3_7", 856, 242, 62, Align::Centre, {824, 239, 951, 261}},
    {"qrl_3_8", 986, 242, 64, Align::Centre, {957, 239, 1080, 261}},
    {"qrl_8_1", 169, 453, 40, Align::Left, {169, 450, 1080, 471}},
    {"qrl_13_1", 784, 660, 33, Align::Right, {693, 656, 818, 680}},
    {"qrl_13_2", 920, 660, 30, Align::Right, {824, 656, 951, 680}},
    {"qrl_13_3", 1040, 660, 39, Align::Right, {957, 656, 1080, 680}},
    {"qrl_14_1", 89, 707, 30, Align::Left, {41, 706, 166, 729}},
    {"qrl_14_2", 195, 707, 78, Align::Centre, {172, 706, 297, 729}},
    {"qrl_14_3", 357, 707, 30, Align::Left, {303, 706, 425, 729}},
    {"qrl_14_4", 481, 707, 30, Align::Left, {431, 706, 556, 729}},
    {"qrl_14_5", 617, 707, 30, Align::Left, {562, 706, 687, 729}},
    {"qrl_14_6", 737, 707, 30, Align::Left, {693, 706, 818, 729}},
    {"QRLabel142", 1036, 734, 43, Align::Right, {821, 730, 1080, 794}},
};

std::string CellName(int row, int column) { return "qrl_" + std::to_string(row) + "_" + std::to_string(column); }

// The value columns of the two bar tables: left, width (so that a centred
// cell sits on its column's middle and a right-aligned one ends inside its
// column) and alignment.
struct Column {
    std::int32_t left, width;
    Align align;
};
constexpr Column kYarnColumns[6] = {{229, 10, Align::Centre}, {369, 55, Align::Right}, {490, 65, Align::Right},
                                    {621, 6, Align::Centre},  {748, 14, Align::Centre}, {948, 8, Align::Centre}};
constexpr Column kWeightColumns[7] = {{231, 6, Align::Centre}, {376, 48, Align::Right}, {504, 51, Align::Right},
                                      {624, 62, Align::Right}, {784, 33, Align::Right}, {920, 30, Align::Right},
                                      {1040, 39, Align::Right}};
// The rules between the columns of the two bar tables (the bar label's column
// first), and between their rows.
constexpr std::int32_t kYarnRules[7] = {169, 300, 428, 559, 690, 821, 1083};
constexpr std::int32_t kWeightRules[8] = {169, 300, 428, 559, 690, 821, 954, 1083};
constexpr std::int32_t kYarnRowRules[7] = {307, 330, 354, 377, 402, 425, 449};
constexpr std::int32_t kWeightRowRules[7] = {519, 542, 565, 588, 611, 633, 656};
constexpr std::int32_t kRuleGap = 3; // kept free beside a rule

// A value cell as designed, before a fill writes and fits it.
void RestoreCell(Element& e, const Template& t, std::int32_t left, std::int32_t top, std::int32_t width)
{
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = kLineHeight;
    e.autoSize = true;
    e.linePitch = 0;
    e.number = false;
    e.font = t.font;
}

// The yarn table's top for a column: columns 2 to 6 one pixel lower in
// every row but the second.
std::int32_t YarnCellTop(int bar, int column) { return kYarnTops[bar] + (column >= 2 && bar != 1 ? 1 : 0); }

// A bar's threading for this sheet: each run as its needle count and "o "
// (threaded) or "x " (empty); the in/out description and "FULL" as on the
// other sheets.
std::string LandscapeThreadingText(const std::string& inOutDescription, const std::vector<WaleState>& runs)
{
    if (!inOutDescription.empty())
        return inOutDescription;
    if (runs.size() == 1)
        return "FULL";
    std::string text;
    for (const auto& run : runs)
        text += std::to_string(run.Needles) + (run.Threaded ? "o " : "x ");
    return text.empty() ? "FULL" : text;
}

// A bar's links for this sheet: a two-course repeat as its two links, any
// other chain as its first six links and "..." when it has more.
std::string LandscapeLappingText(const std::vector<ChainLink>& links, int chainOption)
{
    constexpr std::size_t kShown = 6;
    const std::string all = BarLappingText(links, chainOption, false, "");
    if (links.size() <= kShown)
        return all;
    const std::string firstTwo = BarLappingText({links[0], links[1]}, chainOption, false, "");
    if (all == firstTwo)
        return all; // a two-course repeat
    std::string text;
    for (std::size_t i = 0; i < kShown; ++i)
        text += BarLappingText({links[i]}, chainOption, false, "");
    return text + "...";
}

const YarnUse* FirstUseOfBar(const DesignDocument& design, std::int32_t bar)
{
    for (const auto& use : design.layer.YarnUses)
        if (use && use->BarIndex == bar)
            return use.get();
    return nullptr;
}

std::string Integer(double value) { return IntegerPart(value); }

} // namespace

void BuildSimpleLandscape(Template& t)
{
    // the ruled frame
    static const std::int32_t frames[][4] = {
        {38, 77, 1045, 652},   {38, 102, 1045, 23},  {38, 148, 1045, 23},  {38, 215, 1045, 23},
        {38, 261, 1045, 23},   {38, 307, 1045, 23},  {38, 354, 1045, 23},  {38, 402, 1045, 23},
        {38, 449, 1045, 23},   {38, 519, 1045, 23},  {38, 565, 1045, 23},  {38, 611, 1045, 23},
        {38, 633, 1045, 23},   {38, 471, 1045, 24},  {169, 124, 129, 47},  {428, 124, 131, 70},
        {689, 124, 131, 70},   {954, 124, 129, 47},  {297, 170, 658, 24},  {169, 237, 131, 47},
        {428, 237, 131, 47},   {690, 237, 131, 47},  {954, 237, 129, 47},  {169, 283, 131, 167},
        {428, 283, 131, 167},  {690, 283, 131, 167}, {169, 494, 131, 162}, {428, 494, 131, 162},
        {690, 494, 131, 186},  {954, 494, 129, 186}, {558, 655, 525, 25},  {38, 681, 783, 24},
        {169, 681, 131, 48},   {428, 681, 131, 48},  {690, 681, 131, 48},
    };
    int n = 0;
    for (const auto& f : frames) {
        Element e;
        e.kind = ElementKind::Shape;
        e.name = "QRShape" + std::to_string(++n);
        e.left = f[0];
        e.top = f[1];
        e.width = f[2];
        e.height = f[3];
        t.add(e);
    }
    // the headings; their captions come from the language file
    Element title = SheetLabel("QRLabel3", 386, 39, 323, Align::Centre);
    title.autoSize = false;
    title.font.bold = true;
    title.font.pixelHeight = 19;
    title.height = 25;
    t.add(title);
    static const struct { const char* name; std::int32_t left, top; } headings[] = {
        {"QRLabel4", 458, 79},   {"QRLabel5", 60, 105},   {"QRLabel9", 74, 128},   {"QRLabel10", 203, 128},
        {"QRLabel14", 485, 128}, {"QRLabel12", 601, 128}, {"QRLabel15", 738, 128}, {"QRLabel19", 851, 128},
        {"QRLabel16", 998, 128}, {"QRLabel11", 338, 151}, {"QRLabel13", 346, 174}, {"QRLabel6", 60, 195},
        {"QRLabel20", 79, 218},  {"QRLabel22", 205, 218}, {"QRLabel21", 350, 218}, {"QRLabel23", 457, 218},
        {"QRLabel24", 607, 218}, {"QRLabel25", 725, 218}, {"QRLabel26", 859, 218}, {"QRLabel27", 987, 218},
        {"QRLabel28", 88, 287},  {"QRLabel33", 217, 287}, {"QRLabel34", 346, 287}, {"QRLabel35", 464, 287},
        {"QRLabel37", 601, 287}, {"QRLabel36", 736, 287}, {"QRLabel38", 935, 287}, {"QRLabel17", 82, 453},
        {"QRLabel7", 60, 475},   {"QRLabel39", 88, 497},  {"QRLabel44", 200, 498}, {"QRLabel45", 336, 498},
        {"QRLabel46", 464, 498}, {"QRLabel47", 597, 498}, {"QRLabel48", 710, 498}, {"QRLabel49", 862, 498},
        {"QRLabel50", 977, 498}, {"QRLabel8", 60, 660},   {"QRLabel52", 89, 684},  {"QRLabel53", 200, 684},
        {"QRLabel54", 330, 684}, {"QRLabel55", 474, 684}, {"QRLabel56", 591, 684}, {"QRLabel57", 710, 684},
    };
    for (const auto& h : headings)
        t.add(SheetLabel(h.name, h.left, h.top, 40, Align::Left));
    // the single value cells
    for (const auto& v : kValues)
        t.add(SheetLabel(v.name, v.left, v.top, v.width, v.align));
    // the bar tables: labels and value cells, the yarn table's columns 2 to 6
    // one pixel lower in every row but the second
    for (int b = 0; b < 6; ++b) {
        t.add(SheetLabel(kYarnLabels[b], 92, kYarnTops[b], 20, Align::Left));
        for (int c = 1; c <= 6; ++c) {
            const Column& col = kYarnColumns[c - 1];
            t.add(SheetLabel(CellName(kYarnRows[b], c), col.left, YarnCellTop(b, c), col.width, col.align));
        }
        t.add(SheetLabel(kWeightLabels[b], 92, kWeightTops[b], 20, Align::Left));
        for (int c = 1; c <= 7; ++c) {
            const Column& col = kWeightColumns[c - 1];
            t.add(SheetLabel(CellName(kWeightRows[b], c), col.left, kWeightTops[b], col.width, col.align));
        }
    }
    // the template's own sample captions never print
    for (auto& e : t.page.elements)
        if (e.kind == ElementKind::Label && e.name.rfind("qrl_", 0) == 0)
            e.caption.clear();
}

bool LandscapeOmitsYarns(const DesignDocument& design)
{
    int perBar[6] = {};
    for (const auto& use : design.layer.YarnUses)
        if (use && use->BarIndex >= 0 && use->BarIndex < 6 && ++perBar[use->BarIndex] > 1)
            return true;
    return false;
}

void FillSimpleLandscape(ReportSheets& sheets, const SheetContext& context)
{
    Template& t = sheets.Get("qrSimpleLandscape");
    const DesignDocument& design = *context.design;
    const MetaData& meta = design.metaData;
    const SimulationData& sim = design.simulation;
    const auto set = [&t](const std::string& name, const std::string& caption) { SetCaption(t.cell(name), caption); };
    const auto setNumber = [&t](const std::string& name, const std::string& number) { SetNumber(t.cell(name), number); };

    // every value cell starts from its designed place, and the bar tables
    // start empty, so missing bars leave blank rows
    for (const ValueCell& v : kValues)
        RestoreCell(t.cell(v.name), t, v.left, v.top, v.width);
    for (int b = 0; b < 6; ++b) {
        set(kYarnLabels[b], "");
        set(kWeightLabels[b], "");
        for (int c = 1; c <= 6; ++c) {
            const Column& col = kYarnColumns[c - 1];
            RestoreCell(t.cell(CellName(kYarnRows[b], c)), t, col.left, YarnCellTop(b, c), col.width);
            set(CellName(kYarnRows[b], c), "");
        }
        for (int c = 1; c <= 7; ++c) {
            const Column& col = kWeightColumns[c - 1];
            RestoreCell(t.cell(CellName(kWeightRows[b], c)), t, col.left, kWeightTops[b], col.width);
            set(CellName(kWeightRows[b], c), "");
        }
    }

    const double cf = design.header.Cpc;
    const double cs = sim.CoursesPerCm;
    const double wm = design.header.Width;
    // the test piece's grams per square cm times the finished width in cm
    // times one yard in cm; a quotient by 0 prints "-"
    const double finished = sim.Width * 2.54 * 91.44 * meta.TestWeight / (meta.TestWidth * meta.TestHeight);
    const double raw = finished / cs * cf;
    const double shrinkage = (cf - cs) / cs * 100;

    set("qrl_0_1", PrintDesignName(design.header.FilePath));
    setNumber("qrl_1_1", FormatFixedOrDash(2, meta.TestWidth * meta.TestHeight) + "cm*cm");
    setNumber("qrl_1_2", FormatFixedOrDash(2, meta.TestWeight) + "g");
    setNumber("qrl_1_3", FormatFixedOrDash(2, sim.Width) + "\"");
    setNumber("qrl_1_4", FormatFixedOrDash(2, sim.WalesPerInch) + "w/inch");
    setNumber("qrl_1_5", FormatGrouped(finished) + "g");
    setNumber("qrl_1_6", FormatFixedOrDash(2, cs) + "c/cm");
    setNumber("qrl_1_7", FormatGrouped(shrinkage) + "%");
    setNumber("qrl_2_1", FormatFixedOrDash(2, wm) + "\"");
    setNumber("qrl_2_2", std::to_string(design.header.Gauge) + "w/inch");
    setNumber("qrl_2_3", FormatGrouped(raw) + "g");
    setNumber("qrl_2_4", FormatFixedOrDash(2, cf) + "c/cm");
    set("qrl_3_1", meta.MachineName);
    setNumber("qrl_3_2", FormatFixedOrDash(2, wm) + "\"");
    setNumber("qrl_3_3", std::to_string(meta.RPM));
    setNumber("qrl_3_4", FormatFixedOrDash(2, cf) + "c/cm");
    setNumber("qrl_3_5", FormatGrouped(raw) + "g");
    setNumber("qrl_3_6", std::to_string(meta.CutYard));
    setNumber("qrl_3_7", FormatGrouped(meta.CutYard * raw * 0.001, 3) + "kg");
    set("qrl_3_8", meta.ProductionDate);

    const std::int32_t bars = std::min<std::int32_t>(design.header.Bar, 6);
    double grams = 0, percent = 0;
    std::int64_t millimetres = 0;
    for (std::int32_t b = 0; b < bars; ++b) {
        const std::string label = BarLabel(b, design.header.Bar, context.layerMode);
        set(kYarnLabels[b], label);
        set(kWeightLabels[b], label);
        const int yr = kYarnRows[b], wr = kWeightRows[b];
        const Kiv* bar = design.BarAt(b);
        set(CellName(yr, 5), LandscapeThreadingText(design.guideBar.InOutDescription[static_cast<std::size_t>(b)],
                                                    bar ? bar->Threading : std::vector<WaleState>{}));
        set(CellName(yr, 6), LandscapeLappingText(bar ? bar->ChainLinks : std::vector<ChainLink>{}, context.chainOption));
        setNumber(CellName(wr, 1), FormatFixedOrDash(2, cf) + "c/cm");
        const YarnUse* use = FirstUseOfBar(design, b);
        if (!use)
            continue;
        const auto& yarns = design.layer.Yarns;
        const Yarn* yarn = use->YarnIndex >= 0 && use->YarnIndex < static_cast<std::int32_t>(yarns.size())
                               ? yarns[static_cast<std::size_t>(use->YarnIndex)].get()
                               : nullptr;
        if (yarn) {
            std::string description;
            AppendMaterialText(description, yarn->Material, yarn->MaterialName);
            description += Integer(yarn->Count) + "/" + std::to_string(yarn->Filaments) + " ";
            AppendLustreText(description, yarn->Lustre, yarn->LustreName);
            set(CellName(yr, 1), description);
            set(CellName(yr, 4), yarn->Maker);
            setNumber(CellName(wr, 4), Integer(YarnCountInDenier(*yarn)));
        }
        setNumber(CellName(yr, 2), std::to_string(use->Use));
        setNumber(CellName(yr, 3), std::to_string(use->Beam));
        setNumber(CellName(wr, 2), std::to_string(use->MmPerRack));
        setNumber(CellName(wr, 3), std::to_string(use->Total));
        setNumber(CellName(wr, 5), FormatGrouped(use->GramsPerYard, 3) + "g");
        setNumber(CellName(wr, 6), FormatGrouped(use->Percent, 3) + "%");
        // metres per yard in mm, rounded half up
        const std::int64_t mm = static_cast<std::int64_t>(std::floor(use->MetresPerYard * 1000 + 0.5));
        setNumber(CellName(wr, 7), std::to_string(mm) + "mm");
        grams += use->GramsPerYard;
        percent += use->Percent;
        millimetres += mm;
    }
    // the totals are the sums of the rows shown, the mix ratio included, so
    // that the sheet never claims a whole it does not list
    setNumber("qrl_13_1", FormatGrouped(grams, 3) + "g");
    setNumber("qrl_13_2", FormatGrouped(percent, 3) + "%");
    setNumber("qrl_13_3", std::to_string(millimetres) + "mm");

    setNumber("qrl_14_1", std::to_string(meta.RPM));
    setNumber("qrl_14_2", FormatFixedOrDash(2, cf) + "c/cm");
    setNumber("qrl_14_3", FormatFixedOrDash(2, meta.Hours));
    setNumber("qrl_14_4", std::to_string(meta.Efficiency) + "%");
    setNumber("qrl_14_5", std::to_string(meta.WidthCount));
    setNumber("qrl_14_6", std::to_string(meta.DailyProduction) + "Y");
    set("QRLabel142", meta.Department);

    // every value keeps to its box of the ruling
    for (const ValueCell& v : kValues)
        FitTableCell(t.cell(v.name), v.room);
    for (int b = 0; b < 6; ++b) {
        for (int c = 1; c <= 6; ++c)
            FitTableCell(t.cell(CellName(kYarnRows[b], c)),
                         {kYarnRules[c - 1] + kRuleGap, kYarnRowRules[b] + 1, kYarnRules[c] - kRuleGap, kYarnRowRules[b + 1]});
        for (int c = 1; c <= 7; ++c)
            FitTableCell(t.cell(CellName(kWeightRows[b], c)), {kWeightRules[c - 1] + kRuleGap, kWeightRowRules[b] + 1,
                                                               kWeightRules[c] - kRuleGap, kWeightRowRules[b + 1]});
    }
}

} // namespace report
