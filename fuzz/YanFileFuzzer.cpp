// libFuzzer entry for the designed-yarn reader.

#include "YanFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunYanFileInput(data, size);
    return 0;
}
