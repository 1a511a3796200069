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

void FitLabel(Element& label, const Element& designed, const std::string& text, const CellRoom& room)
{
    const std::int32_t top = designed.top, height = designed.height, size = designed.font.pixelHeight;
    const Align align = designed.align;
    label.top = top;
    label.height = height;
    label.font.pixelHeight = size;
    label.align = align;
    label.autoSize = true;
    label.linePitch = 0;
    label.number = false;
    // the edge the caption grows from is the room's, whatever an earlier fill left
    label.width = 0;
    switch (align) {
    case Align::Left: label.left = room.left; break;
    case Align::Right: label.left = room.right; break;
    case Align::Centre: label.left = room.left + (room.right - room.left) / 2; break;
    }
    SetCaption(label, text);
    FitTableCell(label, room);
}

void FitRightLabel(Element& label, const Element& designed, const std::string& text, std::int32_t left,
                   std::int32_t top, std::int32_t bottom)
{
    // the right edge is the one thing a fill never moves: the caption grows
    // to the left of it, and a text the rule spreads over its room ends there
    Element rightAligned = designed;
    rightAligned.align = Align::Right;
    FitLabel(label, rightAligned, text, {left, top, label.left + label.width, bottom});
}

} // namespace report
