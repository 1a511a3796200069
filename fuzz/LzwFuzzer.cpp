// libFuzzer entry for the LZW decoder.

#include "LzwFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunLzwInput(data, size);
    return 0;
}
