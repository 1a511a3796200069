// libFuzzer entry for the production logo's loading.

#include "LogoPictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunLogoPictureInput(data, size);
    return 0;
}
