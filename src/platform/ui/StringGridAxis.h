#pragma once
// The layout of one axis of a string grid: fixed cells from the edge, then the
// scrolled cells from the first one shown. Each cell is followed by its grid
// line. Private to the grid's sources.

#include "platform/ui/StringGrid.h"

#include <algorithm>
#include <vector>

namespace platform {

struct StringGrid::Axis {
    int count = 0;         // cells
    int fixed = 0;         // fixed cells at the start
    int first = 0;         // first scrolled cell shown
    int fixedLine = 0;     // line after a fixed cell
    int line = 0;          // line after another cell
    int client = 0;        // the client extent
    const std::vector<int>* sizes = nullptr;

    int size(int i) const { return (*sizes)[static_cast<std::size_t>(i)]; }
    int lineAfter(int i) const { return i < fixed ? fixedLine : line; }

    int fixedExtent() const
    {
        int e = 0;
        for (int i = 0; i < fixed; ++i)
            e += size(i) + fixedLine;
        return e;
    }

    // Where cell i starts, or -1 when it is scrolled away or past the end.
    int start(int i) const
    {
        if (i < 0 || i >= count || (i >= fixed && i < first))
            return -1;
        int p = 0;
        const int from = i < fixed ? 0 : first;
        if (i >= fixed)
            p = fixedExtent();
        for (int k = from; k < i; ++k)
            p += size(k) + lineAfter(k);
        return p;
    }

    // The cell whose area (its line included) holds coordinate p, or -1.
    int at(int p) const
    {
        if (p < 0)
            return -1;
        int e = 0;
        for (int i = 0; i < fixed && i < count; ++i) {
            e += size(i) + fixedLine;
            if (p < e)
                return i;
        }
        for (int i = std::max(first, fixed); i < count && e <= client; ++i) {
            e += size(i) + line;
            if (p < e)
                return i;
        }
        return -1;
    }

    // Scrolled cells wholly inside the client extent from `from` on.
    int fullyVisibleFrom(int from) const
    {
        int e = fixedExtent(), n = 0;
        for (int i = from; i < count; ++i) {
            e += size(i);
            if (e > client)
                break;
            ++n;
            e += line;
        }
        return n;
    }

    // The largest first cell that still fills the client extent.
    int maxFirst() const
    {
        int e = fixedExtent(), i = count;
        while (i > fixed) {
            const int next = e + size(i - 1);
            if (next > client)
                break;
            e = next + line;
            --i;
        }
        return std::max(fixed, std::min(i, count - 1));
    }
};

} // namespace platform
