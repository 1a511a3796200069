#pragma once
// The designer's side of designed-yarn files, without its window: the name
// rule of new files, where a typed name lands, renaming without replacing,
// the load into a separate record, the placing of a dyed yarn's stored rows,
// and the pictures and flags a save stores.

#include "common/StatusCode.h"
#include "yarn/YarnData.h"

#include <cstdint>
#include <optional>
#include <string>

class TDravinaBitmap;

inline constexpr StatusCode kStatusFileMissing = 0x40000102;
// A save refused because no yarn picture was made since the yarn last
// changed (or the picture and its painting are not of one length).
inline constexpr StatusCode kStatusNoYarnPicture = 0x40000111;

// A name of at least 5 characters ending in ".yan" (exact case) as it is;
// any other with ".yan" appended.
std::string CheckYarnFileName(const std::string& name);
// A bare name is taken in `folder`; a name with a folder part stays as typed.
std::string YarnPathInFolder(const std::string& folder, const std::string& name);

enum class RenameOutcome { Renamed, TargetExists, Failed };
// Renames `from` to `to` and never replaces a file that exists.
RenameOutcome RenameWithoutReplacing(const std::string& from, const std::string& to);

// Reads the file into `loaded` (never into the designer's record):
// kStatusFileMissing for a missing file, kStatusReadError for a dyed yarn
// whose rows are not all in its picture block, else LoadYarnFile's status.
StatusCode LoadYarnForDesigner(const std::string& path, TYarnData& loaded);

// The source row of a stored dyed picture of height h that lands on target
// row y of the 100-row picture, if any: a shorter picture is centred, a
// taller one shows its middle 100 rows.
std::optional<std::int32_t> DyedSourceRow(std::int32_t height, std::int32_t targetRow);
// Whether every row that the dyed yarn's picture shows (rows of Length
// pixels, placed by DyedSourceRow) lies inside its picture block.
bool DyedPictureFits(const TYarnData& yarn);
// Writes a dyed yarn's stored rows into the fancy layer (24-bit, length x
// 100, white first) and marks every non-white pixel painted in the 1-bit mask
// (clear bit). Source rows the block does not hold stay white. False when the
// pictures could not be made.
bool PlaceDyedPicture(const TYarnData& yarn, TDravinaBitmap& fancyLayer, TDravinaBitmap& fancyMask);

// What a save takes from the designer.
struct YarnSaveLayers {
    const TDravinaBitmap* YarnPicture = nullptr; // 24-bit, length x 100
    const TDravinaBitmap* FancyLayer = nullptr;  // 24-bit, same size
    const TDravinaBitmap* FancyMask = nullptr;   // 1-bit, clear bit = painted
    std::int32_t Length = 0;                     // the picture length
    double PictureScale = 1;
    bool HairChecked = false;
    bool FancyChecked = false;
    std::int32_t HairDensity = 0;
    std::int32_t HairLength = 0;
};

// The combined picture (painted mask pixels take the fancy layer's colour),
// as a save stores it: 1:1 for a dyed yarn, otherwise stretched to five
// pixels a yarn pixel and centred vertically. Rows of length x 3 bytes;
// empty when the layers do not fit the length.
std::vector<std::uint8_t> ComposeSavedPicture(const YarnSaveLayers& layers, bool dyed);
// Sets the record's picture block, fancy block, sizes and hair and fancy
// flags for a save. kStatusOutOfMemory when a block cannot be had,
// kStatusNoYarnPicture when the layers do not fit the picture length.
StatusCode PrepareYarnForSave(TYarnData& yarn, const YarnSaveLayers& layers);
// Prepares and writes the record; the blocks are let go again whatever the
// outcome, so the record holds neither afterwards.
StatusCode SaveDesignedYarn(TYarnData& yarn, const YarnSaveLayers& layers, const std::string& path);
