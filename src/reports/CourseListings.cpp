#include "reports/CourseListings.h"

#include "document/DesignDocument.h"
#include "pictures/DrawContext.h"
#include "reports/MmRackRuns.h"
#include "reports/ReportTexts.h"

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

// The number of UTF-8 characters of `text`.
std::int32_t CharCount(const std::string& text)
{
    std::int32_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLength(static_cast<unsigned char>(text[i])))
        ++n;
    return n;
}

// The filled background of `chars` characters at the listing area's (x, y).
void PutBack(Page& page, const TextOp& op, std::int32_t chars)
{
    Element back;
    back.kind = ElementKind::Shape;
    back.name = "back";
    back.left = kListingLeft + op.x;
    back.top = kListingTop + op.y;
    back.width = chars * kListingCharWidth;
    back.height = kListingLineHeight;
    back.filled = true;
    back.colour = op.back;
    back.outlined = false; // a text's background, not a drawn shape
    page.elements.push_back(std::move(back));
}

// A label at the listing area's (x, y) in the op's text colour.
void PutLabel(Page& page, const TextOp& op)
{
    static const GlyphFont font = ListingFont();
    Element e;
    e.kind = ElementKind::Label;
    e.name = "line";
    e.left = kListingLeft + op.x;
    e.top = kListingTop + op.y;
    e.width = std::min(CharCount(op.text) * kListingCharWidth + kListingCharWidth,
                       kListingLeft + kListingWidth - e.left);
    e.height = kListingLineHeight;
    e.font = font;
    e.caption = op.text;
    e.colour = op.fore;
    page.elements.push_back(std::move(e));
}

// Text placed on a page: a label, on a filled background when that is not
// white.
void PutText(Page& page, const TextOp& op)
{
    if (op.back != kPlainBack)
        PutBack(page, op, CharCount(op.text));
    PutLabel(page, op);
}

// One line of the course data: its text operations, drawn one over the
// other as an opaque drawing would show them, go onto the page as one filled
// shape per stretch of one background colour and one label per text colour
// (blanks where the other colour's characters stand), not as a label and a
// shape per operation. The operations of a line stand on its character grid.
class ListingLine {
public:
    void add(const TextOp& op) { ops_.push_back(op); }
    void flush(Page& page);

private:
    struct Cell {
        std::string text; // one character, empty where nothing was drawn
        std::int32_t back = kPlainBack;
        std::int32_t fore = kPlainText;
        bool ink() const { return !text.empty() && text != " "; }
    };
    std::vector<TextOp> ops_;
    std::vector<Cell> cells_;
    std::vector<std::int32_t> colours_;
};

void ListingLine::flush(Page& page)
{
    if (ops_.empty())
        return;
    std::int32_t origin = ops_.front().x;
    for (const TextOp& op : ops_)
        origin = std::min(origin, op.x);
    const std::int32_t y = ops_.front().y;
    cells_.clear();
    for (const TextOp& op : ops_) {
        auto column = static_cast<std::size_t>((op.x - origin) / kListingCharWidth);
        for (std::size_t i = 0; i < op.text.size(); ++column) {
            const std::size_t n = std::min(CharLength(static_cast<unsigned char>(op.text[i])), op.text.size() - i);
            if (cells_.size() <= column)
                cells_.resize(column + 1);
            Cell& cell = cells_[column];
            cell.text.assign(op.text, i, n);
            cell.back = op.back;
            cell.fore = op.fore;
            i += n;
        }
    }
    const auto x = [origin](std::size_t column) {
        return origin + static_cast<std::int32_t>(column) * kListingCharWidth;
    };
    // the backgrounds first, so that the text stands on them
    for (std::size_t i = 0; i < cells_.size();) {
        std::size_t j = i + 1;
        while (j < cells_.size() && cells_[j].back == cells_[i].back)
            ++j;
        if (cells_[i].back != kPlainBack)
            PutBack(page, {x(i), y, {}, cells_[i].back}, static_cast<std::int32_t>(j - i));
        i = j;
    }
    // one label per text colour, in the order the colours first appear
    colours_.clear();
    for (const Cell& c : cells_)
        if (c.ink() && std::find(colours_.begin(), colours_.end(), c.fore) == colours_.end())
            colours_.push_back(c.fore);
    for (const std::int32_t fore : colours_) {
        std::size_t first = cells_.size(), last = 0;
        for (std::size_t i = 0; i < cells_.size(); ++i)
            if (cells_[i].fore == fore && cells_[i].ink()) {
                first = std::min(first, i);
                last = i;
            }
        std::string caption;
        for (std::size_t i = first; i <= last; ++i)
            caption += cells_[i].fore == fore && cells_[i].ink() ? cells_[i].text : std::string(" ");
        PutLabel(page, {x(first), y, std::move(caption), kPlainBack, fore});
    }
    ops_.clear();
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
    f.face = "DejaVu Sans Mono";
    f.pixelHeight = 10;
    f.charset = 1;
    return f;
}

std::vector<TextOp> OutlineLine(OutlineState& s, const std::string& text, std::int32_t line, bool coloured)
{
    std::vector<TextOp> ops;
    const std::int32_t y = line * kListingLineHeight;
    const std::int32_t cw = kListingCharWidth;
    std::int32_t x = 10;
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
                    ops.push_back({x - cw, y, "/ ", back, fore});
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
    std::vector<Page> pages{NewPage()};
    const auto heading = [layerMode](int k) {
        return (layerMode != 0 ? "GB " : "Layer ") + std::to_string(k) + ":";
    };
    const auto put = [&pages](const TextOp& op) { PutText(pages.back(), op); };
    put({1, 0, heading(1)});
    std::int32_t line = 1;
    const int count = std::max(1, std::min<std::int32_t>(bars, 6));
    for (int k = 1; k <= count; ++k) {
        if (k > 1) {
            ++line; // an empty line
            put({1, line * kListingLineHeight, heading(k)});
            ++line;
        }
        const std::string& text = elTexts[static_cast<std::size_t>(k - 1)];
        if (text.empty())
            continue;
        ListingLine drawn;
        for (const std::string& memoLine : SplitLines(text)) {
            if (line > kCourseLinesPerPage) {
                // the next page holds about as many cells as this one
                const std::size_t cells = pages.back().elements.size();
                pages.push_back(NewPage());
                pages.back().elements.reserve(cells);
                line = 1;
            }
            for (const TextOp& op : OutlineLine(state, memoLine, line, coloured))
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
    const std::int32_t w = kListingCharWidth, h = kListingLineHeight;
    std::int32_t line = 1, column = 0;
    const std::int32_t bars = design.header.Bar;
    const auto columnX = [&] { return kColumnChars * w * column + w; };
    for (std::int32_t b = 0; b < bars; ++b) {
        const std::string heading = layerMode != 0 ? "< GB " + std::to_string(bars - b) + " >"
                                                   : "< Layer " + std::to_string(b + 1) + " >";
        PutText(pages.back(), {columnX(), line * h, heading});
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
                            Element dash;
                            dash.kind = ElementKind::Shape;
                            dash.name = "rule";
                            dash.left = x;
                            dash.top = kListingTop + y + dy;
                            dash.width = 1;
                            dash.height = std::min(len, line * h - y - dy);
                            dash.filled = true;
                            dash.outlined = false; // the dash is the line itself
                            if (dash.height > 0)
                                pages.back().elements.push_back(dash);
                        }
                    }
                } else {
                    pages.push_back(NewPage());
                    column = 0;
                }
                line = 1;
            }
            PutText(pages.back(), {columnX(), line * h, run});
            ++line;
        }
        ++line; // an empty line
    }
    return pages;
}

} // namespace report
