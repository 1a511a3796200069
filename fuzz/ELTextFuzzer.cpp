// libFuzzer entry for the EL notation.

#include "ELTextFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunELTextInput(data, size);
    return 0;
}
