// libFuzzer entry for the page-layout colour book (.pcl) reader.

#include "UclFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunPclFileInput(data, size);
    return 0;
}
