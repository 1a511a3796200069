#include "reports/ReportPage.h"

#include "platform/sys/Utf8.h"

#include <algorithm>
#include <stdexcept>

namespace report {

Picture Picture::Blank(std::int32_t width, std::int32_t height)
{
    Picture p;
    if (width <= 0 || height <= 0)
        return p;
    p.width = width;
    p.height = height;
    p.bgr.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0xFF);
    return p;
}

Template::Template(std::string name, bool landscape) : name_(std::move(name))
{
    page.width = landscape ? kPageLong : kPageShort;
    page.height = landscape ? kPageShort : kPageLong;
    printer.landscape = landscape;
    bandWidth = page.width - 2 * bandLeft - 1;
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
    return page.elements.back();
}

Element& Template::addJobCell(Element element)
{
    element.ownFont = element.font != TemplateDesignFont();
    if (!element.ownFont)
        element.font = font;
    added.push_back(std::move(element));
    return added.back();
}

void Template::MarkOwnFonts()
{
    const GlyphFont design = TemplateDesignFont();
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
    if (label.kind == ElementKind::Label && label.autoSize && !label.caption.empty())
        SetCaption(label, label.caption);
}

Element& Template::cell(const std::string& name)
{
    for (auto& e : page.elements)
        if (e.name == name)
            return e;
    throw std::out_of_range("no cell " + name + " on " + name_);
}

const Element& Template::cell(const std::string& name) const
{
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
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    const bool endsWithBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    if (!endsWithBreak)
        lines.push_back(current);
    return lines;
}

std::int32_t TextWidth(const GlyphFont& font, const std::string& text)
{
    ITextGlyphs* glyphs = TextGlyphs();
    if (!glyphs || text.empty())
        return 0;
    std::int32_t w = 0, h = 0;
    glyphs->measure(font, text, w, h);
    return w;
}

namespace {

// The length of the UTF-8 sequence that starts with `lead`.
std::size_t Utf8Length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Breaks one word that is wider than the cell between characters.
void BreakWord(const GlyphFont& font, const std::string& word, std::int32_t width, std::vector<std::string>& out,
               std::string& current)
{
    std::size_t i = 0;
    while (i < word.size()) {
        const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(word[i])), word.size() - i);
        std::string next = current + word.substr(i, n);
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
    if (width <= 0 || TextWidth(font, line) <= width) {
        out.push_back(line);
        return;
    }
    std::string current;
    std::size_t pos = 0;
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
    out.push_back(current);
}

} // namespace

std::vector<std::string> WrappedLines(const GlyphFont& font, const std::vector<std::string>& lines, std::int32_t width)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const auto& added : lines)
        for (const auto& line : SplitLines(added))
            WrapOne(font, line, width, out);
    return out;
}

std::int32_t LineCount(const Element& richText)
{
    return static_cast<std::int32_t>(WrappedLines(richText.font, richText.lines, richText.width).size());
}

std::int32_t TextAscent(const GlyphFont& font)
{
    ITextGlyphs* glyphs = TextGlyphs();
    return glyphs ? glyphs->render(font, "0").ascent : 0;
}

namespace {

// Code points that belong to the character before them: combining marks,
// joiners, variation selectors, the vowels and finals of a Hangul syllable
// written in jamo, tone and sound marks, emoji modifiers and tags.
bool ExtendsCharacter(char32_t c)
{
    static const struct { char32_t first, last; } ranges[] = {
        {0x0300, 0x036F},   {0x0483, 0x0489},   {0x0591, 0x05BD},   {0x0610, 0x061A},   {0x064B, 0x065F},
        {0x0E31, 0x0E31},   {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E},   {0x1160, 0x11FF},   {0x1AB0, 0x1AFF},
        {0x1DC0, 0x1DFF},   {0x200C, 0x200D},   {0x20D0, 0x20FF},   {0x302A, 0x302F},   {0x3099, 0x309A},
        {0xD7B0, 0xD7FF},   {0xFE00, 0xFE0F},   {0xFE20, 0xFE2F},   {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F},
        {0xE0100, 0xE01EF},
    };
    for (const auto& r : ranges)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

constexpr char32_t kZeroWidthJoiner = 0x200D;

// The byte offsets at which `text` may be cut: 0, the end of every
// character, and the text's length.
std::vector<std::size_t> CutPlaces(const std::string& text)
{
    std::vector<std::size_t> places{0};
    for (std::size_t pos = 0; pos < text.size();) {
        pos += CharacterLength(text, pos);
        places.push_back(pos);
    }
    return places;
}

std::int32_t TextHeight(const GlyphFont& font)
{
    ITextGlyphs* glyphs = TextGlyphs();
    if (!glyphs)
        return 0;
    std::int32_t w = 0, h = 0;
    glyphs->measure(font, "Ag", w, h);
    return h;
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The longest start of `text`, cut on a character's end, that is at most
// `width` wide (with `tail` behind it); its length in bytes.
std::size_t LongestFit(const GlyphFont& font, const std::string& text, std::int32_t width, const std::string& tail)
{
    const std::vector<std::size_t> places = CutPlaces(text);
    std::size_t lo = 0, hi = places.size() - 1; // places[lo] fits (the empty start always counts)
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (TextWidth(font, TrimRight(text.substr(0, places[mid])) + tail) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return places[lo];
}

// `text` cut at `width` with the mark behind what is kept; only the mark when
// no character fits before it, nothing when the mark does not fit either.
std::string CutWithMark(const GlyphFont& font, const std::string& text, std::int32_t width)
{
    if (TextWidth(font, text) <= width)
        return text;
    if (TextWidth(font, kCutMark) > width)
        return std::string();
    return TrimRight(text.substr(0, LongestFit(font, text, width, kCutMark))) + kCutMark;
}

// `text` broken into two lines at `width`: after the last blank that leaves
// a first line that fits, else after the last character that fits. The
// second line may still be too wide.
std::vector<std::string> BreakInTwo(const GlyphFont& font, const std::string& text, std::int32_t width)
{
    std::size_t end = LongestFit(font, text, width, std::string());
    if (end == 0)
        end = CharacterLength(text, 0); // not one character fits: the second line is cut instead
    std::size_t cut = end;
    if (end < text.size() && text[end] != ' ') {
        const std::size_t blank = text.rfind(' ', end);
        if (blank != std::string::npos && blank > 0 && text.find_first_not_of(' ') < blank)
            cut = blank;
    }
    std::string first = TrimRight(text.substr(0, cut));
    const std::size_t rest = text.find_first_not_of(' ', cut);
    return {first, rest == std::string::npos ? std::string() : text.substr(rest)};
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

std::size_t CharacterLength(const std::string& text, std::size_t pos)
{
    if (pos >= text.size())
        return 0;
    const platform::Utf8CodePoint cp = platform::DecodeUtf8(text, pos);
    std::size_t length = cp.length;
    bool joined = cp.value == kZeroWidthJoiner;
    while (pos + length < text.size()) {
        const platform::Utf8CodePoint next = platform::DecodeUtf8(text, pos + length);
        if (!joined && !ExtendsCharacter(next.value))
            break;
        joined = next.value == kZeroWidthJoiner;
        length += next.length;
    }
    return length;
}

CellFit FitTableCell(Element& cell, const CellRoom& room, std::int32_t smallest)
{
    const std::string text = CellText(cell);
    const std::int32_t width = room.right - room.left;
    const std::int32_t ownAscent = TextAscent(cell.font);
    const std::int32_t ownHeight = TextHeight(cell.font);
    std::vector<std::string> lines{text};
    CellFit fit = CellFit::Kept;
    if (TextWidth(cell.font, text) > width) {
        fit = CellFit::Smaller;
        smallest = std::min(smallest, cell.font.pixelHeight);
        while (cell.font.pixelHeight > smallest && TextWidth(cell.font, text) > width)
            --cell.font.pixelHeight;
        if (TextWidth(cell.font, text) > width) {
            if (2 * TextHeight(cell.font) <= room.bottom - room.top) {
                fit = CellFit::TwoLines;
                lines = BreakInTwo(cell.font, text, width);
                if (TextWidth(cell.font, lines[1]) > width) {
                    lines[1] = CutWithMark(cell.font, lines[1], width);
                    fit = CellFit::Cut;
                }
            } else {
                fit = CellFit::Cut;
                lines = {CutWithMark(cell.font, text, width)};
            }
        }
    }

    cell.linePitch = 0;
    if (lines.size() == 2) {
        // two lines centred on the cell's own line, inside the room
        const std::int32_t pitch = TextHeight(cell.font);
        std::int32_t top = cell.top + ownHeight / 2 - pitch;
        top = std::max(room.top, std::min(top, room.bottom - 2 * pitch));
        cell.top = top;
        cell.linePitch = pitch;
        cell.height = 2 * pitch;
    } else {
        cell.top += ownAscent - TextAscent(cell.font);
    }

    if (cell.kind == ElementKind::Label) {
        cell.caption = lines.size() == 2 ? lines[0] + "\n" + lines[1] : lines[0];
        if (cell.autoSize && lines.size() == 1 && fit != CellFit::Cut)
            SetCaption(cell, cell.caption);
    } else {
        cell.lines = lines;
    }
    // a text that no longer lies in its designed place is aligned in the room
    const bool inside = cell.left >= room.left && cell.left + cell.width <= room.right;
    if (!inside || lines.size() == 2 || fit == CellFit::Cut) {
        cell.autoSize = false;
        cell.left = room.left;
        cell.width = width;
    }
    return fit;
}

std::int32_t LinePitch(const Element& cell) { return cell.linePitch > 0 ? cell.linePitch : kLineHeight; }

std::vector<std::string> PrintedLines(const Element& cell)
{
    if (cell.kind == ElementKind::Label)
        return SplitLines(cell.caption);
    std::vector<std::string> lines = WrappedLines(cell.font, cell.lines, cell.width);
    const std::int32_t pitch = LinePitch(cell);
    std::size_t shown = 0;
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
    const std::int32_t growth = newWidth - label.width;
    switch (label.align) {
    case Align::Left: break;
    case Align::Right: label.left -= growth; break;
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
