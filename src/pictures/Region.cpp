/*
 * Implements a pixel region as rows from top_ down, each row holding sorted, disjoint, half-open
 * spans. combineRow does the set operations on one row by sweeping the sorted edges of both rows.
 * combine, frame and scaled build on it. combine and scaled trim empty rows from both ends, so an
 * empty region has no rows and equal pixel sets compare equal.
 */
#include "pictures/Region.h"

#include <algorithm>

namespace {

// The shared empty row that spans() returns by reference for rows outside the region.
const std::vector<Region::Span> kNoSpans;

// Floor division for the scaled edges, so that negative offsets map the same
// way as positive ones.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // C++ division truncates toward zero. For a = -3 and b = 2, q starts at -1, the remainder is
    // non-zero and the signs differ, so q becomes -2.
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::int32_t clamp32(std::int64_t v)
{
    // Scaled coordinates are computed in 64 bits and may pass the 32-bit range, so they are held
    // at its ends.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

bool apply(Region::Op op, bool a, bool b)
{
    switch (op) {
    case Region::Op::And: return a && b;
    case Region::Op::Or: return a || b;
    case Region::Op::Xor: return a != b;
    case Region::Op::Diff: return a && !b;
    }
    // Reached only by a value outside the four operations.
    return false;
}

// Every edge of both rows is gathered, sorted and made unique. Each interval [edges[i],
// edges[i+1]) then lies wholly inside or outside each input, so testing its left end decides it.
// For a = {0,4}, b = {2,6} and And, the edges are 0 2 4 6 and only [2,4) is in both.
std::vector<Region::Span> combineRow(const std::vector<Region::Span>& a, const std::vector<Region::Span>& b, Region::Op op)
{
    std::vector<std::int32_t> edges;
    edges.reserve(2 * (a.size() + b.size()));
    for (const auto& s : a) { edges.push_back(s.left); edges.push_back(s.right); }
    for (const auto& s : b) { edges.push_back(s.left); edges.push_back(s.right); }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Region::Span> out;
    std::size_t ia = 0, ib = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const std::int32_t x = edges[i];
        while (ia < a.size() && a[ia].right <= x) ++ia;
        while (ib < b.size() && b[ib].right <= x) ++ib;
        const bool inA = ia < a.size() && a[ia].left <= x;
        const bool inB = ib < b.size() && b[ib].left <= x;
        if (!apply(op, inA, inB))
            continue;
        // Touching intervals are merged so the spans stay maximal. Or of {0,2} and {2,4} yields
        // {0,4}, not two spans, which operator== depends on.
        if (!out.empty() && out.back().right == x)
            out.back().right = edges[i + 1];
        else
            out.push_back({x, edges[i + 1]});
    }
    return out;
}

} // namespace

bool RegionTransform::isIdentity() const
{
    // Equal numerator and denominator count as identity, as 2/2 does.
    return xScaleNum == xScaleDen && yScaleNum == yScaleDen && xOffset == 0 && yOffset == 0;
}

Region Region::fromRect(const TRect& rect)
{
    Region r;
    // An empty or inverted rectangle gives a region with no rows.
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return r;
    r.top_ = rect.Top;
    // The height is taken in 64 bits so extreme Top and Bottom do not overflow.
    r.rows_.assign(static_cast<std::size_t>(std::int64_t(rect.Bottom) - rect.Top), {Span{rect.Left, rect.Right}});
    return r;
}

TRect Region::bounds() const
{
    if (rows_.empty())
        return {};
    // Left starts at the largest value and Right at the smallest, so the first non-empty row sets
    // both.
    TRect b{INT32_MAX, top_, INT32_MIN, bottom()};
    for (const auto& row : rows_) {
        if (row.empty())
            continue;
        b.Left = std::min(b.Left, row.front().left);
        b.Right = std::max(b.Right, row.back().right);
    }
    return b;
}

const std::vector<Region::Span>& Region::spans(std::int32_t y) const
{
    if (y < top_ || y >= bottom())
        return kNoSpans;
    return rows_[static_cast<std::size_t>(y - top_)];
}

bool Region::contains(std::int32_t x, std::int32_t y) const
{
    for (const auto& s : spans(y))
        if (x >= s.left && x < s.right)
            return true;
    return false;
}

void Region::forEachSpan(const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& fn) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        for (const auto& s : rows_[i])
            fn(top_ + static_cast<std::int32_t>(i), s.left, s.right);
}

// Spans with no width are dropped without touching the rows.
void Region::addSpan(std::int32_t y, std::int32_t left, std::int32_t right)
{
    if (right <= left)
        return;
    // Grows rows_ to reach y: the first span sets top_, a row above inserts empty rows in front,
    // and a row below extends the end.
    if (rows_.empty()) {
        top_ = y;
        rows_.resize(1);
    } else if (y < top_) {
        rows_.insert(rows_.begin(), static_cast<std::size_t>(top_ - y), {});
        top_ = y;
    } else if (y >= bottom()) {
        rows_.resize(static_cast<std::size_t>(y - top_) + 1);
    }
    auto& row = rows_[static_cast<std::size_t>(y - top_)];
    // Merging through Or joins overlapping or touching spans: {0,3} plus {3,5} gives {0,5}.
    row = combineRow(row, {Span{left, right}}, Op::Or);
}

void Region::trim()
{
    std::size_t first = 0;
    while (first < rows_.size() && rows_[first].empty()) ++first;
    std::size_t last = rows_.size();
    while (last > first && rows_[last - 1].empty()) --last;
    // When every row is empty, top_ goes back to 0 as well as the rows being cleared, matching a
    // default-built region.
    if (first == last) {
        rows_.clear();
        top_ = 0;
        return;
    }
    // The tail is erased first so that the index first still points at the same row when the front
    // is erased.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(last), rows_.end());
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(first));
    top_ += static_cast<std::int32_t>(first);
}

Region Region::combine(const Region& a, const Region& b, Op op)
{
    if (a.isEmpty() && b.isEmpty())
        return {};
    std::int32_t top, bot;
    // An empty operand has no rows to span, so only the other operand's rows set the range.
    if (a.isEmpty()) { top = b.top_; bot = b.bottom(); }
    else if (b.isEmpty()) { top = a.top_; bot = a.bottom(); }
    else { top = std::min(a.top_, b.top_); bot = std::max(a.bottom(), b.bottom()); }
    Region r;
    r.top_ = top;
    r.rows_.resize(static_cast<std::size_t>(std::int64_t(bot) - top));
    for (std::int32_t y = top; y < bot; ++y)
        r.rows_[static_cast<std::size_t>(y - top)] = combineRow(a.spans(y), b.spans(y), op);
    // And, Xor and Diff can leave empty rows at the ends.
    r.trim();
    return r;
}

// Source row y covers device rows [mapY(y), mapY(y+1)), and each span is mapped at its two ends.
// With num 2, den 1 and offset 10, row 3 becomes rows 16 and 17, and span [1,4) becomes [12,18).
// When shrinking, a row may map to no rows and a span to no width, and both then vanish.
Region Region::scaled(std::int32_t xNum, std::int32_t xDen, std::int32_t xOff,
                      std::int32_t yNum, std::int32_t yDen, std::int32_t yOff, bool inverse) const
{
    // Forward: v' = v * num / den + off. Inverse: v = (v' - off) * den / num.
    auto mapX = [&](std::int64_t v) {
        return clamp32(inverse ? floorDiv((v - xOff) * xDen, xNum) : floorDiv(v * xNum, xDen) + xOff);
    };
    auto mapY = [&](std::int64_t v) {
        return clamp32(inverse ? floorDiv((v - yOff) * yDen, yNum) : floorDiv(v * yNum, yDen) + yOff);
    };
    Region r;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const std::int64_t y = top_ + static_cast<std::int64_t>(i);
        const std::int32_t y0 = mapY(y), y1 = mapY(y + 1);
        for (std::int32_t ny = y0; ny < y1; ++ny)
            for (const auto& s : rows_[i])
                r.addSpan(ny, mapX(s.left), mapX(s.right));
    }
    r.trim();
    return r;
}

Region Region::transformed(const RegionTransform& t) const
{
    // Scales that are not positive leave the region as it is, so floorDiv never divides by zero or
    // a negative.
    if (t.isIdentity() || !t.isValid())
        return *this;
    return scaled(t.xScaleNum, t.xScaleDen, t.xOffset, t.yScaleNum, t.yScaleDen, t.yOffset, false);
}

Region Region::untransformed(const RegionTransform& t) const
{
    if (t.isIdentity() || !t.isValid())
        return *this;
    return scaled(t.xScaleNum, t.xScaleDen, t.xOffset, t.yScaleNum, t.yScaleDen, t.yOffset, true);
}

Region Region::offset(std::int32_t dx, std::int32_t dy) const
{
    // Only the numbers move, so the row layout and spans stay as they were.
    Region r = *this;
    r.top_ += dy;
    for (auto& row : r.rows_)
        for (auto& s : row) { s.left += dx; s.right += dx; }
    return r;
}

Region Region::frame(std::int32_t width, std::int32_t height) const
{
    // Widths below 1 are raised to 1. With 0, every shifted copy would equal the region and the
    // frame would come out empty.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // inner keeps the pixels whose neighbours at ±width across and ±height down all lie in the
    // region. For rectangle [0,10)×[0,10) with width 2 and height 1, inner is [2,8)×[1,9), so the
    // sides are 2 wide and the top and bottom are 1 high.
    Region inner = combine(*this, offset(width, 0), Op::And);
    inner = combine(inner, offset(-width, 0), Op::And);
    inner = combine(inner, offset(0, height), Op::And);
    inner = combine(inner, offset(0, -height), Op::And);
    return combine(*this, inner, Op::Diff);
}

bool Region::operator==(const Region& other) const
{
    // Empty regions are equal whatever their top_. Otherwise top_ and the rows are compared
    // directly, which relies on trimmed ends and merged spans.
    if (isEmpty() || other.isEmpty())
        return isEmpty() == other.isEmpty();
    return top_ == other.top_ && rows_ == other.rows_;
}
