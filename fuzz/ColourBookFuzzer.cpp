// libFuzzer entry for the colour book readers.

#include "ColourBookFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunColourBookInput(data, size);
    return 0;
}
