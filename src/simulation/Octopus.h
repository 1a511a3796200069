#pragma once
// One stitch cell of the stitch grid and the records that placement and the
// solver keep in it.
//
// Target indices of records and links are unwrapped and measured in the frame
// in which the owning cell sits at its own wrapped indices: a record of the
// cell at wale 0 that targets wale -1 reaches across the left edge of the
// repeat. The `Yarn` pointers are borrowed from the design's yarn list, which
// outlives the grid. The records themselves belong to the grid (see
// RecordList).

#include "document/Yarn.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

// Kind of underlaps, in-lays and links.
enum : std::uint8_t {
    kKindDisabled = 0,    // switched off by the treatment; every reader skips it
    kKindOrdinary = 1,    // to the next loop of the yarn, or an in-lay step of one course
    kKindLastFloat = 2,   // float of the last bar (or of a middle bar over raised courses)
    kKindFirstFloat = 3,  // float of the first bar
    kKindLastForced = 4,  // as 2 with the bar's Force flag on the course after the overlap
    kKindFirstForced = 5, // as 3 with the Force flag
};

// The records are plain values, their pointer first and their bytes last, so
// that a grid of the largest design stays small and quick to fill.

// A loop formed at the stitch, one per bar and yarn.
struct OverlapRecord {
    ::Yarn* Yarn;
    std::int32_t Bar;   // 0 = first bar of the design
    std::int32_t RunIn; // percent, of the bar's course
    // 1 open lap; 2 closed, overlap to the right and underlap back to the
    // left; 0 closed, overlap to the left and underlap back to the right.
    std::uint8_t LapCode;
    std::uint8_t Mark;
};

// An underlap that starts at this stitch.
struct UnderlapRecord {
    ::Yarn* Yarn;
    std::int32_t Bar;
    std::int32_t TargetWale;
    std::int32_t TargetCourse;
    std::int32_t RunIn;
    std::uint8_t Kind;
    // Which sides of the two loops it attaches to: the start end lies at the
    // stitch point plus the loop vector for 2 and 3 (minus for 0 and 1), the
    // target end at the target's point plus its loop vector for 1 and 3.
    std::uint8_t Side;
    std::uint8_t Mark;
};

// An in-lay that starts in this cell. The codes say where it crosses the wale
// line: 0 at the stitch point, 1, 2 and 3 at 0.2, 0.5 and 0.8 of the way to
// the left neighbour's point, 4 at the left neighbour's point.
struct InlayRecord {
    ::Yarn* Yarn;
    std::int32_t Bar;
    std::int32_t TargetWale;
    std::int32_t TargetCourse;
    std::int32_t RunIn;
    std::uint8_t Kind;
    std::uint8_t StartCode;
    std::uint8_t EndCode;
    std::uint8_t Mark;
};

// The other end of an underlap or in-lay that pulls on this stitch.
struct TensionLink {
    ::Yarn* Yarn;
    std::int32_t Wale;
    std::int32_t Course;
    std::int32_t RunIn;
    std::uint8_t Kind;
};

// The records of one kind in one cell. The grid keeps the records of all
// cells in one block per kind, cell after cell; a list is a window on its
// cell's part of that block. Readers see an ordinary range; only the grid
// makes room (Tricot::ReserveRecords) and placement and the solver append
// into it.
template <class T>
class RecordList {
public:
    RecordList() = default;
    // A full list over records kept elsewhere.
    RecordList(T* data, std::uint32_t size) : data_(data), size_(size), capacity_(size) {}

    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

    // Appends into the room the grid made; a record beyond it is a fault of
    // the caller's count and is refused.
    void Append(const T& record)
    {
        if (size_ == capacity_)
            throw std::logic_error("a record list is full");
        data_[size_++] = record;
    }

    // For a list filled out of order by several workers at once: writes a
    // record `ahead` places past the last, within the room; Grow then counts
    // the records written.
    void PutAhead(std::size_t ahead, const T& record)
    {
        if (ahead >= std::size_t{capacity_} - size_)
            throw std::logic_error("a record list is full");
        data_[size_ + ahead] = record;
    }
    void Grow(std::size_t count)
    {
        if (count > std::size_t{capacity_} - size_)
            throw std::logic_error("a record list is full");
        size_ += static_cast<std::uint32_t>(count);
    }

private:
    friend class Tricot;
    T* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
};

class Octopus {
public:
    // The stitch point. The grid starts every cell at its regular position;
    // placement sets it there again, the solver moves only cells with a stitch.
    double X = 0;
    double Y = 0;
    double Shade = 0;    // loop shading factor, 0 to 1
    double LoopX = 0;    // half-width vector of the loop: its sides lie at the
    double LoopY = 0;    // stitch point plus and minus this vector
    std::int32_t Brightness = 0; // sum of run-in ratio - 100 of bars that ask for it
    std::uint8_t Stitch = 0;
    std::uint8_t HasOverlap = 0;
    RecordList<UnderlapRecord> Underlaps;
    RecordList<TensionLink> Links;
    RecordList<InlayRecord> Inlays;
    RecordList<OverlapRecord> Overlaps;
};

// A yarn of material 3 is spandex; the solver pulls harder along it.
inline bool IsSpandex(const ::Yarn* yarn)
{
    return yarn != nullptr && yarn->Material == 3;
}
