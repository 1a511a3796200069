#pragma once
// The simulation picture section of a design file. It has no version of its
// own; the file version decides its layout:
//   u8 present (0: no picture and nothing more);
//   i32 width, i32 height;
//   from file version 4 a u8 block mode, then the picture's rows (24 bits,
//   each padded to 4 bytes, from the top) as one block in that mode;
//   file version 3: the rows as a raw block without the mode byte;
//   file versions 1 and 2: the rows as a block of mode 2 without the byte.
// Files of version 0 or less have no such section.

#include "document/SimulationPicture.h"
#include "pictures/DravinaBitmap.h"
#include "platform/sys/BinaryStream.h"
#include "simulation/SimulationLimits.h"

#include <cstdint>


// Decides first whether there is a picture: without one it writes the single
// byte 0; with one, the whole section. False on any failed write (the section
// is then broken and so is the file: the caller must not keep it).
bool WriteSimulationPicture(const TDravinaBitmap& picture, platform::BinaryStream& file, std::int32_t fileVersion,
                            std::uint8_t blockMode);
// Reads the section into the picture: empty for "no picture" (whatever it
// held before), else a new 24-bit picture of the stored size. The size is
// checked against the largest picture a simulation makes
// (kMaxSimulationPixels) and against what the rest of the file can hold
// before anything is allocated. False on a short, broken or impossible section; a picture whose
// rows could not be read is left empty.
bool ReadSimulationPicture(TDravinaBitmap& picture, platform::BinaryStream& file, std::int32_t fileVersion);
