#pragma once
// The window of the yarn composition: one row per use of a yarn on a bar
// (ends, run-in, metres and grams per yard, share of the weight) and the
// totals beside the design's and the simulation's measures.
//
// The grids are filled by Refresh, which rebuilds the uses first: when the
// window is shown, after an entry, and when the design's threading, per-course
// values or measures change (the main window's follow table). Painting only
// draws what the cells hold.

#include "common/StringTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/StringGrid.h"

#include <string>

class DesignDocument;

class TYarnCompositionData_F : public platform::Form {
public:
    TYarnCompositionData_F();
    ~TYarnCompositionData_F() override;

    platform::StringGrid YarnStringGrid;
    platform::StringGrid TotalStringGrid;

    void FormCreate();
    void FormShow();
    void YarnStringGridClick();
    void YarnStringGridKeyPress(char& key);

    // Rebuilds the open design's uses.
    void RebuildYarnUses();
    // Rebuilds the uses and fills both grids.
    void Refresh();
    static void MaterialText(std::string& text, int material, const std::string& materialText);
    static void LustreText(std::string& text, int lustre, const std::string& lustreText);

    TStringTable Strings;
};

// Fills the two grids from a design whose uses are current: the yarn grid
// gets a row per use below its header and at least yarn count + 11 rows.
void FillYarnCompositionGrids(platform::StringGrid& yarns, platform::StringGrid& totals, const DesignDocument& design);

extern TYarnCompositionData_F* YarnCompositionData_F;
