#pragma once
// One input for the check of a JPEG file's markers and scans that is made
// before a picture is decoded: the file's bytes as they are. Shared by the
// fuzzer and by the test that replays its corpus and every crash found.

#include <cstddef>
#include <cstdint>

// Reads the scans' layout and judges the file under a few bounds; aborts
// where the layout does not hold together or, for a small picture, where
// libjpeg begins more scans or walks more blocks than it counts, and where
// libjpeg decodes the picture to its end marker and its scans, their walk
// over the blocks or its keeping of the whole picture differ from it.
void RunJpegScanInput(const std::uint8_t* data, std::size_t size);

// What libjpeg alone makes of a small JPEG file (of at most 2^18 pixels):
// the scans it began and the blocks they walk, counted as the program's
// progress monitor counts them, and whether it decoded the file to its end
// marker without an error and without running out of data.
struct LibjpegScans {
    bool whole = false;
    int scans = 0;
    std::int64_t walks = 0;
};
LibjpegScans ScansLibjpegDecodes(const std::uint8_t* data, std::size_t size);
