#pragma once
// One input for the colour book readers: a first byte choosing the book (0
// DV standard, 1 DV textile, 2 PANTONE 1000, 3 PANTONE textile, by its value
// modulo 4), then the bytes of a book file. Shared by the fuzzer and by the
// test that replays its corpus and every crash it found.

#include <cstddef>
#include <cstdint>

void RunColourBookInput(const std::uint8_t* data, std::size_t size);
