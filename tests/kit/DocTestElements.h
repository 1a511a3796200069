#pragma once
// Elements for the document sheet tests: a block that paints its rectangle in
// one colour (another when selected) and counts its deletions.

#include "kit/VDocElement.h"
#include "pictures/DrawContext.h"

inline constexpr TColor kBlockColour = RGBColor(0, 0, 200);
inline constexpr TColor kSelectedColour = RGBColor(200, 0, 0);
inline constexpr TColor kViewColour = RGBColor(0, 150, 0);

class TestBlock : public TVDocElement {
public:
    explicit TestBlock(const TRect& rect, int* deleted = nullptr) : TVDocElement(rect), deleted_(deleted) {}
    ~TestBlock() override
    {
        if (deleted_)
            ++*deleted_;
    }

    // Paints into the control's sheet picture, whose (0, 0) is the view's
    // position, at document scale.
    void DrawDesign(DrawContext& dc, const ViewStatus& view, bool selected) override
    {
        fill(dc, view, selected ? kSelectedColour : kBlockColour);
    }
    void Draw(TVDocSheet&, DrawContext& dc, bool selected, const ViewStatus& view) override
    {
        fill(dc, view, selected ? kSelectedColour : kViewColour);
    }

private:
    void fill(DrawContext& dc, const ViewStatus& view, TColor colour)
    {
        dc.fillRect({Rect.Left - view.PosX, Rect.Top - view.PosY, Rect.Right + 1 - view.PosX, Rect.Bottom + 1 - view.PosY},
                    {BrushStyle::Solid, colour});
    }

    int* deleted_;
};
