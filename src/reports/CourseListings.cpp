#include "reports/CourseListings.h"

#include "document/DesignDocument.h"
#include "pictures/DrawContext.h"
#include "reports/MmRackRuns.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateCells.h"

#include <algorithm>
#include <utility>

namespace report {

namespace {

constexpr int kCourseLinesPerPage = 80;
constexpr int kRunLinesPerColumn = 82;
constexpr int kColumnsPerPage = 5;
constexpr int kColumnChars = 20;

// The length of the UTF-8 character that starts with `lead`.
std::size_t CharLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// A filled background at the listing area's (x, y), `width` wide and a line high.
void PutBack(Page& page, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t colour)
{
    Element back;
    back.kind = ElementKind::Shape;
    back.name = "back";
    back.left = kListingLeft + x;
    back.top = kListingTop + y;
    back.width = width;
    back.height = height;
    back.filled = true;
    back.colour = colour;
    back.outlined = false; // a text's background, not a drawn shape
    page.elements.push_back(std::move(back));
}

// A label at the listing area's (x, y) in the op's text colour; its cell
// reaches one width of "A" past the text, within the listing area.
void PutLabel(Page& page, const TextOp& op, ListingMeasure& measure)
{
    static const GlyphFont font = ListingFont();
    Element e;
    e.kind = ElementKind::Label;
    e.name = "line";
    e.left = kListingLeft + op.x;
    e.top = kListingTop + op.y;
    e.width = std::min(measure.textWidth(op.text) + measure.charWidth(), kListingLeft + kListingWidth - e.left);
    e.height = measure.lineHeight();
    e.font = font;
    e.caption = op.text;
    e.colour = op.fore;
    page.elements.push_back(std::move(e));
}

// Text placed on a page: a label, on a filled background when that is not
// white.
void PutText(Page& page, const TextOp& op, ListingMeasure& measure)
{
    if (op.back != kPlainBack)
        PutBack(page, op.x, op.y, measure.textWidth(op.text), measure.lineHeight(), op.back);
    PutLabel(page, op, measure);
}

// One line of the course data: its text operations, drawn one over the
// other as an opaque drawing would show them, go onto the page as one filled
// shape per stretch of one background colour and one label per stretch of
// characters of one text colour that follow each other without a gap, not
// as a label and a shape per operation. A character drawn later covers the
// characters that start under it.
class ListingLine {
public:
    explicit ListingLine(ListingMeasure& measure) : measure_(measure) {}
    void add(const TextOp& op);
    void flush(Page& page);

private:
    struct Cell {
        std::int32_t x = 0;
        std::int32_t width = 0;
        std::string text; // one character
        std::int32_t back = kPlainBack;
        std::int32_t fore = kPlainText;
        bool ink() const { return text != " "; }
        std::int32_t end() const { return x + width; }
    };
    ListingMeasure& measure_;
    std::int32_t y_ = 0;
    std::vector<Cell> cells_; // in the order of x
};

void ListingLine::add(const TextOp& op)
{
    y_ = op.y;
    std::int32_t x = op.x;
    for (std::size_t i = 0; i < op.text.size();) {
        const std::size_t n = std::min(CharLength(static_cast<unsigned char>(op.text[i])), op.text.size() - i);
        Cell cell{x, 0, op.text.substr(i, n), op.back, op.fore};
        cell.width = measure_.width(cell.text);
        i += n;
        x += cell.width;
        const auto from = std::lower_bound(cells_.begin(), cells_.end(), cell.x,
                                           [](const Cell& c, std::int32_t at) { return c.x < at; });
        auto to = from;
        while (to != cells_.end() && (to->x < cell.end() || to->x == cell.x))
            ++to;
        cells_.insert(cells_.erase(from, to), std::move(cell));
    }
}

void ListingLine::flush(Page& page)
{
    if (cells_.empty())
        return;
    const std::int32_t h = measure_.lineHeight();
    // the backgrounds first, so that the text stands on them
    for (std::size_t i = 0; i < cells_.size();) {
        std::size_t j = i + 1;
        std::int32_t end = cells_[i].end();
        while (j < cells_.size() && cells_[j].back == cells_[i].back && cells_[j].x <= end)
            end = std::max(end, cells_[j++].end());
        if (cells_[i].back != kPlainBack)
            PutBack(page, cells_[i].x, y_, end - cells_[i].x, h, cells_[i].back);
        i = j;
    }
    // the labels: a blank joins the label it follows when more of that
    // label's colour comes right after it
    TextOp label;
    std::string blanks;
    std::int32_t end = 0;
    bool open = false;
    const auto close = [&] {
        if (open)
            PutLabel(page, label, measure_);
        open = false;
        blanks.clear();
    };
    for (const Cell& c : cells_) {
        if (open && c.x != end)
            close();
        if (!c.ink()) {
            if (open) {
                blanks += c.text;
                end = c.end();
            }
            continue;
        }
        if (open && c.fore != label.fore)
            close();
        if (!open) {
            label = {c.x, y_, {}, kPlainBack, c.fore};
            open = true;
        }
        label.text += blanks;
        blanks.clear();
        label.text += c.text;
        end = c.end();
    }
    close();
    cells_.clear();
}

Page NewPage()
{
    Page page;
    page.width = kPageShort;
    page.height = kPageLong;
    return page;
}

} // namespace

GlyphFont ListingFont()
{
    GlyphFont f;
    f.face = "MS Sans Serif";
    f.pixelHeight = 11;
    f.charset = 1;
    return f;
}

ListingMeasure::ListingMeasure() : font_(ListingFont())
{
    ascii_.fill(-1);
    if (ITextGlyphs* glyphs = TextGlyphs())
        glyphs->measure(font_, "A", w_, h_);
    if (w_ <= 0 || h_ <= 0) {
        w_ = 7;
        h_ = 13;
    }
}

std::int32_t ListingMeasure::width(const std::string& character)
{
    const auto lead = character.empty() ? 0u : static_cast<unsigned char>(character[0]);
    std::int32_t* known = lead < 0x80 && character.size() == 1 ? &ascii_[lead] : nullptr;
    if (known && *known >= 0)
        return *known;
    if (!known) {
        const auto it = other_.find(character);
        if (it != other_.end())
            return it->second;
    }
    std::int32_t w = 0, h = 0;
    if (ITextGlyphs* glyphs = TextGlyphs())
        glyphs->measure(font_, character, w, h);
    else
        w = w_;
    if (known)
        *known = w;
    else
        other_.emplace(character, w);
    return w;
}

std::int32_t ListingMeasure::textWidth(const std::string& text)
{
    std::int32_t total = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = std::min(CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
        total += width(text.substr(i, n));
        i += n;
    }
    return total;
}

std::vector<TextOp> OutlineLine(OutlineState& s, const std::string& text, std::int32_t line, bool coloured,
                                ListingMeasure& measure)
{
    std::vector<TextOp> ops;
    const std::int32_t y = line * measure.lineHeight();
    std::int32_t x = 10;
    std::int32_t before = 0; // the drawn width of the character before, 0 at the start of the line
    std::int32_t back = kPlainBack, fore = kPlainText;
    const auto plain = [&] {
        if (coloured) {
            back = kPlainBack;
            fore = kPlainText;
        }
    };
    bool joinable = false; // the last op may take the next character
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = std::min(CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string c = text.substr(i, n);
        const std::int32_t cw = measure.width(c);
        i += n;
        if (!s.inParens) {
            if (c == "(") {
                s.inParens = true;
                s.inNumber = false;
            }
            plain();
        } else if ((c[0] >= '0' && c[0] <= '9') || c == ",") {
            if (s.newRun) {
                s.newRun = false;
                if (coloured) {
                    back = kSilver;
                    fore = kRed;
                }
                if (s.alternateRun) {
                    // over the character before the run (the blank that
                    // ended the previous one), not over the end of that
                    // run where a digit is wider than a blank
                    ops.push_back({x - (before > 0 ? before : cw), y, "/ ", back, fore});
                    joinable = false;
                }
            }
            s.inNumber = true;
            if (coloured) {
                back = kSilver;
                fore = kPlainText;
            }
        } else if (c == " ") {
            if (s.inNumber) {
                s.alternateRun = !s.alternateRun;
                s.newRun = true;
            }
            s.inNumber = false;
            plain();
        } else {
            if (c == ")") {
                s.inParens = false;
                s.alternateRun = false;
                s.inNumber = false;
                s.newRun = false;
            }
            plain();
        }
        if (joinable && ops.back().back == back && ops.back().fore == fore)
            ops.back().text += c;
        else
            ops.push_back({x, y, c, back, fore});
        joinable = true;
        x += cw;
        before = cw;
    }
    return ops;
}

void DrawTextOps(DrawContext& dc, const std::vector<TextOp>& ops)
{
    dc.setBkMode(BackgroundMode::Opaque);
    for (const TextOp& op : ops) {
        dc.setBkColor(static_cast<TColor>(op.back));
        dc.setTextColor(static_cast<TColor>(op.fore));
        dc.textOut(op.x, op.y, op.text);
    }
}

std::vector<Page> CourseListingPages(const std::array<std::string, 6>& elTexts, std::int32_t bars,
                                     std::int32_t layerMode, bool coloured)
{
    OutlineState state; // every listing starts outside any group
    ListingMeasure measure;
    const std::int32_t h = measure.lineHeight();
    std::vector<Page> pages{NewPage()};
    const auto heading = [layerMode](int k) {
        return (layerMode != 0 ? "GB " : "Layer ") + std::to_string(k) + ":";
    };
    const auto put = [&pages, &measure](const TextOp& op) { PutText(pages.back(), op, measure); };
    put({1, 0, heading(1)});
    std::int32_t line = 1;
    const int count = std::max(1, std::min<std::int32_t>(bars, 6));
    for (int k = 1; k <= count; ++k) {
        if (k > 1) {
            ++line; // an empty line
            put({1, line * h, heading(k)});
            ++line;
        }
        const std::string& text = elTexts[static_cast<std::size_t>(k - 1)];
        if (text.empty())
            continue;
        ListingLine drawn(measure);
        for (const std::string& memoLine : SplitLines(text)) {
            if (line > kCourseLinesPerPage) {
                // the next page holds about as many cells as this one
                const std::size_t cells = pages.back().elements.size();
                pages.push_back(NewPage());
                pages.back().elements.reserve(cells);
                line = 1;
            }
            for (const TextOp& op : OutlineLine(state, memoLine, line, coloured, measure))
                drawn.add(op);
            drawn.flush(pages.back());
            ++line;
        }
    }
    return pages;
}

std::vector<Page> MmRackListingPages(const DesignDocument& design, std::int32_t layerMode)
{
    std::vector<Page> pages{NewPage()};
    ListingMeasure measure;
    const std::int32_t w = measure.charWidth(), h = measure.lineHeight();
    std::int32_t line = 1, column = 0;
    const std::int32_t bars = design.header.Bar;
    const auto columnX = [&] { return kColumnChars * w * column + w; };
    for (std::int32_t b = 0; b < bars; ++b) {
        const std::string heading = layerMode != 0 ? "< GB " + std::to_string(bars - b) + " >"
                                                   : "< Layer " + std::to_string(b + 1) + " >";
        PutText(pages.back(), {columnX(), line * h, heading}, measure);
        ++line;
        const Kiv* bar = design.BarAt(b);
        for (const std::string& run : bar ? RunLines(*bar) : std::vector<std::string>{}) {
            if (line > kRunLinesPerColumn) {
                if (column < kColumnsPerPage - 1) {
                    ++column;
                    // the dash-dot rule between the columns, from line 1 down to the last line
                    const std::int32_t x = kListingLeft + kColumnChars * w * column - 15;
                    for (std::int32_t y = h; y < line * h; y += 12) {
                        for (const auto& [dy, len] : {std::pair<int, int>{0, 6}, {9, 1}}) {
                            const std::int32_t height = std::min(len, line * h - y - dy);
                            if (height > 0)
                                pages.back().elements.push_back(Rule(x, kListingTop + y + dy, 1, height));
                        }
                    }
                } else {
                    pages.push_back(NewPage());
                    column = 0;
                }
                line = 1;
            }
            PutText(pages.back(), {columnX(), line * h, run}, measure);
            ++line;
        }
        ++line; // an empty line
    }
    return pages;
}

} // namespace report
