#include "platform/sys/UserText.h"

#include "platform/sys/Utf8.h"

#include <gtest/gtest.h>

#include <string>

using platform::IsolateUserText;

namespace {

// U+200E LEFT-TO-RIGHT MARK and U+2068 FIRST STRONG ISOLATE open the text,
// U+2069 POP DIRECTIONAL ISOLATE closes it.
const std::string FSI = "\u200E\u2068", PDI = "\u2069";
const std::string BAD = "\uFFFD"; // what a byte that is no UTF-8 becomes

// Reads `shown` as a display's decoder would: false when a byte is no UTF-8
// or when an isolate is closed that was not opened, or left open, within a
// line.
bool balanced(const std::string& shown)
{
    int open = 0;
    for (std::size_t pos = 0; pos < shown.size();) {
        const platform::Utf8CodePoint cp = platform::DecodeUtf8(shown, pos);
        if (cp.value == platform::kNoCodePoint)
            return false;
        pos += cp.length;
        if (cp.value >= 0x2066 && cp.value <= 0x2068)
            ++open;
        else if (cp.value == 0x2069 && --open < 0)
            return false;
        else if (cp.value == '\n' || cp.value == '\r' || cp.value == 0x2029) {
            if (open != 0)
                return false;
        }
    }
    return open == 0;
}

TEST(UserText, IsolateUserTextLetsNothingOut)
{
    const struct {
        const char* name;
        std::string typed;
        std::string isolated;
    } cases[] = {
        {"empty", "", FSI + PDI},
        {"plain", "12x", FSI + "12x" + PDI},
        {"mark and override", "\u200F\u202ERTL", FSI + "\u200F\u202ERTL" + PDI},
        {"Hebrew", "\u05E9\u05DC\u05D5\u05DD", FSI + "\u05E9\u05DC\u05D5\u05DD" + PDI},
        {"Korean", "\uD55C\uAE00", FSI + "\uD55C\uAE00" + PDI},
        // A closing mark with no opening in the text would close ours.
        {"stray pop", "a\u2069\u202Eb", FSI + "a\u202Eb" + PDI},
        // An isolate the text leaves open is closed before ours.
        {"open isolate", "\u2067x", FSI + "\u2067x" + PDI + PDI},
        {"balanced isolate", "\u2066x\u2069y", FSI + "\u2066x\u2069y" + PDI},
        // A line break ends every isolate: ours closes before it and opens
        // again after it, with the mark that gives the line its direction.
        {"line break", "\u2067a\nb", FSI + "\u2067a" + PDI + PDI + "\n" + FSI + "b" + PDI},
        {"line begins right to left", "a\n\u05D0", FSI + "a" + PDI + "\n" + FSI + "\u05D0" + PDI},
        {"paragraph separator", "a\u2029b", FSI + "a" + PDI + "\u2029" + FSI + "b" + PDI},
        // Bytes that are no UTF-8 are shown as U+FFFD, one for each byte.
        {"bad byte", "a\xFF", FSI + "a" + BAD + PDI},
        {"cut short at the end", "a\xE2\x81", FSI + "a" + BAD + BAD + PDI},
        // With the stray U+2069 between them dropped, the bytes around it
        // would make a new U+2069 (E2 81 + A9), which would close ours and
        // let the override after it turn the program's words around.
        {"bytes around a dropped pop", "\xE2\x81\xE2\x81\xA9\xA9\u202Eb",
         FSI + BAD + BAD + BAD + "\u202Eb" + PDI},
        // ... or a new U+2067 RIGHT-TO-LEFT ISOLATE (E2 81 + A7), which ours
        // would then close in its stead.
        {"bytes around a dropped pop make an opener", "\xE2\x81\xE2\x81\xA9\xA7x",
         FSI + BAD + BAD + BAD + "x" + PDI},
        {"lone follow bytes", "\x81\xA9", FSI + BAD + BAD + PDI},
    };
    for (const auto& c : cases) {
        const std::string isolated = IsolateUserText(c.typed);
        EXPECT_EQ(isolated, c.isolated) << c.name;
        EXPECT_TRUE(balanced(isolated)) << c.name;
    }
}

} // namespace
