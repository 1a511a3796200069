// libFuzzer entry for the design-file readers.

#include "DesignFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunDesignFileInput(data, size);
    return 0;
}
