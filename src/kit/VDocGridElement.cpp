/*
 * Finds the current cell's item by row-major index, range-checked against Items in 64 bits.
 */
#include "kit/VDocGridElement.h"

TVDocObject* TVDocGridElement::CurrentItem() const
{
    const std::int64_t index = std::int64_t(Row) * ColCount + Col;
    if (index < 0 || index >= std::int64_t(Items.size()))
        return nullptr;
    return Items[std::size_t(index)].get();
}
