#pragma once
// The page model of the report sheets: A4 pages in page units (96 per inch,
// 794 x 1123 portrait, 1123 x 794 landscape) holding absolutely placed
// labels, rich texts, memos, images and shapes. No toolkit: the platform
// layer's renderer draws a page with any resolution, and text widths come
// from the picture library's glyph interface.
//
// A template is a page designed in code whose named cells the sheets copy or
// write; the cells a job adds to it (picture tiles, number labels) are kept
// apart in `added` so that clearing a job takes exactly them away.

#include "pictures/Printer.h"
#include "pictures/TextFit.h"
#include "pictures/TextGlyphs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace report {

inline constexpr std::int32_t kPageShort = 794;   // A4 width at 96 per inch
inline constexpr std::int32_t kPageLong = 1123;   // A4 height at 96 per inch
inline constexpr std::int32_t kPageTop = 45;      // cursor at the start of a run-time page
inline constexpr std::int32_t kBottomReserve = 45; // kept free at the foot of a page
inline constexpr std::int32_t kLineHeight = 17;   // one line of a rich text

enum class Align { Left, Right, Centre };
enum class ElementKind { Label, RichText, Memo, Image, Shape };

// A 24-bit picture of an image cell: rows from the top, blue, green, red,
// `width` * 3 bytes a row.
struct Picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bgr;
    // A blank (white) picture of that size; an empty one for a size <= 0.
    static Picture Blank(std::int32_t width, std::int32_t height);
    std::uint8_t* row(std::int32_t y) { return bgr.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3; }
    const std::uint8_t* row(std::int32_t y) const { return bgr.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3; }
};

// The font the templates are designed in: Arial at 10 points (13 units).
GlyphFont TemplateDesignFont();

struct Element {
    ElementKind kind = ElementKind::Label;
    std::string name;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // A cell is designed in the template's design font; one whose font was
    // changed from it (bold, a size, a face) keeps its own, every other cell
    // prints in its template's font (Template::FollowFont).
    GlyphFont font = TemplateDesignFont();
    bool ownFont = false; // set by Template::MarkOwnFonts once the cells are designed
    Align align = Align::Left;
    bool autoSize = false;               // labels: the width follows the caption
    // The cell holds a number with its unit: one piece, set smaller to fit
    // but never broken over two lines nor cut (FitTableCell).
    bool number = false;
    std::string caption;                 // labels
    std::vector<std::string> lines;      // rich texts and memos, as added
    // The distance from one line of the cell to the next; 0 for a rich
    // text's line height. A table cell fitted onto two lines sets it.
    std::int32_t linePitch = 0;
    std::shared_ptr<const Picture> picture; // images
    // A shape is drawn as a rectangle shape is: its inside filled with
    // `colour` when `filled`, then its outline drawn with its pen, black and
    // one unit wide, when `outlined`; so a white swatch still shows its edge.
    bool filled = false;
    std::int32_t colour = 0;             // shapes: red + green * 256 + blue * 65536
    bool outlined = true;
};

struct Page {
    std::int32_t width = kPageShort;
    std::int32_t height = kPageLong;
    std::vector<Element> elements;
    bool landscape() const { return width > height; }
};

class Template {
public:
    Template(std::string name, bool landscape);

    const std::string& name() const { return name_; }
    // The report title (the print job's name).
    std::string title = "Lorvane";
    GlyphFont font;
    // The printer set-up Setup last chose for this template in this run; an
    // empty printer name prints on the current printer.
    PrinterSettings printer;
    // The detail band's place (its only use is as parent of band-relative cells).
    std::int32_t bandLeft = 38, bandTop = 38, bandWidth = 0, bandHeight = 0;

    Page page;                    // the designed cells
    std::vector<Element> added;   // cells a job added, cleared with the job

    Element& add(Element element);
    // A cell a job adds, in the template's font unless its font was changed
    // from the design font.
    Element& addJobCell(Element element);
    // Marks the designed cells whose font was changed from the design font;
    // run once, when the template is designed.
    void MarkOwnFonts();
    // Gives every designed cell without a font of its own the template's
    // font, an auto-sized label the width of its caption in it; run when the
    // template's font changes.
    void FollowFont();
    // The designed cell of that name; throws std::out_of_range when there is none.
    Element& cell(const std::string& name);
    const Element& cell(const std::string& name) const;
    bool hasCell(const std::string& name) const;
    // The page as it prints: the designed cells, then the added ones.
    Page printed() const;

private:
    std::string name_;
};

// ---- Text measure through the glyph interface --------------------------------

// A text cut at its line breaks (LF, CR LF or CR), line by line as a memo
// holds it: a line break at the very end closes the last line and starts no
// empty one after it ("a\n" is one line, "a\n\n" two); an empty text is one
// empty line.
std::vector<std::string> SplitLines(const std::string& text);

// The advance of `text` in `font`, in page units (0 without glyphs).
std::int32_t TextWidth(const GlyphFont& font, const std::string& text);
// The lines a rich text shows at `width`: each added line cut at its line
// breaks, as a rich text shows each line of its text on a line of its own,
// and each of those word-wrapped at the cell's width (a word longer than the
// width is broken between characters); an empty added line stays one empty
// line.
std::vector<std::string> WrappedLines(const GlyphFont& font, const std::vector<std::string>& lines, std::int32_t width);
std::int32_t LineCount(const Element& richText);

// The distance from the top of a line of text to its baseline.
std::int32_t TextAscent(const GlyphFont& font);

// The smallest face size a table's text is set down to so that it fits its
// cell: about five points, still legible on paper.
inline constexpr std::int32_t kSmallestFittedPixels = 7;
using ::kCutMark;
using ::CharacterLength;

// The box a table cell's text may print in: between the rules or the
// neighbouring cells around it, right and bottom edges excluded.
struct CellRoom {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// How a table cell's text was fitted to its room.
using CellFit = TextFit;

// The one rule for a text cell of a printed table (a label's caption, or a
// rich text's entries taken as one text), FitText's in the cell's face:
// kept; else smaller, down to `smallest` pixels, its baseline where the
// cell's own size put it so that it stands on one line with its row; else a
// number cell (`number`) shows a run of "#" across the room; else a text
// takes a second line, the two lines centred on the cell's own line, where
// the room is high enough; else it is cut with the mark "…". A cell whose
// text no longer lies in its designed place takes the room's left and
// width, aligned in them as before.
CellFit FitTableCell(Element& cell, const CellRoom& room, std::int32_t smallest = kSmallestFittedPixels);

// Writes a number with its unit into a cell (a label's caption, as
// SetCaption does, or a rich text's one line) and marks the cell as a number
// for the fitting rule.
void SetNumber(Element& cell, const std::string& number);

// The lines a text cell prints, as many as its height shows: a label's
// caption cut at its line breaks, a rich text's or memo's lines as they wrap.
std::vector<std::string> PrintedLines(const Element& cell);
// The distance from one printed line of a cell to the next.
std::int32_t LinePitch(const Element& cell);

// Sets a label's caption; an auto-sized label takes the caption's width and
// grows to the right when left-aligned, to the left when right-aligned and
// both ways when centred.
void SetCaption(Element& label, const std::string& caption);
// An auto-sized label whose font changed takes its caption's width in the new
// font around its anchor; a label without a caption keeps its designed width.
void RefitCaption(Element& label);
// Moves an auto-sized, left-aligned label after a caption change by 0.4 of its
// growth: left -= trunc((width - oldWidth) * 0.4).
void RecentreLabel(std::int32_t oldWidth, Element& label);

} // namespace report
