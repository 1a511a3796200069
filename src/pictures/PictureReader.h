#pragma once
// Pictures from outside read by ImageMagick in a process of its own.
//
// ImageMagick's readers have expanded a few bytes of a file far beyond what
// it holds, and crashed on others, one format after another; no filter in
// front of them can know the next such file. So every read of a file
// through ImageMagick (the read of its size too) runs in the reader program
// (lorvane-picture-reader, built with the program and lying beside it),
// started for that read under hard limits (LimitedChild.h): memory enough
// for the largest real picture within the caller's bound, processor time and
// a deadline a few seconds past what such a picture takes on a slow machine.
// Once it has its request, and ImageMagick has loaded all a read needs from
// outside (MagickCodec.h), it enters a system-call filter
// (SystemCallFilter.h): a picture that takes it over reaches nothing but its
// socket, its memory and the clock, and a call outside the filter ends it. A
// reader that cannot enter the filter reads nothing. It sends back the
// picture; the program checks the size it claims against
// the bound it asked for before it takes a pixel. A read that passes a limit,
// dies by a signal or answers anything malformed is a file that cannot be
// read; so is one when the reader program is missing or cannot start. While
// it works the windows go on painting (BusyWait.h).
//
// The request, on the child's standard input: "LVPR", the format's name (a
// byte of its length, then the name), the bound (side, run-length rule,
// pixels, reduced rows, carried and uncarried pixels: 32 and 64 bits), the
// file's length (64 bits) and its bytes. The answer, on its standard output:
// "LVPA", a byte 1 when decoded, the source depth (a byte), the width and
// height (32 bits), then for a decoded picture its rows from the top, 3
// bytes a pixel (blue, green, red) and no padding. Integers are
// little-endian. The reader exits 0 after a whole answer.

#include "platform/sys/LimitedChild.h"
#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"
#include "pictures/MagickCodec.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace magick {

// Reads in this process instead, as the reader program itself does, and
// the fuzzers, which run what it runs.
void readInThisProcess(bool inThisProcess);
bool readsInThisProcess();

// The read through the reader program.
ReadResult readInReaderProcess(const std::uint8_t* data, std::size_t size, const std::string& format,
                               const imaging::FileBound& bound, ImageRecord& record);

// The limits of the reader process for a read within the bound of a file
// of `fileBytes`.
platform::ChildLimits readerLimits(const imaging::FileBound& bound, std::size_t fileBytes);

// The reader program's work: reads one request from `in`, reads the
// picture in this process, under the system-call filter, and answers on
// `out`. Its exit code: 0 after a whole answer, 2 for a request it cannot
// take or where the filter cannot be entered.
int serveReadRequest(int in, int out);

// For tests: the reader program started (empty: the one beside the
// program), and limits for every read instead of each read's own (null).
void useReaderProgram(const std::string& path);
void limitReaderProcess(const platform::ChildLimits* limits);

} // namespace magick
