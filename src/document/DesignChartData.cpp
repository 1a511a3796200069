/*
 * Writes and reads the design chart's section: the background, the EL mode, a text triple per
 * slot, the per-slot apply, overlap and repeat flags, and the zoom. Reading goes through
 * ReadVersionedRecord with a callback that reads only the fields the stored version has. Writing
 * always uses kSectionVersion and all kSlots slots.
 */
#include "document/DesignChartData.h"

#include "document/DesignFileText.h"
#include "platform/sys/VersionedRecord.h"

namespace {

using Flags = std::array<std::uint8_t, DesignChartData::kSlots>;

// The first `stored` flags from the file; the others are cleared.
bool ReadFlags(platform::BinaryStream& file, Flags& flags, int stored)
{
    // Flags past `stored` are zero. A file below version 6 stores kSlots - 1 flags, so its last
    // slot reads as 0.
    flags.fill(0);
    return file.readBytes(flags.data(), static_cast<std::size_t>(stored));
}

} // namespace

DesignChartData::DesignChartData()
{
    ClearEL();
}

void DesignChartData::ClearEL()
{
    ELMode = 0;
    ELTexts.fill({});
    ELDecoded.fill({});
    // Each total starts as the text "0", not as an empty string.
    ELTotals.fill(std::string(1, '0'));
    ELApply.fill(0);
}

bool DesignChartData::WriteSection(platform::BinaryStream& file) const
{
    // A background outside 0 to kBackgrounds - 1 is written as 0, and reading applies the same
    // rule.
    const std::int32_t background = Background >= 0 && Background < kBackgrounds ? Background : 0;
    bool ok = file.writeI32(kSectionVersion) && file.writeI32(background) && file.writeU8(ELMode);
    for (int j = 0; ok && j < kSlots; ++j)
        ok = WriteDesignText(file, ELTexts[j]) && WriteDesignText(file, ELDecoded[j])
            && WriteDesignText(file, ELTotals[j]);
    return ok && file.writeBytes(ELApply.data(), kSlots) && file.writeBytes(Overlap.data(), kSlots)
        && file.writeBytes(Repeat.data(), kSlots) && file.writeI32(Zoom);
}

bool DesignChartData::ReadSection(platform::BinaryStream& file)
{
    return platform::ReadVersionedRecord(file, *this, kSectionVersion, [&file](DesignChartData& read,
                                                                              std::int32_t version) {
        if (version >= 1) {
            std::int32_t background = 0;
            if (!file.readI32(background))
                return false;
            read.Background = background >= 0 && background < kBackgrounds ? background : 0;
        }
        // EL fields are cleared before reading, so versions below 2 keep the cleared values, as
        // does a slot the file lacks.
        read.ClearEL();
        // Versions before 6 stored one slot fewer; the last slot keeps ClearEL's values.
        const int slots = version >= 6 ? kSlots : kSlots - 1;
        if (version >= 2) {
            if (!file.readU8(read.ELMode))
                return false;
            for (int j = 0; j < slots; ++j)
                if (!ReadDesignText(file, read.ELTexts[j]) || !ReadDesignText(file, read.ELDecoded[j])
                    || !ReadDesignText(file, read.ELTotals[j]))
                    return false;
        }
        if (version >= 3 && !ReadFlags(file, read.ELApply, slots))
            return false;
        if (version >= 4 && !(ReadFlags(file, read.Overlap, slots) && ReadFlags(file, read.Repeat, slots)))
            return false;
        if (version >= 5) {
            std::int32_t zoom = 0;
            if (!file.readI32(zoom))
                return false;
            // A zoom the chart cannot draw at is not taken.
            if (IsZoom(zoom))
                read.Zoom = zoom;
        }
        return true;
    });
}
