#pragma once
// The stitch grid: one design repeat of the knitted fabric as wales x courses
// stitch cells, stored course by course. The grid wraps both ways, so a cell
// reached across an edge is the cell at the other side; its point is then
// shifted by whole repeat periods (CellX, CellY), and every measurement works
// in those unwrapped coordinates.
//
// Placement fills the cells from the lapping design, the solver moves the
// stitch points and sets the loop shades, and the yarn map, the shading passes
// and the guide-bar optimisation read the result. The simulation builds the
// grid in picture pixels, the guide-bar optimisation in millimetres.
//
// Every cell starts at its regular grid point, (wale x wale spacing, course x
// course spacing); only cells with a stitch are ever moved, so a cell without
// one always answers with its regular point.

#include "document/DocumentLimits.h"
#include "simulation/Octopus.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class IProgressReport;
class KivLayer;

// One flag per bar (No Tension, brightness by run-in), indexed by the bar's
// index in the design; bars beyond the array read as clear.
using BarFlags = std::array<std::uint8_t, kMaxBarCount>;

class Tricot {
public:
    // Throws std::invalid_argument unless wales and courses are both at least 1.
    Tricot(std::int32_t wales, std::int32_t courses, double waleSpacing, double courseSpacing);
    Tricot(const Tricot&) = delete;
    Tricot& operator=(const Tricot&) = delete;

    // Whether a grid of this size can be built: a repeat needs a wale and a course.
    static bool IsUsableSize(std::int32_t wales, std::int32_t courses) { return wales >= 1 && courses >= 1; }

    std::int32_t Wales() const { return wales_; }
    std::int32_t Courses() const { return courses_; }
    double WaleSpacing() const { return waleSpacing_; }
    double CourseSpacing() const { return courseSpacing_; }

    // Any integer into 0..wales-1 (0..courses-1), rounding the period towards
    // minus infinity: -1 is the last wale.
    std::int32_t WrapWale(std::int64_t w) const { return static_cast<std::int32_t>(FloorMod(w, wales_)); }
    std::int32_t WrapCourse(std::int64_t c) const { return static_cast<std::int32_t>(FloorMod(c, courses_)); }

    Octopus& GetCell(std::int64_t w, std::int64_t c) { return cells_[CellIndex(w, c)]; }
    const Octopus& GetCell(std::int64_t w, std::int64_t c) const { return cells_[CellIndex(w, c)]; }
    // The cells by their place in the list: course by course, wale by wale.
    std::size_t CellIndex(std::int64_t w, std::int64_t c) const
    {
        return static_cast<std::size_t>(WrapCourse(c)) * static_cast<std::size_t>(wales_)
               + static_cast<std::size_t>(WrapWale(w));
    }
    std::size_t CellCount() const { return cells_.size(); }
    Octopus& CellAt(std::size_t index) { return cells_[index]; }
    const Octopus& CellAt(std::size_t index) const { return cells_[index]; }

    // The cell's stitch point as seen from unwrapped index w (c): shifted by
    // one repeat width (height) for every period w (c) lies away from 0.
    double CellX(const Octopus& cell, std::int64_t w, std::int64_t /*c*/) const
    {
        const std::int64_t periods = FloorDiv(w, wales_);
        return periods == 0 ? cell.X : cell.X + WaleShift(periods);
    }
    double CellY(const Octopus& cell, std::int64_t /*w*/, std::int64_t c) const
    {
        const std::int64_t periods = FloorDiv(c, courses_);
        return periods == 0 ? cell.Y : cell.Y + CourseShift(periods);
    }
    // Where an in-lay end in the cell at unwrapped (w, c) crosses the wale
    // line, by its code: 0 the stitch point, 1, 2 and 3 at 0.2, 0.5 and 0.8 of
    // the way to the left neighbour's point, 4 that point. The neighbour
    // counts only when it has a stitch; other codes give the stitch point.
    void InlayCrossing(std::int64_t w, std::int64_t c, std::uint8_t code, double& x, double& y) const;
    // The shift of `periods` whole repeats across (up).
    double WaleShift(std::int64_t periods) const { return static_cast<double>(periods) * wales_ * waleSpacing_; }
    double CourseShift(std::int64_t periods) const
    {
        return static_cast<double>(periods) * courses_ * courseSpacing_;
    }

    // Records every bar's loops, underlaps and in-lays in the cells; rebuilds
    // each bar's expanded threading first. The bars are placed by up to
    // `workers` threads (0: as many as the machine allows), with the result
    // of one.
    void PlaceYarns(KivLayer& layer, const BarFlags& brightness, IProgressReport* progress, unsigned workers = 0);

    // Links the underlaps and in-lays into the cells they pull on, relaxes the
    // stitch points when `optimise` is set (y too when `effect` is not 0) and
    // finally sets every loop shade. Call once per grid: links are added, not
    // replaced. Up to `workers` threads share the work (0: as many as the
    // machine allows); the grid comes out as one thread leaves it.
    void Optimize(std::uint8_t optimise, std::int32_t effect, const BarFlags& noTension,
                  IProgressReport* progress, unsigned workers = 0);
    void BuildTensionLinks(const BarFlags& noTension);
    // The next x (y) of one stitch: 80 % of the way to the balance of its
    // pulls. Nothing is stored.
    double SolveX(const Octopus& cell, std::int32_t w, std::int32_t c, const BarFlags& noTension) const;
    double SolveY(const Octopus& cell, std::int32_t w, std::int32_t c, const BarFlags& noTension) const;
    void UpdateLoopShapes();

    // The length of the bar's yarn through this stitch per 480 courses, in
    // the grid's length unit; 0 when the bar has no record here or the length
    // is not a finite number. `formula` 0 (d1), 1 (d2) or 2 (d3) chooses the
    // yarn diameter.
    std::int32_t StitchLength(const Octopus& cell, std::int32_t w, std::int32_t c, std::int32_t bar,
                              std::int32_t formula) const;

    // Makes room behind every cell's lists for as many more records as the
    // counts give, one count per cell in the order of the cells (an empty
    // vector adds none). The records already there keep their order.
    void ReserveRecords(const std::vector<std::uint32_t>& underlaps, const std::vector<std::uint32_t>& inlays,
                        const std::vector<std::uint32_t>& overlaps);
    void ReserveLinks(const std::vector<std::uint32_t>& links);

    static std::int64_t FloorMod(std::int64_t v, std::int64_t n)
    {
        // Most indices lie at most one period out: no division for those.
        if (v >= 0 && v < n)
            return v;
        if (v < 0 && v >= -n)
            return v + n;
        if (v >= n && v - n < n)
            return v - n;
        const std::int64_t r = v % n;
        return r < 0 ? r + n : r;
    }
    static std::int64_t FloorDiv(std::int64_t v, std::int64_t n)
    {
        if (v >= 0 && v < n)
            return 0;
        const std::int64_t q = v / n;
        return q * n > v ? q - 1 : q;
    }

private:
    template <class T>
    void Reserve(std::unique_ptr<T[]>& block, RecordList<T> Octopus::*list, const std::vector<std::uint32_t>& counts);

    std::vector<Octopus> cells_;
    std::int32_t wales_;
    std::int32_t courses_;
    double waleSpacing_;
    double courseSpacing_;
    // The records of every cell, cell after cell; the cells' lists point
    // into these blocks, which move only when room is made.
    std::unique_ptr<UnderlapRecord[]> underlaps_;
    std::unique_ptr<TensionLink[]> links_;
    std::unique_ptr<InlayRecord[]> inlays_;
    std::unique_ptr<OverlapRecord[]> overlaps_;
};

// The flag of a bar; bars outside the array read as clear.
inline bool BarFlag(const BarFlags& flags, std::int32_t bar)
{
    return bar >= 0 && bar < static_cast<std::int32_t>(flags.size()) && flags[static_cast<std::size_t>(bar)] != 0;
}
