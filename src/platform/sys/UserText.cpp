#include "platform/sys/UserText.h"

#include "platform/sys/Utf8.h"

namespace platform {

namespace {

// Every language the program speaks is written left to right. The mark
// before each isolate is a strong letter of that direction outside the
// isolate: a paragraph that begins with the user's text still takes the
// program's direction, also where the toolkit seeks the paragraph's first
// strong letter inside the isolate (Qt 6.4's labels do) and in the window
// manager's titles.
constexpr std::string_view kOpening = "\u200E\u2068"; // LEFT-TO-RIGHT MARK, FIRST STRONG ISOLATE
constexpr std::string_view kPopIsolate = "\u2069";
// What stands for bytes that are no UTF-8: kept as they are, they could
// join the bytes around them into a character the text did not hold (an
// U+2069 beside a dropped one, or an isolate opener), which the display's
// decoder would read.
constexpr std::string_view kReplacement = "\uFFFD";

bool opensIsolate(char32_t c) { return c >= 0x2066 && c <= 0x2068; } // LRI, RLI, FSI

// Paragraph separators: the bidirectional algorithm starts afresh after
// each, so no isolate reaches past one.
bool endsParagraph(char32_t c)
{
    return c == 0x0A || c == 0x0D || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2029;
}

} // namespace

std::string IsolateUserText(std::string_view text)
{
    std::string out(kOpening);
    out.reserve(text.size() + 8);
    int open = 0; // isolates the text opened and has not closed
    const auto closeAll = [&] {
        for (; open > 0; --open)
            out += kPopIsolate;
        out += kPopIsolate;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8CodePoint cp = DecodeUtf8(text, pos);
        const std::string_view bytes = cp.value == kNoCodePoint ? kReplacement : text.substr(pos, cp.length);
        pos += cp.length;
        if (endsParagraph(cp.value)) {
            closeAll();
            out += bytes;
            out += kOpening;
            continue;
        }
        if (cp.value == 0x2069) {
            if (open == 0)
                continue;
            --open;
        } else if (opensIsolate(cp.value)) {
            ++open;
        }
        out += bytes;
    }
    closeAll();
    return out;
}

} // namespace platform
