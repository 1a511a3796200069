#pragma once
// Three designs whose sheets a mill prints, each with what the windows add
// to a fill (numbering, EL mode and texts, the chart picture):
// - the design New makes (two bars, one yarn, nothing filled in);
// - five bars with long yarn names, makers and codes, a memo of three lines,
//   cost items of millions of won, a logo and a rendered simulation;
// - six bars of 5,000 courses in EL mode, GB numbering, an EL text of many
//   lines per bar and an mm/rack value that changes every few courses;
// - the long texts again with large and small figures: yarns of tens of
//   thousands of grams a yard and millions of won a kilogram (a yarn's cost
//   a yard of a billion won), the largest ends a beam and in all, cost items
//   of billions of won, and a department, machine and plant of long names;
// - those again with a department of 60 Chinese characters, and of a long
//   English name;
// - those again with a file name, a fabric code and a date longer than
//   their header lines, in English and in Chinese.

#include "document/DesignDocument.h"
#include "document/DesignSize.h"
#include "pictures/DravinaBitmap.h"
#include "reports/ReportSheets.h"
#include "reports/StandardSheets.h"
#include "reports/YarnUses.h"

#include <array>
#include <memory>
#include <string>

namespace sheets {

// A 24-bit picture of one colour with a darker frame.
inline void FillPicture(TDravinaBitmap& picture, std::int32_t width, std::int32_t height, std::uint32_t colour)
{
    picture.Create(width, height, 24);
    picture.FillRect(0x404040u, TRect{0, 0, width, height});
    picture.FillRect(colour, TRect{2, 2, width - 2, height - 2});
}

struct SheetDesign {
    std::string name;
    DesignDocument design;
    report::SheetContext context;
    TDravinaBitmap chart;      // the design chart's picture
    TDravinaBitmap chartPrint; // the chart's print picture for the design image sheet
    report::ChartPrint chartPrintSettings;
    std::string plantName = "Gumi"; // the customer edition's plant, before its manager's title

    SheetDesign() = default;
    SheetDesign(const SheetDesign&) = delete;
    SheetDesign& operator=(const SheetDesign&) = delete;

    void finish()
    {
        RebuildYarnUses(design.layer, design.header, design.guideBar);
        context.design = &design;
        context.chartPicture = chart.Width > 0 ? &chart : nullptr;
        chartPrintSettings.image = chartPrint.Width > 0 ? &chartPrint : nullptr;
    }
};

inline std::unique_ptr<SheetDesign> DefaultDesign()
{
    auto d = std::make_unique<SheetDesign>();
    d->name = "default design";
    d->design.Reset();
    d->finish();
    return d;
}

// A new design of `bars` bars of `courses` courses.
inline std::unique_ptr<SheetDesign> NewDesign(const std::string& name, std::int32_t bars, std::int32_t courses)
{
    auto d = std::make_unique<SheetDesign>();
    d->name = name;
    DesignDocument& design = d->design;
    design.Reset();
    SetDesignBarCount(design.header, design.layer, bars);
    SetDesignCourseCount(design.header, design.layer, courses);
    return d;
}

// Finishes a design, then enters its yarn uses' ends as the composition
// window does (the next rebuild keeps them).
inline void EnterEnds(SheetDesign& d)
{
    d.finish();
    for (const auto& use : d.design.layer.YarnUses) {
        use->Use = 642;
        use->Beam = 4;
        use->Total = 2568;
    }
    d.finish();
}

inline std::unique_ptr<SheetDesign> LongNamesDesign()
{
    auto d = NewDesign("five bars, long yarn names", 5, 48);
    DesignDocument& design = d->design;
    design.header.Gauge = 28;
    design.header.Cpc = 20.28;
    design.header.Width = 130; // 330.2cm
    design.header.FilePath = "/home/mill/designs/Powernet 2024 Gold Stripe.trc";
    design.header.FabricCode = "PN-2024-GS-0117";
    const struct { const char* name; const char* code; const char* maker; double count; int filaments; int material;
                   std::uint32_t colour; double price; } yarns[] = {
        {"Polyester 50D/24F Gold", "P5024", "Hyosung", 50, 24, 0, 0x20C0E0, 4850},
        {"Nylon 6.6 40D/34F Semi Dull", "N4034SD", "Kolon Industries", 40, 34, 1, 0xFFFFFF, 6120},
        {"Spandex 280D Creora H-300", "SP280C", "Hyosung", 280, 1, 3, 0x303030, 15800},
        {"Polyester 75D/72F Cationic", "P7572CD", "Toray Advanced", 75, 72, 0, 0x8040C0, 3950},
        {"Polyester 30D/12F Full Dull", "P3012FD", "Huvis", 30, 12, 0, 0xC08040, 5200},
    };
    design.layer.Yarns.clear();
    for (const auto& y : yarns) {
        auto yarn = std::make_unique<Yarn>();
        yarn->Name = y.name;
        yarn->Code = y.code;
        yarn->Maker = y.maker;
        yarn->Count = y.count;
        yarn->Filaments = y.filaments;
        yarn->Material = static_cast<std::uint8_t>(y.material);
        yarn->Colour = static_cast<std::int32_t>(y.colour);
        yarn->UnitPrice = y.price;
        yarn->DateText = "2024.05.27";
        yarn->Ratio = 0.25;
        design.layer.Yarns.push_back(std::move(yarn));
    }
    for (int b = 0; b < 5; ++b) {
        Kiv& bar = *design.BarAt(b);
        bar.Threading = {WaleState{b, 2, 1, 0}, WaleState{(b + 1) % 5, 1, 0, 0}, WaleState{b, 3, 1, 0}};
        for (std::size_t c = 0; c < bar.ChainLinks.size(); ++c)
            bar.ChainLinks[c] = ChainLink{1 + static_cast<std::int32_t>(c % 3), static_cast<std::int32_t>(c % 4), 0};
        for (std::size_t c = 0; c < bar.CourseStates.size(); ++c)
            bar.CourseStates[c].MmPerRack = 1650 + 25 * static_cast<std::int32_t>((c / 8) % 3);
    }
    MetaData& meta = design.metaData;
    meta.MachineName = "HKS 3-M E28 #7";
    meta.ProductionDate = "2024.05.27";
    meta.Department = "Warp Knit Team 2";
    meta.Remarks = {"Powernet with a gold stripe every 24 wales", "Heat set 190 C, 45 s", "Wash at 40 C"};
    meta.RPM = 1770;
    meta.Hours = 24;
    meta.Efficiency = 85;
    meta.WidthCount = 2;
    meta.TestWeight = 2.945;
    meta.CutYard = 120;
    meta.Logo = std::make_unique<TDravinaBitmap>();
    FillPicture(*meta.Logo, 220, 100, 0x2060C0);
    design.simulation.WalesPerInch = 36.5;
    design.simulation.CoursesPerCm = 26.0;
    design.simulation.Width = 60.25;
    design.simulation.Zoom = 4;
    FillPicture(design.picture, 800, 900, 0xD0E0F0);
    CostData& cost = design.cost;
    const struct { const char* name; double amount; } items[] = {
        {"Labour", 12'500'000}, {"Electricity", 2'350'000}, {"Depreciation", 8'400'000}, {"Repairs", 950'000},
        {"Rent", 3'200'000},    {"Overheads", 1'750'000},   {"Sundries", 125'000}};
    for (std::size_t i = 0; i < 7; ++i) {
        cost.SetItemName(i, items[i].name);
        cost.CostItemAmount[i] = items[i].amount;
    }
    cost.ExchangeRate = 1385.5;
    cost.CAPA = 1.2;
    cost.WorkDays = 23.5;
    cost.MachineCount = 1;
    cost.CMTPerMachine = 35'000'000;
    cost.TreatCost = 1250;
    FillPicture(d->chart, 500, 300, 0xF0F0F0);
    // the chart's print picture keeps a blank strip of 1.5 cells on its
    // right and at its foot, where the sheet writes its numbers
    FillPicture(d->chartPrint, 600, 420, 0xF0F0F0);
    d->chartPrint.FillRect(0xFFFFFFu, TRect{600 - 15, 0, 600, 420});
    d->chartPrint.FillRect(0xFFFFFFu, TRect{0, 420 - 15, 600, 420});
    d->chartPrintSettings.zoom = 2;
    d->chartPrintSettings.cellWidth = 10;
    d->chartPrintSettings.cellHeight = 10;
    EnterEnds(*d);
    return d;
}

// `phrase` repeated and cut to `length` bytes.
inline std::string Repeated(const std::string& phrase, std::size_t length)
{
    std::string text;
    while (text.size() < length)
        text += phrase;
    text.resize(length);
    return text;
}

// The five-bar design with yarn texts as long as a yarn record holds (255
// characters) and as makers and mills write them, in English, Korean and
// Chinese, and a cost item name of the 127 characters a cost record holds.
inline std::unique_ptr<SheetDesign> LongestTextsDesign()
{
    auto d = LongNamesDesign();
    d->name = "yarn and cost texts of the longest lengths";
    const struct { std::string name, code, maker; } texts[] = {
        {Repeated("Polyester 75D/72F Cationic Dyeable Raw White Semi Dull ", 255),
         Repeated("P7572CD-RW-SD-", 255), Repeated("Daesan Advanced Fibre Materials Co., Ltd. ", 255)},
        {"Polyester 75D/72F Cationic Dyeable Raw White", "P7572CD-RW-2024", "Daesan Advanced Fibre Materials Co., Ltd."},
        {"폴리에스터 75D/72F 양이온 가염성 원사 세미덜", "대산-P7572-양이온", "대산첨단섬유소재 주식회사"},
        {"涤纶 75D/72F 阳离子可染 半消光 原白丝", "HL-P7572-CD", "江苏恒力化纤股份有限公司"},
        {"Nylon 6.6 Full Dull High Tenacity Trilobal Bright 40D/34F", "N6640FD-HT-TRI", "Kolon Industries Inc."},
    };
    auto& yarns = d->design.layer.Yarns;
    for (std::size_t i = 0; i < yarns.size() && i < std::size(texts); ++i) {
        yarns[i]->Name = texts[i].name;
        yarns[i]->Code = texts[i].code;
        yarns[i]->Maker = texts[i].maker;
    }
    d->design.cost.SetItemName(0, Repeated("Knitting machine maintenance, needles, sinkers and guide bar parts ", 127));
    d->design.cost.SetItemName(1, "전기료 및 공장 냉난방 공조 설비 유지비");
    return d;
}

inline std::unique_ptr<SheetDesign> LargeFiguresDesign()
{
    auto d = LongestTextsDesign();
    d->name = "long texts, large and small figures";
    DesignDocument& design = d->design;
    auto& yarns = design.layer.Yarns;
    const struct { double count, price; } figures[] = {
        {20000, 24'500'000}, {15000, 1'980'000.5}, {280, 0.05}, {75, 12'345.67}, {30, 0.01}};
    for (std::size_t i = 0; i < yarns.size() && i < std::size(figures); ++i) {
        yarns[i]->Count = figures[i].count;
        yarns[i]->UnitPrice = figures[i].price;
    }
    yarns[2]->Ratio = 0; // a content of 100%
    yarns[4]->Ratio = 99; // and of 1%
    MetaData& meta = design.metaData;
    meta.Department = "江苏恒力化纤股份有限公司经编针织事业部第二生产车间技术科";
    meta.MachineName = "칼 마이어 HKS 3-M 트리코트 경편기 제7호기 (E28, 218인치)";
    meta.RPM = 2500;
    meta.WidthCount = 4;
    CostData& cost = design.cost;
    const double amounts[] = {2'500'000'000, 1'350'000'000, 8'400'000'000, 950'000, 3'200'000, 1'750'000, 0.5};
    for (std::size_t i = 0; i < 7; ++i)
        cost.CostItemAmount[i] = amounts[i];
    cost.CMTPerMachine = 3'500'000'000;
    d->plantName = "Gyeongbuk Gumi National Industrial Complex 3";
    EnterEnds(*d);
    // the largest ends the composition window takes, 999,999 a beam and
    // beams up to 2,147,483,647 ends in all, put in after the weights were
    // worked out from the ends above: the weights of two billion ends would
    // print as "#", as no fabric's do
    auto& uses = design.layer.YarnUses;
    const struct { std::int32_t use, beam, total; } ends[] = {{999'999, 99, 98'999'901}, {999'999, 2'147, 2'146'997'853}};
    for (std::size_t i = 0; i < uses.size() && i < std::size(ends); ++i) {
        uses[i]->Use = ends[i].use;
        uses[i]->Beam = ends[i].beam;
        uses[i]->Total = ends[i].total;
    }
    return d;
}

// The long texts with figures far beyond any fabric's, as a user may type
// them: cost items of 1e308 and 1e100 won (and one of -1e100), a machine's
// cost of 1e308, yarns of 1e100 won a kilogram and of a count of 1e20.
inline std::unique_ptr<SheetDesign> HugeCostDesign()
{
    auto d = LargeFiguresDesign();
    d->name = "cost items of 1e308 and 1e100 won";
    DesignDocument& design = d->design;
    CostData& cost = design.cost;
    const double amounts[] = {1e308, 1e100, -1e100, 1e63, 950'000, 1e20, 0.5};
    for (std::size_t i = 0; i < 7; ++i)
        cost.CostItemAmount[i] = amounts[i];
    cost.CMTPerMachine = 1e308;
    for (auto& yarn : design.layer.Yarns) {
        yarn->UnitPrice = 1e100;
        yarn->Count = 1e20;
    }
    return d;
}

// The long texts with a course density of 99999999999999999999 courses a
// cm (the yarns' lengths and weights follow it), a machine and a finished
// width of 1e20 inches, and test figures of 1e100.
inline std::unique_ptr<SheetDesign> HugeDensityDesign()
{
    auto d = LongestTextsDesign();
    d->name = "99999999999999999999 courses a cm";
    DesignDocument& design = d->design;
    design.header.Cpc = 99999999999999999999.0;
    design.header.Width = 1e20;
    design.simulation.CoursesPerCm = 99999999999999999999.0;
    design.simulation.Width = 1e20;
    design.simulation.WalesPerInch = 1e20;
    MetaData& meta = design.metaData;
    meta.Hours = 1e100;
    meta.TestWidth = 1e100;
    meta.TestHeight = 1e100;
    meta.TestWeight = 1e100;
    EnterEnds(*d);
    return d;
}

// The long texts and large figures with a department far longer than any
// header has room for.
inline std::unique_ptr<SheetDesign> LongDepartmentDesign(const std::string& name, const std::string& department)
{
    auto d = LargeFiguresDesign();
    d->name = name;
    d->design.metaData.Department = department;
    return d;
}

// The long texts and large figures with a file name, a fabric code and a
// production date (a free text, here written out) longer than any header
// line has room for.
inline std::unique_ptr<SheetDesign> LongHeaderDesign(const std::string& name, const std::string& fileName,
                                                     const std::string& code, const std::string& date)
{
    auto d = LargeFiguresDesign();
    d->name = name;
    d->design.header.FilePath = "/home/mill/designs/" + fileName + ".trc";
    d->design.header.FabricCode = code;
    d->design.metaData.ProductionDate = date;
    return d;
}

// A file name of 150 characters with a fabric code of 90, in English; and in
// Chinese a file name of 82 characters (250 bytes with its extension, near
// the 255 a file name may have) with a fabric code of 47.
inline std::vector<std::unique_ptr<SheetDesign>> LongHeaderDesigns()
{
    std::vector<std::unique_ptr<SheetDesign>> designs;
    designs.push_back(LongHeaderDesign(
        "a file name of 150 characters and a long fabric code",
        // no repeated phrase, so that a part of a name is never its start too
        "Powernet 2024 Gold Stripe every 24 wales, heat set 190C 45s, washed at 40C, third trial run for the "
        "spring collection of the Gumi plant on machine 7-B",
        "PN-2024-GS-0117-HS190C-45S-W40C-SPRING-COLLECTION-GUMI-PLANT-M7-TRIAL3-APPROVED-BY-QA-TEAM",
        "27 May 2024, night shift, third trial run on machine 7"));
    designs.push_back(LongHeaderDesign(
        "a Chinese file name and fabric code",
        "江苏恒力经编弹力网眼布金色条纹每二十四纵行一条热定型一百九十度四十五秒水洗四十度第三次试织样品"
        "华东区域客户专用订单二零二四年五月二十七日夜班经编车间二号机第七号机台",
        "恒力-经编-弹力网眼-金色条纹-二零二四-第三批-试织样品-零一一七-热定型-一百九十度-水洗",
        "二零二四年五月二十七日（星期一）夜班第三次试织，经编车间二号机"));
    return designs;
}

inline std::unique_ptr<SheetDesign> ElDesign()
{
    auto d = NewDesign("six bars, 5,000 courses, EL mode", 6, 5000);
    DesignDocument& design = d->design;
    design.header.FilePath = "/home/mill/designs/lace6.trc";
    design.header.FabricCode = "LACE-6";
    for (int b = 0; b < 6; ++b) {
        Kiv& bar = *design.BarAt(b);
        for (std::size_t c = 0; c < bar.CourseStates.size(); ++c)
            bar.CourseStates[c].MmPerRack = 1400 + 10 * static_cast<std::int32_t>((c / 7 + static_cast<std::size_t>(b)) % 50);
        std::string el;
        for (int line = 0; line < 60; ++line)
            el += "(1,0 1,2 2,3 2,1 " + std::to_string(line % 9) + ",4 3,2) * " + std::to_string(20 + line % 30) +
                  (line + 1 < 60 ? "\r\n+ " : "");
        d->context.elTexts[static_cast<std::size_t>(b)] = el;
    }
    design.metaData.MachineName = "RSJ 5/1 E32";
    design.metaData.RPM = 900;
    d->context.elMode = true;
    d->context.layerMode = 1;
    FillPicture(d->chart, 900, 500, 0xF0F0F0);
    d->finish();
    return d;
}

} // namespace sheets
