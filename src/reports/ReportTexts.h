#pragma once
// Texts the report sheets share: the design name, bar labels, threading and
// lapping lines, and the number formats of the sheets.

#include "document/ChainLink.h"
#include "document/WaleState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace report {

// The design file's name without its folder and extension, in upper case;
// empty for an unsaved design. A Windows path kept from an old file counts
// its backslashes as folder separators too.
std::string PrintDesignName(const std::string& filePath);
// "L" + (b + 1); with a bar numbering other than 0, "GB" + (bar count - b).
std::string BarLabel(int bar, int barCount, std::int32_t layerMode);
// A non-empty in/out description wins; otherwise each threaded run as its
// needle count, the yarn letter and a blank, each empty run as its count and
// "X "; one run alone is "FULL", and so is an empty result.
std::string BarThreadingText(const std::string& inOutDescription, const std::vector<WaleState>& runs);
// The chain links of a bar: with chain option 0 each link as its first two
// values, with 1 as its three, each followed by two blanks; a two-course
// repeat (an even count of at least 4 whose even links equal link 0 and odd
// links equal link 1 in their first two values) writes links 0 and 1 only.
// In EL mode the bar's EL text instead.
std::string BarLappingText(const std::vector<ChainLink>& links, int chainOption, bool elMode,
                           const std::string& elText);

// Thousands separators and exactly `decimals` decimals, the value first
// rounded to `significant` significant digits (1,234.5); "-" for a value
// that is not finite (a quotient by 0).
std::string FormatGrouped(double value, int decimals = 1, int significant = 8);
// The integer part of a real value with every digit it has (a yarn count of
// 1e20 is "100000000000000000000", never what 64 bits make of it); "-" for
// a value that is not finite, and no minus sign for a part of zero.
std::string IntegerPart(double value);
// FormatFixed, or "-" for a value that is not finite.
std::string FormatFixedOrDash(int decimals, double value);

} // namespace report
