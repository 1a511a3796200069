#pragma once
// TVDocGridElement: the part of kind-13 elements that the sheet control reads.
// Such an element holds a grid of items, row after row, ColCount to a row,
// and a current cell (Row, Col); the current cell's item is the selection's
// inner element.

#include "kit/VDocElement.h"

#include <memory>
#include <vector>

class TVDocGridElement : public TVDocElement {
public:
    static constexpr std::uint8_t kKind = 13;

    TVDocGridElement() { Kind = kKind; }
    explicit TVDocGridElement(const TRect& rect) : TVDocElement(rect) { Kind = kKind; }

    std::int32_t ColCount = 0;
    std::int32_t Row = 0;
    std::int32_t Col = 0;
    std::vector<std::unique_ptr<TVDocObject>> Items;

    // The item at Row x ColCount + Col; null when that index is not in Items
    // (a current cell left behind after the grid shrank, or none chosen).
    TVDocObject* CurrentItem() const;
};
