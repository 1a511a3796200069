// libFuzzer entry for the palette file reader.

#include "PaletteFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunPaletteFileInput(data, size);
    return 0;
}
