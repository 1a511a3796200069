#pragma once
// The two plain listings of a design: the course data (the EL text of every
// bar, number runs inside parentheses outlined) and the mm/rack listing (the
// run lines of every bar in five columns a page). Both are text placed on
// portrait pages at line and column positions in multiples of the height and
// width of "A" in the listing face, so they print sharp at any printer
// resolution.
#include "reports/ReportPage.h"
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class DesignDocument;
class DrawContext;

namespace report {

// The listing face: the page image's default face, "MS Sans Serif" at 8
// points (11 pixels). It is a proportional face, in which digits and blanks
// are narrower than "A": a run line of 21 characters fits its column of 20
// widths of "A", and 83 lines of the height of "A" the listing area.
GlyphFont ListingFont();

// The measures of the listing face through the glyph interface: the height
// and width of "A", of which every line and column place is a multiple, and
// the drawn width of each character, measured once and kept (a long listing
// draws the same few characters over and over). Without glyphs, the cell of
// "A" in that face (13 x 7) and every character as wide as "A".
class ListingMeasure {
public:
    ListingMeasure();
    std::int32_t lineHeight() const { return h_; }
    std::int32_t charWidth() const { return w_; }
    // The drawn width of one character (a UTF-8 sequence).
    std::int32_t width(const std::string& character);
    // The sum of the drawn widths of the characters of `text`.
    std::int32_t textWidth(const std::string& text);

private:
    GlyphFont font_;
    std::int32_t h_ = 0;
    std::int32_t w_ = 0;
    std::array<std::int32_t, 128> ascii_; // -1 until measured
    std::map<std::string, std::int32_t> other_;
};

inline constexpr std::int32_t kListingLeft = 13;  // the listing area on the page
inline constexpr std::int32_t kListingTop = 13;
inline constexpr std::int32_t kListingWidth = 772;
inline constexpr std::int32_t kListingHeight = 1100;

inline constexpr std::int32_t kPlainBack = 0xFFFFFF; // colours as red + green * 256 + blue * 65536
inline constexpr std::int32_t kPlainText = 0x000000;
inline constexpr std::int32_t kSilver = 0xC0C0C0;
inline constexpr std::int32_t kRed = 0x0000FF;

// One piece of text drawn at (x, y) of the listing area with its background
// filled.
struct TextOp {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string text;
    std::int32_t back = kPlainBack;
    std::int32_t fore = kPlainText;
    bool operator==(const TextOp&) const = default;
};

// Where the outline of the EL text stands between characters: it runs on
// across the lines and bars of one listing and starts afresh with the next.
struct OutlineState {
    bool inParens = false;     // inside a parenthesised group
    bool alternateRun = false; // the next number run gets a separator mark
    bool inNumber = false;     // inside a run of digits and commas
    bool newRun = false;       // a blank ended a number run
};

// The drawing of one EL line at line `line`, character after character from
// x = 10, each advancing x by its drawn width: inside parentheses every run
// of digits and commas is on silver when `coloured`, and before the second,
// fourth, ... run of a group a "/ " mark stands one character to the left of
// the run, over the character before it (the blank that ended the previous
// run), red on silver when `coloured`, plain otherwise. Characters are UTF-8
// code points.
std::vector<TextOp> OutlineLine(OutlineState& state, const std::string& text, std::int32_t line, bool coloured,
                                ListingMeasure& measure);

// Plays text operations on a drawing context (background mode opaque).
void DrawTextOps(DrawContext& dc, const std::vector<TextOp>& ops);

// The pages of the course data: bar 1's heading on line 0 of the first page,
// at most 80 memo lines (lines 1 to 80) a page, a blank line and the next
// bar's heading before its memo. `bars` is the design's bar count.
std::vector<Page> CourseListingPages(const std::array<std::string, 6>& elTexts, std::int32_t bars,
                                     std::int32_t layerMode, bool coloured);

// The pages of the mm/rack listing: every bar's heading and run lines, 82 run
// lines a column, five columns a page with a dash-dot rule between them.
std::vector<Page> MmRackListingPages(const DesignDocument& design, std::int32_t layerMode);

// The notice when the course data is printed outside EL mode.
inline constexpr const char* kSetElModeText = "Set EL mode to print.";
inline constexpr const char* kNoticeCaption = "Notice";

} // namespace report
