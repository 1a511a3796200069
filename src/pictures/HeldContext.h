#pragma once
// A picture's drawing context held for the length of a scope: it is given back
// when the scope ends, also when drawing throws. get() is null when the
// picture has no pixels or its one context is already out.

#include "pictures/DravinaBitmap.h"

class HeldContext {
public:
    explicit HeldContext(TDravinaBitmap& picture) : picture_(picture), dc_(picture.GetDC()) {}
    ~HeldContext()
    {
        if (dc_)
            picture_.ReleaseDC(dc_);
    }
    HeldContext(const HeldContext&) = delete;
    HeldContext& operator=(const HeldContext&) = delete;

    DrawContext* get() const { return dc_; }

private:
    TDravinaBitmap& picture_;
    DrawContext* dc_;
};
