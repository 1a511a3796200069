/*
 * Resets, resizes, writes and reads the treatment section: a method index and a list of course
 * records. Writing emits the current section version, the method, the record count and each
 * record's full bytes. Reading accepts older layouts by version. Version 0 and below read nothing,
 * 1 reads the method and skips 4 bytes, and later versions read a count and records 4, 5 or 6
 * bytes wide.
 */
#include "lapping/TreatmentData.h"

#include "document/DocumentLimits.h"
#include "platform/sys/VersionedRecord.h"

#include <algorithm>
#include <limits>
#include <utility>

void TreatmentData::Reset()
{
    Method = 0;
    Courses.clear();
}

void TreatmentData::SetCourseCount(std::int32_t count)
{
    // A negative count empties the list; new records are default records.
    Courses.resize(static_cast<std::size_t>(std::max(count, 0)), CourseRecord{});
}

bool TreatmentData::WriteSection(platform::BinaryStream& file) const
{
    // A method outside 0 to kMethodCount - 1 is written as 0.
    const std::int32_t method = Method >= 0 && Method < kMethodCount ? Method : 0;
    if (!file.writeI32(kSectionVersion) || !file.writeI32(method)
        || !file.writeI32(static_cast<std::int32_t>(Courses.size())))
        return false;
    for (const auto& record : Courses)
        if (!file.writeBytes(record.data(), record.size()))
            return false;
    return true;
}

namespace {

// What follows the section version; the block of the older layout reads as
// version 1.
bool ReadStored(TreatmentData& t, platform::BinaryStream& file, std::int32_t version)
{
    // Reset first, so a version of 0 or below yields the defaults.
    t.Reset();
    if (version <= 0)
        return true;
    std::int32_t method = 0;
    if (!file.readI32(method))
        return false;
    t.Method = std::clamp(method, 0, TreatmentData::kMethodCount - 1);
    if (version == 1) {
        std::uint8_t unread[4];
        return file.readBytes(unread, sizeof unread);
    }
    std::int32_t count = 0;
    if (!file.readI32(count))
        return false;
    // Records of an older, narrower layout fill only their first bytes; the rest keep the default
    // record's values.
    const std::size_t width = version == 2 ? 4 : version == 3 ? 5 : 6;
    // The count is checked before allocating: 1,000 records of width 6 need 6,000 bytes left in
    // the stream.
    if (count < 0 || count > kMaxCourseCount
        || static_cast<std::int64_t>(count) * static_cast<std::int64_t>(width) > file.remaining())
        return false;
    t.Courses.assign(static_cast<std::size_t>(count), TreatmentData::CourseRecord{});
    for (auto& record : t.Courses)
        if (!file.readBytes(record.data(), width))
            return false;
    return true;
}

} // namespace

bool TreatmentData::ReadSection(platform::BinaryStream& file, std::int32_t fileVersion)
{
    const auto body = [&](TreatmentData& read, std::int32_t version) { return ReadStored(read, file, version); };
    if (fileVersion >= kFirstVersionedFileVersion)
        return platform::ReadVersionedRecord(file, *this, std::numeric_limits<std::int32_t>::max(), body);
    // Files before kFirstVersionedFileVersion carry no version and are read as the version 1
    // layout, into a copy that replaces *this only when the read succeeds.
    TreatmentData read = *this;
    if (!body(read, 1))
        return false;
    *this = std::move(read);
    return true;
}
