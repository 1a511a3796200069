/*
 * Lays out report cells on pages, using a cursor y that moves down the last page. current() adds
 * the first page on demand, so Put and PlaceOnPage also work on an empty stack. PlaceRow wraps the
 * split cell's text. It places a row that fits a page through PlaceFixedRow and splits a taller
 * one across pages itself. No method here moves y past a placed block; the caller gets the block's
 * top and height back in the returned Placement.
 */
#include "reports/PageStack.h"

#include <algorithm>

namespace report {

Page& PageStack::AddPrintPage()
{
    pages.emplace_back();
    y = kPageTop;
    return pages.back();
}

Page& PageStack::current()
{
    if (pages.empty())
        AddPrintPage();
    return pages.back();
}

std::int32_t PageStack::printableHeight() const { return kPageLong - kBottomReserve - kPageTop; }

std::int32_t PageStack::PlaceOnPage(std::int32_t h)
{
    // A block may end exactly at the page height less the reserve of 45. With a page height of
    // 1000 and y at 900, a block of 55 ends at 955 and stays; a block of 56 starts a new page.
    if (current().height - kBottomReserve < y + h)
        AddPrintPage();
    return y;
}

void PageStack::Put(Element cell) { current().elements.push_back(std::move(cell)); }

Placement PageStack::PlaceFixedRow(std::vector<Element> cells, std::int32_t h)
{
    const std::int32_t top = PlaceOnPage(h);
    for (auto& c : cells) {
        c.top = top;
        c.height = h;
        Put(std::move(c));
    }
    return {top, h};
}

Placement PageStack::PlaceRow(std::vector<Element> cells, std::size_t splitCell, std::int32_t extra)
{
    Element& text = cells.at(splitCell);
    std::vector<std::string> lines = WrappedLines(text.font, text.lines, text.width);
    const auto count = static_cast<std::int32_t>(lines.size());
    const std::int32_t h = kLineHeight * count + extra;
    // The row is compared with a fresh page's room, so a row that fits on an empty page moves
    // whole to a new page rather than being split.
    if (h <= printableHeight())
        return PlaceFixedRow(std::move(cells), h);

    // Taller than any page: fill what is left of this page, then whole pages.
    std::size_t next = 0;
    bool first = true;
    Placement last;
    while (next < lines.size()) {
        // Counted in whole lines: integer division drops a line that would only partly fit.
        std::int32_t room = (current().height - kBottomReserve - y) / kLineHeight;
        if (room < 1) {
            AddPrintPage();
            room = (current().height - kBottomReserve - y) / kLineHeight;
        }
        const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(room), lines.size() - next);
        const bool isLast = next + take == lines.size();
        // The last piece gets `extra` only when it also fits below that piece's lines on its page;
        // otherwise `extra` is left off.
        const std::int32_t pieceHeight = kLineHeight * static_cast<std::int32_t>(take)
                                         + (isLast && y + kLineHeight * static_cast<std::int32_t>(take) + extra
                                                          <= current().height - kBottomReserve ? extra : 0);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i != splitCell && !first)
                continue;
            Element piece = cells[i];
            if (i == splitCell)
                piece.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(next),
                                   lines.begin() + static_cast<std::ptrdiff_t>(next + take));
            piece.top = y;
            piece.height = pieceHeight;
            Put(std::move(piece));
        }
        last = {y, pieceHeight};
        next += take;
        first = false;
        // A new page is added only while lines remain, so the last piece stays on the current page
        // with the cursor unchanged.
        if (next < lines.size())
            AddPrintPage();
    }
    return last;
}

} // namespace report
