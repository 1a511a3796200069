#pragma once
// The guide-bar data section of a design file, version 7: i32 version, f64
// and i32 leading values, 6 x i32 run-in formula index, 6 x u8 no-tension
// flag, 6 x u8 brightness-by-run-in flag, 6 in/out description texts.
//
// Older versions hold fewer bars: 4 up to version 5, 5 in version 6. The
// formulas exist from version 2, the texts from 3, the no-tension flags from
// 4 and the brightness flags from 5; bars a version does not hold keep their
// reset values.

#include "document/GuideBarData.h"
#include "platform/sys/BinaryStream.h"

inline constexpr std::int32_t kGuideBarSectionVersion = 7;

bool WriteGuideBarSection(const GuideBarData& data, platform::BinaryStream& file);
// Resets, then reads what the stored version has. False on a short read or a
// version newer than this program writes; the data keep what was read.
bool ReadGuideBarSection(GuideBarData& data, platform::BinaryStream& file);
