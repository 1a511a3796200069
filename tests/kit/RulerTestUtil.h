#pragma once
// Helpers of the ruler tests: the lines and labels a ruler drew, read back
// from a recording context, and whole-picture snapshots for the marker.

#include "kit/ViewTestUtil.h"
#include "pictures/RecordingDC.h"

#include <ostream>
#include <string>
#include <vector>

namespace rulertest {

struct Line {
    std::int64_t x0, y0, x1, y1;
    bool operator==(const Line&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Line& l)
{
    return os << '(' << l.x0 << ',' << l.y0 << ")-(" << l.x1 << ',' << l.y1 << ')';
}

struct Label {
    std::int64_t x, y;
    std::string text;
    bool operator==(const Label&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Label& l)
{
    return os << '"' << l.text << "\" at (" << l.x << ',' << l.y << ')';
}

// What was drawn after one fill: its lines (lineTo with their start) and its
// texts, in order.
struct Drawn {
    std::vector<Line> lines;
    std::vector<Label> labels;
};

// The calls split at each fillRect: part k holds what followed the k-th fill
// (part 0 what came before the first).
inline std::vector<Drawn> SplitAtFills(const RecordingDC& dc)
{
    std::vector<Drawn> parts(1);
    for (const DrawCall& c : dc.calls()) {
        if (c.name == "fillRect")
            parts.emplace_back();
        else if (c.name == "lineTo")
            parts.back().lines.push_back({c.args[0], c.args[1], c.args[2], c.args[3]});
        else if (c.name == "textOut")
            parts.back().labels.push_back({c.args[0], c.args[1], c.text});
    }
    return parts;
}

inline std::vector<TColor> Snapshot(const viewtest::Screen& screen)
{
    std::vector<TColor> pixels;
    for (std::int32_t y = 0; y < screen.picture.Height; ++y)
        for (std::int32_t x = 0; x < screen.picture.Width; ++x)
            pixels.push_back(screen.at(x, y));
    return pixels;
}

} // namespace rulertest
