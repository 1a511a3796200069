#pragma once
// One input for the yarn record reader (a .yn yarn file holds one record from
// its first byte): read into a yarn that holds values of its own. A refused
// record must leave that yarn exactly as it was; a record that was read must
// write back to bytes that read and write again to the same bytes. Shared by
// the fuzzer and by the test that replays its corpus and every crash it found.

#include <cstddef>
#include <cstdint>

void RunYarnRecordInput(const std::uint8_t* data, std::size_t size);
