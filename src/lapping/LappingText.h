#pragma once
// The lapping of a bar as text, in the two plain notations of the lapping text
// editor, and its layer files. The editor's windows show and read these texts;
// the rules live here so that they can be used and tested without a window.
//
// One line per course: "a b", padded to a column, then "(course)". It is read
// back as two integers; everything after them is ignored.
//
// Pairs: the codes of all courses in one text, each written as FormatUnitCode
// writes it and followed by a space ('10 23 ', '12,3 ', '-1,0 '). A text is
// read as tokens of digits and commas, each a pair (SplitPairToken), repeated
// over the bar's courses. A '-' that is followed by a digit and does not
// follow one is a sign and belongs to the token, so negative positions keep
// their sign; any other '-' separates tokens as before.
//
// Applying sets a and b only: c is derived afterwards from the whole bar by
// the chart's chain-link update, which the caller runs.

#include "document/Kiv.h"

#include <cstdint>
#include <string>
#include <vector>

// "1 0" + 16 spaces + "(7)": parts of 3, 4 and 5 characters are padded with
// 16, 14 and 12 spaces, other lengths not at all.
std::string FormatVertLine(const ChainLink& link, std::int32_t course);
std::vector<std::string> FormatVertLines(const Kiv& bar);
// Line k to chain link k: the first integer read goes to a, the second to b
// (blanks before each skipped, a sign allowed). A value that cannot be read,
// or does not fit 32 bits, leaves its field and the rest of the line alone.
// Extra lines are ignored; links without a line keep their values.
void ApplyVertTextToBar(const std::vector<std::string>& lines, Kiv& bar);

std::string FormatHorzText(const Kiv& bar);

// The tokens of the single-line edit: maximal runs of digits, commas and
// signs, at most `limit` of them.
std::vector<std::string> HorzTextTokens(const std::string& text, std::size_t limit);
// The tokens of the memo. A character that is no digit, comma or sign
// separates tokens when a number follows it and is dropped otherwise (so
// '12 ,34' is the one token '12,34'). The text's last character is kept as
// part of its token when nothing was dropped before it, so the space that
// FormatHorzText writes at the end stays in the last token; as it is not a
// digit it changes no value. At most `limit` non-empty tokens.
std::vector<std::string> HorzMemoTokens(const std::string& text, std::size_t limit);

// One token to a pair. Only the first 16 characters count. With a comma after
// the first character, the last one divides a from b; otherwise an even token
// is split in halves ('1022' is 10-22) and an odd one where the two values
// differ least, the shorter first part winning a tie ('102' is 1-2, '123' is
// 12-3, '5' is 0-5). A side reads as its leading integer (an optional sign and
// digits, at most its first 7 characters, so no value exceeds 7 characters);
// a side without one reads as 0.
void SplitPairToken(const std::string& token, std::int32_t& a, std::int32_t& b);

// Token k mod j to chain link k of the bar, for j tokens found among the first
// course-count tokens; c is left as it is. False, with the bar unchanged, when
// the text holds no token.
bool ApplyHorzTextToBar(const std::string& text, Kiv& bar);
bool ApplyHorzMemoTextToBar(const std::string& text, Kiv& bar);

// Layer files (.lay): the lines of the one-line-per-course text, each ended by
// CR LF, no header.
inline constexpr const char* kLayerFolder = "layer";
inline constexpr const char* kLayerExtension = "lay";
inline constexpr const char* kLayerFilter = "Layer Files(*.lay)|*.lay";
// Written through a temporary file; false leaves an existing file as it was.
bool WriteLayFile(const std::string& path, const std::vector<std::string>& lines);
// The file's lines, split at CR LF, LF or CR; a final line break ends the last
// line. False, with `lines` unchanged, when the file cannot be read or is no
// layer file: a NUL byte or bytes that are not UTF-8 (a binary or damaged
// file), or more than kMaxLayFileBytes (a layer file of the largest design is
// about 120 KB).
inline constexpr std::int64_t kMaxLayFileBytes = 4 * 1024 * 1024;
bool ReadLayFile(const std::string& path, std::vector<std::string>& lines);
