#include "pictures/TextFit.h"

#include "platform/sys/Utf8.h"

#include <algorithm>

namespace {

// Code points that belong to the character before them: combining marks,
// joiners, variation selectors, the vowels and finals of a Hangul syllable
// written in jamo, tone and sound marks, emoji modifiers and tags. A small
// fixed rule rather than the toolkit's segmentation, so that the domain
// code that cuts, breaks and boxes characters needs no toolkit and every
// one of them agrees where a character ends.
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

FittedText FitText(const std::string& text, bool unbreakable, std::int32_t size, std::int32_t smallest,
                   std::int32_t width, std::int32_t height, const TextMeasure& measure)
{
    const Fitter fitter{measure, width};
    FittedText fitted{size, {text}, TextFit::Kept};
    if (fitter.widthAt(size, text) <= width)
        return fitted;
    fitted.fit = TextFit::Smaller;
    smallest = std::min(smallest, size);
    while (fitted.size > smallest && fitter.widthAt(fitted.size, text) > width)
        --fitted.size;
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
