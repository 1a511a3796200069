#pragma once
// The design file (.trc): a container around the sections of every record a
// design is made of.
//
// Current layout (file versions 100 to 102):
//   offset 0       i32 file version (102 when written)
//   offset 4       the thumbnail, 24,000 raw bytes (DesignThumbnail.h)
//   offset 24,004  zero bytes up to offset 25,000
//   offset 25,000  the sections in this order: design header, metadata,
//                  layer, treatment, guide-bar data, simulation settings,
//                  simulation picture, design chart (from version 101) and
//                  cost record (version 102).
// Older layout (file versions 1 to 99): see LegacyDesign.h.
//
// The functions here work on references to the records, so the reader can be
// given fresh scratch records: the open design is replaced only after the
// whole file was read. The design chart's section belongs to the chart window
// and is reached through two functions the caller supplies (ChartSectionOf
// makes them for a record held elsewhere).

#include "common/DravinaBitmap.h"
#include "document/KivLayer.h"
#include "document/MainData.h"
#include "lapping/DesignChartData.h"
#include "lapping/GuideBarData.h"
#include "lapping/TreatmentData.h"
#include "platform/sys/BinaryStream.h"
#include "reports/CostData.h"
#include "reports/MetaData.h"
#include "simulation/SimulationData.h"

#include <cstdint>
#include <functional>

inline constexpr std::int32_t kDesignFileVersion = 102;
inline constexpr std::int32_t kFirstCurrentLayoutVersion = 100;
inline constexpr std::int64_t kThumbnailOffset = 4;
inline constexpr std::int64_t kSectionsOffset = 25000;

struct DesignChartSection {
    std::function<bool(platform::BinaryStream&)> write;
    std::function<bool(platform::BinaryStream&)> read;
};
// The section written from and read into `chart`, which must outlive them.
DesignChartSection ChartSectionOf(DesignChartData& chart);

struct DesignRecords {
    MainData& header;
    MetaData& metaData;
    KivLayer& layer;
    TreatmentData& treatment;
    GuideBarData& guideBar;
    SimulationData& simulation;
    TDravinaBitmap& picture;   // the simulation picture; may be empty
    CostData& cost;
    DesignChartSection chart;
};

// A whole set of records owned together: the scratch records a reader fills
// before anything of the open design is replaced, or a design held outside
// the windows.
struct DesignScratch {
    MainData header;
    MetaData metaData;
    KivLayer layer;
    TreatmentData treatment;
    GuideBarData guideBar;
    SimulationData simulation;
    TDravinaBitmap picture;
    CostData cost;
    DesignChartData chart;

    // With the design chart's section read into and written from `chart`
    // unless the caller supplies its own.
    DesignRecords records(DesignChartSection chartSection = {})
    {
        if (!chartSection.write && !chartSection.read)
            chartSection = ChartSectionOf(chart);
        return {header, metaData, layer, treatment, guideBar, simulation, picture, cost, std::move(chartSection)};
    }
};

// Which records a file of a given version holds; the others keep what the
// open design has (the cost record alone goes back to its defaults).
struct DesignFileContents {
    bool metaData = false;
    bool guideBar = false;
    bool chart = false;
    bool cost = false;
};
DesignFileContents ContentsOfVersion(std::int32_t fileVersion);

// Writes the whole current layout; the thumbnail is made from the picture.
// False at the first failed write or section (the stream then holds a broken
// file).
bool WriteDesignFile(const DesignRecords& records, platform::BinaryStream& file, std::uint8_t blockMode);

enum class DesignReadResult {
    Ok,
    VersionError, // made by a newer program: version 103 or more
    Corrupt,      // unreadable: cut short, impossible values, version 0 or less
};

struct DesignReadOutcome {
    DesignReadResult result = DesignReadResult::Corrupt;
    std::int32_t fileVersion = 0;
};

// Reads a whole file of any known version into the records, which the caller
// should have made fresh (records the version does not hold are not touched,
// see ContentsOfVersion). Afterwards every bar and the treatment have the
// header's course count and the header's bar count is the layer's. The
// header's path is the one stored in the file (for the older layout: empty).
// The stream is read ahead in pieces: where it stands afterwards is not
// defined.
DesignReadOutcome ReadDesignFile(platform::BinaryStream& file, DesignRecords& records);

// The preview of a design file for a file list: the thumbnail (when one is
// given) and, for the current layout, the design header. A file of the older
// layout has no thumbnail: its picture is read into scratch records and
// shrunk; without a thumbnail to fill nothing is read from it. Touches
// nothing but its arguments. False when the file is unreadable.
bool ReadDesignPreview(platform::BinaryStream& file, TDravinaBitmap* thumbnail, MainData& header);
