#include "lapping/TreatmentData.h"

#include "document/DocumentLimits.h"

void TreatmentData::Reset()
{
    Method = 0;
    Courses.clear();
}

void TreatmentData::SetCourseCount(std::int32_t count)
{
    if (count < 0)
        count = 0;
    Courses.resize(static_cast<std::size_t>(count), CourseRecord{});
}

bool TreatmentData::WriteSection(platform::BinaryStream& file) const
{
    const std::int32_t method = Method >= 0 && Method < kMethodCount ? Method : 0;
    if (!file.writeI32(kSectionVersion) || !file.writeI32(method)
        || !file.writeI32(static_cast<std::int32_t>(Courses.size())))
        return false;
    for (const auto& record : Courses)
        if (!file.writeBytes(record.data(), record.size()))
            return false;
    return true;
}

bool TreatmentData::ReadSection(platform::BinaryStream& file, std::int32_t fileVersion)
{
    Reset();
    std::int32_t version = 1; // the older design layout: method and 4 ignored bytes
    if (fileVersion >= 100 && !file.readI32(version))
        return false;
    if (version <= 0)
        return true;
    std::int32_t method = 0;
    if (!file.readI32(method))
        return false;
    Method = method >= 0 && method < kMethodCount ? method : 0;
    if (version == 1) {
        std::uint8_t ignored[4];
        return file.readBytes(ignored, sizeof ignored);
    }
    std::int32_t count = 0;
    if (!file.readI32(count))
        return false;
    const std::size_t width = version == 2 ? 4 : version == 3 ? 5 : 6;
    if (count < 0 || count > kMaxCourseCount
        || static_cast<std::int64_t>(count) * static_cast<std::int64_t>(width) > file.remaining())
        return false;
    Courses.assign(static_cast<std::size_t>(count), CourseRecord{});
    for (auto& record : Courses)
        if (!file.readBytes(record.data(), width))
            return false;
    return true;
}
