#pragma once
// The colour chart: the palette window's working palette as a table of 251
// colour cells, 16 to a row, that tells what a colour is when the mouse passes
// over it and prints the whole table on one sheet.

#include "common/StringTable.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"

#include <string>

class TColorData;

class TColorChartForm : public platform::Form {
public:
    TColorChartForm();
    ~TColorChartForm() override;

    void FormCreate();
    void FormResize();
    void FormClose();
    void ColorChartGridDrawCell(int col, int row, const TRect& rect);
    void ColorChartGridMouseMove(int x, int y);
    void PrintButtonClick();
    // Makes the cell of palette entry `index` the grid's current cell: row
    // (index - 1) div 16, column (index - 1) mod 16 + 1, where the grid shows it.
    void SelectPaletteCell(int index);

    TStringTable Strings;
    platform::StringGrid ColorChartGrid;
    platform::Panel BottomPanel;
    platform::Button PrintButton;
    platform::Label Label1;
    platform::Label stText;
};

extern TColorChartForm* ColorChartForm;

// The hover text of palette entry `entry` (1..251): " <entry - 1> : (<type>) :
// <detail>", the type and detail chosen by the entry's kind; empty for the
// kinds that have none.
std::string ChartHoverText(const TColorData& data, int entry);
