#pragma once
// The metadata section of a design file, version 6:
//   i32 version;
//   texts machine name and date (version 1 on), department (version 5 on);
//   i32 RPM, f64 courses per cm, f64 working hours, i32 efficiency in
//   percent, i32 number of widths, i32 daily production (version 1 on);
//   f64 test piece width, length and weight, i32 cut yards (version 2 on);
//   16 bytes that versions 1 and 2 held and nothing reads;
//   i32 n and n remark-line texts (version 4 on);
//   u8 logo present and, when not 0, the logo as a bitmap file image whose
//   length its own file header gives (version 6).

#include "platform/sys/BinaryStream.h"
#include "document/MetaData.h"

inline constexpr std::int32_t kMetaDataSectionVersion = 6;

// False on a failed write, and for a logo larger than the reader takes
// (kMaxLogoPixels), which is then not written.
bool WriteMetaDataSection(const MetaData& data, platform::BinaryStream& file);
// Resets the record, then reads what the stored version has; afterwards the
// version is the newest. A version above 6 is read as 6. False on a short
// read, an impossible remark count or a broken logo; the record then keeps
// what was read.
bool ReadMetaDataSection(MetaData& data, platform::BinaryStream& file);

