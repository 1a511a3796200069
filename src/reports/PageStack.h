#pragma once
// The run-time pages of a sheet that is built block by block: a current page
// and a cursor moving down it. A block that does not fit below the cursor
// starts a new page; a block that fits on a page is never split. A text block
// taller than a whole page's printable height is split between lines onto as
// many pages as it needs, so that no line is lost off the bottom.

#include "reports/ReportPage.h"

#include <vector>

namespace report {

// Where the last piece of a placed block went.
struct Placement {
    std::int32_t top = 0;
    std::int32_t height = 0;
    std::int32_t bottom() const { return top + height; }
};

class PageStack {
public:
    // Appends an A4 portrait page, makes it current and puts the cursor at its top.
    Page& AddPrintPage();
    // The page-break rule for a block of height h that is not split: a new page
    // when page height - 45 < y + h; returns the block's top (the cursor).
    std::int32_t PlaceOnPage(std::int32_t h);
    // Puts a cell on the current page as it is.
    void Put(Element cell);
    // Places one row of cells with the page-break rule; the row is `extra`
    // taller than its split cell's lines. When the row is taller than a page's
    // printable height, the split cell's lines go onto as many pages as they
    // need, the other cells with its first piece, `extra` with its last.
    Placement PlaceRow(std::vector<Element> cells, std::size_t splitCell, std::int32_t extra);
    // Places a row whose height is fixed (no split); every cell gets `h`.
    Placement PlaceFixedRow(std::vector<Element> cells, std::int32_t h);

    std::int32_t y = kPageTop;
    std::vector<Page> pages;

    std::int32_t printableHeight() const;

private:
    Page& current();
};

} // namespace report
