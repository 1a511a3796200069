#pragma once
// One input for the check of a JPEG file's markers and scans that is made
// before a picture is decoded: the file's bytes as they are. Shared by the
// fuzzer and by the test that replays its corpus and every crash found.

#include <cstddef>
#include <cstdint>

// Reads the scans' layout and judges the file under a few bounds; aborts
// where the layout does not hold together or, for a small picture that
// libjpeg decodes to its end marker, where libjpeg's scans, their walk over
// the blocks or its keeping of the whole picture differ from it.
void RunJpegScanInput(const std::uint8_t* data, std::size_t size);
