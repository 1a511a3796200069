#pragma once
// The layer block of the older design layout (file versions 1 to 99).
//
// It holds i32 bar count, i32 yarn count, that many 64-byte legacy yarn
// records (each makes a Yarn and a YarnUse), then per bar a block without a
// version: i32 reserved, i32 course count, i32 threading shift, u8 shown, and
// three counted lists: chain links, old threading runs (OldWaleState2, which
// name their yarn by its figures) and plain i32 applied mm per rack values.
// There are no raise or force flags. The old runs are turned into threading
// runs that index the design's yarns, appending a yarn for figures no yarn has.

#include "document/KivLayer.h"
#include "platform/sys/BinaryStream.h"

// Reads the block into `layer`, whose yarns, yarn uses and bars must be empty;
// false when the block is cut short or breaks the design's limits.
bool ReadLegacyLayerBlock(KivLayer& layer, platform::BinaryStream& file, int fileVersion);
