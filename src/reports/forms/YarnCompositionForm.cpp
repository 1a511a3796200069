/*
 * Shows the open design's yarn uses in an editable grid, with a second grid for the design's and
 * the simulation's totals. The constructor lays out both grids and installs a shared cell painter.
 * FormCreate loads the header texts from the "Composition" string section. Refresh, which FormShow
 * and every accepted Enter call, first rebuilds the uses from the main window's document and then
 * refills both grids through FillYarnCompositionGrids. The cells are therefore only a view: what
 * counts is what EnterYarnUseEnds stores in the use.
 */
#include "reports/forms/YarnCompositionForm.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/EntryGrids.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"
#include "platform/sys/Convert.h"
#include "pictures/Canvas.h"
#include "platform/ui/Dialogs.h"
#include "reports/ProjectExport.h"
#include "reports/YarnTexts.h"
#include "reports/YarnUses.h"

#include <algorithm>

// The single instance; the destructor clears it only when it still points to the form being
// destroyed.
TYarnCompositionData_F* YarnCompositionData_F = nullptr;

namespace {

// Widths of the ten yarn columns, in the order of the headers set in FormCreate.
constexpr int kYarnColumns[] = {50, 80, 150, 50, 50, 70, 60, 60, 60, 80};
constexpr int kTotalColumns[] = {105, 200, 200, 105, 105};
constexpr int kRowHeight = 25;
constexpr TColor kFixedCellColour = 0xF0F0F0; // the headers' face grey
constexpr int kEndsRefused = 17;   // Composition: ends outside 0 to 999,999
constexpr int kTotalTooLarge = 18; // Composition: use x beam beyond 32 bits

// The column count is set before the widths so that every width lands on an existing column;
// `widths` must hold at least `count` entries.
void setColumns(platform::StringGrid& grid, const int* widths, int count)
{
    grid.setColCount(count);
    for (int c = 0; c < count; ++c)
        grid.setColWidth(c, widths[c]);
}

} // namespace

void FillYarnCompositionGrids(platform::StringGrid& yarns, platform::StringGrid& totals, const DesignDocument& design)
{
    const KivLayer& layer = design.layer;
    const auto useCount = static_cast<int>(layer.YarnUses.size());
    // Every use has a row, however many there are.
    const int rows = std::max(static_cast<int>(layer.Yarns.size()) + 11, useCount + 1);
    yarns.setRowCount(rows);
    // Row 0 keeps its headers, and rows left over from an earlier fill are blanked.
    for (int r = 1; r < rows; ++r) {
        for (int c = 0; c < yarns.colCount(); ++c)
            yarns.setCell(c, r, "");
    }
    // The sum of GramsPerYard over all uses; it is shown as the design's weight in the totals
    // grid.
    double grams = 0;
    for (int i = 0; i < useCount; ++i) {
        const YarnUse& use = *layer.YarnUses[static_cast<std::size_t>(i)];
        const int r = i + 1;
        yarns.setCell(0, r, "L" + std::to_string(use.BarIndex + 1));
        // The yarn letter counts up from 'A', so YarnIndex 2 shows as "C". The spec is written
        // only for an index within Yarns; otherwise the cell stays blank from the clearing above.
        yarns.setCell(1, r, std::string(1, static_cast<char>('A' + use.YarnIndex)));
        if (use.YarnIndex >= 0 && static_cast<std::size_t>(use.YarnIndex) < layer.Yarns.size())
            yarns.setCell(2, r, YarnSpecText(*layer.Yarns[static_cast<std::size_t>(use.YarnIndex)]));
        yarns.setCell(3, r, std::to_string(use.Use));
        yarns.setCell(4, r, std::to_string(use.Beam));
        yarns.setCell(5, r, std::to_string(use.Total));
        yarns.setCell(6, r, FormatFixed(2, use.MetresPerYard));
        yarns.setCell(7, r, FormatFixed(2, use.GramsPerYard));
        yarns.setCell(8, r, FormatFixed(2, use.Percent));
        yarns.setCell(9, r, std::to_string(use.MmPerRack));
        grams += use.GramsPerYard;
    }
    // Row 1 holds the design header's gauge, Cpc, width and total grams. Row 2 holds the
    // simulation's values, and its weight cell is a dash.
    totals.setCell(1, 1, std::to_string(design.header.Gauge));
    totals.setCell(2, 1, FormatFixed(2, design.header.Cpc));
    totals.setCell(3, 1, FormatFixed(2, design.header.Width));
    totals.setCell(4, 1, FormatFixed(2, grams));
    totals.setCell(1, 2, FormatFixed(2, design.simulation.WalesPerInch));
    totals.setCell(2, 2, FormatFixed(2, design.simulation.CoursesPerCm));
    totals.setCell(3, 2, FormatFixed(2, design.simulation.Width));
    totals.setCell(4, 2, "-");
}

TYarnCompositionData_F::TYarnCompositionData_F()
    : platform::Form(platform::FormKind::ToolWindow), YarnStringGrid(this), TotalStringGrid(this)
{
    name = "YarnCompositionData_F";
    setClientSize(747, 371);
    setStayOnTop(true);

    YarnStringGrid.name = "YarnStringGrid";
    YarnStringGrid.setBounds(3, 5, 740, 264);
    setColumns(YarnStringGrid, kYarnColumns, 10);
    YarnStringGrid.setFixedRows(1);
    YarnStringGrid.setFixedCols(1);
    YarnStringGrid.setDefaultRowHeight(kRowHeight);
    platform::GridOptions options;
    options.editing = true;
    YarnStringGrid.setOptions(options);
    YarnStringGrid.setScrollBars(platform::StringGrid::ScrollBars::Vertical);
    YarnStringGrid.setShowHint(true);

    TotalStringGrid.name = "TotalStringGrid";
    TotalStringGrid.setBounds(3, 285, 740, 82);
    setColumns(TotalStringGrid, kTotalColumns, 5);
    TotalStringGrid.setRowCount(3);
    TotalStringGrid.setFixedRows(1);
    TotalStringGrid.setFixedCols(1);
    TotalStringGrid.setDefaultRowHeight(kRowHeight);
    TotalStringGrid.setScrollBars(platform::StringGrid::ScrollBars::None);

    // Both grids use the same painter, which captures its own grid pointer, so each grid reads its
    // own cells and canvas.
    for (platform::StringGrid* grid : {&YarnStringGrid, &TotalStringGrid}) {
        platform::Font f = grid->font();
        f.size = 10;
        grid->setFont(f);
        // Only the centred text shows: the grid paints its cell background.
        grid->setDefaultDrawing(false);
        grid->onDrawCell = [grid](int col, int row, const TRect& rect, const platform::GridDrawState& state) {
            if (TCanvas* canvas = grid->canvas()) {
                canvas->Brush.Style = BrushStyle::Solid;
                canvas->Brush.Color = state.fixed ? kFixedCellColour : clWhite;
                canvas->FillRect(rect);
                canvas->Font.color = clBlack; // the header row is drawn maroon
            }
            DrawCentredCellText(*grid, row, rect, grid->cell(col, row));
        };
    }

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    YarnStringGrid.onClick = [this] { YarnStringGridClick(); };
    YarnStringGrid.onKeyPress = [this](char& key) { YarnStringGridKeyPress(key); };
}

TYarnCompositionData_F::~TYarnCompositionData_F()
{
    if (YarnCompositionData_F == this)
        YarnCompositionData_F = nullptr;
}

void TYarnCompositionData_F::FormCreate()
{
    // The ten headers mix string-table texts with fixed unit labels, in the column order of
    // kYarnColumns.
    LoadWindowTexts(*this, Strings, "Composition", "Yarn Composition");
    const auto text = [this](int i) { return StringTableText(Strings, i); };
    YarnStringGrid.setHint(text(12));
    const std::string headers[] = {text(1), text(13), "Spec.", text(14), text(15), text(16),
                                   "m/yard", "g/yard", "%", "mm/RACK"};
    for (int c = 0; c < 10; ++c)
        YarnStringGrid.setCell(c, 0, headers[c]);
    TotalStringGrid.setCell(1, 0, text(6));
    TotalStringGrid.setCell(2, 0, text(7));
    TotalStringGrid.setCell(3, 0, text(10));
    TotalStringGrid.setCell(4, 0, text(11));
    TotalStringGrid.setCell(0, 1, text(8));
    TotalStringGrid.setCell(0, 2, text(9));
}

void TYarnCompositionData_F::FormShow() { Refresh(); }

// Without a main window there is no document, so nothing is rebuilt.
void TYarnCompositionData_F::RebuildYarnUses()
{
    IMainWindow* main = MainWindow();
    if (!main)
        return;
    DesignDocument& design = main->document();
    ::RebuildYarnUses(design.layer, design.header, design.guideBar);
}

void TYarnCompositionData_F::Refresh()
{
    IMainWindow* main = MainWindow();
    if (!main)
        return;
    RebuildYarnUses();
    FillYarnCompositionGrids(YarnStringGrid, TotalStringGrid, main->document());
    YarnStringGrid.repaint();
    TotalStringGrid.repaint();
}

void TYarnCompositionData_F::YarnStringGridClick()
{
    // A click outside the columns kUseColumn to kTotalColumn moves the cursor to kTotalColumn, so
    // the cursor always ends up on an editable column.
    const int col = YarnStringGrid.col();
    if (col < kUseColumn || col > kTotalColumn)
        YarnStringGrid.setCol(kTotalColumn);
}

void TYarnCompositionData_F::YarnStringGridKeyPress(char& key)
{
    if (key != platform::keys::Enter)
        return;
    IMainWindow* main = MainWindow();
    if (!main)
        return;
    const int col = YarnStringGrid.col();
    const int row = YarnStringGrid.row();
    const std::string text = YarnStringGrid.cell(col, row);
    // An empty cell is ignored, and the grids are left unrefreshed.
    if (text.empty())
        return;
    auto& uses = main->document().layer.YarnUses;
    // Grid row r maps to use r - 1, so row 3 edits the third use. Entries outside the uses or the
    // editable columns are not stored, but they still lead to the refresh below.
    if (row >= 1 && static_cast<std::size_t>(row - 1) < uses.size() && col >= kUseColumn && col <= kTotalColumn) {
        // A text that is not a whole number raises the conversion message.
        const std::int32_t value = platform::StrToInt(text);
        const YarnUseEntry entry = EnterYarnUseEnds(*uses[static_cast<std::size_t>(row - 1)], col, value);
        // A refused value produces an error message and the cursor stays put. An accepted value in
        // the use or beam column moves the cursor one column to the right, so those values are
        // entered in order.
        if (entry == YarnUseEntry::OutOfRange || entry == YarnUseEntry::TotalTooLarge) {
            platform::Dialogs::Message(platform::MessageKind::Error,
                                       StringTableText(Strings, entry == YarnUseEntry::OutOfRange ? kEndsRefused
                                                                                                  : kTotalTooLarge));
        } else if (col == kUseColumn || col == kBeamColumn) {
            YarnStringGrid.setCol(col + 1);
        }
    }
    // The refresh rewrites every cell from the rebuilt uses, so a refused or ignored text is
    // replaced by the stored value.
    Refresh();
}

// Both static helpers only forward to the shared yarn-text functions, which append to `text`.
void TYarnCompositionData_F::MaterialText(std::string& text, int material, const std::string& materialText)
{
    AppendMaterialText(text, material, materialText);
}

void TYarnCompositionData_F::LustreText(std::string& text, int lustre, const std::string& lustreText)
{
    AppendLustreText(text, lustre, lustreText);
}
