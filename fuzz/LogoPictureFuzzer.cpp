// libFuzzer entry for the production logo's loading.

#include "LogoPictureFuzz.h"

#include "pictures/PictureReader.h"

// ImageMagick reads here, as it does in the reader program, so that the
// fuzzer sees what it does with each input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    magick::readInThisProcess(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunLogoPictureInput(data, size);
    return 0;
}
