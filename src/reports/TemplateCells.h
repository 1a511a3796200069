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

} // namespace report
