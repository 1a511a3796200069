#pragma once
// One input for the colour record readers. The first byte chooses the form
// (bit 0: full records, bit 1: with tag blocks); the rest is a stream of
// records read one after another until one fails. Shared by the fuzzer and by
// the test that replays its corpus and every crash it found.

#include <cstddef>
#include <cstdint>

void RunColorRecordInput(const std::uint8_t* data, std::size_t size);
