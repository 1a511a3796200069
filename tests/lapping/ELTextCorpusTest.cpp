// Replays the EL notation fuzzer's seed corpus and every crash it has found,
// so that reading, expanding and searching stay within the course limit on
// them without fuzzing.

#include "../../fuzz/ELTextFuzz.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(ELTextCorpusTest, SeedsAndFoundCrashesStayWithinTheLimits)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(LV_EL_TEXT_FUZZ_DIR, RunELTextInput), 10);
}

// Inputs at the limits, built here rather than stored: a text one character
// over the longest a design needs, and a megabyte of codes.
TEST(ELTextCorpusTest, LongInputsAreRefusedWithoutHarm)
{
    for (const std::string& text : {std::string(160001, '1'), std::string(1 << 20, '(') + ") * 2500",
                                     std::string(160000, '1')}) {
        RunELTextInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
}

} // namespace
