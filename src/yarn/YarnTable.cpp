/*
 * Keeps the yarn records read from one folder's .yan files, plus the arithmetic that lays them out
 * as a grid of cells with a seven-panel status bar. ReadFolder empties the list, counts every .yan
 * file and keeps only those that load, handing the old picture blocks to the loader for reuse. The
 * yarntable functions take grid and bar widths and return column, row, cell and text positions.
 */
#include "yarn/YarnTable.h"

#include "common/Helpers.h"
#include "platform/sys/FileSystem.h"
#include "yarn/YanFile.h"

#include <algorithm>

std::int32_t YarnTableModel::ReadFolder(const std::string& folder)
{
    // The yarns read before give their picture blocks to the new ones: the
    // table is read again after every change to its folder, and memory
    // already used is far cheaper to fill than fresh memory. Blocks no new
    // yarn takes are freed when the read ends.
    YanBlockStore kept;
    // The blocks must be taken out before BeginFolder clears yarns_; otherwise Clear would free
    // them along with the old records.
    for (TYarnData& yarn : yarns_) {
        kept.Keep(std::move(yarn.Picture));
        kept.Keep(std::move(yarn.FancyPicture));
    }
    BeginFolder(folder);
    for (const std::string& name : YarnFilesOf(folder)) {
        // Every file counts, including one that fails to load, so the returned count can exceed
        // the number of yarns kept.
        ++fileCount_;
        TYarnData yarn;
        if (LoadYarnFile(yarn, JoinPath(folder, name), &kept) == 0)
            yarns_.push_back(std::move(yarn));
    }
    return fileCount_;
}

std::vector<std::string> YarnTableModel::YarnFilesOf(const std::string& folder)
{
    std::vector<std::string> names;
    // Only entries that are not folders are kept, in the order the listing returns them.
    for (const platform::FolderEntry& e : platform::ListFolder(folder, "*.yan"))
        if (!e.isFolder)
            names.push_back(e.name);
    return names;
}

std::optional<TYarnData> YarnTableModel::ReadYarnFile(const std::string& folder, const std::string& name)
{
    TYarnData yarn;
    // No block store is passed here, so a single file is read into fresh memory.
    if (LoadYarnFile(yarn, JoinPath(folder, name)) != 0)
        return std::nullopt;
    return yarn;
}

void YarnTableModel::BeginFolder(const std::string& folder)
{
    Clear();
    folder_ = folder;
}

void YarnTableModel::AddYarn(TYarnData yarn) { yarns_.push_back(std::move(yarn)); }

void YarnTableModel::Clear()
{
    yarns_.clear();
    fileCount_ = 0;
}

const TYarnData* YarnTableModel::YarnAt(std::int32_t index) const
{
    if (index < 0 || index >= static_cast<std::int32_t>(yarns_.size()))
        return nullptr;
    return &yarns_[static_cast<std::size_t>(index)];
}

namespace yarntable {

// Gives at least one column, even for a grid narrower than one cell.
std::int32_t ColumnCount(std::int32_t gridWidth) { return std::max<std::int32_t>(1, (gridWidth - 4) / kCellWidth); }

std::int32_t RowCount(std::int32_t files, std::int32_t columns)
{
    columns = std::max<std::int32_t>(1, columns);
    // Rounds up: 7 files in 3 columns give 3 rows, and no files still give 1 row.
    return std::max<std::int32_t>(1, (files - 1) / columns + 1);
}

std::int32_t RowCountAfterRead(std::int32_t files, std::int32_t columns, std::int32_t rows)
{
    columns = std::max<std::int32_t>(1, columns);
    // When the grid's cells cannot hold every file, returns one row more than the full rows: 9
    // files, 3 columns and 3 rows give 4.
    if (std::int64_t(columns) * rows <= files)
        return files / columns + 1;
    return rows;
}

std::int32_t CellIndex(std::int32_t row, std::int32_t col, std::int32_t columns) { return row * columns + col; }

// Splits the bar width beyond the first panel evenly among 7 panels, one for each status text.
std::int32_t StatusPanelWidth(std::int32_t barWidth) { return (barWidth - kStatusFirstWidth) / 7; }

// Example: a name 40 wide starts 30 to the right of cellLeft.
std::int32_t NameLeft(std::int32_t cellLeft, std::int32_t nameWidth) { return cellLeft + (96 - nameWidth + 4) / 2; }

std::array<std::string, 7> StatusTexts(const TYarnData& yarn)
{
    // A TwistDirection of 0 reads as S twist; any other value reads as Z twist.
    return {yarn.Name,
            std::to_string(yarn.Count) + " " + CountUnitName(yarn.CountUnit),
            yarn.TwistDirection != 0 ? "Z Twist" : "S Twist",
            std::to_string(yarn.PlyCount) + " Twist Yarn",
            std::to_string(yarn.GetTPI()) + " TPI",
            yarn.Dyed ? "Dyed" : "Not Dyed",
            std::to_string(yarn.ColorTotal) + " Colors"};
}

} // namespace yarntable
