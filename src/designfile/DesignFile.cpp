/*
 * Reads and writes whole design files and wraps them into opening and saving the open design.
 * WriteDesignFile lays out the version, thumbnail, padding and sections through a BufferedWriter.
 * ReadDesignFile checks the version and hands the rest to ReadCurrentLayout or the older layout's
 * reader, then makes the course and bar counts agree. ReadDesignPreview reads only the thumbnail
 * and header. OpenDesign reads into a fresh document seeded from the open one and swaps it in only
 * on success; SaveDesign puts the header's path back when saving fails.
 */
#include "designfile/DesignFile.h"

#include "pictures/CompressedBlock.h"
#include "designfile/BufferedStreams.h"
#include "designfile/DesignThumbnail.h"
#include "designfile/LegacyDesign.h"
#include "document/DesignSize.h"
#include "document/LayerSection.h"
#include "document/MainDataSection.h"
#include "lapping/GuideBarSection.h"
#include "reports/MetaDataSection.h"
#include "simulation/SimulationDataSection.h"
#include "simulation/SimulationPictureSection.h"

#include "platform/sys/BinaryFile.h"
#include "platform/sys/SafeSave.h"

#include <array>
#include <memory>

DesignFileContents ContentsOfVersion(std::int32_t v)
{
    DesignFileContents c;
    // Example: version 101 holds metadata, guide-bar data and the chart but no cost record;
    // version 4 holds none of them.
    c.metaData = v > 4;
    c.guideBar = v >= kFirstCurrentLayoutVersion;
    c.chart = v >= 101;
    c.cost = v >= 102;
    return c;
}

bool WriteDesignFile(const DesignDocument& r, platform::BinaryStream& stream, std::uint8_t blockMode)
{
    BufferedWriter file(stream);
    TDravinaBitmap thumbnail;
    // The padding between the thumbnail's end and the sections: 25,000 - 4 - 24,000 = 996 zero
    // bytes.
    static const std::array<std::uint8_t, kSectionsOffset - kThumbnailOffset - kThumbnailBytes> zeros{};
    // The && chain stops at the first failure, so no section is written after one that failed.
    const bool ok = file.writeI32(kDesignFileVersion) && MakeThumbnail(r.picture, thumbnail)
        && thumbnail.WriteBlock(file, kBlockRaw) && file.writeBytes(zeros.data(), zeros.size())
        && WriteMainDataSection(r.header, file) && WriteMetaDataSection(r.metaData, file)
        && WriteLayerSection(r.layer, file) && r.treatment.WriteSection(file)
        && WriteGuideBarSection(r.guideBar, file) && WriteSimulationData(r.simulation, file)
        && WriteSimulationPicture(r.picture, file, kDesignFileVersion, blockMode) && r.chart.WriteSection(file)
        && WriteCostData(r.cost, file);
    // flush comes first so it runs even after a failure; a failed flush also makes the result
    // false.
    return file.flush() && ok;
}

namespace {

bool ReadCurrentLayout(platform::BinaryStream& file, std::int32_t v, DesignDocument& r)
{
    // Besides the seek itself, the reader must stand at 25,000 and the file must reach that far;
    // otherwise it is refused.
    if (!file.seek(kSectionsOffset) || file.position() != kSectionsOffset || file.size() < kSectionsOffset)
        return false;
    if (!ReadMainDataSection(r.header, file) || !ReadMetaDataSection(r.metaData, file)
        || !ReadLayerSection(r.layer, file, v) || !r.treatment.ReadSection(file, v)
        || !ReadGuideBarSection(r.guideBar, file) || !ReadSimulationData(r.simulation, file)
        || !ReadSimulationPicture(r.picture, file, v))
        return false;
    if (v >= 101 && !r.chart.ReadSection(file))
        return false;
    // Reset before the version test, so a version 100 or 101 file leaves the cost record at its
    // defaults.
    ResetCostData(r.cost);
    return v < 102 || ReadCostData(r.cost, file);
}

} // namespace

DesignReadOutcome ReadDesignFile(platform::BinaryStream& stream, DesignDocument& r)
{
    BufferedReader file(stream);
    DesignReadOutcome out;
    // A failed read, or a version of 0 or less, leaves the outcome Corrupt with the version read.
    if (!file.readI32(out.fileVersion) || out.fileVersion <= 0)
        return out;
    const std::int32_t v = out.fileVersion;
    if (v > kDesignFileVersion) {
        out.result = DesignReadResult::VersionError;
        return out;
    }
    bool ok = false;
    if (v >= kFirstCurrentLayoutVersion) {
        ok = ReadCurrentLayout(file, v, r);
    } else {
        ResetCostData(r.cost);
        // The older layout stores no path, so the header's path is left empty.
        r.header.FilePath.clear();
        ok = ReadLegacyDesign(file, v, kLegacyDocumentMode, r);
    }
    if (!ok)
        return out;
    // The header's course count is the design's; its bar count follows the
    // bars the file really holds.
    SetDesignCourseCount(r.header, r.layer, r.header.Course);
    // Example: a header stating 6 bars over a layer of 5 bars ends with Bar = 5.
    r.header.Bar = static_cast<std::int32_t>(r.layer.Bars.size());
    r.treatment.SetCourseCount(r.header.Course);
    out.result = DesignReadResult::Ok;
    return out;
}

bool ReadDesignPreview(platform::BinaryStream& stream, TDravinaBitmap* thumbnail, MainData& header)
{
    BufferedReader file(stream);
    std::int32_t v = 0;
    if (!file.readI32(v) || v <= 0)
        return false;
    if (v >= kFirstCurrentLayoutVersion) {
        // Only with a thumbnail is the raw 80 x 100 block read; without one, the reader goes
        // straight to the sections.
        if (thumbnail
            && !(thumbnail->Create(kThumbnailWidth, kThumbnailHeight, 24) && thumbnail->ReadBlock(file, kBlockRaw)))
            return false;
        return file.seek(kSectionsOffset) && file.position() == kSectionsOffset && file.size() >= kSectionsOffset
            && ReadMainDataSection(header, file);
    }
    // Without a thumbnail, a file of the older layout gives true and leaves the header as it was.
    if (!thumbnail)
        return true;
    // Everything the older layout holds before its picture is read into
    // scratch records of our own.
    DesignDocument scratch;
    if (!thumbnail->Create(kThumbnailWidth, kThumbnailHeight, 24))
        return false;
    const bool ok = ReadLegacyDesign(file, v, kLegacyPreviewMode, scratch);
    // The thumbnail is made from whatever picture was read even when the read failed, but then the
    // result is false.
    return MakeThumbnail(scratch.picture, *thumbnail) && ok;
}

DesignReadOutcome OpenDesign(const std::string& path, DesignDocument& design)
{
    platform::BinaryFile file(path, platform::BinaryFile::Mode::Read);
    if (!file.isOpen())
        return {DesignReadResult::CannotOpen, 0};
    // The settings, the chart and the needle number start as the open design's, so a file that
    // lacks them keeps those values.
    auto fresh = std::make_unique<DesignDocument>();
    fresh->simulation = design.simulation;
    fresh->chart = design.chart;
    fresh->header.NeedleNumber = design.header.NeedleNumber;
    const DesignReadOutcome outcome = ReadDesignFile(file, *fresh);
    if (outcome.result != DesignReadResult::Ok)
        return outcome;
    const DesignFileContents contents = ContentsOfVersion(outcome.fileVersion);
    // Swapped into the fresh document, so the final swap hands the open design's own records back
    // to it.
    if (!contents.metaData)
        SwapMetaData(fresh->metaData, design.metaData);
    if (!contents.guideBar)
        std::swap(fresh->guideBar, design.guideBar);
    // The path is the one opened, not the one stored, which may name another copy.
    fresh->header.FilePath = path;
    design.Swap(*fresh);
    return outcome;
}

StatusCode SaveDesign(const std::string& path, DesignDocument& design, std::uint8_t blockMode)
{
    design.treatment.SetCourseCount(design.layer.GetCourseCount());
    const std::string previousPath = design.header.FilePath;
    // Set before writing, so the header saved in the file holds the new path.
    design.header.FilePath = path;
    StatusCode status = 0;
    {
        platform::SafeSave save(path);
        if (!save.isOpen())
            status = SaveErrorStatus(save.error());
        else if (!WriteDesignFile(design, save.file(), blockMode) || !save.commit())
            status = kStatusWriteError;
    }
    if (status != 0)
        design.header.FilePath = previousPath;
    return status;
}
