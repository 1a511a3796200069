#pragma once
// Page-layout colour books (`*.pcl`): PANTONE fan books kept as colour
// records, and the working copy through which the page-layout colour library
// window reads and edits them.
//
// File, little-endian: an optional i32 version (500 written; a first value of
// 500 or more marks a tagged file), an i32 count, then count full colour
// records (TColorData), each followed in a tagged file by its optional tag
// block. A first value below 500 is the count of an untagged file whose
// records carry no tag blocks. Bytes after the last record are never read.
//
// The window never reads a book itself: it copies the book over the working
// copy (`Backup/pantonecolorlib.bak` in the data folder) and reads and
// rewrites only that. Every operation opens the working copy, reads it whole
// into a TPclBook and closes it; no handle stays open between operations.

#include "colour/AdditionalColorData.h"
#include "colour/ColorData.h"
#include "platform/sys/BinaryStream.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::int32_t kPclTaggedVersion = 500;
inline constexpr const char* kPclWorkingCopyName = "pantonecolorlib.bak";
inline constexpr const char* kPclDefaultBook = "PANTONE f + h paper.pcl";
inline constexpr const char* kPclDefaultBookR290 = "PANTONE f + h paper(R290).pcl";
// Bit 13 of the kind word marks a record rewritten with a user's colour.
inline constexpr std::uint16_t kPclRewrittenBit = 0x2000;

struct TPclRecord {
    TColorData Color;
    TAdditionalColorData Tags;
};

struct TPclBook {
    std::int32_t Version = 0;         // the first value of the file (the count of an untagged file)
    std::int32_t Count = 0;           // the count the file gives
    std::vector<TPclRecord> Records;  // the whole records the file holds, at most Count
    bool Tagged() const { return Version >= kPclTaggedVersion; }
};

// What identifies the book a working copy holds: the book name tag of its
// first record (empty when it has none) and its number of records.
struct TPclBookIdentity {
    std::string Name;
    std::int32_t Count = 0;
    bool operator==(const TPclBookIdentity&) const = default;
};

// Reads the header and every whole record after it. A file shorter than its
// count holds only the records that are there in full. False only when the
// header cannot be read.
bool ReadPclBook(platform::BinaryStream& file, TPclBook& book);
// The same from a file; false when it is missing or cannot be opened.
bool ReadPclBook(const std::string& path, TPclBook& book);
// Writes the book: the version (tagged books only), the count of Records and
// the records with their tag blocks (tagged books only).
bool WritePclBook(platform::BinaryStream& file, const TPclBook& book);

TPclBookIdentity IdentityOf(const TPclBook& book);

// The text of a text tag: its bytes up to the first zero, as stored.
std::string TagBytes(const TAdditionalColorData& tags, TUCLTagNum tag);
// The value of an integer tag, or none.
bool TagInteger(const TAdditionalColorData& tags, TUCLTagNum tag, std::int32_t& value);
// False only for a colour whose TAG_IS_MODIFYABLE is present and 0.
bool IsModifiable(const TAdditionalColorData& tags);

// The name a tag is listed under, or empty for a tag that is not listed:
// 0 "Default Name", 20 "PANTONE Book Order", 21 "PANTONE® Color",
// 22 "PANTONE Color Name".
std::string PclTagName(TUCLTagNum tag);
// The text shown for a record under a tag, as UTF-8: tag 0 the colour name,
// a text tag its text, an integer tag its decimal value, anything else empty.
std::string PclTagText(const TPclRecord& record, TUCLTagNum tag);

enum class PclRewrite { Written, NoWorkingCopy, OtherBook, NoRecord, Failed };
// Writes `colour` over record `index` of the working copy, keeping the
// record's tag block. Refused (OtherBook) when the working copy no longer
// holds the book `shown`. A colour with a library file name gets the
// rewritten bit, unless its kind word is 6 or 22, where the bit would drop
// its PANTONE text. The file is replaced only when written whole.
PclRewrite RewritePclRecord(const std::string& workingCopy, std::int32_t index, const TColorData& colour,
                            const TPclBookIdentity& shown);

enum class PclCopyIn { Copied, SourceMissing, Failed };
// Copies a book over the working copy; a failure leaves the working copy.
PclCopyIn CopyInPclBook(const std::string& source, const std::string& workingCopy);
// True when the working copy differs from the book file it was copied from
// (it holds rewritten records that a copy-in would lose).
bool WorkingCopyEdited(const std::string& workingCopy, const std::string& source);

// The books of a folder: names of files ending in exactly "pcl", without
// their last four characters, in name order.
std::vector<std::string> ListPclBooks(const std::string& folder);

// The `PantoneColor` section of ColorLibrary.ini.
struct TPclSettings {
    std::string CurrentFile = kPclDefaultBook; // a book name or a file path
    std::string CurrentFolder;                 // the book folder, with a trailing "/"
};
TPclSettings ReadPclSettings(const std::string& iniPath, const std::string& bookFolder);
bool WritePclSettings(const std::string& iniPath, const TPclSettings& settings);

// The developer tool: builds a PANTONE book from a tab-separated text export.
// Each line (at most 999 characters; a longer line ends the reading) makes
// one record: field 0 page, 1 number, 3 book order, 4 PANTONE designation,
// 5 PANTONE colour name, 18 to 20 red, green, blue (decimal numbers,
// truncated). The first record also carries the book name, records 379 to
// 385 the pearl warning.
TPclRecord MakePclRecord(const std::string& line, int lineNumber, const std::string& bookName);
bool MakePclBook(const std::string& inputPath, const std::string& outputPath, const std::string& bookName,
                 std::string& error);
// "PANTONE", the registered sign and " f + h cotton".
std::string DefaultToolBookName();
