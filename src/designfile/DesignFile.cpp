#include "designfile/DesignFile.h"

#include "common/CompressedBlock.h"
#include "designfile/BufferedStreams.h"
#include "designfile/DesignThumbnail.h"
#include "designfile/LegacyDesign.h"
#include "document/LayerSection.h"
#include "document/MainDataSection.h"
#include "lapping/GuideBarSection.h"
#include "reports/MetaDataSection.h"
#include "simulation/SimulationDataSection.h"
#include "simulation/SimulationPictureSection.h"

#include <array>

DesignChartSection ChartSectionOf(DesignChartData& chart)
{
    return {[&chart](platform::BinaryStream& file) { return chart.WriteSection(file); },
            [&chart](platform::BinaryStream& file) { return chart.ReadSection(file); }};
}

DesignFileContents ContentsOfVersion(std::int32_t v)
{
    DesignFileContents c;
    c.metaData = v > 4;
    c.guideBar = v >= kFirstCurrentLayoutVersion;
    c.chart = v >= 101;
    c.cost = v >= 102;
    return c;
}

bool WriteDesignFile(const DesignRecords& r, platform::BinaryStream& stream, std::uint8_t blockMode)
{
    BufferedWriter file(stream);
    TDravinaBitmap thumbnail;
    static const std::array<std::uint8_t, kSectionsOffset - kThumbnailOffset - kThumbnailBytes> zeros{};
    const bool ok = file.writeI32(kDesignFileVersion) && MakeThumbnail(r.picture, thumbnail)
        && thumbnail.WriteBlock(file, kBlockRaw) && file.writeBytes(zeros.data(), zeros.size())
        && WriteMainDataSection(r.header, file) && WriteMetaDataSection(r.metaData, file)
        && WriteLayerSection(r.layer, file) && r.treatment.WriteSection(file)
        && WriteGuideBarSection(r.guideBar, file) && WriteSimulationDataSection(r.simulation, file)
        && WriteSimulationPicture(r.picture, file, kDesignFileVersion, blockMode) && r.chart.write
        && r.chart.write(file) && WriteCostData(r.cost, file);
    return file.flush() && ok;
}

namespace {

bool ReadCurrentLayout(platform::BinaryStream& file, std::int32_t v, DesignRecords& r)
{
    if (!file.seek(kSectionsOffset) || file.position() != kSectionsOffset || file.size() < kSectionsOffset)
        return false;
    if (!ReadMainDataSection(r.header, file) || !ReadMetaDataSection(r.metaData, file)
        || !ReadLayerSection(r.layer, file, v) || !r.treatment.ReadSection(file, v)
        || !ReadGuideBarSection(r.guideBar, file) || !ReadSimulationDataSection(r.simulation, file)
        || !ReadSimulationPicture(r.picture, file, v))
        return false;
    if (v >= 101 && !(r.chart.read && r.chart.read(file)))
        return false;
    ResetCostData(r.cost);
    return v < 102 || ReadCostData(r.cost, file);
}

} // namespace

DesignReadOutcome ReadDesignFile(platform::BinaryStream& stream, DesignRecords& r)
{
    BufferedReader file(stream);
    DesignReadOutcome out;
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
        r.header.FilePath.clear();
        ok = ReadLegacyDesign(file, v, kLegacyDocumentMode, r);
    }
    if (!ok)
        return out;
    // The header's course count is the design's; its bar count follows the
    // bars the file really holds.
    r.layer.SetCourseCount(r.header.Course);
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
        if (thumbnail
            && !(thumbnail->Create(kThumbnailWidth, kThumbnailHeight, 24) && thumbnail->ReadBlock(file, kBlockRaw)))
            return false;
        return file.seek(kSectionsOffset) && file.position() == kSectionsOffset && file.size() >= kSectionsOffset
            && ReadMainDataSection(header, file);
    }
    if (!thumbnail)
        return true;
    // Everything the older layout holds before its picture is read into
    // scratch records of our own.
    DesignScratch scratch;
    DesignRecords records = scratch.records();
    if (!thumbnail->Create(kThumbnailWidth, kThumbnailHeight, 24))
        return false;
    const bool ok = ReadLegacyDesign(file, v, kLegacyPreviewMode, records);
    return MakeThumbnail(scratch.picture, *thumbnail) && ok;
}
