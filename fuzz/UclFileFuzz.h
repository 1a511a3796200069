#pragma once
// One input for the user colour library (.ucl) reader and one for the
// page-layout colour book (.pcl) reader: the bytes of a file. Shared by the
// fuzzers and by the test that replays their corpora and every crash found.

#include <cstddef>
#include <cstdint>

void RunUclFileInput(const std::uint8_t* data, std::size_t size);
void RunPclFileInput(const std::uint8_t* data, std::size_t size);
