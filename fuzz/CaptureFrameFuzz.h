#pragma once
// One input for the video frame conversion: eight bytes of claimed format
// (pixel kind, width, height, row length), then the frame's bytes. Shared by
// the fuzzer and by the test that replays its corpus and every crash found.

#include <cstddef>
#include <cstdint>
#include <vector>

void RunCaptureFrameInput(const std::uint8_t* data, std::size_t size);

// The eight header bytes for a claimed format.
std::vector<std::uint8_t> CaptureFrameHeader(int pixels, int width, int height, int bytesPerLine);
