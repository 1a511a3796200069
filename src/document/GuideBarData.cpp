/*
 * Returns the run-in settings to the values a new design starts with.
 */
#include "document/GuideBarData.h"

void GuideBarData::Reset()
{
    StoredDouble = 40.0;
    StoredInt = 20;
    Formula.fill(2);
    NoTension.fill(0);
    ShowRunin.fill(0);
    for (auto& text : InOutDescription)
        text.clear();
}
