#pragma once
// The read of a versioned record of a binary file: an i32 version, then the
// fields that version holds. The fields are read into a copy of the record,
// which replaces the record only when the whole section was read, so a
// section that is cut short, or made by a newer program, changes nothing.
//
//   return ReadVersionedRecord(file, *this, kSectionVersion,
//       [&](MyRecord& read, std::int32_t version) {
//           return file.readI32(read.A) && (version < 2 || file.readF64(read.B));
//       });
//
// The body starts from the record's current values: fields a version lacks
// keep them unless the body resets them.

#include "platform/sys/BinaryStream.h"

#include <cstdint>
#include <utility>

namespace platform {

// False, with `record` unchanged, when the version cannot be read, is above
// `newestVersion` or the body returns false. Versions below the newest (0 and
// below included) are for the body to judge.
template <class Record, class Body>
bool ReadVersionedRecord(BinaryStream& file, Record& record, std::int32_t newestVersion, Body&& body)
{
    std::int32_t version = 0;
    if (!file.readI32(version) || version > newestVersion)
        return false;
    Record read = record;
    if (!std::forward<Body>(body)(read, version))
        return false;
    record = std::move(read);
    return true;
}

} // namespace platform
