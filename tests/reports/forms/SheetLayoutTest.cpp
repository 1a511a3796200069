// Every printed sheet and listing as a mill reads it: on every design of SheetDesigns.h and in
// the three languages, no text of a page runs over another text or through a
// rule, none runs past its cell (no line of a text cell is lost, no word cut),
// no text or picture past the paper, no text of the design is cut without
// the mark, no figure is split over two lines, cut or shown as "#", and a
// figure keeps the column gap from its neighbours where no rule parts them.
// Texts are measured with the toolkit's measure in the faces the program
// prints with, chosen as at start-up.

#include "platform/ui/Application.h"
#include "platform/ui/ToolkitGlyphs.h"
#include "reports/ReportTexts.h"

#include "SheetCases.h"
#include "../InstalledGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using report::Element;
using report::ElementKind;
using report::Page;

// A rectangle, right and bottom edges excluded.
struct Box {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    // Whether the two share more than `slack` units across.
    bool meets(const Box& o, std::int32_t slack = 0) const
    {
        return std::max(left, o.left) + slack < std::min(right, o.right) &&
               std::max(top, o.top) < std::min(bottom, o.bottom);
    }
};

// One line of text as it prints: its cell, its text, the box its glyphs
// take (leading and trailing blanks left out) and the boxes of its words.
struct PrintedLine {
    const Element* cell;
    std::string text;
    Box box;
    std::vector<Box> words;
    // Whether a glyph of the line stands in `b` (blanks print nothing, so a
    // listing's second colour may stand in the first colour's blanks).
    bool inks(const Box& b) const
    {
        return box.meets(b) && std::any_of(words.begin(), words.end(), [&b](const Box& w) { return w.meets(b); });
    }
    // Two texts run over each other when their glyphs share more than a
    // unit across: a text placed by the widths of its characters and one
    // measured whole differ by the rounding of those widths to whole units.
    bool inks(const PrintedLine& o) const
    {
        if (!box.meets(o.box, 1))
            return false;
        for (const Box& w : words)
            for (const Box& v : o.words)
                if (w.meets(v, 1))
                    return true;
        return false;
    }
};

std::int32_t TextHeight(const GlyphFont& font)
{
    std::int32_t w = 0, h = 0;
    TextGlyphs()->measure(font, "Ag", w, h);
    return h;
}

// The line as the renderer places it in its cell.
PrintedLine Place(const Element& e, const std::string& text, std::int32_t top)
{
    const std::int32_t width = report::TextWidth(e.font, text);
    std::int32_t x = e.left;
    if (e.align == report::Align::Right)
        x = e.left + e.width - width;
    else if (e.align == report::Align::Centre)
        x = e.left + (e.width - width) / 2;
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    PrintedLine line{&e, text, {}};
    if (first == std::string::npos)
        return line; // blanks print nothing
    const std::int32_t height = TextHeight(e.font);
    line.box.left = x + report::TextWidth(e.font, text.substr(0, first));
    line.box.right = x + report::TextWidth(e.font, text.substr(0, last + 1));
    line.box.top = top;
    line.box.bottom = top + height;
    for (std::size_t begin = first; begin != std::string::npos;) {
        const std::size_t end = std::min(text.find(' ', begin), text.size());
        line.words.push_back({x + report::TextWidth(e.font, text.substr(0, begin)), top,
                              x + report::TextWidth(e.font, text.substr(0, end)), top + height});
        begin = text.find_first_not_of(' ', end);
    }
    return line;
}

// Whether the picture of an image cell shows anything but white in `area`
// (page units inside the cell; the picture is stretched to the cell).
bool PictureInk(const Element& image, const Box& area)
{
    const report::Picture& p = *image.picture;
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x) {
            const auto px = static_cast<std::int32_t>(static_cast<std::int64_t>(x - image.left) * p.width / image.width);
            const auto py = static_cast<std::int32_t>(static_cast<std::int64_t>(y - image.top) * p.height / image.height);
            const std::uint8_t* bgr = p.row(py) + 3 * px;
            if (bgr[0] != 0xFF || bgr[1] != 0xFF || bgr[2] != 0xFF)
                return true;
        }
    return false;
}

std::string Describe(const Element& e) { return e.name.empty() ? std::string("(added cell)") : e.name; }

std::string WithoutBlanks(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// A cell that ends its text with the start of one of the design's `texts`
// (6 bytes at least, blanks left out, as a text broken over two lines loses
// the blank at the break), shows neither the whole of it nor the mark, and
// does not end with another of the texts whole (one text may start another).
void CutsWithoutTheMark(const Element& e, const std::vector<std::string>& printed,
                        const std::vector<std::string>& texts, std::vector<std::string>& faults)
{
    constexpr std::size_t kLeast = 6;
    std::string shown;
    for (const auto& line : printed)
        shown += line;
    const std::string mark = report::kCutMark;
    if (shown.size() >= mark.size() && shown.compare(shown.size() - mark.size(), mark.size(), mark) == 0)
        return;
    const std::string cell = WithoutBlanks(shown);
    std::vector<std::string> wholes;
    for (const std::string& text : texts)
        wholes.push_back(WithoutBlanks(text));
    for (const std::string& whole : wholes)
        for (std::size_t k = 0; k + kLeast <= cell.size(); ++k) {
            const std::string tail = cell.substr(k);
            if (tail.size() < whole.size() && whole.compare(0, tail.size(), tail) == 0 &&
                std::find(wholes.begin(), wholes.end(), tail) == wholes.end()) {
                faults.push_back("\"" + shown + "\" (" + Describe(e) + ") is cut without the mark");
                return;
            }
        }
}

// Whether `text` reads as one figure: a number (digits, grouping commas and
// a decimal point, maybe signed, ending in a digit) and a unit of a few
// characters without digits after it.
bool IsFigure(const std::string& text)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i >= text.size() || !digit(text[i]))
        return false;
    while (i < text.size() && (digit(text[i]) || text[i] == ',' || text[i] == '.'))
        ++i;
    if (!digit(text[i - 1]))
        return false;
    const std::string unit = text.substr(i);
    return unit.size() <= 8 && std::none_of(unit.begin(), unit.end(), digit);
}

// A figure is one piece: never on two lines, never cut, and, unless
// `hashesAllowed` (figures too wide for any cell), never a run of "#" (the
// everyday designs' figures all fit their cells, smaller if need be).
void BreaksAFigure(const Element& e, const std::vector<std::string>& printed, bool hashesAllowed,
                   std::vector<std::string>& faults)
{
    if (e.kind != ElementKind::Label && e.kind != ElementKind::RichText)
        return; // a memo's lines are values of their own
    std::string joined;
    for (const auto& line : printed)
        joined += line;
    if (printed.size() >= 2 && IsFigure(joined))
        faults.push_back("the figure \"" + joined + "\" (" + Describe(e) + ") is split over " +
                         std::to_string(printed.size()) + " lines");
    const std::string mark = report::kCutMark;
    for (const auto& line : printed) {
        if (line.size() >= mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0) {
            std::string kept = line.substr(0, line.size() - mark.size());
            while (!kept.empty() && kept.back() == ' ')
                kept.pop_back();
            if (kept.empty() || IsFigure(kept) || kept.find_first_not_of("0123456789,.-+") == std::string::npos)
                faults.push_back("\"" + line + "\" (" + Describe(e) + ") is a figure cut");
        }
        if (!hashesAllowed && !line.empty() && line.find_first_not_of('#') == std::string::npos)
            faults.push_back("a figure of " + Describe(e) + " shows as \"" + line + "\"");
    }
}

// The room the tables keep free between their columns, in page units.
constexpr std::int32_t kColumnGap = 4;

// What is wrong with a page: each fault one line of text. `texts` are the
// design's free texts (names, codes, makers) that a cell may not cut without
// the mark.
std::vector<std::string> PageFaults(const Page& page, const std::vector<std::string>& texts,
                                    bool hashesAllowed = false)
{
    std::vector<std::string> faults;
    std::vector<PrintedLine> lines;
    for (const Element& e : page.elements) {
        const std::vector<std::string> printed = report::PrintedLines(e);
        if (e.kind == ElementKind::Label || e.kind == ElementKind::RichText || e.kind == ElementKind::Memo) {
            CutsWithoutTheMark(e, printed, texts, faults);
            BreaksAFigure(e, printed, hashesAllowed, faults);
        }
        if (e.kind == ElementKind::Label) {
            for (std::size_t i = 0; i < printed.size(); ++i) {
                const PrintedLine line =
                    Place(e, printed[i], e.top + static_cast<std::int32_t>(i) * report::LinePitch(e));
                if (line.box.empty())
                    continue;
                if (report::TextWidth(e.font, printed[i]) > e.width)
                    faults.push_back("\"" + printed[i] + "\" is wider than its cell " + Describe(e) + " (" +
                                     std::to_string(report::TextWidth(e.font, printed[i])) + " > " +
                                     std::to_string(e.width) + ")");
                lines.push_back(line);
            }
        } else if (e.kind == ElementKind::RichText || e.kind == ElementKind::Memo) {
            const std::vector<std::string> wrapped = report::WrappedLines(e.font, e.lines, e.width);
            const std::size_t shown = printed.size();
            // a line beyond the cell's height, the cell's width breaking lines included
            if (wrapped.size() > shown) {
                std::string all;
                for (const auto& l : e.lines)
                    all += (all.empty() ? "" : " / ") + l;
                if (!all.empty() && all.find_first_not_of(" /") != std::string::npos)
                    faults.push_back("\"" + all + "\" does not fit its cell " + Describe(e) + " (" +
                                     std::to_string(wrapped.size()) + " lines at width " + std::to_string(e.width) +
                                     ", " + std::to_string(shown) + " shown)");
            }
            for (std::size_t i = 0; i < shown; ++i) {
                const PrintedLine line =
                    Place(e, wrapped[i], e.top + static_cast<std::int32_t>(i) * report::LinePitch(e));
                if (!line.box.empty())
                    lines.push_back(line);
            }
        }
    }
    const Box paper{0, 0, page.width, page.height};
    for (const PrintedLine& l : lines)
        if (l.box.left < paper.left || l.box.top < paper.top || l.box.right > paper.right || l.box.bottom > paper.bottom)
            faults.push_back("\"" + l.text + "\" (" + Describe(*l.cell) + ") runs past the paper");
    // text over text
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            if (lines[i].cell != lines[j].cell && lines[i].inks(lines[j]))
                faults.push_back("\"" + lines[i].text + "\" (" + Describe(*lines[i].cell) + ", " +
                                 std::to_string(lines[i].box.left) + ".." + std::to_string(lines[i].box.right) +
                                 ") and \"" + lines[j].text + "\" (" + Describe(*lines[j].cell) + ", " +
                                 std::to_string(lines[j].box.left) + ".." + std::to_string(lines[j].box.right) +
                                 ") overlap");
    // rules, frames and swatches through text; a listing's background stands
    // under its text on purpose
    std::vector<Box> ink;
    for (const Element& e : page.elements) {
        if (e.kind != ElementKind::Shape || e.name == "back" || (!e.filled && !e.outlined))
            continue;
        const Box whole{e.left, e.top, e.left + e.width, e.top + e.height};
        if (whole.left < paper.left || whole.top < paper.top || whole.right > paper.right || whole.bottom > paper.bottom)
            faults.push_back("the shape " + Describe(e) + " runs past the paper");
        if (e.filled) {
            ink.push_back(whole);
        } else {
            ink.push_back({whole.left, whole.top, whole.right, whole.top + 1});
            ink.push_back({whole.left, whole.bottom - 1, whole.right, whole.bottom});
            ink.push_back({whole.left, whole.top, whole.left + 1, whole.bottom});
            ink.push_back({whole.right - 1, whole.top, whole.right, whole.bottom});
        }
    }
    for (const PrintedLine& l : lines)
        for (const Box& b : ink)
            if (l.inks(b)) {
                faults.push_back("a rule or swatch at " + std::to_string(b.left) + ", " + std::to_string(b.top) +
                                 " runs through \"" + l.text + "\" (" + Describe(*l.cell) + ")");
                break;
            }
    // a figure keeps the tables' column gap from the texts beside it on its
    // line, unless a rule stands between them
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = 0; j < lines.size(); ++j) {
            const PrintedLine& a = lines[i];
            const PrintedLine& b = lines[j];
            if (a.cell == b.cell || !(a.cell->number || b.cell->number) || a.box.right > b.box.left ||
                std::max(a.box.top, b.box.top) >= std::min(a.box.bottom, b.box.bottom) ||
                b.box.left - a.box.right >= kColumnGap)
                continue;
            const Box between{a.box.right, std::max(a.box.top, b.box.top), b.box.left,
                              std::min(a.box.bottom, b.box.bottom)};
            if (std::none_of(ink.begin(), ink.end(), [&between](const Box& r) {
                    return r.left >= between.left && r.right <= between.right && r.top < between.bottom &&
                           r.bottom > between.top;
                }))
                faults.push_back("\"" + a.text + "\" (" + Describe(*a.cell) + ") and \"" + b.text + "\" (" +
                                 Describe(*b.cell) + ") stand " + std::to_string(b.box.left - a.box.right) +
                                 " units apart");
        }
    for (const Element& e : page.elements)
        if (e.kind == ElementKind::Image &&
            (e.left < paper.left || e.top < paper.top || e.left + e.width > paper.right ||
             e.top + e.height > paper.bottom))
            faults.push_back("the picture " + Describe(e) + " runs past the paper");
    // a text may stand on a picture's blank part (a chart's numbers on its
    // margin), not on what the picture shows
    for (const Element& e : page.elements) {
        if (e.kind != ElementKind::Image || !e.picture || e.picture->width <= 0 || e.width <= 0 || e.height <= 0)
            continue;
        const Box cell{e.left, e.top, e.left + e.width, e.top + e.height};
        for (const PrintedLine& l : lines)
            for (const Box& w : l.words) {
                if (!w.meets(cell))
                    continue;
                if (PictureInk(e, Box{std::max(w.left, cell.left), std::max(w.top, cell.top),
                                      std::min(w.right, cell.right), std::min(w.bottom, cell.bottom)}))
                    faults.push_back("\"" + l.text + "\" (" + Describe(*l.cell) + ") stands on the picture " +
                                     Describe(e));
            }
    }
    return faults;
}

// The design's free texts (names, codes, makers) that a cell may not cut
// without the mark.
std::vector<std::string> FreeTexts(const sheets::SheetDesign& design)
{
    std::vector<std::string> texts;
    for (const auto& yarn : design.design.layer.Yarns)
        for (const std::string* t : {&yarn->Name, &yarn->Code, &yarn->Maker})
            if (t->size() >= 12)
                texts.push_back(*t);
    for (std::size_t i = 0; i < 7; ++i)
        if (design.design.cost.ItemName(i).size() >= 12)
            texts.push_back(design.design.cost.ItemName(i));
    const std::string designName = report::PrintDesignName(design.design.header.FilePath);
    for (const std::string* t : {&design.design.metaData.Department, &design.design.metaData.MachineName,
                                 &design.plantName, &designName, &design.design.header.FabricCode,
                                 &design.design.metaData.ProductionDate})
        if (t->size() >= 12)
            texts.push_back(*t);
    return texts;
}

class SheetLayoutTest : public ::testing::Test {
protected:
    samples::Installed<platform::ToolkitTextGlyphs> glyphs;
};

TEST_F(SheetLayoutTest, NoTextRunsOverAnotherOrPastItsCellOnAnySheet)
{
    // the Latin faces the program names print in Liberation Sans, as the
    // toolkit resolves them: without it the sheets are measured in another face
    for (const char* face : {"MS Sans Serif", "Arial"}) {
        GlyphFont named;
        named.face = face;
        named.pixelHeight = 13;
        ASSERT_EQ(platform::Application::ShownFace(named), "Liberation Sans")
            << face << " should resolve to Liberation Sans (fonts-liberation2)";
    }

    std::vector<std::unique_ptr<sheets::SheetDesign>> designs;
    designs.push_back(sheets::DefaultDesign());
    designs.push_back(sheets::LongNamesDesign());
    designs.push_back(sheets::LongestTextsDesign());
    designs.push_back(sheets::ElDesign());
    designs.push_back(sheets::LargeFiguresDesign());
    designs.push_back(sheets::LongDepartmentDesign(
        "a department of 60 Chinese characters",
        "江苏恒力化纤股份有限公司经编针织事业部第二生产车间技术质量保证科产品开发研究中心华东区域销售客户服务部特种功能面料实验室"));
    designs.push_back(sheets::LongDepartmentDesign(
        "a long English department",
        "Warp Knitting Division, Second Production Plant, Technical and Quality Assurance Section"));
    for (auto& design : sheets::LongHeaderDesigns())
        designs.push_back(std::move(design));
    for (const char* languageName : {"English", "Korean", "Chinese"}) {
        sheets::Language language(languageName);
        for (auto& design : designs) {
            const std::vector<std::string> texts = FreeTexts(*design);
            for (const sheets::SheetCase& sheet : sheets::kSheets) {
                const std::vector<Page> pages = sheet.pages(*language.form, *design);
                ASSERT_FALSE(pages.empty());
                std::ostringstream faults;
                int count = 0;
                for (std::size_t p = 0; p < pages.size(); ++p)
                    for (const std::string& fault : PageFaults(pages[p], texts))
                        if (++count <= 12)
                            faults << "\n  page " << p + 1 << ": " << fault;
                language.form->ClearPrintObjects();
                EXPECT_EQ(count, 0) << languageName << ", " << design->name << ", " << sheet.name << ":"
                                    << faults.str();
            }
        }
    }
}

// Figures no fabric has, typed in as a user may: on every sheet each prints
// whole, set smaller or as a run of "#" across its cell, never over a
// neighbour, through a rule or past the paper.
TEST_F(SheetLayoutTest, HugeFiguresKeepToTheirCellsOnEverySheet)
{
    std::vector<std::unique_ptr<sheets::SheetDesign>> designs;
    designs.push_back(sheets::HugeCostDesign());
    designs.push_back(sheets::HugeDensityDesign());
    for (const char* languageName : {"English", "Korean", "Chinese"}) {
        sheets::Language language(languageName);
        for (auto& design : designs) {
            const std::vector<std::string> texts = FreeTexts(*design);
            for (const sheets::SheetCase& sheet : sheets::kSheets) {
                const std::vector<Page> pages = sheet.pages(*language.form, *design);
                ASSERT_FALSE(pages.empty());
                std::ostringstream faults;
                int count = 0;
                for (std::size_t p = 0; p < pages.size(); ++p)
                    for (const std::string& fault : PageFaults(pages[p], texts, true))
                        if (++count <= 12)
                            faults << "\n  page " << p + 1 << ": " << fault;
                language.form->ClearPrintObjects();
                EXPECT_EQ(count, 0) << languageName << ", " << design->name << ", " << sheet.name << ":"
                                    << faults.str();
            }
        }
    }
}

// A cost item's amount and a machine's cost print as the design holds them,
// every digit, or as "#" where they do not fit even set smaller: never as
// their first digits, which read as another number.
TEST_F(SheetLayoutTest, TheCostSheetPrintsAHugeAmountWholeOrAsHashes)
{
    sheets::Language language("English");
    auto design = sheets::HugeCostDesign();
    const std::vector<Page> pages = sheets::kSheets[8].pages(*language.form, *design);
    ASSERT_EQ(std::string(sheets::kSheets[8].name), "Cost Data");
    ASSERT_EQ(pages.size(), 1u);
    const auto printed = [&pages](const std::string& name) {
        for (const Element& e : pages[0].elements)
            if (e.name == name) {
                std::string text;
                for (const std::string& line : report::PrintedLines(e))
                    text += line;
                return text;
            }
        return std::string("(no cell " + name + ")");
    };
    const auto hashes = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of('#') == std::string::npos;
    };
    const struct { const char* cell; double amount; bool fits; } cases[] = {
        {"qrlTC_value1", 1e308, false}, {"qrlTC_value2", 1e100, false}, {"qrlTC_value3", -1e100, false},
        {"qrlTC_value4", 1e63, false},  {"qrlTC_value5", 950'000, true}, {"qrlTC_value6", 1e20, true},
        {"qrlTC_value7", 0.5, true},
    };
    for (const auto& c : cases) {
        const std::string whole = report::FormatGrouped(c.amount, 0, 10);
        const std::string text = printed(c.cell);
        if (c.fits)
            EXPECT_EQ(text, whole) << c.cell;
        else
            EXPECT_TRUE(hashes(text)) << c.cell << " prints \"" << text << "\"";
    }
    // the machine cost's line keeps its caption; the figure beside it is "#"
    EXPECT_EQ(printed("qrlTC_CMT_Machine"), StringTableText(PrintCostTable, 26));
    const std::string machine = printed("qrlTC_CMT_MachineFigure");
    EXPECT_TRUE(hashes(machine)) << "the machine's cost prints \"" << machine << "\"";
    language.form->ClearPrintObjects();
}

// A sheet's texts as they print: each text cell's name, text, place, size
// and face size, one line a cell.
std::vector<std::string> PrintedTexts(const std::vector<Page>& pages)
{
    std::vector<std::string> texts;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const Element& e : pages[p].elements) {
            if (e.kind != ElementKind::Label && e.kind != ElementKind::RichText && e.kind != ElementKind::Memo)
                continue;
            std::ostringstream text;
            text << "page " << p + 1 << ", " << Describe(e) << " \"";
            for (const std::string& line : report::PrintedLines(e))
                text << line << "/";
            text << "\" at " << e.left << ", " << e.top << ", " << e.width << " x " << e.height << ", "
                 << e.font.pixelHeight << " px";
            texts.push_back(text.str());
        }
    return texts;
}

// A text set smaller, put on two lines or cut in one fill (a department, a
// file name, a fabric code or a cost item's name far longer than its room)
// leaves the next fill of the
// same sheets printing as the first fill of a fresh set.
TEST_F(SheetLayoutTest, AFillAfterOneOfLongTextsPrintsAsTheFirst)
{
    std::vector<std::vector<std::string>> first;
    {
        sheets::Language language("English");
        auto design = sheets::LongNamesDesign();
        for (const sheets::SheetCase& sheet : sheets::kSheets) {
            first.push_back(PrintedTexts(sheet.pages(*language.form, *design)));
            language.form->ClearPrintObjects();
        }
    }
    sheets::Language language("English");
    auto design = sheets::LongNamesDesign();
    for (std::size_t s = 0; s < std::size(sheets::kSheets); ++s) {
        const sheets::SheetCase& sheet = sheets::kSheets[s];
        std::vector<std::unique_ptr<sheets::SheetDesign>> longer = sheets::LongHeaderDesigns();
        for (const std::string& department :
             {std::string("江苏恒力化纤股份有限公司经编针织事业部第二生产车间技术质量保证科产品开发研究中心华东区域"),
              std::string("Warp Knitting Division, Second Production Plant, Technical and Quality Assurance")})
            longer.push_back(sheets::LongDepartmentDesign("a long department", department));
        for (auto& other : longer) {
            sheet.pages(*language.form, *other);
            language.form->ClearPrintObjects();
        }
        const std::vector<std::string> again = PrintedTexts(sheet.pages(*language.form, *design));
        language.form->ClearPrintObjects();
        std::ostringstream changed;
        int count = 0;
        for (std::size_t i = 0; i < std::max(again.size(), first[s].size()); ++i) {
            const std::string before = i < first[s].size() ? first[s][i] : "(none)";
            const std::string after = i < again.size() ? again[i] : "(none)";
            if (before != after && ++count <= 8)
                changed << "\n  " << before << "\n   now " << after;
        }
        EXPECT_EQ(count, 0) << sheet.name << ":" << changed.str();
    }
}

} // namespace

