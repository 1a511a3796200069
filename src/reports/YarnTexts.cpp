/*
 * Appends short material and lustre labels by indexing fixed tables with the code; the code just
 * past each table's end appends the yarn's own text, and any other code appends nothing.
 */
#include "reports/YarnTexts.h"

void AppendMaterialText(std::string& text, int material, const std::string& materialText)
{
    static const char* const labels[] = {"P/F ", "N/F ", "", "SPANDEX ", "COTTON "};
    if (material >= 0 && material < 5)
        text += labels[material];
    else if (material == 5)
        text += materialText + " ";
}

void AppendLustreText(std::string& text, int lustre, const std::string& lustreText)
{
    static const char* const labels[] = {"SD", "FD", "CD", "SPK", "BRT", "PDD", "", "SDY", "AMT"};
    if (lustre >= 0 && lustre < 9)
        text += labels[lustre];
    else if (lustre == 9)
        text += lustreText;
}
