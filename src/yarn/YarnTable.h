#pragma once
// What the yarn table shows: the designed yarns of one folder that could be
// read, in the order of their file names, laid out as a grid of 100-pixel
// columns, and the status texts of the yarn under the pointer.

#include "yarn/YarnData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class YarnTableModel {
public:
    // Reads every "*.yan" file of the folder; a file that cannot be read is
    // left out. Returns the number of files listed (read or not).
    std::int32_t ReadFolder(const std::string& folder);
    void Clear();

    // The same read in pieces, for a folder read away from the table (a
    // share may take its time): the names of the folder's "*.yan" files,
    // each file read by itself (nothing where it cannot be), and the table
    // filled in as they come. BeginFolder empties it for the folder.
    static std::vector<std::string> YarnFilesOf(const std::string& folder);
    static std::optional<TYarnData> ReadYarnFile(const std::string& folder, const std::string& name);
    void BeginFolder(const std::string& folder);
    void SetFileCount(std::int32_t files) { fileCount_ = files; }
    void AddYarn(TYarnData yarn);

    const std::vector<TYarnData>& Yarns() const { return yarns_; }
    std::int32_t FileCount() const { return fileCount_; }
    const std::string& Folder() const { return folder_; }
    // The yarn of a grid index, null beyond the loaded yarns.
    const TYarnData* YarnAt(std::int32_t index) const;

private:
    std::string folder_;
    std::vector<TYarnData> yarns_;
    std::int32_t fileCount_ = 0;
};

namespace yarntable {

inline constexpr std::int32_t kCellWidth = 100;
inline constexpr std::int32_t kCellHeight = 120;
inline constexpr std::int32_t kStatusFirstWidth = 150;

// Columns that fit a grid of that width: (width - 4) / 100, at least 1.
std::int32_t ColumnCount(std::int32_t gridWidth);
// Rows for all files at a column count: (files - 1) / columns + 1, so an
// empty folder has one row.
std::int32_t RowCount(std::int32_t files, std::int32_t columns);
// The row count after a folder was read: grown to files / columns + 1 when
// the grid's cells are not more than the files, else unchanged.
std::int32_t RowCountAfterRead(std::int32_t files, std::int32_t columns, std::int32_t rows);
std::int32_t CellIndex(std::int32_t row, std::int32_t col, std::int32_t columns);
// The width of each of status panels 1 to 7.
std::int32_t StatusPanelWidth(std::int32_t barWidth);
// The left edge of a name written under a thumbnail: left + (96 - width + 4) / 2.
std::int32_t NameLeft(std::int32_t cellLeft, std::int32_t nameWidth);

// The texts of status panels 1 to 7 for a yarn: name, count and unit, twist
// direction, plies, TPI, dyed and colours.
std::array<std::string, 7> StatusTexts(const TYarnData& yarn);

} // namespace yarntable
