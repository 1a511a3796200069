#pragma once
// TVDocSheet: the document that the sheet control shows, as far as the control
// needs it: its elements, drawn in list order, and an optional background
// picture shown under them in view mode. The sheet owns both.

#include "kit/VDocElement.h"
#include "pictures/DravinaBitmap.h"

#include <memory>
#include <vector>

class TVDocSheet {
public:
    TVDocSheet() = default;
    TVDocSheet(const TVDocSheet&) = delete;
    TVDocSheet& operator=(const TVDocSheet&) = delete;

    std::vector<std::unique_ptr<TVDocElement>> Elements;
    std::unique_ptr<TDravinaBitmap> Background;

    // Appends an element (drawn last, on top) and returns it.
    TVDocElement* AddElement(std::unique_ptr<TVDocElement> element);
    // Of the elements containing p, the one whose centre is nearest to p (the
    // earlier one on equal distances); null when none contains it.
    TVDocElement* ElementAt(TPoint p) const;
    // Deletes e when it is one of this sheet's elements; anything else (null,
    // an element of another sheet) is left alone.
    void RemoveElement(TVDocElement* e);
    void ClearElements();
};
