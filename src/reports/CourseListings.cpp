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

// Text placed on a page: a label at the listing area's (x, y), on a filled
// background when that is not white.
void PutText(Page& page, const TextOp& op)
{
    const auto chars = [&op] {
        std::int32_t n = 0;
        for (std::size_t i = 0; i < op.text.size(); i += CharLength(static_cast<unsigned char>(op.text[i])))
            ++n;
        return n;
    }();
    if (op.back != kPlainBack) {
        Element back;
        back.kind = ElementKind::Shape;
        back.name = "back";
        back.left = kListingLeft + op.x;
        back.top = kListingTop + op.y;
        back.width = chars * kListingCharWidth;
        back.height = kListingLineHeight;
        back.filled = true;
        back.colour = op.back;
        page.elements.push_back(std::move(back));
    }
    Element e;
    e.kind = ElementKind::Label;
    e.name = "line";
    e.left = kListingLeft + op.x;
    e.top = kListingTop + op.y;
    e.width = std::min(chars * kListingCharWidth + kListingCharWidth, kListingLeft + kListingWidth - e.left);
    e.height = kListingLineHeight;
    e.font = ListingFont();
    e.caption = op.text;
    e.colour = op.fore;
    page.elements.push_back(std::move(e));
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
        for (const std::string& memoLine : SplitLines(text)) {
            if (line > kCourseLinesPerPage) {
                pages.push_back(NewPage());
                line = 1;
            }
            for (const TextOp& op : OutlineLine(state, memoLine, line, coloured))
                put(op);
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
