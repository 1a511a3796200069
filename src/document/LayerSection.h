#pragma once
// The layer section: the stored form of a whole KivLayer, in design files and
// in every undo snapshot.
//
// Layer section, version 2: i32 version, i32 complete needle repeat, i32 yarn
// count and that many yarn records, i32 yarn-use count and that many yarn-use
// records, i32 bar count and that many bar sections, u8 repeat mode (from
// version 2; a version-1 section leaves the repeat mode manual, 0).
//
// Yarn-use record, version 1: i32 version, i32 yarn index, i32 bar index, i32
// use, i32 beams, i32 total ends, f64 metres per yard, f64 grams per yard, f64
// percent, i32 mm per rack.
//
// Files below version 100 hold the older layer block instead (see
// LegacyLayerBlock.h); ReadLayerSection takes the file version to tell them
// apart.

#include "document/KivLayer.h"
#include "platform/sys/BinaryStream.h"

inline constexpr std::int32_t kLayerSectionVersion = 2;
inline constexpr std::int32_t kYarnUseRecordVersion = 1;
// The file version whose layout the undo store's snapshots have.
inline constexpr int kCurrentFileVersion = 102;

bool WriteYarnUseRecord(const YarnUse& use, platform::BinaryStream& file);
bool ReadYarnUseRecord(YarnUse& use, platform::BinaryStream& file);

// Writes the newest version; false when a write failed.
bool WriteLayerSection(const KivLayer& layer, platform::BinaryStream& file);
// Replaces the layer's yarns, yarn uses, bars, needle repeat and repeat mode
// with those of the section (files of version 100 and above) or of the older
// layer block (versions 1 to 99). A file version of 0 or less reads nothing and
// returns true. A section that is cut short, holds an impossible count or
// breaks the design's limits (1 to 6 bars, 5,000 courses) gives false and
// leaves the layer as it was. The chart state of the layer is never touched.
bool ReadLayerSection(KivLayer& layer, platform::BinaryStream& file, int fileVersion);
