#pragma once
// The simulation settings section of a design file, little-endian, no
// padding, in file order (the version in brackets is the first section
// version that holds the field):
//   i32 version (1);
//   f64 courses per cm, wales per inch, width (inch), pixels per wale,
//   pixels per course (1);
//   i32 vertical repeats, horizontal repeats (1);
//   u8 back view (1);
//   u8 colour on colour (5);
//   i32 fuzz, background colour, zoom (1);
//   i32 zoom tenths (2);
//   i32 effect, intensity (3);
//   u8 invert, u8 optimize (4);
//   u8 randomness (6).
// A version 6 section is 81 bytes; a version of 0 or less is the four bytes of
// the version alone. The record's own member order differs; the file keeps
// this one.

#include "platform/sys/BinaryStream.h"
#include "document/SimulationData.h"

inline constexpr std::int32_t kSimulationDataSectionVersion = 6;

// Always version 6 with every field; false at the first write that fails.
bool WriteSimulationData(const SimulationData& data, platform::BinaryStream& file);

// Reads the section of any stored version: the settings start from
// ResetSimulationData (which keeps the randomness, so a section older than
// version 6 leaves it as it was), take what the stored version
// holds (a version above 6 is read as 6) and are held within the ranges of
// ClampSimulationData; the version is 6 afterwards. The pixel sizes keep
// their values when the section has none (version 0 or less). False, with
// `data` unchanged, when the file ends inside the section.
bool ReadSimulationData(SimulationData& data, platform::BinaryStream& file);
