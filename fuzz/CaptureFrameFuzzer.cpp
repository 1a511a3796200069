// libFuzzer entry for the video frame conversion.

#include "CaptureFrameFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunCaptureFrameInput(data, size);
    return 0;
}
