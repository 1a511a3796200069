#pragma once
// The standard yarn data sheet: the yarns with their swatches, the yarn uses
// with their weights and costs per yard, the fabric data, the daily
// production, the machine, the remarks and, in EL mode, the mm/rack runs of
// every bar flowing through up to four columns a page.
#include "document/Yarn.h"
#include "reports/ReportSheets.h"

class TStringTable;

namespace report {

// The cells of qrStandardYarn the sheet clones.
void BuildStandardYarn(Template& sheet);
// The run-time pages of the sheet; `texts` is the section "HiddenPrintData".
void FillStandardYarn(ReportSheets& sheets, const SheetContext& context, const TStringTable& texts);

// The yarn's description: material prefix, count/filaments, a blank and the
// lustre text ("P/F 75/36 SD").
std::string YarnDescription(const Yarn& yarn);
// The content percentage of a yarn from its stored ratio (100 / p - 1):
// 100 / (Ratio + 1), with the divisor at least 0.01.
double YarnContent(double ratio);

} // namespace report
