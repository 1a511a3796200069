// libFuzzer entry for the TIFF check, compared with libtiff's reading.

#include "TiffCheckFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunTiffCheckInput(data, size);
    return 0;
}
