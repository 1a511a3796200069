// The total cost sheet: the landscape template qrTotalCost built in code,
// with its ruling drawn as line shapes fitted to the label positions, and
// its fill from the cost engine's figures.

#include "reports/CostSheet.h"

#include "common/Helpers.h"
#include "common/ReportNumbers.h"
#include "common/StringTable.h"
#include "document/DesignDocument.h"
#include "reports/CostEngine.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateCells.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace report {

namespace {

constexpr std::int32_t kWonRight = 916;    // right edge of the won column
constexpr std::int32_t kDollarLeft = 952;  // the US$ column
constexpr std::int32_t kDollarRight = 1016;
constexpr std::int32_t kRatioLeft = 1025;
constexpr std::int32_t kRatioRight = 1070;
constexpr std::int32_t kBand = 38;         // the detail band's left and top

Element CostLabel(const std::string& name, std::int32_t left, std::int32_t top, Align align = Align::Left,
                  std::int32_t right = 0, bool bold = false)
{
    Element e;
    e.kind = ElementKind::Label;
    e.name = name;
    e.left = left;
    e.top = top;
    e.height = 17;
    e.align = align;
    e.autoSize = true;
    e.font.bold = bold;
    e.font.pixelHeight = 13;
    // a right-aligned label keeps its right edge
    e.width = align == Align::Right && right > left ? right - left : 0;
    if (align == Align::Left)
        e.width = 0;
    return e;
}

// The department as designed, under the table at its right.
Element Department() { return CostLabel("QRLabel147", 938, 760, Align::Right, 1038, true); }

// The money lines below the yarn total: label stem and top.
struct MoneyLine {
    const char* stem;
    std::int32_t top;
    CostLine line;
};
constexpr MoneyLine kMoneyLines[] = {
    {"RawLoss", 553, kRawLoss},         {"RawCost", 573, kRawCost},
    {"RawMargin", 593, kRawMargin},     {"RawPrice", 613, kRawPrice},
    {"TreatFee", 633, kTreatFee},       {"TreatLoss", 653, kTreatLoss},
    {"TreatCost", 673, kTreatCost},     {"TotalTreatCost", 693, kFinishedCost},
    {"TreatMargin", 713, kFinishedMargin}, {"TreatPrice", 733, kFinishedPrice},
};

// The yarn rows' columns: left edge (the name) or right edge (the numbers).
constexpr std::int32_t kRowName = 60;
constexpr std::int32_t kRowRights[] = {410, 505, 600, 705, 800, kWonRight, kDollarRight};
constexpr std::int32_t kFirstRowTop = 213;
constexpr std::int32_t kRowPitch = 20;
// The yarn table's column rules (the name's column ends at the first), and
// the room kept free beside a rule.
constexpr std::int32_t kRowRules[] = {300, 414, 508, 608, 710, 818, 925, 1020};
constexpr std::int32_t kRuleGap = 3;
constexpr std::int32_t kTableRight = 1074;
// The fabric data's figures; the lines of the yarn total and the knitting fee.
constexpr std::int32_t kFabricLefts[] = {72, 179, 286, 408, 508, 607, 714, 821, 928};
constexpr std::int32_t kTotalYarnTop = 373, kProductionTop = 393;

// The room of a line of text at `top`: from a little above it to the next
// line, not across the rule at `rule` below it.
CellRoom LineRoom(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t rule)
{
    return {left, top - 2, right, std::min(top + kRowPitch - 2, rule)};
}

// A header or cost line's text or a figure, from its designed place each
// fill (`anchor` its left edge, or its right edge when right-aligned),
// fitted to `room`; a figure is marked a number.
CellFit FitCell(Template& t, const std::string& name, std::int32_t anchor, std::int32_t top, const CellRoom& room,
                bool number)
{
    Element& e = t.cell(name);
    const std::string caption = e.caption;
    e.left = anchor;
    e.top = top;
    e.width = 0;
    e.height = 17;
    e.autoSize = true;
    e.linePitch = 0;
    e.font = t.font;
    e.number = number;
    SetCaption(e, caption);
    return FitTableCell(e, room);
}

// A header or cost line's text, fitted between `left` and `right` on its line.
void Fit(Template& t, const std::string& name, std::int32_t left, std::int32_t right, std::int32_t top,
         std::int32_t rule)
{
    FitCell(t, name, left, top, LineRoom(left, right, top, rule), false);
}

// The fabric data's column rules, and the table's rules across.
constexpr std::int32_t kFabricRules[] = {50, 170, 277, 400, 500, 600, 705, 812, 919, kTableRight};
constexpr std::int32_t kAcrossRules[] = {110, 150, 170, 190, 210, 370, 390, 550, 630, 753};
constexpr std::int32_t kFabricFigureTop = 173;
constexpr std::int32_t kItemTop = 413;
constexpr std::int32_t kItemAmountRight = 415; // a cost item's amount ends here

// The line of the cost item `i` (from 0).
std::int32_t ItemTop(std::size_t i) { return kItemTop + 20 * static_cast<std::int32_t>(i); }

// The first rule across the table below `top`.
std::int32_t RuleBelow(std::int32_t top)
{
    for (std::int32_t rule : kAcrossRules)
        if (rule > top)
            return rule;
    return kAcrossRules[std::size(kAcrossRules) - 1];
}

// A figure, fitted between the rules of its column.
void FitFigure(Template& t, const std::string& name, std::int32_t anchor, std::int32_t top, std::int32_t left,
               std::int32_t right)
{
    FitCell(t, name, anchor, top, LineRoom(left, right, top, RuleBelow(top)), true);
}

// The amounts of a line in the won, US$ and ratio columns, each fitted
// between its column's rules.
void FitAmounts(Template& t, const std::string& won, const std::string& dollars, const std::string& ratio,
                std::int32_t top)
{
    FitFigure(t, won, kWonRight, top, kRowRules[5] + kRuleGap, kWonRight);
    FitFigure(t, dollars, kDollarRight, top, kRowRules[6] + kRuleGap, kDollarRight);
    FitFigure(t, ratio, kRatioRight, top, kRowRules[7] + kRuleGap, kRatioRight);
}

std::string Money(double won) { return FormatGrouped(won, 3, 10); }
std::string Dollars(double dollars) { return FormatGrouped(dollars, 4); }
std::string Ratio(double ratio) { return std::isfinite(ratio) ? FormatFixed(0, ratio) + "%" : "-"; }
std::string General(double x) { return std::isfinite(x) ? FormatGeneral(x) : "-"; }

} // namespace

void BuildTotalCost(Template& t)
{
    auto add = [&t](Element e) { t.add(std::move(e)); };
    add(CostLabel("qrlTC_Title", kBand + 320, kBand + 1, Align::Left, 0, true));
    t.page.elements.back().font.pixelHeight = 21;
    t.page.elements.back().height = 28;
    add(CostLabel("qrlTC_ExchangeRate", kBand + 771, kBand + 52));
    add(CostLabel("qrlTC_Time", kBand + 449, kBand + 34));
    add(CostLabel("qrlTC_UsePart", 60, 113));
    add(CostLabel("qrlTC_Date", 810, 113));
    add(CostLabel("qrlTC_Code", 60, 133));
    add(CostLabel("qrlTC_Name", 380, 133));
    static const char* const fabric[] = {"TreatWeight", "Ratio", "RawWeight", "RawWidth", "TreatWidth",
                                         "RawGauge", "TreatGauge", "RawCourse", "TreatCourse"};
    for (int i = 0; i < 9; ++i) {
        const std::string stem = fabric[i];
        add(CostLabel(i == 8 ? "qrlTreatCourse1" : "qrlTC_" + stem + "1", kFabricLefts[i], 153));
        add(CostLabel("qrlTC_" + stem + "2", kFabricLefts[i], kFabricFigureTop));
    }
    static const char* const yarnHeads[] = {"YarnName", "Composition", "NetWeight", "Loss",
                                            "TreatLoss", "YarnCostPerKG", "YarnCost", "YarnCostUS"};
    static const std::int32_t yarnHeadLefts[] = {136, 310, 420, 512, 620, 720, 840, 960};
    for (int i = 0; i < 8; ++i)
        add(CostLabel(std::string("qrlTC_") + yarnHeads[i], yarnHeadLefts[i], 193,
                      i == 0 ? Align::Left : Align::Right, i == 0 ? 0 : kRowRights[i - 1]));
    add(CostLabel("qrlTC_TotalYarnCost1", 128, 373));
    add(CostLabel("qrlTC_TotalYarnCost2", 843, kTotalYarnTop, Align::Right, kWonRight));
    add(CostLabel("qrlTC_TotalYarnCost2US", kDollarLeft, kTotalYarnTop, Align::Right, kDollarRight));
    add(CostLabel("qrlTC_ProductionCost1", 128, 393));
    add(CostLabel("qrlTC_CAPA", 238, 393));
    add(CostLabel("qrlTC_MachineCount", 490, 393));
    add(CostLabel("qrlTC_CMT_Machine", 490, 413));
    add(CostLabel("qrlTC_ProductionCost2", 843, kProductionTop, Align::Right, kWonRight));
    add(CostLabel("qrlTC_ProductionCost2US", kDollarLeft, kProductionTop, Align::Right, kDollarRight));
    for (std::size_t i = 0; i < 7; ++i) {
        const std::int32_t top = ItemTop(i);
        const std::string n = std::to_string(i + 1);
        add(CostLabel("qrlTC_data" + n, 160, top));
        add(CostLabel("qrlTC_value" + n, 351, top, Align::Right, kItemAmountRight));
        add(CostLabel("qrlTC_value" + n + "KR", 859, top, Align::Right, kWonRight));
        add(CostLabel("qrlTC_value" + n + "US", kDollarLeft, top, Align::Right, kDollarRight));
        add(CostLabel("qrlTC_data" + n + "Ratio", kRatioLeft, top, Align::Right, kRatioRight));
    }
    for (const MoneyLine& m : kMoneyLines) {
        const std::string stem = m.stem;
        const bool indented = stem != "RawLoss" && stem != "TreatFee" && stem != "TreatLoss";
        add(CostLabel("qrlTC_" + stem + "1", indented ? 160 : 128, m.top));
        add(CostLabel("qrlTC_" + stem + "2", 852, m.top, Align::Right, kWonRight));
        add(CostLabel("qrlTC_" + stem + "2US", kDollarLeft, m.top, Align::Right, kDollarRight));
        add(CostLabel("qrlTC_" + stem + "Ratio", kRatioLeft, m.top, Align::Right, kRatioRight));
    }
    add(CostLabel("qrlTC_Ratio_Title", kRatioLeft, 353, Align::Right, kRatioRight));
    add(CostLabel("qrlTC_TotalYarnCostRatio", kRatioLeft, kTotalYarnTop, Align::Right, kRatioRight));
    add(CostLabel("qrlTC_ProductionCostRatio", kRatioLeft, kProductionTop, Align::Right, kRatioRight));
    add(Department());

    // The ruling: the table's frame, a rule under each group of lines and the
    // column rules of the amounts.
    constexpr std::int32_t left = 50, right = 1074, top = 110, bottom = 753;
    for (std::int32_t y : {top, 150, 190, 210, 370, 390, 550, 630, bottom})
        add(Rule(left, y, right - left + 1, 1));
    add(Rule(left, 170, right - left + 1, 1)); // under the fabric data headings
    for (std::int32_t x : {left, right})
        add(Rule(x, top, 1, bottom - top + 1));
    for (std::int32_t x : {170, 277, 400, 500, 600, 705, 812, 919}) // fabric data columns
        add(Rule(x, 150, 1, 40));
    for (std::int32_t x : {300, 414, 508, 608, 710}) // yarn table columns
        add(Rule(x, 190, 1, 180));
    // the won, US$ and ratio columns, each rule in the gap between the
    // amounts (and their headings) on either side of it
    for (std::int32_t x : {818, 925, 1020})
        add(Rule(x, 190, 1, bottom - 190));
}

void FillTotalCost(ReportSheets& sheets, const SheetContext& context, const TStringTable& costTexts,
                   const std::string& today)
{
    Template& t = sheets.Get("qrTotalCost");
    const DesignDocument& d = *context.design;
    const CostData& cost = d.cost;
    const auto text = [&costTexts](int n) { return StringTableText(costTexts, n); };
    const auto set = [&t](const std::string& name, const std::string& caption) {
        SetCaption(t.cell(name), caption);
    };

    CostInputs in;
    in.yarns = &d.layer.Yarns;
    in.uses = &d.layer.YarnUses;
    in.rawCourses = d.header.Cpc;
    in.finishedCourses = d.simulation.CoursesPerCm;
    in.cost = cost;
    const CostFigures f = ComputeCost(in);

    // header
    set("qrlTC_Time", d.metaData.ProductionDate.empty() ? "" : "(" + d.metaData.ProductionDate + ")");
    set("qrlTC_ExchangeRate", text(1) + " " + General(cost.ExchangeRate));
    set("qrlTC_UsePart", text(2) + " " + d.metaData.Department);
    set("qrlTC_Code", text(4) + " " + d.header.FabricCode);
    set("qrlTC_Name", text(5) + " " + PrintDesignName(d.header.FilePath));
    set("qrlTC_Date", "Date : " + today);
    // the header's free texts keep to their line of the table
    Fit(t, "qrlTC_UsePart", 60, t.cell("qrlTC_Date").left - 8, 113, 130);
    Fit(t, "qrlTC_Code", 60, 380 - 8, 133, 150);
    Fit(t, "qrlTC_Name", 380, kTableRight - kRuleGap, 133, 150);
    // under the table, growing to the left from its right edge: no further
    // than the page's middle
    const Element department = Department();
    FitRightLabel(t.cell(department.name), department, d.metaData.Department, kPageLong / 2, department.top,
                  department.top + kLineHeight);

    // fabric data
    const double finished = d.simulation.CoursesPerCm;
    set("qrlTC_TreatWeight2", FormatGrouped(f.finishedWeight, 2) + " g/m");
    set("qrlTC_Ratio2", FormatGrouped(f.shrinkRatio, 1) + " %");
    set("qrlTC_RawWeight2", FormatGrouped(f.rawWeight, 2) + " g/m");
    set("qrlTC_RawWidth2", FormatFixedOrDash(2, d.header.Width) + "\"");
    set("qrlTC_TreatWidth2", FormatFixedOrDash(2, d.simulation.Width) + "\"");
    set("qrlTC_RawGauge2", FormatFixedOrDash(2, d.header.Gauge * kInchToCm) + " W/cm");
    set("qrlTC_TreatGauge2", FormatFixedOrDash(2, d.simulation.WalesPerInch * kInchToCm) + " W/cm");
    set("qrlTC_RawCourse2", FormatFixedOrDash(2, d.header.Cpc) + " C/cm");
    set("qrlTC_TreatCourse2", FormatFixedOrDash(2, finished) + " C/cm");

    // yarn rows: the largest eight; every yarn is in the total
    for (std::size_t r = 0; r < f.rows.size() && r < kCostSheetYarnRows; ++r) {
        const CostYarnRow& row = f.rows[r];
        const Yarn& yarn = *d.layer.Yarns[row.yarn];
        const std::int32_t top = kFirstRowTop + kRowPitch * static_cast<std::int32_t>(r);
        // each text fitted between the rules of its column
        auto cell = [&](int column, const std::string& caption) {
            Element e = column < 0 ? CostLabel("", kRowName, top)
                                   : CostLabel("", kRowRights[column] - 60, top, Align::Right, kRowRights[column]);
            Element& added = t.addJobCell(std::move(e));
            SetCaption(added, caption);
            added.number = column >= 0; // all but the name
            const std::size_t c = static_cast<std::size_t>(column + 1);
            FitTableCell(added, LineRoom(column < 0 ? kRowName : kRowRules[c - 1] + kRuleGap,
                                         column < 0 ? kRowRules[0] - kRuleGap : kRowRights[column], top, 370));
        };
        if (!yarn.Name.empty())
            cell(-1, yarn.Name);
        cell(0, FormatGrouped(row.share, 2));
        cell(1, FormatGrouped(row.netWeight, 2));
        cell(2, General(row.loss));
        cell(3, General(row.treatLoss));
        cell(4, FormatGrouped(row.unitPrice, 2));
        cell(5, Money(row.amount));
        cell(6, Dollars(f.Dollars(row.amount)));
    }

    set("qrlTC_TotalYarnCost2", Money(f.won[kYarnTotal]));
    set("qrlTC_TotalYarnCost2US", Dollars(f.dollars[kYarnTotal]));
    set("qrlTC_TotalYarnCostRatio", Ratio(f.ratio[kYarnTotal]));

    // knitting fee
    set("qrlTC_CAPA", "( " + General(cost.CAPA) + " CAPA )");
    set("qrlTC_MachineCount", text(25) + "  " + General(cost.MachineCount));
    // the knitting fee's figures keep to their places on its lines, one piece
    // each, however large: CAPA before the machine count, the machines' and
    // the machine cost's before the won column
    FitCell(t, "qrlTC_CAPA", 238, 393, LineRoom(238, 490 - 8, 393, 410), true);
    FitCell(t, "qrlTC_MachineCount", 490, 393, LineRoom(490, kRowRules[5] - kRuleGap, 393, 410), true);
    const std::string machineCost = FormatGrouped(cost.CMTPerMachine, 0, 10);
    const std::int32_t machineRight = kRowRules[5] - kRuleGap;
    set("qrlTC_CMT_Machine", text(26) + "  " + machineCost);
    if (FitCell(t, "qrlTC_CMT_Machine", 490, ItemTop(0), LineRoom(490, machineRight, ItemTop(0), 550), true) ==
        CellFit::Hashes) {
        // a machine cost too large for its line keeps its caption; the figure
        // alone takes the rest of the line, smaller or as "#"
        set("qrlTC_CMT_Machine", text(26));
        FitCell(t, "qrlTC_CMT_Machine", 490, ItemTop(0), LineRoom(490, machineRight, ItemTop(0), 550), false);
        const Element& caption = t.cell("qrlTC_CMT_Machine");
        const std::int32_t figureLeft = caption.left + caption.width + 8;
        Element& figure = t.addJobCell(CostLabel("qrlTC_CMT_MachineFigure", figureLeft, ItemTop(0)));
        SetNumber(figure, machineCost);
        FitTableCell(figure, LineRoom(figureLeft, machineRight, ItemTop(0), 550));
    }
    for (std::size_t i = 0; i < 7; ++i) {
        const std::string n = std::to_string(i + 1);
        set("qrlTC_value" + n, FormatGrouped(cost.CostItemAmount[i], 0, 10));
        set("qrlTC_data" + n, "(" + n + ") " + cost.ItemName(i));
        // a cost item's amount keeps between the yarn table's first column
        // rule and its designed right edge, and its name ends before the
        // amount; its line is the designed one, not where an earlier fill's
        // second line moved the cell
        const std::int32_t top = ItemTop(i);
        FitFigure(t, "qrlTC_value" + n, kItemAmountRight, top, kRowRules[0] + kRuleGap, kItemAmountRight);
        Fit(t, "qrlTC_data" + n, 160, t.cell("qrlTC_value" + n).left - 8, top, 550);
        set("qrlTC_value" + n + "KR", Money(f.won[kItem1 + i]));
        set("qrlTC_value" + n + "US", Dollars(f.dollars[kItem1 + i]));
        set("qrlTC_data" + n + "Ratio", Ratio(f.ratio[kItem1 + i]));
    }
    set("qrlTC_ProductionCost2", Money(f.won[kKnittingFee]));
    set("qrlTC_ProductionCost2US", Dollars(f.dollars[kKnittingFee]));
    set("qrlTC_ProductionCostRatio", Ratio(f.ratio[kKnittingFee]));

    // raw and finished fabric lines
    set("qrlTC_RawLoss1", text(34) + " " + General(cost.RawLoss) + "%");
    set("qrlTC_RawMargin1", "MARGIN     " + General(cost.RawMargin) + "%");
    set("qrlTC_TreatLoss1", text(39) + " " + General(cost.TreatLoss) + "%");
    set("qrlTC_TreatMargin1", "MARGIN     " + General(cost.TreatMargin) + "%");
    for (const MoneyLine& m : kMoneyLines) {
        const std::string stem = m.stem;
        set("qrlTC_" + stem + "2", Money(f.won[m.line]));
        set("qrlTC_" + stem + "2US", Dollars(f.dollars[m.line]));
        set("qrlTC_" + stem + "Ratio", Ratio(f.ratio[m.line]));
    }

    // every figure keeps to its column, however large
    static const char* const fabric[] = {"TreatWeight", "Ratio", "RawWeight", "RawWidth", "TreatWidth",
                                         "RawGauge", "TreatGauge", "RawCourse", "TreatCourse"};
    for (std::size_t i = 0; i < std::size(fabric); ++i)
        FitFigure(t, std::string("qrlTC_") + fabric[i] + "2", kFabricLefts[i], kFabricFigureTop,
                  kFabricRules[i] + kRuleGap, kFabricRules[i + 1] - kRuleGap);
    FitAmounts(t, "qrlTC_TotalYarnCost2", "qrlTC_TotalYarnCost2US", "qrlTC_TotalYarnCostRatio", kTotalYarnTop);
    FitAmounts(t, "qrlTC_ProductionCost2", "qrlTC_ProductionCost2US", "qrlTC_ProductionCostRatio",
               kProductionTop);
    for (int i = 1; i <= 7; ++i) {
        const std::string n = std::to_string(i);
        FitAmounts(t, "qrlTC_value" + n + "KR", "qrlTC_value" + n + "US", "qrlTC_data" + n + "Ratio",
                   kItemTop + 20 * (i - 1));
    }
    for (const MoneyLine& m : kMoneyLines) {
        const std::string stem = m.stem;
        FitAmounts(t, "qrlTC_" + stem + "2", "qrlTC_" + stem + "2US", "qrlTC_" + stem + "Ratio", m.top);
    }
}

std::vector<std::string> ZeroCostDivisors(const DesignDocument& d)
{
    std::vector<std::string> zero;
    const CostData& c = d.cost;
    const struct { double value; const char* name; } fields[] = {
        {c.ExchangeRate, "ExchangeRate"}, {c.CAPA, "CAPA"}, {c.WorkDays, "WorkDays"},
        {c.MachineCount, "MachineCount"}, {d.header.Cpc, "Cpc"}, {d.simulation.CoursesPerCm, "CoursesPerCm"}};
    for (const auto& f : fields)
        if (f.value == 0)
            zero.emplace_back(f.name);
    return zero;
}

std::size_t YarnsInUse(const DesignDocument& d)
{
    std::vector<bool> used(d.layer.Yarns.size(), false);
    for (const auto& use : d.layer.YarnUses)
        if (use->YarnIndex >= 0 && static_cast<std::size_t>(use->YarnIndex) < used.size())
            used[static_cast<std::size_t>(use->YarnIndex)] = true;
    return static_cast<std::size_t>(std::count(used.begin(), used.end(), true));
}

} // namespace report
