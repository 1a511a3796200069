#include "pictures/TextFit.h"

#include "platform/sys/Utf8.h"

#include <utf8proc.h>

#include <algorithm>
#include <optional>

namespace {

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

std::string TrimRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

struct Fitter {
    const TextMeasure& measure;
    std::int32_t width;

    std::int32_t widthAt(std::int32_t size, const std::string& text) const
    {
        return text.empty() ? 0 : measure.width(size, text);
    }

    // The longest start of `text`, cut on a character's end, that is at most
    // `width` wide (with `tail` behind it); its length in bytes.
    std::size_t longestFit(std::int32_t size, const std::string& text, const std::string& tail) const
    {
        const std::vector<std::size_t> places = CutPlaces(text);
        std::size_t lo = 0, hi = places.size() - 1; // places[lo] fits (the empty start always counts)
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (widthAt(size, TrimRight(text.substr(0, places[mid])) + tail) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        return places[lo];
    }

    // `text` kept at `size` where it fits, else set smaller: at the largest
    // size down to `smallest` at which it fits, or at `smallest` (or `size`
    // when that is smaller) where it fits at none.
    FittedText smallerToFit(std::int32_t size, std::int32_t smallest, const std::string& text) const
    {
        FittedText fitted{size, {text}, TextFit::Kept};
        if (widthAt(size, text) <= width)
            return fitted;
        fitted.fit = TextFit::Smaller;
        smallest = std::min(smallest, size);
        while (fitted.size > smallest && widthAt(fitted.size, text) > width)
            --fitted.size;
        return fitted;
    }

    // The size, `size` or below it down to 1, at which `text` fits; 0 when
    // it fits at none.
    std::int32_t sizeFor(std::int32_t size, const std::string& text) const
    {
        while (size > 0 && widthAt(size, text) > width)
            --size;
        return size;
    }

    // `text` cut at the width with the mark behind what is kept, only the
    // mark when no character fits before it; the mark set smaller where it
    // does not fit at `size`, nothing where it fits at no size.
    std::string cutWithMark(std::int32_t& size, const std::string& text) const
    {
        if (widthAt(size, text) <= width)
            return text;
        if (widthAt(size, kCutMark) > width) {
            size = std::max<std::int32_t>(1, sizeFor(size, kCutMark));
            return widthAt(size, kCutMark) <= width ? std::string(kCutMark) : std::string();
        }
        return TrimRight(text.substr(0, longestFit(size, text, kCutMark))) + kCutMark;
    }

    // `before`, `part` with the mark in place of characters of its middle,
    // and `after`: the most characters of `part` that leave the line within
    // the width, its start and its end kept in equal shares (the start one
    // more). None when not even the mark alone fits between the two.
    std::optional<std::string> elideMiddle(std::int32_t size, const std::string& before, const std::string& part,
                                           const std::string& after) const
    {
        const std::vector<std::size_t> places = CutPlaces(part);
        const std::size_t count = places.size() - 1;
        const auto line = [&](std::size_t kept) {
            const std::size_t head = (kept + 1) / 2, tail = kept / 2;
            return before + part.substr(0, places[head]) + kCutMark + part.substr(places[count - tail]) + after;
        };
        if (widthAt(size, line(0)) > width)
            return std::nullopt;
        std::size_t lo = 0, hi = count > 0 ? count - 1 : 0; // line(lo) fits; a character at least is left out
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (widthAt(size, line(mid)) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        return line(lo);
    }

    // A run of "#" across the width; set smaller where not one fits.
    std::string hashes(std::int32_t& size) const
    {
        const std::string one(1, kNumberOverflow);
        if (widthAt(size, one) > width) {
            size = std::max<std::int32_t>(1, sizeFor(size, one));
            if (widthAt(size, one) > width)
                return std::string();
        }
        std::string run = one; // no wider than the box, whatever the glyphs measure
        while (run.size() < static_cast<std::size_t>(width) && widthAt(size, run + one) <= width)
            run += one;
        return run;
    }

    // `text` broken into two lines: after the last blank that leaves a
    // first line that fits, else after the last character that fits. None
    // when not one character fits the width. The second line may still be
    // too wide.
    std::vector<std::string> breakInTwo(std::int32_t size, const std::string& text) const
    {
        const std::size_t end = longestFit(size, text, std::string());
        if (end == 0)
            return {};
        std::size_t cut = end;
        if (end < text.size() && text[end] != ' ') {
            const std::size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > 0 && text.find_first_not_of(' ') < blank)
                cut = blank;
        }
        const std::size_t rest = text.find_first_not_of(' ', cut);
        return {TrimRight(text.substr(0, cut)), rest == std::string::npos ? std::string() : text.substr(rest)};
    }
};

} // namespace

std::size_t CharacterLength(const std::string& text, std::size_t pos)
{
    if (pos >= text.size())
        return 0;
    const platform::Utf8CodePoint first = platform::DecodeUtf8(text, pos);
    if (first.value == platform::kNoCodePoint)
        return first.length;
    // The extended grapheme clusters of Unicode's text segmentation, as
    // utf8proc tells where they break: the state carries what a pair of
    // regional indicators (a flag) and a joined emoji sequence need.
    utf8proc_int32_t state = 0;
    auto before = static_cast<utf8proc_int32_t>(first.value);
    std::size_t length = first.length;
    while (pos + length < text.size()) {
        const platform::Utf8CodePoint next = platform::DecodeUtf8(text, pos + length);
        if (next.value == platform::kNoCodePoint)
            break;
        const auto after = static_cast<utf8proc_int32_t>(next.value);
        if (utf8proc_grapheme_break_stateful(before, after, &state))
            break;
        before = after;
        length += next.length;
    }
    return length;
}

std::vector<std::string> Characters(const std::string& text, std::size_t most)
{
    std::vector<std::string> out;
    for (std::size_t pos = 0; pos < text.size() && out.size() < most;) {
        const std::size_t n = CharacterLength(text, pos);
        out.push_back(text.substr(pos, n));
        pos += n;
    }
    return out;
}

FittedText FitText(const std::string& given, bool unbreakable, std::int32_t size, std::int32_t smallest,
                   std::int32_t width, std::int32_t height, const TextMeasure& measure)
{
    const Fitter fitter{measure, width};
    if (fitter.widthAt(size, given) <= width)
        return {size, {given}, TextFit::Kept};
    // Blanks at the end print nothing: a text that does not fit with them is
    // measured without them, as every cut and break drops them too.
    const std::string text = TrimRight(given);
    FittedText fitted = fitter.smallerToFit(size, smallest, text);
    if (fitter.widthAt(fitted.size, text) <= width)
        return fitted;
    if (unbreakable) {
        fitted.fit = TextFit::Hashes;
        fitted.lines = {fitter.hashes(fitted.size)};
        return fitted;
    }
    if (2 * measure.lineHeight(fitted.size) <= height) {
        std::vector<std::string> lines = fitter.breakInTwo(fitted.size, text);
        if (!lines.empty()) {
            fitted.fit = TextFit::TwoLines;
            if (fitter.widthAt(fitted.size, lines[1]) > width) {
                fitted.fit = TextFit::Cut;
                std::int32_t markSize = fitted.size;
                lines[1] = fitter.cutWithMark(markSize, lines[1]);
                if (markSize != fitted.size)
                    lines.clear(); // not even the mark fits beside the line: one line, cut
            }
            if (!lines.empty()) {
                fitted.lines = std::move(lines);
                return fitted;
            }
        }
    }
    fitted.fit = TextFit::Cut;
    fitted.lines = {fitter.cutWithMark(fitted.size, text)};
    return fitted;
}

FittedText FitPathLine(const std::string& before, const std::string& path, const std::string& after,
                       std::int32_t size, std::int32_t smallest, std::int32_t width, const TextMeasure& measure)
{
    const Fitter fitter{measure, width};
    const std::string whole = before + path + after;
    FittedText fitted = fitter.smallerToFit(size, smallest, whole);
    if (fitter.widthAt(fitted.size, whole) <= width)
        return fitted;
    fitted.fit = TextFit::Cut;
    // The mark stands for folders in the middle of the path, the file's name
    // kept whole; a name too long even alone loses the middle of the path.
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::optional<std::string> line;
    if (nameStart > 0)
        line = fitter.elideMiddle(fitted.size, before, path.substr(0, nameStart), path.substr(nameStart) + after);
    if (!line)
        line = fitter.elideMiddle(fitted.size, before, path, after);
    if (!line) {
        // not even the mark between the two at the floor: smaller still
        const std::string least = before + kCutMark + after;
        fitted.size = std::max<std::int32_t>(1, fitter.sizeFor(fitted.size, least));
        line = fitter.widthAt(fitted.size, least) <= width ? least : std::string();
    }
    fitted.lines = {*line};
    return fitted;
}
