// libFuzzer entry for the capture window's picture loading.

#include "CapturePictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunCapturePictureInput(data, size);
    return 0;
}
