#pragma once
// The simulation settings section of a design file, version 6, in file order:
//   i32 version;
//   f64 courses per cm, wales per inch, width (inch), pixels per wale,
//   pixels per course; i32 repeats across, repeats down; u8 back view
//   (version 1 on);
//   u8 colour-on-colour (version 5 on);
//   i32 fuzz, background colour, zoom whole part (version 1 on);
//   i32 zoom tenths (version 2 on);
//   i32 effect, intensity (version 3 on);
//   u8 invert, u8 optimise (version 4 on);
//   u8 randomness (version 6).
// The record's own member order differs; the file keeps this one.

#include "platform/sys/BinaryStream.h"
#include "simulation/SimulationData.h"

inline constexpr std::int32_t kSimulationDataSectionVersion = 6;

bool WriteSimulationDataSection(const SimulationData& data, platform::BinaryStream& file);
// ResetSimulationData, then what the stored version has; afterwards the
// version is the newest. The pixel sizes and the randomness keep their values
// when the stored version lacks them. False on a short read or a version newer
// than this program writes.
bool ReadSimulationDataSection(SimulationData& data, platform::BinaryStream& file);
