// libFuzzer entry for the layer-file reader.

#include "LayerFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunLayerFileInput(data, size);
    return 0;
}
