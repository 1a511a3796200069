// libFuzzer entry for the user colour library (.ucl) reader.

#include "UclFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunUclFileInput(data, size);
    return 0;
}
