/*
 * Writes and reads the metadata section of a design file in one fixed field order. The reader
 * resets the record first, clamps the stored version to the current one, and reads only the fields
 * that version holds. A logo's size is checked against the bitmap header before any pixels are
 * decoded. The writer refuses a logo that the reader would reject, so a saved design can always be
 * read back.
 */
#include "reports/MetaDataSection.h"

#include "pictures/BmpCodec.h"
#include "document/DesignFileText.h"
#include "reports/LogoPicture.h"
#include "reports/ProductionFigures.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The size the bitmap's header states is checked before anything is decoded.
bool StoredLogoSizeAllowed(platform::BinaryStream& file)
{
    // The 26 bytes are the 14-byte bitmap file header plus the first 12 of the info header. The
    // position is restored afterwards, even when the read fails, so that bmp::readStream starts at
    // the file header.
    const std::int64_t at = file.position();
    std::uint8_t head[26] = {};
    const bool read = file.readBytes(head, sizeof head);
    file.seek(at);
    if (!read)
        return false;
    std::uint32_t infoSize = 0;
    std::memcpy(&infoSize, head + 14, 4);
    std::int64_t width = 0, height = 0;
    // An info header of size 12 stores width and height as 16-bit values at bytes 18 and 20;
    // larger headers store them as 32-bit values at 18 and 22.
    if (infoSize == 12) {
        std::uint16_t w = 0, h = 0;
        std::memcpy(&w, head + 18, 2);
        std::memcpy(&h, head + 20, 2);
        width = w;
        height = h;
    } else {
        std::int32_t w = 0, h = 0;
        std::memcpy(&w, head + 18, 4);
        std::memcpy(&h, head + 22, 4);
        width = w;
        // A negative height marks rows stored top-down, so only its magnitude counts: a header of
        // 4000 by -200 is checked as 4000 x 200. The widening to 64 bits keeps the negation of
        // INT32_MIN from overflowing.
        height = h < 0 ? -static_cast<std::int64_t>(h) : h;
    }
    return LogoSizeAllowed(width, height);
}

bool ReadLogo(TDravinaBitmap& logo, platform::BinaryStream& file)
{
    if (!StoredLogoSizeAllowed(file))
        return false;
    ImageRecord picture;
    if (!bmp::readStream(file, picture))
        return false;
    return SetLogoPicture(logo, picture);
}

} // namespace

bool WriteMetaDataSection(const MetaData& d, platform::BinaryStream& file)
{
    bool ok = file.writeI32(kMetaDataSectionVersion) && WriteDesignText(file, d.MachineName)
        && WriteDesignText(file, d.ProductionDate) && WriteDesignText(file, d.Department) && file.writeI32(d.RPM)
        && file.writeF64(d.CoursesPerCm) && file.writeF64(d.Hours) && file.writeI32(d.Efficiency)
        && file.writeI32(d.WidthCount) && file.writeI32(d.DailyProduction) && file.writeF64(d.TestWidth)
        && file.writeF64(d.TestHeight) && file.writeF64(d.TestWeight) && file.writeI32(d.CutYard)
        && file.writeI32(static_cast<std::int32_t>(d.Remarks.size()));
    for (std::size_t i = 0; ok && i < d.Remarks.size(); ++i)
        ok = WriteDesignText(file, d.Remarks[i]);
    const TDravinaBitmap& logo = *d.Logo;
    // A logo with a zero side is stored only as the flag 0.
    const bool hasLogo = logo.Width > 0 && logo.Height > 0;
    // a logo the reader would refuse is not written: the save fails instead
    // of leaving a design that cannot be opened
    if (hasLogo && !LogoSizeAllowed(logo.Width, logo.Height))
        return false;
    ok = ok && file.writeU8(hasLogo ? 1 : 0);
    // The bitmap follows only after a successful write of the flag 1.
    return ok && (!hasLogo || bmp::writeStream(file, *logo.GetHandle()));
}

bool ReadMetaDataSection(MetaData& d, platform::BinaryStream& file)
{
    ResetMetaData(d);
    std::int32_t version = 0;
    if (!file.readI32(version))
        return false;
    // A later version is read as this one: its fields come first.
    version = std::min(version, kMetaDataSectionVersion);
    d.Version = version;
    if (version >= 1) {
        if (!ReadDesignText(file, d.MachineName) || !ReadDesignText(file, d.ProductionDate))
            return false;
        if (version >= 5 && !ReadDesignText(file, d.Department))
            return false;
        if (!file.readI32(d.RPM) || !file.readF64(d.CoursesPerCm) || !file.readF64(d.Hours)
            || !file.readI32(d.Efficiency) || !file.readI32(d.WidthCount) || !file.readI32(d.DailyProduction))
            return false;
    }
    if (version >= 2
        && !(file.readF64(d.TestWidth) && file.readF64(d.TestHeight) && file.readF64(d.TestWeight)
             && file.readI32(d.CutYard)))
        return false;
    // These 16 bytes are skipped only to reach the remark count.
    if (version == 1 || version == 2) {
        std::uint8_t dropped[16];
        if (!file.readBytes(dropped, sizeof dropped))
            return false;
    }
    if (version >= 4) {
        std::int32_t n = 0;
        // Every remark text takes at least kMinDesignTextSize bytes, so a count that cannot fit in
        // the remaining bytes is rejected before the loop runs. The product is taken in 64 bits so
        // it cannot overflow.
        if (!file.readI32(n) || n < 0 || static_cast<std::int64_t>(n) * kMinDesignTextSize > file.remaining())
            return false;
        for (std::int32_t i = 0; i < n; ++i) {
            std::string line;
            if (!ReadDesignText(file, line))
                return false;
            d.Remarks.push_back(std::move(line));
        }
    }
    if (version >= 6) {
        std::uint8_t hasLogo = 0;
        if (!file.readU8(hasLogo))
            return false;
        if (hasLogo != 0 && !ReadLogo(*d.Logo, file))
            return false;
    }
    // On any earlier failure, Version keeps the clamped stored version.
    d.Version = kMetaDataSectionVersion;
    return true;
}

