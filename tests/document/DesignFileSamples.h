#pragma once
// Whole designs for the design-file tests, the fuzz corpus and the
// benchmarks: the records a design file holds, owned together, and writers of
// both layouts made from them.

#include "DocumentSamples.h"
#include "designfile/DesignFile.h"

#include <cstdint>
#include <vector>

namespace samples {

struct DesignSample : DesignDocument {
    DesignSample();
    DesignSample(const DesignSample&) = delete;
    DesignSample& operator=(const DesignSample&) = delete;
};

// A design with every stored member away from its defaults: `bars` bars of
// `courses` courses, three yarns and two uses, odd threading, a logo, remarks
// and a picture of width x height (none when either is 0).
void FillRichDesign(DesignSample& design, int bars = 6, int courses = 40, int pictureWidth = 37,
                    int pictureHeight = 23);
// A design of the given size whose picture looks like knitted fabric: rows of
// loops with some noise, so it compresses as a real simulation does.
void FillFabricPicture(TDravinaBitmap& picture, int width, int height);

// The current layout as WriteDesignFile writes it.
std::vector<std::uint8_t> DesignBytes(DesignSample& design, std::uint8_t blockMode = 0);
// The current layout with another file version in its first four bytes and
// only the sections that version holds.
std::vector<std::uint8_t> DesignBytesOfVersion(DesignSample& design, std::int32_t fileVersion);
// The design chart section and the cost record as the original program
// wrote them, built field by field: a version-6 section with the given
// background, EL texts in four of the six slots, EL mode on, mixed flags and
// zoom 2; a cost record away from every default.
std::vector<std::uint8_t> OriginalChartSection(std::int32_t background);
std::vector<std::uint8_t> OriginalCostRecord();
// A file of version 100, 101 or 102 whose sections up to the simulation
// picture come from the design and whose chart section and cost record are
// the two above, as far as the version holds them.
std::vector<std::uint8_t> OriginalShapedDesignBytes(DesignSample& design, std::int32_t fileVersion,
                                                    std::int32_t background);
// The older layout of a file version from 1 to 99, made from the design: the
// 61-byte header from the design header and the simulation settings, the
// metadata from version 5, a layer block whose yarn records are the yarn uses
// and whose runs carry their yarn's figures, the treatment method and the
// picture.
std::vector<std::uint8_t> LegacyDesignBytes(DesignSample& design, std::int32_t fileVersion);

} // namespace samples
