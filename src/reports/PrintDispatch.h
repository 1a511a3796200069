#pragma once
// What the print dialog does for a choice of style, data item and edition:
// which sheet it fills, how it previews, prints and sets the printer up, and
// which printer-name slot its printer line shows. A pure table, so the
// sheets that come later only add their fill behind a row.

#include <optional>
#include <string>
#include <vector>

namespace report {

// The sheets, by their fill; the order is that of the printer-name slots
// for the first eight.
enum class Sheet {
    SimpleLandscape,      // slot 0
    Simple,               // slot 1
    StandardSimulation,   // slot 2
    StandardDesign,       // slot 3
    StandardDesignImage,  // slot 4
    StandardYarn,         // slot 5
    StandardYarnZorvik,   // slot 6
    TotalCost,            // slot 7
    CourseData,
    MmRackData,
};

// Preview and print act on the sheet's own template or on the run-time pages
// of the composite report; Course Data prints through its own checked call.
enum class Output { Composite, Template, CourseDataChecked };
// Setup opens the template's printer set-up or the plain printer dialog.
enum class SetupKind { Template, PlainDialog };

struct DispatchRow {
    Sheet sheet = Sheet::Simple;
    Output preview = Output::Composite;
    Output print = Output::Composite;
    SetupKind setup = SetupKind::Template;
    int slot = -1; // printer-name slot; -1 for none
};

inline constexpr int kPrinterSlots = 8;
inline constexpr int kTemplateCount = 10;

// The Data items of the edition, as names for the dialog: 7 items, or 8 in
// the customer edition (its yarn sheet after Yarn Data).
std::vector<Sheet> DataItems(bool zorvik);
// The row for style (0 Simple, 1 Simple Landscape, 2 Standard) and, under
// Standard, data item `data` of the edition; none for a choice outside the
// lists.
std::optional<DispatchRow> Dispatch(int style, int data, bool zorvik);
// A stored item index against a list of `count` items: beyond it the last
// item, below 0 the first.
int ClampItemIndex(int stored, int count);
// The template a sheet prints or is cloned from.
std::string TemplateName(Sheet sheet);

} // namespace report
