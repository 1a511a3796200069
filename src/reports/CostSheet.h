#pragma once
// The total cost sheet (a landscape template filled in place) and what the
// print dialog checks before it previews or prints it.
#include "reports/ReportSheets.h"
#include <cstddef>
#include <string>
#include <vector>

class DesignDocument;
class TStringTable;

namespace report {

// The template has room for eight yarn rows above the yarn total.
inline constexpr std::size_t kCostSheetYarnRows = 8;
// The customer edition's yarn sheet has twelve blend rows.
inline constexpr std::size_t kEditionSheetYarnRows = 12;

// The cells of qrTotalCost and the ruling of its table.
void BuildTotalCost(Template& sheet);
// Writes the value labels and adds the yarn rows (largest share first, at
// most eight; every yarn is in the totals). `today` is the date "yyyy.mm.dd".
void FillTotalCost(ReportSheets& sheets, const SheetContext& context, const TStringTable& costTexts,
                   const std::string& today);
// The cost fields that are 0 and that the sheet divides by, in the order
// ExchangeRate, CAPA, WorkDays, MachineCount, Cpc, CoursesPerCm.
std::vector<std::string> ZeroCostDivisors(const DesignDocument& design);
// The number of the design's yarns that have at least one use.
std::size_t YarnsInUse(const DesignDocument& design);

} // namespace report
