#pragma once
// Yarn placement: follows every threaded needle of every bar course by course
// through its chain links and records in the stitch grid where the yarn forms
// a loop (overlap), runs on to the next loop (underlap) or lies in without
// looping (in-lay).
//
// The records of a cell keep the order of bars, then needles, then courses.
// For speed the work runs through a bar course by course, every needle within
// a course, so that it walks along the rows of cells as they lie in memory;
// the order of each cell's records is still the order above, because every
// loop, underlap and in-lay step of course k lands in a cell of course k, and
// the in-lay chains, which reach further up, are kept per needle and handed
// over at the end of the bar.
//
// One placement serves one call of Tricot::PlaceYarns. Its two direction
// memories (of in-lay bars and of the in-lay chains of middle bars) belong to
// the program, not to the call: both are set when the program starts and
// carry over from needle to needle, bar to bar and call to call, so a second
// run of a design whose in-lays leave a memory cleared may cross them the
// other way. A needle changes a memory the same way whatever its position,
// so a dry run over the courses gives the memory every needle starts with.

#include "simulation/Tricot.h"

#include <cstdint>
#include <optional>
#include <vector>

class IProgressReport;
class Kiv;
class KivLayer;

// The per-course values of one bar. A course index is first wrapped into the
// grid and then into the bar's own chain links, so a bar whose course count
// differs from the grid's still reads only its own courses; per-course lists
// shorter than the chain read as their defaults.
class BarLapping {
public:
    BarLapping(const Kiv& bar, std::int32_t gridCourses);

    std::int64_t Courses() const { return links_; }
    std::int32_t A(std::int64_t k) const { return At(k).A; }
    std::int32_t B(std::int64_t k) const { return At(k).B; }
    bool HasOverlap(std::int64_t k) const { return At(k).A != At(k).B; }
    bool Raised(std::int64_t k) const { return At(k).Raised; }
    bool Forced(std::int64_t k) const { return At(k).Forced; }
    std::int32_t RunIn(std::int64_t k) const { return At(k).RunIn; }

    // The needle at which a needle whose guide sits at `base` (needle index
    // plus threading shift) enters course k, and the last needle its overlap
    // wraps (the same one for a lap over one needle).
    std::int64_t Entry(std::int64_t k, std::int64_t base) const
    {
        const Course& at = At(k);
        return at.A + base - (at.B < at.A ? 1 : 0);
    }
    std::int64_t Last(std::int64_t k, std::int64_t base) const
    {
        const Course& at = At(k);
        return at.B + base - (at.A < at.B ? 1 : 0);
    }

private:
    // What the bar holds for one course of the grid.
    struct Course {
        std::int32_t A;
        std::int32_t B;
        std::int32_t RunIn;
        bool Raised;
        bool Forced;
    };
    const Course& At(std::int64_t k) const
    {
        return courses_[static_cast<std::size_t>(Tricot::FloorMod(k, static_cast<std::int64_t>(courses_.size())))];
    }

    std::int64_t links_;
    std::vector<Course> courses_;
};

// The program's two direction memories of placement.
struct PlacementMemories {
    bool Inlay = true; // of in-lay bars
    bool Chain = true; // of the in-lay chains of middle bars
};
// Set when the program starts; every placement reads and leaves them here.
PlacementMemories& ProgramPlacementMemories();

class YarnPlacement {
public:
    // The bars are placed by up to `workers` threads at once (0: as many as
    // the machine allows), each into its own places of every cell's lists,
    // after those of the bars before it: the grid comes out as one thread
    // leaves it.
    YarnPlacement(Tricot& grid, KivLayer& layer, const BarFlags& brightness, IProgressReport* progress,
                  unsigned workers = 0)
        : grid_(grid), layer_(layer), brightness_(brightness), progress_(progress), workers_(workers)
    {
    }

    void Run();

private:
    // What every course of one bar shares.
    struct BarPlan {
        const BarLapping& Lap;
        std::int32_t Bar;
        bool AnyOverlap; // an in-lay bar has none
        bool NeverMoves;
        bool FirstBar;
        bool LastBar;
    };
    // What every record of one needle shares.
    struct Needle {
        ::Yarn* Yarn;
        std::uint8_t Mark;
        std::int64_t Base; // needle index plus threading shift
        std::size_t Slot;  // among the bar's needles with yarn
    };
    struct RecordCounts { // per cell
        std::vector<std::uint32_t> Underlaps;
        std::vector<std::uint32_t> Inlays;
        std::vector<std::uint32_t> Overlaps;
    };
    struct ChainStep {
        std::uint32_t Cell;
        InlayRecord Record;
    };
    // A dry run only moves the memories; a memory pass moves them over a
    // whole bar; counting gives every cell's record counts; placing fills
    // the cells.
    enum class Mode { Dry, Memory, Count, Place };

    void PlaceBar(std::size_t b);
    // The memory a needle leaves behind when it starts with `start`.
    bool MemoryAfterNeedle(const BarPlan& plan, bool start);
    void PlaceCourse(const BarPlan& plan, const Needle& n, std::int64_t k, bool& memory);
    void PlaceInlayChain(const BarPlan& plan, const Needle& n, std::int64_t k, bool& memory);

    // The in-lay's crossing codes at its start course and at its end course;
    // the end code updates the memory.
    static std::uint8_t InlayStartCode(const BarLapping& lap, std::int64_t k, bool memory);
    static std::uint8_t InlayEndCode(const BarLapping& lap, std::int64_t k, std::int64_t next, bool& memory);

    struct Frame {
        std::int32_t Wale;
        std::int32_t Course;
    };
    // The cell of needle position p and course k while placing; while
    // counting its count goes up instead.
    std::optional<std::size_t> CellToFill(std::vector<std::uint32_t>& counts, std::int64_t p, std::int64_t k);
    // Where (toP, toK) lies seen from the cell of (p, k).
    Frame TargetFrom(std::int64_t p, std::int64_t k, std::int64_t toP, std::int64_t toK) const;
    // A record for the cell of needle position p and course k.
    void AddOverlap(const BarPlan& plan, const Needle& n, std::int64_t p, std::int64_t k, std::uint8_t lapCode);
    void AddUnderlap(const BarPlan& plan, const Needle& n, std::int64_t p, std::int64_t k, std::int64_t toP,
                     std::int64_t toK, std::uint8_t kind, std::uint8_t side);
    void AddInlay(const BarPlan& plan, const Needle& n, std::int64_t p, std::int64_t k, std::int64_t toP,
                  std::int64_t toK, std::uint8_t kind, std::uint8_t startCode, std::uint8_t endCode, bool chain);
    void PushInlay(std::size_t cell, const InlayRecord& record);
    // Adds the run-in of every record to its cell's brightness, bar by bar.
    void AddBrightness();

    Tricot& grid_;
    KivLayer& layer_;
    const BarFlags& brightness_;
    IProgressReport* progress_;
    bool inlayMemory_ = true; // the program's, while a pass runs
    bool chainMemory_ = true;
    Mode mode_ = Mode::Count;
    unsigned workers_;
    // While counting, the counts of this bar's records per cell; while
    // placing, where the next of them goes past the records already there.
    RecordCounts counts_;
    std::vector<std::vector<ChainStep>> chains_; // per needle of the bar, while placing
};
