#include "reports/TemplateCells.h"

namespace report {

Element Label(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
              Align align, bool bold)
{
    Element e;
    e.kind = ElementKind::Label;
    e.name = name;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    e.align = align;
    e.autoSize = true;
    e.font.bold = bold;
    e.caption = name;
    return e;
}

Element RichText(const std::string& name, std::int32_t left, std::int32_t width, Align align)
{
    Element e;
    e.kind = ElementKind::RichText;
    e.name = name;
    e.left = left;
    e.width = width;
    e.height = kLineHeight;
    e.align = align;
    return e;
}

Element Rule(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    Element e;
    e.kind = ElementKind::Shape;
    e.name = "ruling";
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    e.filled = true;
    e.colour = 0;
    e.outlined = false;
    return e;
}

Element Frame(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    Element e = Rule(left, top, width, height);
    e.filled = false;
    e.outlined = true;
    return e;
}

void FitRightLabel(Element& label, const Element& designed, const std::string& text, std::int32_t left,
                   std::int32_t top, std::int32_t bottom)
{
    // the right edge is the one thing a fill never moves: the caption grows
    // to the left of it, and a text the rule spreads over its room ends there
    const std::int32_t right = label.left + label.width;
    label.top = designed.top;
    label.height = designed.height;
    label.font.pixelHeight = designed.font.pixelHeight;
    label.align = Align::Right;
    label.autoSize = true;
    label.linePitch = 0;
    label.number = false;
    SetCaption(label, text);
    FitTableCell(label, {left, top, right, bottom});
}

} // namespace report
