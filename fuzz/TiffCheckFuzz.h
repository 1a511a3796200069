#pragma once
// One input for the TIFF check that stands before ImageMagick's TIFF reader:
// a TIFF file's bytes, judged by the check and read by libtiff as
// ImageMagick has it read them. What the check lets through, libtiff must
// read as the check judged it: a file the check finds not compressed as JPEG
// is not JPEG to libtiff, one it finds sequential JPEG is JPEG to libtiff,
// and every strip or tile libtiff would hand to libjpeg is a sequential
// JPEG sharing no byte with another. Shared by the fuzzer and by the test that replays its corpus and
// every crash found.

#include <cstddef>
#include <cstdint>

void RunTiffCheckInput(const std::uint8_t* data, std::size_t size);
