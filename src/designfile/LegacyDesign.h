#pragma once
// The older design layout (file versions 1 to 99). There is no thumbnail and
// no fixed offset; after the i32 file version come:
//   the header, 61 bytes: i32 bar count, i32 course count, i32 simulation
//     wales per inch, f64 simulation courses per cm, i32 vertical repeats, i32
//     horizontal repeats, u8 back view, i32 fuzz, i32 gauge, f64 course density,
//     f64 width, i32 background colour, i32 zoom (whole part). (It has been
//     called a 57-byte header; these are the fields the files hold.)
//   from file version 5: a metadata section (MetaDataSection.h);
//   the layer block (LegacyLayerBlock.h);
//   the treatment block: i32 method and 4 bytes nothing reads;
//   the simulation picture (SimulationPictureSection.h) of that version.

#include "designfile/DesignFile.h"

#include <cstdint>

inline constexpr std::int64_t kLegacyHeaderSize = 61;
inline constexpr std::int64_t kLegacyTreatmentBlockSize = 8;

struct LegacyDesignHeader {
    std::int32_t Bar = 0;
    std::int32_t Course = 0;
    std::int32_t SimWalesPerInch = 0;
    double SimCoursesPerCm = 0.0;
    std::int32_t VertRepeats = 0;
    std::int32_t HorzRepeats = 0;
    std::uint8_t BackView = 0;
    std::int32_t Fuzz = 0;
    std::int32_t Gauge = 0;
    double Cpc = 0.0;
    double Width = 0.0;
    std::int32_t BackgroundColor = 0;
    std::int32_t Zoom = 0;
};

bool ReadLegacyDesignHeader(LegacyDesignHeader& header, platform::BinaryStream& file);

inline constexpr std::uint8_t kLegacyPreviewMode = 0;
inline constexpr std::uint8_t kLegacyDocumentMode = 1;

// Reads the older layout after its version. Both modes read the metadata (from
// version 5), the layer and the picture into the records; the document mode
// also reads the treatment block and then gives the design header and the
// simulation settings the old header's values (the header's texts become
// empty, the caller sets the path; the settings start from their reset,
// which keeps the randomness, and are held within ClampSimulationData's
// ranges). The preview mode skips the treatment
// block and changes neither. False, stopping at once, when the file is cut
// short or breaks the design's limits.
bool ReadLegacyDesign(platform::BinaryStream& file, std::int32_t fileVersion, std::uint8_t documentMode,
                      DesignDocument& design);
