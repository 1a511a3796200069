// libFuzzer entry for the program's taking of the picture reader's answers.

#include "ReaderAnswerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunReaderAnswerInput(data, size);
    return 0;
}
