#pragma once
// The texts and rules of the design-file list: the size and date texts, the
// order of each column, the progress of a list build, the filter text, and
// which names a user may give to a file or folder.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Whole kibibytes followed by "KB": 10,239 bytes give "9KB".
std::string FileSizeText(std::int64_t bytes);
// Local time as year-month-day, two blanks, hour:minute, without leading
// zeros: "2022-5-27  9:5".
std::string FileDateText(std::time_t time);

// The list's columns: file name, first remark line, size, date.
enum FileListColumn : int { kColumnName = 0, kColumnRemark = 1, kColumnSize = 2, kColumnDate = 3 };

// Ascending order of two texts of a column (below 0: a first). Names and
// remarks compare by character code, sizes by their number of kibibytes,
// dates chronologically. A text that does not read as a size or a date
// counts as 0.
int CompareFileListTexts(int column, const std::string& a, const std::string& b);
// The same in the chosen direction.
int CompareFileListTexts(int column, const std::string& a, const std::string& b, bool ascending);

// The progress bar after the file at 0-based index k of count: the whole
// percentage of files done, (k + 1) x 100 / count, in 0 to 100.
std::int32_t ListBuildProgress(std::int64_t k, std::int64_t count);

// One entry of a filter text "Description|mask|Description|mask".
struct FileFilterEntry {
    std::string description;
    std::string mask;
};
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);

// A name that stays inside its folder: not empty, no "/" (nor a zero byte),
// and neither "." nor "..".
bool IsPlainEntryName(const std::string& name);

// The index of the first name equal to `name` when both are in lower case, or -1.
int FindNameIgnoringCase(const std::vector<std::string>& names, const std::string& name);

// The status text of the disk of the shown folder, in whole mebibytes.
std::string DiskSpaceText(std::uint64_t freeBytes, std::uint64_t totalBytes);
// The version hint: " Version " and the file version / 100 in the shortest
// form ("1.02", "1").
std::string VersionHintText(std::int32_t version);
