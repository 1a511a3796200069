#include "reports/EditionSheet.h"

#include "common/Helpers.h"
#include "document/DesignDocument.h"
#include "reports/CostEngine.h"
#include "reports/CostSheet.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateCells.h"

namespace report {

namespace {

constexpr const char* kKoreanFace = "Noto Sans CJK KR";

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
    e.font.face = kKoreanFace;
    e.font.bold = bold;
    e.font.pixelHeight = 12;
    e.caption = caption;
    if (e.autoSize)
        SetCaption(e, caption);
    return e;
}

// An auto-sized label designed with its left edge at `left` and aligned
// `align` afterwards: a right-aligned one keeps the right edge of its
// designed caption when the fill writes another, a centred one its centre.
Element PlacedLabel(const std::string& name, std::int32_t left, std::int32_t top, const std::string& caption,
                    Align align, bool bold = false)
{
    Element e = FormLabel(name, left, top, caption, Align::Left, bold);
    e.align = align;
    return e;
}

Element FormMemo(const std::string& name, std::int32_t left, std::int32_t top, std::vector<std::string> lines)
{
    Element e;
    e.kind = ElementKind::Memo;
    e.name = name;
    e.left = left;
    e.top = top;
    e.width = 60;
    e.height = 34;
    e.font.face = kKoreanFace;
    e.font.pixelHeight = 12;
    e.lines = std::move(lines);
    return e;
}

} // namespace

void BuildStandardYarnZorvik(Template& t)
{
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
    add(FormLabel("QRLabel93", 629, 818, "공장장"));
    add(FormLabel("QRLabel81", 303, 850, "원가계산입력자료", Align::Centre, true, 185));
    const struct { const char* name; std::int32_t left; const char* caption; } lower[] = {
        {"QRLabel87", 140, "자 재 CODE"}, {"QRLabel88", 346, "CMT(W)/월"}, {"QRLabel89", 454, "가공료"},
        {"QRLabel90", 539, "가 공 LOSS"}, {"QRLabel91", 659, "기타가공료"}};
    for (const auto& l : lower)
        add(FormLabel(l.name, l.left, 890, l.caption));
    const char* const lowerApproval[] = {"QRLabel86", "QRLabel85", "QRLabel84", "QRLabel83", "QRLabel82"};
    for (int i = 0; i < 5; ++i)
        add(FormLabel(lowerApproval[i], 491 + 58 * i, 978, std::to_string(i + 1)));
    add(FormLabel("QRLabel92", 351, 1001, "자   재   부"));
    add(PlacedLabel("QRLabel146", 709, 1080, "회사명", Align::Right, true));
    // the value cells, beside their captions
    const struct { const char* name; std::int32_t left, top; } values[] = {
        {"QRLabel113", 220, 196}, {"QRLabel114", 189, 233}, {"QRLabel115", 400, 233}, {"QRLabel116", 157, 270},
        {"QRLabel117", 297, 270}, {"QRLabel119", 157, 306}, {"QRLabel118", 297, 306}, {"QRLabel121", 435, 270},
        {"QRLabel120", 435, 305}, {"QRLabel122", 579, 270}, {"QRLabel123", 579, 305}, {"QRLabel124", 715, 270},
        {"qrlTester", 15, 927}};
    for (const auto& v : values)
        add(FormLabel(v.name, v.left, v.top, " "));
    add(FormMemo("QRMemo9", 568, 226, {}));
    add(FormMemo("QRMemo10", 715, 233, {}));

    // The ruling: approval boxes, the header table, the blend table and the
    // lower cost block, fitted to the captions above.
    for (int i = 0; i < 5; ++i) {
        add(Frame(485 + 58 * i, 110, 58, 14 + 12));
        add(Frame(485 + 58 * i, 110, 58, 60));
        add(Frame(486 + 58 * i, 973, 58, 60));
    }
    constexpr std::int32_t left = 48, right = 762;
    for (std::int32_t y : {188, 222, 258, 296, 330, 372})
        add(Rule(left, y, right - left + 1, 1));
    for (std::int32_t x : {left, 150, 296, 350, 430, 488, 560, 625, 710, right})
        add(Rule(x, 222, 1, 372 - 222));
    add(Rule(left, 188, 1, 34));
    add(Rule(right, 188, 1, 34));
    // blend table: heading row and twelve rows
    add(Rule(left, 408, right - left + 1, 1));
    add(Rule(left, 438, right - left + 1, 1));
    for (int r = 0; r < 12; ++r)
        add(Rule(left, kBlendRowTops[r] + 31, right - left + 1, 1));
    for (std::int32_t x : {left, 96, 400, 530, 600, 680, right})
        add(Rule(x, 408, 1, kBlendRowTops[11] + 31 - 408 + 1));
    // lower block
    add(Rule(left, 880, right - left + 1, 1));
    add(Rule(left, 910, right - left + 1, 1));
    add(Rule(left, 960, right - left + 1, 1));
    for (std::int32_t x : {left, 330, 440, 525, 640, right})
        add(Rule(x, 880, 1, 81));
}

void FillStandardYarnZorvik(ReportSheets& sheets, const SheetContext& context, const std::string& plantName)
{
    Template& t = sheets.Get("qrStandardYarnZorvik");
    const DesignDocument& d = *context.design;
    const auto& h = d.header;
    const auto& s = d.simulation;
    const auto set = [&t](const char* name, const std::string& caption) { SetCaption(t.cell(name), caption); };
    double grams = 0;
    for (const auto& use : d.layer.YarnUses)
        grams += use->GramsPerYard;
    set("QRLabel113", PrintDesignName(h.FilePath));
    set("QRLabel114", d.metaData.MachineName);
    t.cell("QRMemo9").lines = {std::to_string(h.Gauge), std::to_string(h.Bar)};
    t.cell("QRMemo10").lines = {std::to_string(d.metaData.WidthCount)};
    set("QRLabel116", FormatFixedOrDash(2, h.Width * 2.54) + "cm");
    set("QRLabel117", FormatFixedOrDash(2, s.Width * 2.54) + "cm");
    set("QRLabel119", FormatGrouped(grams * (1 / 91.44) * 100, 1) + "g/m");
    set("QRLabel118", FormatGrouped(grams * (1 / 91.44) * 100 / h.Cpc * s.CoursesPerCm, 1) + "g/m");
    set("QRLabel121", FormatFixedOrDash(2, h.Gauge * (1 / 2.54)));
    set("QRLabel120", FormatFixedOrDash(2, h.Cpc));
    set("QRLabel122", FormatFixedOrDash(2, s.WalesPerInch * (1 / 2.54)));
    set("QRLabel123", FormatFixedOrDash(2, s.CoursesPerCm));
    set("QRLabel124", FormatGrouped((h.Cpc - s.CoursesPerCm) / s.CoursesPerCm * 100 + 100, 1) + "%");
    set("QRLabel146", d.metaData.Department);
    set("QRLabel93", plantName + " 공장장");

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
    const auto addLabel = [&t](std::int32_t left, std::int32_t top, const std::string& caption, Align align) {
        t.addJobCell(PlacedLabel("", left, top, caption, align));
    };
    const auto characters = [](const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < text.size() && out.size() < 10;) {
            const unsigned char lead = static_cast<unsigned char>(text[i]);
            const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            out.push_back(text.substr(i, n));
            i += n;
        }
        return out;
    };
    for (std::size_t r = 0; r < order.size() && r < kEditionSheetYarnRows; ++r) {
        const std::size_t j = inUse[order[r]];
        const Yarn& yarn = *yarns[j];
        const std::int32_t top = kBlendRowTops[r];
        const auto code = characters(yarn.Code);
        for (std::size_t c = 0; c < code.size(); ++c)
            addLabel(101 + 27 * static_cast<std::int32_t>(c), top, code[c], Align::Left);
        if (!yarn.Name.empty())
            addLabel(444, top, yarn.Name, Align::Centre);
        addLabel(562, top, FormatFixedOrDash(2, share[j]) + "%", Align::Centre);
    }
    const auto code = characters(h.FabricCode);
    for (std::size_t c = 0; c < code.size(); ++c)
        addLabel(52 + 27 * static_cast<std::int32_t>(c), 927, code[c], Align::Left);
}

} // namespace report
