#pragma once
// Cost files (.cst): one cost record each, the same bytes as the design
// file's cost section.

#include "common/StatusCode.h"
#include "document/CostData.h"

#include <string>

// Reads the file into `data`. A file that cannot be opened (0x40000101) or
// holds a field cut in the middle (0x40000104) leaves `data` as it was.
StatusCode LoadCostFile(const std::string& path, CostData& data);
// Writes the record through a temporary file renamed over the target only
// when it was all written: 0x40000101 when it cannot be created, 0x40000106
// when its folder cannot be written, 0x40000107 when its links go round in
// a circle, 0x40000105 when a write fails or the file is read-only; the
// target stays as it was in every case.
StatusCode SaveCostFile(const std::string& path, const CostData& data);
