/*
 * Implements the page model and its text measuring. A template keeps its designed cells in page
 * and the cells a job adds in added, and printed() joins the two in that order. Every width,
 * height and ascent comes from the glyph interface returned by TextGlyphs(); without one they are
 * all 0, so each text line passes through wrapping whole. MarkOwnFonts must run once the cells are
 * designed and before FollowFont, since FollowFont relies on the ownFont flags it sets.
 */
#include "reports/ReportPage.h"

#include <algorithm>
#include <stdexcept>

namespace report {

Picture Picture::Blank(std::int32_t width, std::int32_t height)
{
    Picture p;
    // A size of zero or less returns the default Picture, 0 x 0 with no bytes; the picture copiers
    // detect this through bgr.empty().
    if (width <= 0 || height <= 0)
        return p;
    p.width = width;
    p.height = height;
    // Both sides are widened to size_t before multiplying, so the product is not computed in
    // int32; 0xFF in every channel makes each pixel white. Example: 88 x 40 gives 10560 bytes.
    p.bgr.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0xFF);
    return p;
}

Template::Template(std::string name, bool landscape) : name_(std::move(name))
{
    // Swaps the A4 sides: landscape gives 1123 x 794, portrait 794 x 1123.
    page.width = landscape ? kPageLong : kPageShort;
    page.height = landscape ? kPageShort : kPageLong;
    printer.landscape = landscape;
    // The band lies between equal margins, less one unit: portrait gives 794 - 2 * 38 - 1 = 717. A
    // builder may overwrite it, and the sheets set 718.
    bandWidth = page.width - 2 * bandLeft - 1;
    // The template starts in the design font, so FollowFont changes no cell until this font is
    // changed.
    font = TemplateDesignFont();
}

GlyphFont TemplateDesignFont()
{
    GlyphFont f;
    f.face = "Arial";
    f.pixelHeight = 13;
    return f;
}

Element& Template::add(Element element)
{
    page.elements.push_back(std::move(element));
    // The reference stays valid only until the next cell is pushed, because push_back can
    // reallocate page.elements.
    return page.elements.back();
}

Element& Template::addJobCell(Element element)
{
    // ownFont is decided against the design font, not the template's current font. A cell left in
    // the design font therefore takes the template's font, whatever face the template uses now.
    element.ownFont = element.font != TemplateDesignFont();
    if (!element.ownFont)
        element.font = font;
    // Kept in added rather than page.elements, so clearing a job removes exactly these cells; the
    // returned reference lasts only until the next push_back.
    added.push_back(std::move(element));
    return added.back();
}

void Template::MarkOwnFonts()
{
    const GlyphFont design = TemplateDesignFont();
    // Compares against the design font, so it must run before FollowFont copies the template's
    // font into cells. Run afterwards, a cell that followed a changed template font would count as
    // having its own.
    for (auto& e : page.elements)
        e.ownFont = e.font != design;
}

void Template::FollowFont()
{
    for (auto& e : page.elements)
        if (!e.ownFont && e.font != font) {
            e.font = font;
            RefitCaption(e);
        }
}

void RefitCaption(Element& label)
{
    // Passing the caption back through SetCaption recomputes the width in the new font and moves
    // left according to the alignment. An empty caption leaves the designed width.
    if (label.kind == ElementKind::Label && label.autoSize && !label.caption.empty())
        SetCaption(label, label.caption);
}

Element& Template::cell(const std::string& name)
{
    // Linear search over the designed cells only, never the added ones; when names repeat, the
    // first match wins.
    for (auto& e : page.elements)
        if (e.name == name)
            return e;
    throw std::out_of_range("no cell " + name + " on " + name_);
}

const Element& Template::cell(const std::string& name) const
{
    // Delegates to the non-const overload, which only searches, so both overloads share one
    // lookup; the match is returned as const.
    return const_cast<Template*>(this)->cell(name);
}

bool Template::hasCell(const std::string& name) const
{
    for (const auto& e : page.elements)
        if (e.name == name)
            return true;
    return false;
}

Page Template::printed() const
{
    // Returns a copy, so later job changes do not alter a page already returned. Designed cells
    // come first, then added cells in the order they were added.
    Page p = page;
    p.elements.insert(p.elements.end(), added.begin(), added.end());
    return p;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Each break closes the current line, even an empty one, so "a\n\nb" gives a, an empty
        // line, and b.
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            // CR LF counts as one break; skipping the LF stops it from closing a second, empty
            // line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    // A trailing break has already closed the last line, so nothing more is pushed. An empty text
    // pushes its one empty line here. Example: "a\r\n" gives just a.
    const bool endsWithBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    if (!endsWithBreak)
        lines.push_back(current);
    return lines;
}

std::int32_t TextWidth(const GlyphFont& font, const std::string& text)
{
    ITextGlyphs* glyphs = TextGlyphs();
    // A missing glyph interface or an empty string measures 0, which WrapOne treats as fitting any
    // width.
    if (!glyphs || text.empty())
        return 0;
    std::int32_t w = 0, h = 0;
    glyphs->measure(font, text, w, h);
    return w;
}

namespace {

// Breaks one word that is wider than the cell between characters, an
// accent kept with its letter.
void BreakWord(const GlyphFont& font, const std::string& word, std::int32_t width, std::vector<std::string>& out,
               std::string& current)
{
    std::size_t i = 0;
    while (i < word.size()) {
        // Advances by CharacterLength's count from i, so each piece appended is a whole unit as
        // that function measures it.
        const std::size_t n = CharacterLength(word, i);
        std::string next = current + word.substr(i, n);
        // A new line starts only when current is non-empty, so a single unit wider than the cell
        // still gets a line of its own. The last partial line stays in current, and the caller may
        // extend it with the next word.
        if (!current.empty() && TextWidth(font, next) > width) {
            out.push_back(current);
            current = word.substr(i, n);
        } else {
            current = std::move(next);
        }
        i += n;
    }
}

void WrapOne(const GlyphFont& font, const std::string& line, std::int32_t width, std::vector<std::string>& out)
{
    // A width of zero or less means no wrapping. The line passes through whole, as does any line
    // that already fits.
    if (width <= 0 || TextWidth(font, line) <= width) {
        out.push_back(line);
        return;
    }
    std::string current;
    std::size_t pos = 0;
    // Uses <= so the text after the last space is still taken as a word: end becomes line.size()
    // and pos moves past it, which ends the loop. Consecutive spaces give empty words, and joining
    // them keeps the spaces.
    while (pos <= line.size()) {
        std::size_t end = line.find(' ', pos);
        if (end == std::string::npos)
            end = line.size();
        const std::string word = line.substr(pos, end - pos);
        const std::string joined = current.empty() ? word : current + " " + word;
        if (current.empty()) {
            if (TextWidth(font, word) > width)
                BreakWord(font, word, width, out, current);
            else
                current = word;
        } else if (TextWidth(font, joined) <= width) {
            current = joined;
        } else {
            out.push_back(current);
            current.clear();
            if (TextWidth(font, word) > width)
                BreakWord(font, word, width, out, current);
            else
                current = word;
        }
        pos = end + 1;
    }
    // The last line, possibly the tail of a broken word, is always emitted, so a wrapped line
    // yields at least one output line.
    out.push_back(current);
}

} // namespace

std::vector<std::string> WrappedLines(const GlyphFont& font, const std::vector<std::string>& lines, std::int32_t width)
{
    std::vector<std::string> out;
    // Only a lower bound, since wrapping can produce more lines than there are entries.
    out.reserve(lines.size());
    for (const auto& added : lines)
        for (const auto& line : SplitLines(added))
            WrapOne(font, line, width, out);
    return out;
}

std::int32_t LineCount(const Element& richText)
{
    // Counts every wrapped line, not only those the cell's height shows; PrintedLines is what cuts
    // to the height.
    return static_cast<std::int32_t>(WrappedLines(richText.font, richText.lines, richText.width).size());
}

std::int32_t TextAscent(const GlyphFont& font)
{
    ITextGlyphs* glyphs = TextGlyphs();
    // Takes the ascent from rendering the digit zero in that font; returns 0 without glyphs.
    return glyphs ? glyphs->render(font, "0").ascent : 0;
}

namespace {

std::int32_t TextHeight(const GlyphFont& font)
{
    ITextGlyphs* glyphs = TextGlyphs();
    if (!glyphs)
        return 0;
    std::int32_t w = 0, h = 0;
    // The height of "Ag" serves as the line height in this font; FitTableCell uses it as the pitch
    // for two-line cells.
    glyphs->measure(font, "Ag", w, h);
    return h;
}

// A table cell's text: a label's caption, or a rich text's entries, their
// line breaks taken as blanks.
std::string CellText(const Element& cell)
{
    std::vector<std::string> parts;
    if (cell.kind == ElementKind::Label) {
        parts = SplitLines(cell.caption);
    } else {
        for (const auto& entry : cell.lines)
            for (auto& line : SplitLines(entry))
                parts.push_back(std::move(line));
    }
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? " " : "") + parts[i];
    return text;
}

} // namespace

CellFit FitTableCell(Element& cell, const CellRoom& room, std::int32_t smallest)
{
    // Read before fitting changes pixelHeight; the old ascent and height anchor the fitted text to
    // the designed line.
    const std::int32_t ownAscent = TextAscent(cell.font);
    const std::int32_t ownHeight = TextHeight(cell.font);
    const GlyphFont face = cell.font;
    // Each measure changes only pixelHeight on a copy of the face, so FitText can try sizes
    // without touching the cell. Both capture face by reference and are valid only during this
    // call.
    const TextMeasure measure{[&face](std::int32_t size, const std::string& text) {
                                  GlyphFont f = face;
                                  f.pixelHeight = size;
                                  return TextWidth(f, text);
                              },
                              [&face](std::int32_t size) {
                                  GlyphFont f = face;
                                  f.pixelHeight = size;
                                  return TextHeight(f);
                              }};
    const std::int32_t width = room.right - room.left;
    const FittedText fitted =
        FitText(CellText(cell), cell.number, cell.font.pixelHeight, smallest, width, room.bottom - room.top, measure);
    // The fitted size stays in the cell even when the text is cut or shown as hashes.
    cell.font.pixelHeight = fitted.size;
    const std::vector<std::string>& lines = fitted.lines;
    const CellFit fit = fitted.fit;

    cell.linePitch = 0;
    if (lines.size() == 2) {
        // two lines centred on the cell's own line, inside the room
        const std::int32_t pitch = TextHeight(cell.font);
        // Places two lines around the middle of the designed line, then clamps them into the room.
        // Example: top 200, own height 15 and pitch 11 give 200 + 7 - 11 = 196; a room of 190..215
        // limits this to 215 - 22 = 193. The max is applied last, so a room that is too low puts
        // top at room.top.
        std::int32_t top = cell.top + ownHeight / 2 - pitch;
        top = std::max(room.top, std::min(top, room.bottom - 2 * pitch));
        cell.top = top;
        cell.linePitch = pitch;
        cell.height = 2 * pitch;
    } else {
        // A single line moves down by the ascent lost when shrinking, so its baseline stays where
        // the designed size put it. An ascent of 12 at the old size and 9 at the new moves top
        // down by 3.
        cell.top += ownAscent - TextAscent(cell.font);
    }

    const bool spansRoom = fit == CellFit::Cut || fit == CellFit::Hashes;
    if (cell.kind == ElementKind::Label) {
        // Two lines are stored joined by a line feed, which PrintedLines splits back into two.
        cell.caption = lines.size() == 2 ? lines[0] + "\n" + lines[1] : lines[0];
        // Only a single kept or shrunk line resizes an auto-sized label to its caption; otherwise
        // the room's width, set below, applies.
        if (cell.autoSize && lines.size() == 1 && !spansRoom)
            SetCaption(cell, cell.caption);
    } else {
        cell.lines = lines;
    }
    // a text that no longer lies in its designed place is aligned in the room
    const bool inside = cell.left >= room.left && cell.left + cell.width <= room.right;
    if (!inside || lines.size() == 2 || spansRoom) {
        // Turning autoSize off stops a later SetCaption or FollowFont from resizing the cell away
        // from the room.
        cell.autoSize = false;
        cell.left = room.left;
        cell.width = width;
    }
    return fit;
}

void SetNumber(Element& cell, const std::string& number)
{
    // The flag stays set from now on; FitTableCell passes it to FitText, which chooses hashes over
    // breaking or cutting.
    cell.number = true;
    if (cell.kind == ElementKind::Label)
        SetCaption(cell, number);
    else
        cell.lines = {number};
}

// A pitch of zero or less means the rich-text default of 17 units.
std::int32_t LinePitch(const Element& cell) { return cell.linePitch > 0 ? cell.linePitch : kLineHeight; }

std::vector<std::string> PrintedLines(const Element& cell)
{
    // Labels are neither wrapped nor cut to the height.
    if (cell.kind == ElementKind::Label)
        return SplitLines(cell.caption);
    std::vector<std::string> lines = WrappedLines(cell.font, cell.lines, cell.width);
    const std::int32_t pitch = LinePitch(cell);
    std::size_t shown = 0;
    // A line is shown while its top, shown * pitch, lies inside the height. Height 40 with pitch
    // 17 shows the lines starting at 0, 17 and 34, so 3 lines; a height of 0 shows none.
    while (shown < lines.size() && static_cast<std::int32_t>(shown) * pitch < cell.height)
        ++shown;
    lines.resize(shown);
    return lines;
}

void SetCaption(Element& label, const std::string& caption)
{
    label.caption = caption;
    if (!label.autoSize)
        return;
    const std::int32_t newWidth = TextWidth(label.font, caption);
    // Growth is negative when the caption shrinks, so the same moves pull the label back. Example:
    // width 100 to 130 moves a centred label left by 15 and a right-aligned one by 30, which keeps
    // its right edge.
    const std::int32_t growth = newWidth - label.width;
    switch (label.align) {
    case Align::Left: break;
    case Align::Right: label.left -= growth; break;
    // Integer division truncates toward zero: a growth of 7 moves the label by 3.
    case Align::Centre: label.left -= growth / 2; break;
    }
    label.width = newWidth;
}

void RecentreLabel(std::int32_t oldWidth, Element& label)
{
    // trunc toward zero, as the 0.4 rule wants for a shrinking label too
    label.left -= static_cast<std::int32_t>(static_cast<double>(label.width - oldWidth) * 0.4);
}

} // namespace report
