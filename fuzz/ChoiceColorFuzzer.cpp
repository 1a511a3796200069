// libFuzzer entry for the colour selection list's binary reader.

#include "ChoiceColorFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunChoiceColorInput(data, size);
    return 0;
}
