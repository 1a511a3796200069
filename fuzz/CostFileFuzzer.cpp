// libFuzzer entry for the cost file reader.

#include "CostFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunCostFileInput(data, size);
    return 0;
}
