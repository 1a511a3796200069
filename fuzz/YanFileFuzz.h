#pragma once
// One input for the designed-yarn reader: read into a record that holds a
// yarn of its own. A refused file must leave that record exactly as it was; a
// file that was read must write back to bytes that read and write again to
// the same bytes. Shared by the fuzzer and by the test that replays its
// corpus and every crash it found.

#include <cstddef>
#include <cstdint>

void RunYanFileInput(const std::uint8_t* data, std::size_t size);
