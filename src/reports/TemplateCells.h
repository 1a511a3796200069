#pragma once
// The cells templates are designed with in code: labels, rich texts and the
// line and frame shapes of a sheet's ruling.
#include "reports/ReportPage.h"
#include <string>

namespace report {

// An auto-sized label whose caption starts as its name.
Element Label(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
              Align align, bool bold = false);
// A rich text one line high.
Element RichText(const std::string& name, std::int32_t left, std::int32_t width, Align align);
// A black line (a filled shape one unit thin, its fill the line itself, so
// it draws no outline) or an unfilled frame drawn by its 1-unit outline.
Element Rule(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
Element Frame(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

// Writes `text` into an auto-sized label of a sheet's header and fits it
// with the table cells' rule to `room`: a left-aligned label grows to the
// right from the room's left edge, a right-aligned one to the left from its
// right edge. The label starts each fill from its `designed` top, height,
// size and alignment, in the face the language gave it, so that a text set
// smaller, put on two lines or cut in one fill leaves the next as designed.
// `designed` may be the label itself when it is a fresh clone.
void FitLabel(Element& label, const Element& designed, const std::string& text, const CellRoom& room);

// FitLabel for a label that grows to the left from its right edge (a
// header's department), to the room from `left` to that edge, between `top`
// and `bottom`.
void FitRightLabel(Element& label, const Element& designed, const std::string& text, std::int32_t left,
                   std::int32_t top, std::int32_t bottom);

} // namespace report
