#pragma once
// The one rule a printed text is fitted to the box it may print in, for the
// report sheets' table cells and the colour sheets' names alike: kept where
// it fits; else set smaller down to a floor; else, a text, on a second line
// or cut with the mark "…"; a number (with its unit) is one piece that is
// never broken nor cut, and shows as a run of "#" across its box where it
// does not fit even at the floor, as a spreadsheet shows a figure too wide
// for its column. Nothing is ever wider than the box.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The mark a text cut at its box's edge ends with.
inline constexpr const char* kCutMark = "\u2026";
// What a number too wide for its box at the floor shows, repeated across it.
inline constexpr char kNumberOverflow = '#';

// How a text was fitted to its box.
enum class TextFit { Kept, Smaller, TwoLines, Cut, Hashes };

// How wide a text is and how high a line, at a size of the caller's font (its
// pixel height or its points).
struct TextMeasure {
    std::function<std::int32_t(std::int32_t size, const std::string& text)> width;
    std::function<std::int32_t(std::int32_t size)> lineHeight;
};

struct FittedText {
    std::int32_t size = 0;          // the size the text prints at
    std::vector<std::string> lines; // one line, or two for TwoLines (and a Cut of two lines)
    TextFit fit = TextFit::Kept;
};

// Fits `text` at `size` into a box `width` x `height`:
// - where it fits the width, it is kept;
// - else it takes the largest smaller size, down to `smallest`, at which it
//   fits on one line;
// - else a number (`unbreakable`) shows as a run of "#" across the width;
// - else, where the box is high enough for two lines at that size, the text
//   takes a second line (broken at a blank where one fits, else between
//   characters), the second one cut with the mark when still too wide;
// - else it is cut at the width and ends with the mark.
// Blanks at the end of a text that does not fit with them print nothing:
// they are left out of every measure and of the lines, so a text that fits
// without them is kept. A cut never splits a character (CharacterLength).
// Where not even the mark or one "#" fits at the floor, they are set smaller
// still, so that the box never shows nothing or a text past its edge; a box
// too narrow for them at any size shows nothing.
FittedText FitText(const std::string& text, bool unbreakable, std::int32_t size, std::int32_t smallest,
                   std::int32_t width, std::int32_t height, const TextMeasure& measure);

// Fits one line of `before`, a file's `path` and `after` (a page's footer
// naming its library) into `width`: kept where it fits; else set smaller,
// down to `smallest`; else, at that size, the mark stands for characters in
// the middle of the path's folders, as few as may be, the file's name kept
// whole, or, where not even the name fits, for the middle of the whole
// path. `before` and `after` are never cut: where they do not fit with the
// mark alone, the line is set smaller still, and shows nothing when it fits
// at no size.
FittedText FitPathLine(const std::string& before, const std::string& path, const std::string& after,
                       std::int32_t size, std::int32_t smallest, std::int32_t width, const TextMeasure& measure);

// The byte length of the character as a reader sees it that starts at `pos`
// of the UTF-8 `text`: an extended grapheme cluster of Unicode's text
// segmentation (a letter with its combining marks, a Hangul syllable written
// in jamo, a flag's two regional indicators, an emoji sequence joined by
// zero-width joiners, with its modifiers and variation selectors); a byte
// that starts no valid sequence is a character of its own; 0 at or past the
// end.
std::size_t CharacterLength(const std::string& text, std::size_t pos);

// `text` cut into its characters, at most `most` of them.
std::vector<std::string> Characters(const std::string& text, std::size_t most);
