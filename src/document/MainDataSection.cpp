/*
 * Writes the design header section and reads it back version by version. The header is reset
 * first, so fields an older version lacks keep their Environment.ini defaults. A shared check
 * keeps the bar and course counts within the design's limits.
 */
#include "document/MainDataSection.h"

#include "document/DesignFileText.h"
#include "document/DocumentLimits.h"

bool MainDataCountsValid(std::int32_t bars, std::int32_t courses)
{
    return bars >= 1 && bars <= kMaxBarCount && courses >= 0 && courses <= kMaxCourseCount;
}

bool WriteMainDataSection(const MainData& h, platform::BinaryStream& file)
{
    return file.writeI32(kMainDataSectionVersion) && WriteDesignText(file, h.FilePath)
        && WriteDesignText(file, h.Spare) && WriteDesignText(file, h.FabricCode)
        && WriteDesignText(file, h.FirstRemark) && file.writeI32(h.Bar) && file.writeI32(h.Course)
        && file.writeI32(h.Gauge) && file.writeF64(h.Cpc) && file.writeF64(h.Width);
}

bool ReadMainDataSection(MainData& h, platform::BinaryStream& file)
{
    // Resetting first means a stored version of 0 or below, which holds nothing more, keeps every
    // default. A version 1 section, which has no fabric code, leaves that field empty.
    h.Reset();
    std::int32_t version = 0;
    if (!file.readI32(version) || version > kMainDataSectionVersion)
        return false;
    // The stored version stays in the header when a later read fails; only success raises it to
    // the newest below.
    h.Version = version;
    if (version >= 1) {
        if (!ReadDesignText(file, h.FilePath, kMainDataTextLimit) || !ReadDesignText(file, h.Spare, kMainDataTextLimit))
            return false;
        if (version >= 2 && !ReadDesignText(file, h.FabricCode, kMainDataTextLimit))
            return false;
        if (!ReadDesignText(file, h.FirstRemark, kMainDataTextLimit) || !file.readI32(h.Bar)
            || !file.readI32(h.Course) || !file.readI32(h.Gauge) || !file.readF64(h.Cpc) || !file.readF64(h.Width))
            return false;
        if (!MainDataCountsValid(h.Bar, h.Course))
            return false;
    }
    h.Version = kMainDataSectionVersion;
    return true;
}
