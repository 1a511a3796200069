// libFuzzer entry for the yarn record reader (.yn yarn files).

#include "YarnRecordFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunYarnRecordInput(data, size);
    return 0;
}
