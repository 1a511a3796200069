#pragma once
// Pictures from outside read by ImageMagick in a process of its own.
//
// ImageMagick's readers have expanded a few bytes of a file far beyond what
// it holds, and crashed on others, one format after another; no filter in
// front of them can know the next such file. So every read of a file
// through ImageMagick (the read of its size too) runs in the reader program
// (lorvane-picture-reader, built with the program and lying beside it),
// started for that read under hard limits (LimitedChild.h): memory enough
// for the largest real picture within the caller's bound (and for what a
// JPEG's decode keeps of the picture in its file), and processor time
// three times what such a picture has taken on a loaded machine (and for a
// JPEG, what its coding costs by its header); the clock
// ends only a reader that has stopped working, however busy the machine.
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
// A picture file the user picks is read there whole, whatever its format
// (bitmaps and JPEG through our own codecs too, as imagefile::decode reads
// them), and the reader opens, measures and reads it itself, before it
// enters its filter: the program never opens the file, so that a file on a
// slow or hung source never holds the windows (nor leaves the program a
// descriptor whose close would wait on that source), and it never holds
// the file nor parses a byte of it beyond the first few that tell its
// format.
//
// The request for ImageMagick's read, on the child's standard input:
// "LVPR", the format's name (a byte of its length, then the name), the
// bound (side, run-length rule, pixels, reduced rows, carried and uncarried
// pixels: 32 and 64 bits), the file's length (64 bits) and its bytes. The
// answer, on its standard output: "LVPA", a byte 1 when decoded, the source
// depth (a byte), the width and height (32 bits), then for a decoded
// picture its rows from the top, 3 bytes a pixel (blue, green, red) and no
// padding. Integers are little-endian. The reader exits 0 after a whole answer.
//
// The request for a picked file: "LVPP", the bound as above, the path's
// length (32 bits) and the path. The reader opens the file (a regular file
// alone; it ends without a word when it cannot) and tells what it found:
// "LVPM", the file's size (64 bits), the length of its first bytes (16 bits:
// the size, up to 1,024) and those bytes. The program answers a byte 1 to
// have it read on (the reader ends at anything else); the reader reads the
// rest of the size it measured, a byte 1 told for each piece of 64 KiB it
// read (a byte 0, and its end, where the file fails or ends first), closes
// the file and answers: "LVPB", the outcome (0 loaded, 1 too large, 2
// cannot be read), the file's depth (a byte), its width and height (32
// bits); for a loaded file then the picture's depth (1, 8 or 24), width and
// height (32 bits), for a depth of 8 or less its 256 palette entries (blue,
// green, red, 0), and its rows from the top, each (width x depth + 7) / 8
// bytes with no padding.

#include "platform/sys/LimitedChild.h"
#include "pictures/ImageFile.h"
#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"
#include "pictures/MagickCodec.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace magick {

// Reads in this process instead, as the reader program itself does, and
// the fuzzers, which run what it runs.
void readInThisProcess(bool inThisProcess);
bool readsInThisProcess();

// The read through the reader program.
ReadResult readInReaderProcess(const std::uint8_t* data, std::size_t size, const std::string& format,
                               const imaging::FileBound& bound, ImageRecord& record);

// Whether a picked file of `fileBytes` bytes whose first bytes are `head`
// is read on: the caller's look at its kind and its size.
using PickedFileCheck =
    std::function<bool(const std::uint8_t* head, std::size_t headBytes, std::uint64_t fileBytes)>;

// What a picked file's decode costs. `most`, for any file the caller
// takes, is what the reader starts with; `of`, for the file whose size and
// first bytes were told, what it is held to before it reads on (never more
// than `most`; nothing without it).
struct PickedFileCosts {
    imagefile::DecodeCost most;
    std::function<imagefile::DecodeCost(const std::uint8_t* head, std::size_t headBytes, std::uint64_t fileBytes)> of;
};

// A picture file the user picked, decoded as imagefile::decode decodes it,
// by the reader process, which opens, measures and reads it itself: its
// first bytes (up to imagefile::kHeadBytes) and its size go to `check`
// before any more of it is read (a file of more than `mostBytes` bytes,
// the most the caller takes of any kind, is refused before), and the
// reader, started within the limits of a file of `mostBytes` and the
// `costs`' most, is held to the limits of the file's size and what its
// decode costs before it reads on. Every byte that comes
// of the file is progress, so a slow source is read however long it
// takes, while one that gives nothing for the source's stall time
// (pickedFileLimits) ends the read. The record and the facts are as
// imagefile::decode leaves them; anything the reader does wrong leaves them
// so too, and is Unreadable. Where reads are kept in this process, the
// file is read and decoded here.
imagefile::LoadResult readPickedFile(const std::string& path, const PickedFileCheck& check, std::uint64_t mostBytes,
                                     const imaging::FileBound& bound, ImageRecord& record,
                                     imagefile::FileFacts& facts, const PickedFileCosts& costs = {});

// An answer of the reader held in memory, taken as one from the reader is,
// for the fuzzers: a read of a file of `fileBytes` within the bound, through
// ImageMagick or of a whole file.
ReadResult takeAnswer(const std::uint8_t* answer, std::size_t size, std::size_t fileBytes,
                      const imaging::FileBound& bound, ImageRecord& record);
imagefile::LoadResult takeFileAnswer(const std::uint8_t* answer, std::size_t size, std::uint64_t fileBytes,
                                     const imaging::FileBound& bound, ImageRecord& record,
                                     imagefile::FileFacts& facts);

// The limits of the reader process for a read within the bound of a file
// of `fileBytes`: memory and processor time for the largest picture of the
// bound and for the file's bytes, memory and time for what its `decode`
// costs besides, the stall time of its work, and the backstop.
platform::ChildLimits readerLimits(const imaging::FileBound& bound, std::size_t fileBytes,
                                   const imagefile::DecodeCost& decode = {});
// Those of a reader that reads a picked file itself: besides, the longer
// stall time of the file's source until its request ends.
platform::ChildLimits pickedFileLimits(const imaging::FileBound& bound, std::size_t fileBytes,
                                       const imagefile::DecodeCost& decode = {});
// The reader's memory for a picture of `pixels` pixels: what its limit
// gives besides the file's bytes, which it holds twice (its request and
// ImageMagick's copy).
std::uint64_t readerPictureRoom(std::int64_t pixels);

// The reader program's work: reads one request from `in`, reads the
// picture in this process, under the system-call filter, and answers on
// `out`. Its exit code: 0 after a whole answer, 2 for a request it cannot
// take or where the filter cannot be entered.
int serveReadRequest(int in, int out);

// For tests: the reader program started (empty: the one beside the
// program), and limits for every read instead of each read's own (null).
void useReaderProgram(const std::string& path);
void limitReaderProcess(const platform::ChildLimits* limits);
// For tests: called in the reader process right before it decodes what it
// was sent, whichever the request; null for none.
using DecodeProbe = void (*)();
void probeDecodes(DecodeProbe probe);

} // namespace magick
