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
// The reader fills a fresh DesignDocument; OpenDesign swaps it into the open
// design only after the whole file was read.

#include "common/StatusCode.h"
#include "document/DesignDocument.h"
#include "platform/sys/BinaryStream.h"

#include <cstdint>
#include <string>

inline constexpr std::int32_t kDesignFileVersion = 102;
inline constexpr std::int32_t kFirstCurrentLayoutVersion = 100;
inline constexpr std::int64_t kThumbnailOffset = 4;
inline constexpr std::int64_t kSectionsOffset = 25000;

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
bool WriteDesignFile(const DesignDocument& design, platform::BinaryStream& file, std::uint8_t blockMode);

enum class DesignReadResult {
    Ok,
    CannotOpen,   // the file could not be opened (OpenDesign only)
    VersionError, // made by a newer program: version 103 or more
    Corrupt,      // unreadable: cut short, impossible values, version 0 or less
};

struct DesignReadOutcome {
    DesignReadResult result = DesignReadResult::Corrupt;
    std::int32_t fileVersion = 0;
};

// Reads a whole file of any known version into `design`, which the caller
// should have made fresh (records the version does not hold are not touched,
// see ContentsOfVersion). Afterwards every bar and the treatment have the
// header's course count and the header's bar count is the layer's. The
// header's path is the one stored in the file (for the older layout: empty).
// The stream is read ahead in pieces: where it stands afterwards is not
// defined.
DesignReadOutcome ReadDesignFile(platform::BinaryStream& file, DesignDocument& design);

// Opens the design file at `path` as the open design: reads it into a fresh
// document and swaps that in whole only when all of it was read; otherwise
// `design` stays exactly as it was. What a file of an older version lacks
// keeps the open design's values: the simulation settings (of which only the
// pixel sizes can survive the read) and the chart's record start from the
// open design's, and the metadata (before version 5)
// and the run-in settings (before version 100) stay. The header's path
// becomes `path`, whatever the file stores.
DesignReadOutcome OpenDesign(const std::string& path, DesignDocument& design);

// Saves the open design to `path` through a temporary file that replaces the
// target only when every section was written. The treatment first takes the
// layer's course count. On success (0) the header's path becomes `path`; on
// failure (the codes of SaveErrorStatus, the write error when a section
// could not be written) the design and any earlier file stay as they were.
StatusCode SaveDesign(const std::string& path, DesignDocument& design, std::uint8_t blockMode);

// The preview of a design file for a file list: the thumbnail (when one is
// given) and, for the current layout, the design header. A file of the older
// layout has no thumbnail: its picture is read into scratch records and
// shrunk; without a thumbnail to fill nothing is read from it. Touches
// nothing but its arguments. False when the file is unreadable.
bool ReadDesignPreview(platform::BinaryStream& file, TDravinaBitmap* thumbnail, MainData& header);
