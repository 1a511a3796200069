#pragma once
// The short labels of a yarn's material and lustre codes, as the yarn
// composition table, the reports and the project export print them.

#include <string>

// Appends "P/F ", "N/F ", nothing, "SPANDEX ", "COTTON " for codes 0 to 4, and
// for 5 the yarn's own material text and a blank.
void AppendMaterialText(std::string& text, int material, const std::string& materialText);
// Appends "SD", "FD", "CD", "SPK", "BRT", "PDD", nothing, "SDY", "AMT" for codes
// 0 to 8, and for 9 the yarn's own lustre text.
void AppendLustreText(std::string& text, int lustre, const std::string& lustreText);
