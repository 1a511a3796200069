#include "reports/EditionSheet.h"

#include "common/Helpers.h"
#include "document/DesignDocument.h"
#include "reports/CostEngine.h"
#include "reports/CostSheet.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateCells.h"

#include <algorithm>
#include <iterator>

namespace report {

namespace {

// The form prints in the template's font, the language's face at 12 pixels;
// only its titles and the company name have a font of their own (bold). Its
// captions are Korean: a face without Hangul takes it from the installed
// CJK face, as the windows do.
constexpr std::int32_t kFormPixels = 12;

Element FormLabel(const std::string& name, std::int32_t left, std::int32_t top, const std::string& caption,
                  Align align = Align::Left, bool bold = false, std::int32_t width = 0)
{
    Element e;
    e.kind = ElementKind::Label;
    e.name = name;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = 17;
    e.align = align;
    e.autoSize = width == 0;
    if (bold) {
        e.font.bold = true;
        e.font.pixelHeight = kFormPixels;
    }
    e.caption = caption;
    if (e.autoSize)
        SetCaption(e, caption);
    return e;
}

// An auto-sized label designed with its left edge at `left` and aligned
// `align` afterwards: a right-aligned one keeps the right edge of its
// designed caption when the fill writes another.
Element PlacedLabel(const std::string& name, std::int32_t left, std::int32_t top, const std::string& caption,
                    Align align, bool bold = false)
{
    Element e = FormLabel(name, left, top, caption, Align::Left, bold);
    e.align = align;
    return e;
}

Element FormMemo(const std::string& name, std::int32_t left, std::int32_t top, std::vector<std::string> lines,
                 std::int32_t width = 60)
{
    Element e;
    e.kind = ElementKind::Memo;
    e.name = name;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = 34;
    e.lines = std::move(lines);
    return e;
}

// The value cells of the header table: place and the rule that ends their
// room (a value wider than its room is set smaller).
struct ValueCell {
    const char* name;
    std::int32_t left, top, right;
};
constexpr ValueCell kValueCells[] = {
    {"QRLabel113", 220, 196, 762}, {"QRLabel114", 189, 233, 298}, {"QRLabel115", 400, 233, 487},
    {"QRLabel116", 157, 270, 200}, {"QRLabel117", 297, 270, 350}, {"QRLabel119", 157, 306, 200},
    {"QRLabel118", 297, 306, 350}, {"QRLabel121", 435, 270, 488}, {"QRLabel120", 435, 305, 488},
    {"QRLabel122", 579, 270, 625}, {"QRLabel123", 579, 305, 614}, {"QRLabel124", 715, 270, 762},
};
constexpr std::int32_t kRoomGap = 3; // kept free beside a rule

// The blend table's columns: names and shares are centred between their rules.
constexpr std::int32_t kTableLeft = 48, kTableRight = 762;
constexpr std::int32_t kNameLeft = 400, kNameRight = 530, kShareRight = 600;
constexpr std::int32_t kBlendTop = 408, kBlendHeadingBottom = 436;
// The plant manager's signature, between the blend table and the lower
// block's title; the boxes of the fabric code.
constexpr std::int32_t kPlantLeft = 629, kPlantTop = 818, kLowerTitleTop = 850;
constexpr std::size_t kCodeBoxes = 10;
constexpr std::int32_t kCodeBoxPitch = 27, kYarnCodeLeft = 101;
// The fabric code's boxes in the lower block's second row.
constexpr std::int32_t kFabricCodeLeft = 52, kFabricCodeTop = 927, kFabricCodeRowTop = 911, kFabricCodeRowBottom = 960;
// The department at the foot of the page as designed, and the top of its
// room, below the lower approval boxes.
Element Department() { return PlacedLabel("QRLabel146", 709, 1080, "회사명", Align::Right, true); }
constexpr std::int32_t kDepartmentRoomTop = 1040;

// The room of blend row r: from the rule above it to the rule below it.
std::int32_t BlendRowTop(std::size_t r) { return r == 0 ? kBlendHeadingBottom + 1 : kBlendRowTops[r - 1] + 24; }
std::int32_t BlendRowBottom(std::size_t r) { return kBlendRowTops[r] + 23; }

// The header table's rows and, per row, the rules between its cells, each a
// few units before the caption or value that follows it.
constexpr std::int32_t kHeaderRows[] = {188, 222, 258, 296, 332, 372};
const std::vector<std::int32_t> kHeaderColumns[] = {
    {150},                                     // design name
    {150, 298, 378, 487, 560, 625, 710},       // machine, machine count, gauge and bars, widths
    {150, 200, 292, 350, 430, 488, 575, 625, 710}, // widths and wales, shrinkage
    {150, 200, 292, 350, 430, 488, 575, 614, 710}, // weights and courses, work days
    {150, 300, 432},                           // capacity, costing, remarks
};

} // namespace

void BuildStandardYarnZorvik(Template& t)
{
    t.font.pixelHeight = kFormPixels;
    auto add = [&t](Element e) { t.add(std::move(e)); };
    add(FormLabel("QRLabel63", 300, 74, "원단기술자료통보", Align::Centre, true, 185));
    t.page.elements.back().font.pixelHeight = 19;
    t.page.elements.back().height = 25;
    const char* const approval[] = {"QRLabel62", "QRLabel64", "QRLabel65", "QRLabel66", "QRLabel67"};
    for (int i = 0; i < 5; ++i)
        add(FormLabel(approval[i], 490 + 58 * i, 115, std::to_string(i + 1)));
    add(FormLabel("QRLabel68", 56, 137, "수 신 : 자 재 부 장"));
    add(FormLabel("QRLabel69", 56, 161, "20      년      월      일"));
    add(FormLabel("QRLabel70", 80, 196, "자  재  명"));
    add(FormLabel("QRLabel71", 55, 232, "생 산 기 계 명"));
    add(FormLabel("QRLabel72", 302, 233, "생산기계대수"));
    add(FormMemo("QRMemo2", 491, 226, {"GAUGE", "BAR 수"}));
    add(FormMemo("QRMemo1", 630, 225, {"줄수", "폭수"}));
    add(FormLabel("QRLabel73", 63, 268, "생지폭"));
    add(FormLabel("QRLabel74", 56, 306, "생지중량"));
    add(FormLabel("QRLabel75", 204, 269, "가 공 폭"));
    add(FormLabel("QRLabel76", 204, 306, "가공중량"));
    add(FormMemo("QRMemo3", 354, 262, {"생 지", "WALE"}));
    add(FormMemo("QRMemo4", 354, 300, {"생 지", "COURSE"}));
    add(FormMemo("QRMemo5", 493, 262, {"가 공", "WALE"}));
    add(FormMemo("QRMemo6", 493, 300, {"가 공", "COURSE"}));
    add(FormMemo("QRMemo8", 630, 262, {"생지", "축률"}));
    add(FormMemo("QRMemo7", 618, 299, {"작업일수", "     /일"}));
    add(FormLabel("QRLabel77", 76, 353, "CAPA/일"));
    add(FormLabel("QRLabel78", 203, 334, "100%"));
    add(FormLabel("QRLabel79", 304, 334, "원 가 적 용"));
    add(FormLabel("QRLabel80", 436, 334, "기타사항 :"));
    add(FormLabel("QRLabel94", 56, 383, "원사혼용율 :"));
    const struct { const char* name; std::int32_t left; const char* caption; } heads[] = {
        {"QRLabel95", 52, "순위"},      {"QRLabel96", 188, "원 사 CODE"}, {"QRLabel97", 415, "원 사 명"},
        {"QRLabel98", 536, "혼용율%"}, {"QRLabel99", 608, "LOSS%"},      {"QRLabel100", 686, "비 고"}};
    for (const auto& h : heads)
        add(FormLabel(h.name, h.left, 413, h.caption));
    for (int r = 0; r < 12; ++r)
        add(FormLabel("QRLabel" + std::to_string(101 + r), r < 9 ? 60 : 57, kBlendRowTops[r],
                      std::to_string(r + 1), Align::Centre, false, 20));
    add(FormLabel("QRLabel93", kPlantLeft, kPlantTop, "공장장"));
    add(FormLabel("QRLabel81", 303, kLowerTitleTop, "원가계산입력자료", Align::Centre, true, 185));
    const struct { const char* name; std::int32_t left; const char* caption; } lower[] = {
        {"QRLabel87", 140, "자 재 CODE"}, {"QRLabel88", 346, "CMT(W)/월"}, {"QRLabel89", 454, "가공료"},
        {"QRLabel90", 539, "가 공 LOSS"}, {"QRLabel91", 659, "기타가공료"}};
    for (const auto& l : lower)
        add(FormLabel(l.name, l.left, 890, l.caption));
    const char* const lowerApproval[] = {"QRLabel86", "QRLabel85", "QRLabel84", "QRLabel83", "QRLabel82"};
    for (int i = 0; i < 5; ++i)
        add(FormLabel(lowerApproval[i], 491 + 58 * i, 978, std::to_string(i + 1)));
    add(FormLabel("QRLabel92", 351, 1001, "자   재   부"));
    add(Department());
    // the value cells, beside their captions
    for (const ValueCell& v : kValueCells)
        add(FormLabel(v.name, v.left, v.top, " "));
    add(FormLabel("qrlTester", 15, 927, " "));
    add(FormMemo("QRMemo9", 568, 226, {}, 625 - kRoomGap - 568));
    add(FormMemo("QRMemo10", 715, 233, {}, kTableRight - kRoomGap - 715));

    // The ruling, drawn around the captions: each rule lies in the gap
    // between the texts on either side of it.
    // The approval boxes, each centred on its number, a heading row above
    // the signature.
    for (int i = 0; i < 5; ++i) {
        add(Frame(465 + 58 * i, 110, 58, 26));
        add(Frame(465 + 58 * i, 110, 58, 60));
        add(Frame(466 + 58 * i, 973, 58, 26));
        add(Frame(466 + 58 * i, 973, 58, 60));
    }
    // the header table
    for (std::int32_t y : kHeaderRows)
        add(Rule(kTableLeft, y, kTableRight - kTableLeft + 1, 1));
    for (std::size_t row = 0; row + 1 < std::size(kHeaderRows); ++row) {
        const std::int32_t top = kHeaderRows[row], height = kHeaderRows[row + 1] - top;
        for (std::int32_t x : {kTableLeft, kTableRight})
            add(Rule(x, top, 1, height));
        for (std::int32_t x : kHeaderColumns[row])
            add(Rule(x, top, 1, height));
    }
    // the blend table: its heading row and twelve rows, a rule between rows
    // a little above the next row's texts
    constexpr std::int32_t blendTop = kBlendTop, headingBottom = kBlendHeadingBottom;
    const std::int32_t blendBottom = kBlendRowTops[11] + 23;
    add(Rule(kTableLeft, blendTop, kTableRight - kTableLeft + 1, 1));
    add(Rule(kTableLeft, headingBottom, kTableRight - kTableLeft + 1, 1));
    for (int r = 0; r < 12; ++r)
        add(Rule(kTableLeft, kBlendRowTops[r] + 23, kTableRight - kTableLeft + 1, 1));
    for (std::int32_t x : {kTableLeft, 96, kNameLeft, kNameRight, kShareRight, 680, kTableRight})
        add(Rule(x, blendTop, 1, blendBottom - blendTop + 1));
    // lower block
    add(Rule(kTableLeft, 880, kTableRight - kTableLeft + 1, 1));
    add(Rule(kTableLeft, 910, kTableRight - kTableLeft + 1, 1));
    add(Rule(kTableLeft, 960, kTableRight - kTableLeft + 1, 1));
    for (std::int32_t x : {kTableLeft, 330, 440, 525, 640, kTableRight})
        add(Rule(x, 880, 1, 81));
}

void FillStandardYarnZorvik(ReportSheets& sheets, const SheetContext& context, const std::string& plantName)
{
    Template& t = sheets.Get("qrStandardYarnZorvik");
    const DesignDocument& d = *context.design;
    const auto& h = d.header;
    const auto& s = d.simulation;
    const auto set = [&t](const char* name, const std::string& caption) { SetCaption(t.cell(name), caption); };
    const auto setNumber = [&t](const char* name, const std::string& number) { SetNumber(t.cell(name), number); };
    double grams = 0;
    for (const auto& use : d.layer.YarnUses)
        grams += use->GramsPerYard;
    set("QRLabel113", PrintDesignName(h.FilePath));
    set("QRLabel114", d.metaData.MachineName);
    t.cell("QRMemo9").lines = {std::to_string(h.Gauge), std::to_string(h.Bar)};
    t.cell("QRMemo10").lines = {std::to_string(d.metaData.WidthCount)};
    setNumber("QRLabel116", FormatFixedOrDash(2, h.Width * 2.54) + "cm");
    setNumber("QRLabel117", FormatFixedOrDash(2, s.Width * 2.54) + "cm");
    setNumber("QRLabel119", FormatGrouped(grams * (1 / 91.44) * 100, 1) + "g/m");
    setNumber("QRLabel118", FormatGrouped(grams * (1 / 91.44) * 100 / h.Cpc * s.CoursesPerCm, 1) + "g/m");
    setNumber("QRLabel121", FormatFixedOrDash(2, h.Gauge * (1 / 2.54)));
    setNumber("QRLabel120", FormatFixedOrDash(2, h.Cpc));
    setNumber("QRLabel122", FormatFixedOrDash(2, s.WalesPerInch * (1 / 2.54)));
    setNumber("QRLabel123", FormatFixedOrDash(2, s.CoursesPerCm));
    setNumber("QRLabel124", FormatGrouped((h.Cpc - s.CoursesPerCm) / s.CoursesPerCm * 100 + 100, 1) + "%");
    // at the foot of the page, growing to the left from its right edge: no
    // further than the page's middle, a second line in the room below the
    // approval boxes
    const Element department = Department();
    FitRightLabel(t.cell(department.name), department, d.metaData.Department, kPageShort / 2, kDepartmentRoomTop,
                  department.top + department.height);
    // the plant manager's signature keeps to the right of the page, above
    // the lower block's title
    Element& plant = t.cell("QRLabel93");
    plant.font = t.font;
    plant.top = kPlantTop;
    plant.left = kPlantLeft;
    plant.height = 17;
    plant.autoSize = true;
    plant.linePitch = 0;
    SetCaption(plant, plantName + " 공장장");
    // a longer one ends at the table's right edge, and is fitted to the
    // table's width below the blend rows
    const std::int32_t plantRight = kTableRight - kRoomGap;
    if (plant.left + plant.width > plantRight)
        plant.left = std::max(kTableLeft + kRoomGap, plantRight - plant.width);
    FitTableCell(plant, {kTableLeft + kRoomGap, BlendRowBottom(kEditionSheetYarnRows - 1) + 1, plantRight, kLowerTitleTop});
    // a value wider than its cell's room is fitted to it, from the form's
    // size and place each time
    for (const ValueCell& v : kValueCells) {
        Element& cell = t.cell(v.name);
        cell.font = t.font;
        cell.top = v.top;
        cell.left = v.left;
        cell.height = 17;
        cell.autoSize = true;
        cell.linePitch = 0;
        RefitCaption(cell);
        const std::int32_t* row = std::upper_bound(std::begin(kHeaderRows), std::end(kHeaderRows), v.top);
        FitTableCell(cell, {v.left, row[-1] + 1, v.right - kRoomGap, row[0]});
    }

    // blend rows: the twelve largest shares, later yarns first on a tie
    const auto& yarns = d.layer.Yarns;
    std::vector<double> share(yarns.size(), 0.0);
    std::vector<bool> used(yarns.size(), false);
    for (const auto& use : d.layer.YarnUses)
        if (use->YarnIndex >= 0 && static_cast<std::size_t>(use->YarnIndex) < yarns.size()) {
            share[static_cast<std::size_t>(use->YarnIndex)] += use->Percent;
            used[static_cast<std::size_t>(use->YarnIndex)] = true;
        }
    std::vector<std::size_t> inUse;
    std::vector<double> sums;
    for (std::size_t j = 0; j < yarns.size(); ++j)
        if (used[j]) {
            inUse.push_back(j);
            sums.push_back(share[j]);
        }
    const auto order = LargestFirst(sums);
    // one box a character as a reader sees it, an accent with its letter; a
    // character the face draws wider than its box (a joined sequence drawn
    // as several glyphs) is fitted to it, the gap before the next box kept
    const auto addCodeBoxes = [&t](const std::string& text, std::int32_t left, std::int32_t top, std::int32_t roomTop,
                                   std::int32_t roomBottom) {
        const auto boxes = Characters(text, kCodeBoxes);
        for (std::size_t c = 0; c < boxes.size(); ++c) {
            const std::int32_t boxLeft = left + kCodeBoxPitch * static_cast<std::int32_t>(c);
            Element& cell = t.addJobCell(PlacedLabel("", boxLeft, top, "", Align::Left));
            SetCaption(cell, boxes[c]);
            FitTableCell(cell, {boxLeft, roomTop, boxLeft + kCodeBoxPitch - kRoomGap, roomBottom});
        }
    };
    // a name or share centred between the rules of its column, fitted to
    // the column when wider
    const auto addCentred = [&t](std::int32_t left, std::int32_t right, std::size_t r, const std::string& caption,
                                 bool number = false) {
        Element e = FormLabel("", left + kRoomGap, kBlendRowTops[r], "", Align::Centre);
        e.width = right - left - 2 * kRoomGap;
        Element& cell = t.addJobCell(std::move(e));
        SetCaption(cell, caption);
        cell.number = number;
        FitTableCell(cell, {left + kRoomGap, BlendRowTop(r), right - kRoomGap, BlendRowBottom(r)});
    };
    for (std::size_t r = 0; r < order.size() && r < kEditionSheetYarnRows; ++r) {
        const std::size_t j = inUse[order[r]];
        const Yarn& yarn = *yarns[j];
        addCodeBoxes(yarn.Code, kYarnCodeLeft, kBlendRowTops[r], BlendRowTop(r), BlendRowBottom(r));
        if (!yarn.Name.empty())
            addCentred(kNameLeft, kNameRight, r, yarn.Name);
        addCentred(kNameRight, kShareRight, r, FormatFixedOrDash(2, share[j]) + "%", true);
    }
    addCodeBoxes(h.FabricCode, kFabricCodeLeft, kFabricCodeTop, kFabricCodeRowTop, kFabricCodeRowBottom);
}

} // namespace report
