#pragma once
// TVDocItemElement: the part of kind-12 elements that the sheet control reads.
// Such an element holds sub-items of its own and points at the current one,
// which the control hands out as the selection's inner element.

#include "kit/VDocElement.h"

class TVDocItemElement : public TVDocElement {
public:
    static constexpr std::uint8_t kKind = 12;

    TVDocItemElement() { Kind = kKind; }
    explicit TVDocItemElement(const TRect& rect) : TVDocElement(rect) { Kind = kKind; }

    // One of the element's own sub-items, or null; the element kind owns them.
    TVDocObject* CurrentItem = nullptr;
};
