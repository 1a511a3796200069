#pragma once
// One input for the program's side of the picture reader: an answer as a
// reader taken over by a crafted file might send it, taken as the program
// takes the reader's answers. Whatever it holds, nothing is read past it,
// and a picture is taken only whole and within the bound that was asked
// for, at a depth a record has; else the caller's record stays as it was.
// The first byte chooses the answer's kind (bit 0: a whole file, else
// ImageMagick's read), the next three the bound (its side, and its pixels
// in 256s) and four the file's length; the rest is the answer. Shared by
// the fuzzer and by the test that replays its corpus and every crash found.

#include <cstddef>
#include <cstdint>

void RunReaderAnswerInput(const std::uint8_t* data, std::size_t size);
