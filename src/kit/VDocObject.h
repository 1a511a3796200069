#pragma once
// TVDocObject: the base of everything placed on a document sheet. It holds the
// object's rectangle in document coordinates; unlike TRect elsewhere, all four
// bounds are inclusive (an object at (10, 10, 50, 30) covers column 50 and
// row 30).

#include "pictures/GdiTypes.h"

class TVDocObject {
public:
    TVDocObject() = default;
    explicit TVDocObject(const TRect& rect) : Rect(rect) {}
    virtual ~TVDocObject() = default;
    TVDocObject(const TVDocObject&) = delete;
    TVDocObject& operator=(const TVDocObject&) = delete;

    TRect Rect;
};
