#pragma once
// One input for the production logo's loading, which reads the formats
// through ImageMagick (PNG, TIFF, PICT, PSD, PCX, Targa, Sun raster) besides
// bitmaps and JPEG: a first byte that names the file (its extension tells
// Targa and PICT, which have no signature), then the file's bytes. Shared
// by the fuzzer and by the test that replays its corpus and every crash
// found.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

void RunLogoPictureInput(const std::uint8_t* data, std::size_t size);

// An input for a file's bytes read under a name with `extension` (one of
// "png", "tif", "psd", "pcx", "tga", "pct", "ras", "bmp", "jpg").
std::vector<std::uint8_t> LogoPictureInput(const std::string& extension, const std::vector<std::uint8_t>& file);
