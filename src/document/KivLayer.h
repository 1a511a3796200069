#pragma once
// The whole design in memory: its bars, yarns and yarn uses, the chart's cursor
// and selection, the chart renderer's pictures and the complete needle repeat.
//
// The main window owns exactly one KivLayer and replaces it on New and Open;
// undo and redo refill it in place. The layer owns everything in its lists;
// pointers to its bars and yarns stay valid until the lists are changed.

#include "pictures/DravinaBitmap.h"
#include "document/Kiv.h"
#include "document/Yarn.h"
#include "document/YarnUse.h"

#include <cstdint>
#include <memory>
#include <vector>

using KivList = std::vector<std::unique_ptr<Kiv>>;

class KivLayer {
public:
    KivLayer();
    ~KivLayer();
    KivLayer(const KivLayer&) = delete;
    KivLayer& operator=(const KivLayer&) = delete;
    // A whole layer moves, chart state and pictures included.
    KivLayer(KivLayer&&) noexcept;
    KivLayer& operator=(KivLayer&&) noexcept;

    // Appends a bar with no courses; the caller sets the course count.
    Kiv* AddBar();
    // Removes the bar at `index`; an index outside the bars changes nothing.
    void DeleteBar(int index);
    void SetCourseCount(int n);
    // The bar at `index`; null for an index outside the bars.
    Kiv* BarAt(std::int32_t index) const;
    // The course count of the first bar; 0 for a layer without bars.
    int GetCourseCount() const;
    void SetBarShown(int index, std::uint8_t flag);
    void SetBarRepeatShown(int index, std::uint8_t flag);

    // The repeat of repeat mode 1: the least common multiple of the bars'
    // threading totals (absent bars count as 1).
    std::int32_t AutomaticNeedleRepeat() const;

    // Exchanges what a design file stores of a layer (yarns, yarn uses, bars,
    // needle repeat and repeat mode) with `other`; the chart state stays.
    void SwapStoredContents(KivLayer& other);

    std::int32_t CursorColumn = 0;   // threading shift included
    std::int32_t CursorCourse = 0;
    std::int32_t SelectionColumn1 = 0;
    std::int32_t SelectionCourse1 = 0;
    std::int32_t SelectionColumn2 = 0;
    std::int32_t SelectionCourse2 = 0;
    std::uint8_t SelectionMode = 1;  // 0 range, 1 cursor (whole bar), 2 neither
    // The chart renderer's pictures, created empty and reused from call to call.
    std::unique_ptr<TDravinaBitmap> RepeatTile;
    std::unique_ptr<TDravinaBitmap> ChartCache;
    std::unique_ptr<TDravinaBitmap> Strip;
    std::unique_ptr<TDravinaBitmap> Mask;
    YarnList Yarns;                  // a new design holds one default yarn
    YarnUseList YarnUses;
    KivList Bars;                    // index 0 is bar 1
    std::uint8_t HalfStep = 0;       // positions round to half a needle
    std::uint8_t CursorFramed = 0;   // 1 when the chart last framed the cursor cell
    std::int32_t NeedleRepeat = 12;  // the complete needle repeat of repeat mode 0
    std::uint8_t RepeatMode = 1;     // 1 automatic, 0 manual
};
