#pragma once
// A user colour library: the colours a user names and collects, each with a
// reference into one of the colour books, and its `.ucl` file.
//
// Ownership: the user colour library window owns one TUserColorLibrary for
// its whole life and shows its Entries as a grid (entry i is cell i, row-major,
// 7 a row). The user colour data window asks it NameExists before it stores an
// entry; the palette window's searches read libraries through their own
// TUserColorLibrary and copy the hit out with GetCurrentEntry.
//
// Messages are the owner's: ReadLibrary and WriteLibrary only report failure,
// and WriteLibrary asks its overwrite question through the function it is
// given. The owner shows "Unknown Error in UserColorLibForm" on a failure.
//
// `.ucl` file, little-endian, no magic and no version: i32 entry count, then
// the entries. An entry is 33 bytes: name (22 bytes, zero-terminated), i32
// kind, u16 page, u8 number, colour (blue, green, red, reserved); for a kind
// of exactly 6 or 22 two more zero-terminated fields of 50 bytes follow, the
// PANTONE colour name and the book name (133 bytes in all). Bytes after the
// last entry are ignored; a count of 0 or less is an empty library.

#include "pictures/GdiTypes.h"
#include "platform/sys/BinaryStream.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TUserColorEntry {
    static constexpr std::size_t kNameField = 22;
    static constexpr std::size_t kTextField = 50;
    static constexpr std::size_t kShortBytes = 33;
    static constexpr std::size_t kLongBytes = 133;

    // Kinds (values of the colour entry's kind word): 16 a normal colour
    // (page 0) or a printer colour (page 1 to 1087), 17 PT 1000, 18 PT
    // Textile, 19 DV standard, 20 DV textile, 22 PANTONE from a page-layout
    // book, 6 PANTONE book colour (read and written, never made here).
    // Any other kind is kept as read and has no texts.
    std::string Name;              // at most 21 bytes when stored
    std::int32_t Kind = 16;
    std::uint16_t Page = 0;
    std::uint8_t Number = 0;
    RGBQUAD Color;                 // blue, green, red, reserved 0
    std::string PantoneColorName;  // kinds 6 and 22 only; at most 49 bytes stored
    std::string BookName;          // kinds 6 and 22 only; at most 49 bytes stored

    bool HasPantoneTexts() const { return Kind == 6 || Kind == 22; }
    std::size_t FileBytes() const { return HasPantoneTexts() ? kLongBytes : kShortBytes; }
    bool operator==(const TUserColorEntry&) const = default;
};

// A text cut to at most `maxBytes` bytes at a character boundary: a UTF-8
// sequence is never split (bytes that are not UTF-8 are cut anywhere).
std::string CutTextToField(std::string_view text, std::size_t maxBytes);

// True when the name is longer than 4 characters and ends with exactly
// ".ucl" (".UCL" does not count).
bool IsUclFileName(std::string_view name);

class TUserColorLibrary {
public:
    enum class WriteResult { Written, Cancelled, Failed };

    std::vector<TUserColorEntry> Entries;
    // 1-based number of the current entry; Entries.size() + 1 stands for a new
    // entry after the last, 0 for none.
    int CurrentEntry = 0;

    // The nearest-colour search state; StartNearestSearch resets it.
    int BestIndex = -1;
    double BestMean = 256.0;
    std::string BestFile;

    // Replaces Entries by the file's entries. The old entries are dropped
    // first, also when the read fails; a failed read (missing file, a count
    // the file cannot hold, an entry cut short) leaves Entries empty.
    bool ReadLibrary(const std::string& path);
    bool ReadLibrary(platform::BinaryStream& file);
    // Writes Entries to the path. When a file exists there, `confirmOverwrite`
    // is asked first (a missing function counts as yes); false ends the
    // operation with nothing written. The old file is replaced only when the
    // whole library was written, so a failure leaves it as it was.
    WriteResult WriteLibrary(const std::string& path, const std::function<bool()>& confirmOverwrite);
    bool WriteLibrary(platform::BinaryStream& file) const;

    // True when an entry other than the current one has the name, letters A
    // to Z compared without regard to case.
    bool NameExists(std::string_view name) const;
    // Makes the first entry whose lower-cased name equals `lowerName` current.
    bool SelectEntryByName(std::string_view lowerName);

    // Begins a nearest-colour search over one or more libraries.
    void StartNearestSearch(const std::string& location);
    // Compares every entry with the colour (low byte blue, then green, then
    // red) and keeps the nearest one met so far, with `path` as its file. An
    // entry of this library that is nearer becomes current; an earlier file's
    // hit never does (CurrentEntry then stays as it was).
    void UpdateNearest(std::uint32_t color, const std::string& path);

    // Copies the current entry into `out`; false, nothing copied, when there
    // is none.
    bool GetCurrentEntry(TUserColorEntry& out) const;
};
