// libFuzzer entry for the check of a JPEG file's markers and scans.

#include "JpegScanFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunJpegScanInput(data, size);
    return 0;
}
