#pragma once
// The number formats of the report sheets, the composition table and the
// project file, the same in every language (no locale: "," groups thousands
// and "." separates the decimals).

#include <string>

// Thousands separators and exactly `decimals` decimals, the value first
// rounded to `significant` significant digits (8, or 10 for the figures
// that need them): FormatGrouped(1234.56, 2) is "1,234.56". A value with
// more whole digits than `significant` takes the short exponent form
// ("1.2345679E9"); "INF", "-INF" and "NAN" for values that are not finite.
std::string FormatGrouped(double x, int decimals, int significant = 8);

// The shortest text of a real with at most 15 significant digits and no
// grouping: 2, 23.5, 0.25.
std::string FormatGeneral(double x);
