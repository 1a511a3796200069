/*
 * Converts a bar's chain links to and from the two lapping text notations and reads and writes
 * layer files. Reading splits the text into tokens, HorzTextTokens for the single-line edit and
 * HorzMemoTokens for the memo, turns each token into a and b with SplitPairToken, and ApplyTokens
 * cycles the pairs over the links. Lines of the course notation are read back by ScanInt.
 */
#include "lapping/LappingText.h"

#include "lapping/CodeArray.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeSave.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

constexpr std::size_t kTokenChars = 16;
constexpr std::size_t kSideChars = 7;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One "%d" of a formatted scan from `pos`: blanks, an optional sign, digits.
bool ScanInt(const std::string& text, std::size_t& pos, std::int32_t& value)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    std::size_t p = pos;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    if (p >= text.size() || !IsDigit(text[p]))
        return false;
    // from_chars takes a '-' but no '+'.
    const char* first = text.data() + (text[pos] == '+' ? p : pos);
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
    // An out-of-range value returns here with value untouched, though pos has already moved past
    // the blanks.
    if (ec != std::errc())
        return false;
    value = v;
    pos = static_cast<std::size_t>(end - text.data());
    return true;
}

// A '-' that starts a number: a digit follows and no digit comes before.
bool IsSign(const std::string& text, std::size_t i, bool afterDigit)
{
    return text[i] == '-' && !afterDigit && i + 1 < text.size() && IsDigit(text[i + 1]);
}

bool StartsNumber(const std::string& text, std::size_t i)
{
    return i < text.size() && (IsDigit(text[i]) || IsSign(text, i, false));
}

std::int32_t ReadSide(const std::string& side)
{
    const std::string s = side.substr(0, kSideChars);
    // A sign counts only at the front: "-12ab" reads -12, and "-" alone gives from_chars no digit
    // and stays 0. Seven characters keep every result within 32 bits.
    std::size_t digits = s.size() > 0 && s[0] == '-' ? 1 : 0;
    while (digits < s.size() && IsDigit(s[digits]))
        ++digits;
    std::int32_t v = 0;
    std::from_chars(s.data(), s.data() + digits, v); // leaves 0 without digits
    return v;
}

// Text without NUL bytes, in well-formed UTF-8 (no overlong forms, no
// surrogates, nothing beyond U+10FFFF).
bool IsLayerText(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c == 0)
            return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            // The narrowed second-byte ranges refuse overlong forms after E0 and F0, surrogates
            // after ED and code points past U+10FFFF after F4.
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // Fewer than more bytes follow the lead byte, so the sequence is cut off.
        if (n - i <= more)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (std::size_t k = 2; k <= more; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += more + 1;
    }
    return true;
}

bool ApplyTokens(const std::vector<std::string>& tokens, Kiv& bar)
{
    if (tokens.empty())
        return false;
    // Every token is split before any link is written, and SplitPairToken sets both sides on every
    // path, so the bar gets only whole pairs.
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i)
        SplitPairToken(tokens[i], pairs[i].first, pairs[i].second);
    for (std::size_t k = 0; k < bar.ChainLinks.size(); ++k) {
        // Two tokens over five links: links 0, 2 and 4 take the first pair, links 1 and 3 the
        // second.
        bar.ChainLinks[k].a = pairs[k % pairs.size()].first;
        bar.ChainLinks[k].b = pairs[k % pairs.size()].second;
    }
    return true;
}

} // namespace

std::string FormatVertLine(const ChainLink& link, std::int32_t course)
{
    std::string line = std::to_string(link.a) + " " + std::to_string(link.b);
    // "10 23" has 5 characters and gets 12 spaces; a part of 6 or more characters gets none.
    switch (line.size()) {
    case 3: line.append(16, ' '); break;
    case 4: line.append(14, ' '); break;
    case 5: line.append(12, ' '); break;
    default: break;
    }
    return line + "(" + std::to_string(course) + ")";
}

std::vector<std::string> FormatVertLines(const Kiv& bar)
{
    std::vector<std::string> lines;
    lines.reserve(bar.ChainLinks.size());
    for (std::size_t k = 0; k < bar.ChainLinks.size(); ++k)
        lines.push_back(FormatVertLine(bar.ChainLinks[k], static_cast<std::int32_t>(k + 1)));
    return lines;
}

void ApplyVertTextToBar(const std::vector<std::string>& lines, Kiv& bar)
{
    const std::size_t n = std::min(lines.size(), bar.ChainLinks.size());
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pos = 0;
        // b is read only after a was read; ScanInt writes a field only on success, so an
        // unreadable line keeps its old values.
        if (ScanInt(lines[k], pos, bar.ChainLinks[k].a))
            ScanInt(lines[k], pos, bar.ChainLinks[k].b);
    }
}

std::string FormatHorzText(const Kiv& bar)
{
    std::string text;
    for (const ChainLink& link : bar.ChainLinks)
        text += FormatUnitCode({link.a, link.b}) + " ";
    return text;
}

std::vector<std::string> HorzTextTokens(const std::string& text, std::size_t limit)
{
    std::vector<std::string> tokens;
    std::string token;
    for (std::size_t i = 0; i < text.size() && tokens.size() < limit; ++i) {
        const char c = text[i];
        if (IsDigit(c) || c == ',' || IsSign(text, i, i > 0 && IsDigit(text[i - 1]))) {
            token += c;
        } else if (!token.empty()) {
            tokens.push_back(std::move(token));
            token.clear();
        }
    }
    if (!token.empty() && tokens.size() < limit)
        tokens.push_back(std::move(token));
    return tokens;
}

std::vector<std::string> HorzMemoTokens(const std::string& text, std::size_t limit)
{
    // The scan keeps, separates or drops each character in turn; it stops one
    // character short of the end unless something was dropped already, so a
    // trailing character stays in its token only when nothing moved it up.
    std::vector<std::string> tokens;
    std::string token;
    bool dropped = false;
    auto push = [&] {
        if (!token.empty() && tokens.size() < limit)
            tokens.push_back(std::move(token));
        token.clear();
    };
    for (std::size_t i = 0; i < text.size() && tokens.size() < limit; ++i) {
        const char c = text[i];
        // Trace "10 23 ": the space at 2 precedes '2' and pushes "10", and the final space is not
        // examined and joins "23 ". In "12 x" the space is dropped, so the last 'x' is examined
        // and dropped too, giving "12"; "12x" gives "12x".
        const bool examined = i + 1 < text.size() || dropped;
        // Tests the token rather than the text, so in "12,-3" the '-' after the comma is a sign
        // and the token is "12,-3".
        const bool afterDigit = !token.empty() && IsDigit(token.back());
        if (!examined || IsDigit(c) || c == ',' || IsSign(text, i, afterDigit))
            token += c;
        else if (StartsNumber(text, i + 1))
            push();
        else
            dropped = true;
    }
    push();
    return tokens;
}

void SplitPairToken(const std::string& token, std::int32_t& a, std::int32_t& b)
{
    const std::string t = token.substr(0, kTokenChars);
    const std::size_t n = t.size();
    const std::size_t divider = t.rfind(',');
    // A comma at position 0 is no divider, so ",12" falls through to the length rules; "1,2,3"
    // divides at its last comma, a reading "1,2" as 1 and b as 3.
    if (divider != std::string::npos && divider >= 1) {
        a = ReadSide(t.substr(0, divider));
        b = ReadSide(t.substr(divider + 1));
        return;
    }
    if (n % 2 == 0) {
        a = ReadSide(t.substr(0, n / 2));
        b = ReadSide(t.substr(n / 2));
        return;
    }
    const std::size_t h = (n - 1) / 2;
    a = ReadSide(t.substr(0, h));
    b = ReadSide(t.substr(h));
    const std::int32_t a2 = ReadSide(t.substr(0, h + 1));
    const std::int32_t b2 = ReadSide(t.substr(h + 1));
    // "123": 1 and 23 differ by 22, 12 and 3 by 9, so 12-3 is kept.
    if (std::llabs(static_cast<long long>(a2) - b2) < std::llabs(static_cast<long long>(a) - b)) {
        a = a2;
        b = b2;
    }
}

bool ApplyHorzTextToBar(const std::string& text, Kiv& bar)
{
    // The course count is the token limit, so tokens beyond that many are never read.
    return ApplyTokens(HorzTextTokens(text, bar.ChainLinks.size()), bar);
}

bool ApplyHorzMemoTextToBar(const std::string& text, Kiv& bar)
{
    return ApplyTokens(HorzMemoTokens(text, bar.ChainLinks.size()), bar);
}

bool WriteLayFile(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return platform::WriteFileAtomically(path, text);
}

bool ReadLayFile(const std::string& path, std::vector<std::string>& lines)
{
    std::string text;
    const std::optional<std::int64_t> size = platform::FileSize(path);
    // The size is checked before the whole file is read, so an oversized file is never loaded.
    if (!platform::FileExists(path) || !size || *size > kMaxLayFileBytes || !platform::ReadWholeFile(path, text)
        || !IsLayerText(text))
        return false;
    std::vector<std::string> read;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        read.push_back(text.substr(start, end - start));
        // CR LF counts as one break: "a\r\n\r\nb" gives "a", "" and "b".
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    lines = std::move(read);
    return true;
}
