/*
 * Writes the guide-bar section at the current version with all bars, and reads any version up to
 * it, taking only the fields and bar count that version holds. The fields follow one fixed order
 * in the file, leading values, formulas, no-tension flags, run-in flags, then texts, though the
 * texts date from version 3.
 */
#include "lapping/GuideBarSection.h"

#include "document/DesignFileText.h"

bool WriteGuideBarSection(const GuideBarData& d, platform::BinaryStream& file)
{
    bool ok = file.writeI32(kGuideBarSectionVersion) && file.writeF64(d.StoredDouble) && file.writeI32(d.StoredInt);
    // Each loop runs only while every earlier write succeeded, so the first failure ends the
    // section.
    for (int i = 0; ok && i < GuideBarData::kBars; ++i)
        ok = file.writeI32(d.Formula[i]);
    for (int i = 0; ok && i < GuideBarData::kBars; ++i)
        ok = file.writeU8(d.NoTension[i]);
    for (int i = 0; ok && i < GuideBarData::kBars; ++i)
        ok = file.writeU8(d.ShowRunin[i]);
    for (int i = 0; ok && i < GuideBarData::kBars; ++i)
        ok = WriteDesignText(file, d.InOutDescription[i]);
    return ok;
}

bool ReadGuideBarSection(GuideBarData& d, platform::BinaryStream& file)
{
    d.Reset();
    std::int32_t v = 0;
    if (!file.readI32(v) || v > kGuideBarSectionVersion)
        return false;
    // A version below 1 carries nothing after the version number, so the reset data come back with
    // true.
    if (v >= 1 && !(file.readF64(d.StoredDouble) && file.readI32(d.StoredInt)))
        return false;
    const int n = v <= 5 ? 4 : v == 6 ? 5 : 6;
    bool ok = true;
    if (v >= 2)
        for (int i = 0; ok && i < n; ++i)
            ok = file.readI32(d.Formula[i]);
    if (v >= 4)
        for (int i = 0; ok && i < n; ++i)
            ok = file.readU8(d.NoTension[i]);
    if (v >= 5)
        for (int i = 0; ok && i < n; ++i)
            ok = file.readU8(d.ShowRunin[i]);
    if (v >= 3)
        for (int i = 0; ok && i < n; ++i)
            ok = ReadDesignText(file, d.InOutDescription[i]);
    return ok;
}
