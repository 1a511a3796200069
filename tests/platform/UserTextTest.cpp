#include "platform/sys/UserText.h"

#include <gtest/gtest.h>

#include <string>

using platform::IsolateUserText;

namespace {

// U+2068 FIRST STRONG ISOLATE, U+2069 POP DIRECTIONAL ISOLATE.
const std::string FSI = "\u2068", PDI = "\u2069";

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
        {"Korean", "\uD55C\uAE00", FSI + "\uD55C\uAE00" + PDI},
        // A closing mark with no opening in the text would close ours.
        {"stray pop", "a\u2069\u202Eb", FSI + "a\u202Eb" + PDI},
        // An isolate the text leaves open is closed before ours.
        {"open isolate", "\u2067x", FSI + "\u2067x" + PDI + PDI},
        {"balanced isolate", "\u2066x\u2069y", FSI + "\u2066x\u2069y" + PDI},
        // A line break ends every isolate: ours closes before it and opens
        // again after it.
        {"line break", "\u2067a\nb", FSI + "\u2067a" + PDI + PDI + "\n" + FSI + "b" + PDI},
        {"paragraph separator", "a\u2029b", FSI + "a" + PDI + "\u2029" + FSI + "b" + PDI},
        // Bytes that are no UTF-8 stay as they are.
        {"bad byte", "a\xFF", FSI + "a\xFF" + PDI},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsolateUserText(c.typed), c.isolated) << c.name;
}

} // namespace
