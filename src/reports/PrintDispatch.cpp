/*
 * Maps a print dialog choice to a table row. DataItems lists the Standard data items in dialog
 * order, Dispatch picks a Sheet by style and item index, and RowOf turns that Sheet into its row.
 * TemplateName names the template for each sheet.
 */
#include "reports/PrintDispatch.h"

#include <algorithm>

namespace report {

std::vector<Sheet> DataItems(bool zorvik)
{
    std::vector<Sheet> items{Sheet::StandardSimulation, Sheet::StandardDesign, Sheet::StandardDesignImage,
                             Sheet::StandardYarn};
    if (zorvik)
        items.push_back(Sheet::StandardYarnZorvik);
    // These entries follow the optional customer entry, so indices after Yarn Data shift by one.
    // For example, data index 4 is TotalCost without zorvik and StandardYarnZorvik with it.
    items.insert(items.end(), {Sheet::TotalCost, Sheet::CourseData, Sheet::MmRackData});
    return items;
}

namespace {

DispatchRow RowOf(Sheet sheet)
{
    switch (sheet) {
    case Sheet::Simple:
        return {sheet, Output::Composite, Output::Composite, SetupKind::Template, 1};
    case Sheet::StandardDesign:
        return {sheet, Output::Composite, Output::Composite, SetupKind::Template, 3};
    case Sheet::StandardYarn:
        return {sheet, Output::Composite, Output::Composite, SetupKind::Template, 5};
    case Sheet::CourseData:
        // Course Data previews through the composite pages but prints through its own checked
        // call. Like MmRackData, it has no printer-name slot.
        return {sheet, Output::Composite, Output::CourseDataChecked, SetupKind::PlainDialog, -1};
    case Sheet::MmRackData:
        return {sheet, Output::Composite, Output::Composite, SetupKind::PlainDialog, -1};
    default: // the sheets that fill and print their own template
        // The slot is the enumerator's value. This holds because the first eight enumerators are
        // declared in slot order, so TotalCost gets slot 7.
        return {sheet, Output::Template, Output::Template, SetupKind::Template, static_cast<int>(sheet)};
    }
}

} // namespace

std::optional<DispatchRow> Dispatch(int style, int data, bool zorvik)
{
    switch (style) {
    case 0: return RowOf(Sheet::Simple);
    case 1: return RowOf(Sheet::SimpleLandscape);
    case 2: {
        const auto items = DataItems(zorvik);
        // An index outside the edition's list gives no row rather than a clamped one.
        if (data < 0 || data >= static_cast<int>(items.size()))
            return std::nullopt;
        return RowOf(items[static_cast<std::size_t>(data)]);
    }
    default: return std::nullopt;
    }
}

int ClampItemIndex(int stored, int count)
{
    if (count <= 0)
        return -1;
    // With 7 items, 9 gives 6 and -2 gives 0. A count of 0 gives -1 because no item exists.
    return std::clamp(stored, 0, count - 1);
}

std::string TemplateName(Sheet sheet)
{
    switch (sheet) {
    case Sheet::SimpleLandscape: return "qrSimpleLandscape";
    case Sheet::Simple: return "qrSimple";
    case Sheet::StandardSimulation: return "qrStandardSimulation";
    case Sheet::StandardDesign: return "qrStandardDesign";
    case Sheet::StandardDesignImage: return "qrStandardDesignImage";
    case Sheet::StandardYarn: return "qrStandardYarn";
    case Sheet::StandardYarnZorvik: return "qrStandardYarnZorvik";
    case Sheet::TotalCost: return "qrTotalCost";
    case Sheet::CourseData:
    case Sheet::MmRackData: return "AnyQuickRep";
    }
    // Reached only for a value outside the enumerators, for example one cast from an int; it then
    // gives the empty name.
    return {};
}

} // namespace report
