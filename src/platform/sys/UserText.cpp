#include "platform/sys/UserText.h"

#include "platform/sys/Utf8.h"

namespace platform {

namespace {

constexpr std::string_view kFirstStrongIsolate = "\u2068";
constexpr std::string_view kPopIsolate = "\u2069";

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
    std::string out(kFirstStrongIsolate);
    out.reserve(text.size() + 8);
    int open = 0; // isolates the text opened and has not closed
    const auto closeAll = [&] {
        for (; open > 0; --open)
            out += kPopIsolate;
        out += kPopIsolate;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8CodePoint cp = DecodeUtf8(text, pos);
        const std::string_view bytes = text.substr(pos, cp.length);
        pos += cp.length;
        if (endsParagraph(cp.value)) {
            closeAll();
            out += bytes;
            out += kFirstStrongIsolate;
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
