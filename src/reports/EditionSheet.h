#pragma once
// The customer edition's one-page yarn sheet: a fixed Korean form (its
// captions are its own and no language replaces them) with the design's
// name, machine, fabric figures, the blend of its yarns (twelve rows,
// largest share first) and the fabric code character by character.
#include "reports/ReportSheets.h"
#include <string>

namespace report {

// The captions, memos and ruling of qrStandardYarnZorvik.
void BuildStandardYarnZorvik(Template& sheet);
// Writes the value cells and adds the blend rows and code characters;
// `plantName` goes before "공장장" in the plant manager's signature caption.
void FillStandardYarnZorvik(ReportSheets& sheets, const SheetContext& context, const std::string& plantName);

// The tops of the twelve blend rows: integer part of 444 + 31.18 x r.
inline constexpr std::int32_t kBlendRowTops[12] = {444, 475, 506, 537, 568, 600, 631, 662, 693, 724, 755, 786};

} // namespace report
