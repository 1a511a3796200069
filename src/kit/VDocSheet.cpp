/*
 * Manages the sheet's owned element list: elements are appended, found by point, removed singly or
 * all at once. On removal each element leaves Elements before its destructor runs.
 */
#include "kit/VDocSheet.h"

#include <algorithm>

namespace {

double squaredDistanceToCentre(const TVDocElement& e, TPoint p)
{
    const auto cx = (std::int64_t(e.Rect.Left) + e.Rect.Right) / 2;
    const auto cy = (std::int64_t(e.Rect.Top) + e.Rect.Bottom) / 2;
    // p.x - cx is done in 64 bits, so coordinates near the int32 limits cannot overflow before the
    // conversion to double.
    const double dx = double(p.x - cx);
    const double dy = double(p.y - cy);
    return dx * dx + dy * dy;
}

} // namespace

TVDocElement* TVDocSheet::AddElement(std::unique_ptr<TVDocElement> element)
{
    if (!element)
        return nullptr;
    Elements.push_back(std::move(element));
    return Elements.back().get();
}

TVDocElement* TVDocSheet::ElementAt(TPoint p) const
{
    TVDocElement* found = nullptr;
    double best = 0;
    for (const auto& e : Elements) {
        if (!e->Contains(p.x, p.y))
            continue;
        const double d = squaredDistanceToCentre(*e, p);
        if (!found || d < best) {
            found = e.get();
            best = d;
        }
    }
    return found;
}

void TVDocSheet::RemoveElement(TVDocElement* e)
{
    const auto at = std::find_if(Elements.begin(), Elements.end(), [e](const auto& held) { return held.get() == e; });
    // AddElement never stores null, so a null e finds no match and returns here.
    if (!e || at == Elements.end())
        return;
    // Out of the list before it is deleted.
    const std::unique_ptr<TVDocElement> gone = std::move(*at);
    // gone deletes the element when the function returns, after the erase.
    Elements.erase(at);
}

void TVDocSheet::ClearElements()
{
    // The list is empty before the first element is deleted.
    std::vector<std::unique_ptr<TVDocElement>> gone;
    gone.swap(Elements);
    for (auto& e : gone)
        e.reset();
}
