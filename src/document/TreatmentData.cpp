/*
 * Holds the finishing method and the per-course flags for up to six bars, gives the treatment
 * window its course edits, and writes and reads the design file section. Both read paths run
 * ReadStored, which starts from Reset and fills as much of each record as the stored version
 * holds.
 */
#include "document/TreatmentData.h"

#include "document/DocumentLimits.h"
#include "document/KivLayer.h"
#include "platform/sys/VersionedRecord.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

void TreatmentData::Reset()
{
    Method = 0;
    Courses.clear();
}

void TreatmentData::SetCourseCount(std::int32_t count)
{
    // A negative count empties the records; new records are all zero, that is, untreated.
    Courses.resize(static_cast<std::size_t>(std::max(count, 0)), CourseRecord{});
}

namespace {

bool inRecords(const TreatmentData& t, std::int32_t course, std::int32_t bar)
{
    return course >= 0 && static_cast<std::size_t>(course) < t.Courses.size() && bar >= 0
        && static_cast<std::size_t>(bar) < std::tuple_size_v<TreatmentData::CourseRecord>;
}

} // namespace

bool TreatmentData::Treated(std::int32_t course, std::int32_t bar) const
{
    return inRecords(*this, course, bar)
        && Courses[static_cast<std::size_t>(course)][static_cast<std::size_t>(bar)] != 0;
}

void TreatmentData::SetTreated(std::int32_t course, std::int32_t bar, bool treated)
{
    if (inRecords(*this, course, bar))
        Courses[static_cast<std::size_t>(course)][static_cast<std::size_t>(bar)] = treated ? 1 : 0;
}

void TreatmentData::ToggleTreated(std::int32_t course, std::int32_t bar)
{
    SetTreated(course, bar, !Treated(course, bar));
}

void TreatmentData::CheckAll(std::int32_t bar)
{
    // With no records, Treated(0, bar) is false, so mark is true and the loop does nothing.
    const bool mark = !Treated(0, bar);
    for (std::size_t i = 0; i < Courses.size(); ++i)
        SetTreated(static_cast<std::int32_t>(i), bar, mark);
}

std::int32_t TreatmentCourseCount(const KivLayer& layer, std::int32_t bar)
{
    const Kiv* b = layer.BarAt(bar);
    // When the layer yields no bar at that index, the layer's own course count is used.
    return b ? b->GetCourseCount() : layer.GetCourseCount();
}

bool TreatmentEntryMarks(const std::string& text)
{
    return text == "0" || text == "O" || text == "o";
}

std::int32_t TreatmentGridRows(std::size_t records)
{
    // The course count is at most kMaxCourseCount, so the sum fits.
    return records <= 20 ? 30 : static_cast<std::int32_t>(std::min<std::size_t>(records, kMaxCourseCount)) + 10;
}

bool TreatmentData::WriteSection(platform::BinaryStream& file) const
{
    // A method stored outside the window's items is written as 0.
    const std::int32_t method = MethodListed() ? Method : 0;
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
    t.Reset();
    if (version <= 0)
        return true;
    std::int32_t method = 0;
    if (!file.readI32(method))
        return false;
    t.Method = method;
    // Version 1, and the older layout, holds four bytes after the method that are read past and
    // not used.
    if (version == 1) {
        std::uint8_t unread[4];
        return file.readBytes(unread, sizeof unread);
    }
    std::int32_t count = 0;
    if (!file.readI32(count))
        return false;
    // Bytes per stored record are 4, 5 or 6; any bytes not read stay 0 from the assign below.
    const std::size_t width = version == 2 ? 4 : version == 3 ? 5 : 6;
    // Checking the size before allocating makes a large count in a short file fail; 5,000 records
    // of 6 bytes need 30,000 remaining bytes.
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
    // The older layout has no section version. It is read as version 1 into a copy, which replaces
    // this object only on success.
    TreatmentData read = *this;
    if (!body(read, 1))
        return false;
    *this = std::move(read);
    return true;
}
