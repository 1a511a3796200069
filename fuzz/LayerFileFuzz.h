#pragma once
// One input for the layer-file reader: read into a view that has layers of
// its own. A refused stack must leave those layers exactly as they were; a
// stack that was read must keep the view's rules and write back to bytes that
// read and write again to the same bytes. Shared by the fuzzer and by the test
// that replays its corpus and every crash it found.

#include <cstddef>
#include <cstdint>

void RunLayerFileInput(const std::uint8_t* data, std::size_t size);
