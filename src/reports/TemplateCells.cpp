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

} // namespace report
