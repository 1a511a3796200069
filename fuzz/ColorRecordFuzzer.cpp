// libFuzzer entry for the colour record readers.

#include "ColorRecordFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunColorRecordInput(data, size);
    return 0;
}
