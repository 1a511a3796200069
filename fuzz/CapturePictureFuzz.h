#pragma once
// One input for the capture window's picture loading: a first byte that
// names the reader (even: bitmap, odd: JPEG, as the open dialog's filter
// does), then the file's bytes. Shared by the fuzzer and by the test that
// replays its corpus and every crash found.

#include <cstddef>
#include <cstdint>
#include <vector>

void RunCapturePictureInput(const std::uint8_t* data, std::size_t size);

// An input for a file's bytes read with the bitmap (false) or JPEG (true) reader.
std::vector<std::uint8_t> CapturePictureInput(bool jpeg, const std::vector<std::uint8_t>& file);
