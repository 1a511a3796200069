#pragma once
// One colour entry of the colour subsystem: the colour and where it comes from
// (a kind, a book page and an entry number on it, and for some kinds names).
// Every palette slot is one; colours taken from the books and libraries are
// kept as entries that name their book, page and number.
//
// Kind word: bits 0-4 the kind (GetKind); bit 4 is the user bit, an entry with
// it is a user colour of base kind (bits 0-3). Bits 5-7 are flags that the
// setters keep, bit 7 the protect flag. Bits 8-15 are kept as SetKind is given
// them. Kinds: 0 plain colour (page 0) or printer colour (page set), 1 and 2
// the legacy Pantone books (turned into 3 and 4 on every read), 3 DV standard,
// 4 DV textile, 5 Pantone, 6 PANTONE colour of a page-layout colour book.
//
// Which texts an entry has depends on its kind word: a user colour has
// LibraryFileName and ColorName; a kind word of exactly 6 or 22 (no flag set)
// has PantoneColorName and BookName. BookName is never stored. A text that is
// not there is empty; an empty text and a missing one are the same.
//
// Full record (SaveToFile, LoadFromFile with full), little-endian, no gaps:
//   u16 kind word, u16 page, u8 number, blue, green, red, reserved;
//   user colours: u16 length + bytes of LibraryFileName, then of ColorName;
//   kind word 6 or 22: u16 length + bytes of PantoneColorName;
//   then, for a writer with tags, the tag block (TAdditionalColorData).
// Short record (old palette files, read only), 10 bytes: u16 kind word, u16
// page, u8 number, one unused byte, blue, green, red, reserved; no texts.

#include "colour/AdditionalColorData.h"
#include "pictures/GdiTypes.h"
#include "platform/sys/BinaryStream.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One colour of the legacy palette file: 6-bit channels (0..63).
struct TKivColor {
    std::uint8_t Kind = 0; // 0, 1 or 2; anything larger is a plain colour
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::uint16_t Page = 0;
    std::uint8_t Number = 0;
    std::uint8_t Unused = 0;
};
static_assert(sizeof(TKivColor) == 8, "TKivColor is the 8-byte record of the legacy palette file");

// The pages of the legacy Pantone 1000 book; the i-th (from 0) belongs to DV
// standard page i + 21.
extern const std::array<std::uint16_t, 148> PantoneBookPageTable;

// The colour books an entry can belong to, by their kind (bits 0-3 of the
// kind word).
enum class ColourBook : std::uint16_t {
    Printer = 0,
    Pantone1000 = 1,
    PantoneTextile = 2,
    DVStandard = 3,
    DVTextile = 4,
    Pantone = 5,
};

class TColorData {
public:
    static constexpr std::uint16_t kKindMask = 0x1F;
    static constexpr std::uint16_t kUserBit = 0x10;
    static constexpr std::uint16_t kFlagBits = 0xE0;
    // The u16 length of a stored text bounds it.
    static constexpr std::size_t kMaxTextLength = 65535;
    static constexpr std::size_t kShortRecordBytes = 10;
    static constexpr std::size_t kFullRecordMinBytes = 9;

    std::uint16_t KindWord = 0;
    std::uint16_t Page = 0;  // 0 for a plain colour
    std::uint8_t Number = 0; // entry number on the page
    RGBQUAD Rgb;
    std::string LibraryFileName;
    std::string ColorName;
    std::string PantoneColorName;
    std::string BookName;

    bool IsUserColor() const { return (KindWord & kUserBit) != 0; }
    // The whole kind word is 6 or 22: the PANTONE texts belong to the entry.
    bool HasPantoneTexts() const { return KindWord == 6 || KindWord == 22; }

    // Clears the entry's texts; every setter, Copy and LoadFromFile start with it.
    void DeleteUserColor();
    std::uint16_t GetKind() const { return KindWord & kKindMask; }
    // Kind word = v | the flag bits 5-7 the entry had.
    void SetKind(std::uint16_t v);
    std::uint16_t GetProtect() const { return (KindWord >> 7) & 1; }
    // Kind word = (v << 7) | its bits 0-6.
    void SetProtect(std::uint16_t v);
    TColor GetColor() const;

    // Kind word, page, number and red, green, blue equal, and the texts that
    // belong to the kind word equal.
    bool Compare(const TColorData& other) const;
    // Kind word, page, number, the four colour bytes and the texts that belong
    // to the source's kind word.
    void Copy(const TColorData& source);

    // Each setter replaces the entry but for the flag bits 5-7 of its kind word
    // and writes the reserved colour byte as 0.
    void SetNormal(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // An entry of a colour book: the book's kind, its page and number.
    void SetBookColor(ColourBook book, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                      std::uint8_t b)
    {
        SetKindedColor(static_cast<std::uint16_t>(book), page, number, r, g, b);
    }
    // The book setters by the names the palette code calls them.
    void SetPrinterColor(std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        SetBookColor(ColourBook::Printer, page, number, r, g, b);
    }
    void SetPantone1000(std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        SetBookColor(ColourBook::Pantone1000, page, number, r, g, b);
    }
    void SetPantoneTextile(std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        SetBookColor(ColourBook::PantoneTextile, page, number, r, g, b);
    }
    void SetDVStandardColor(std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        SetBookColor(ColourBook::DVStandard, page, number, r, g, b);
    }
    void SetDVTextileColor(std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        SetBookColor(ColourBook::DVTextile, page, number, r, g, b);
    }
    void SetPantoneColor(std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        SetBookColor(ColourBook::Pantone, page, number, r, g, b);
    }
    // A user colour of the given base kind. The PANTONE text and the book name
    // are taken only when a PANTONE text is given (not empty).
    void SetUserColor(std::uint16_t kind, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                      std::uint8_t b, std::string_view libraryFileName, std::string_view colorName,
                      std::string_view pantoneColorName = {}, std::string_view bookName = {});
    // Sets the user bit of the source's kind word, then copies the source.
    void SetUserColor(TColorData& source);
    // Copies the source (taking the PANTONE text and book name when a PANTONE
    // text is given), then makes the source's kind 6; the entry keeps the kind
    // word it copied.
    void SetPantoneColor2(TColorData& source, std::string_view pantoneColorName = {}, std::string_view bookName = {});
    // A legacy palette colour: kinds 0 to 2 with their page and number (kinds 1
    // and 2 remapped), anything else a plain colour; no flags are kept.
    void SetKivColor(const TKivColor& record);
    // The legacy remapping done after every read: base kind 1 becomes 3 with its
    // page looked up in PantoneBookPageTable, base kind 2 becomes 4 with 1000
    // added to its page. Flags and the user bit are kept.
    void PantoneToDVColor();

    // Reads one record at the stream's position, full or short, and with tags
    // (full form only) the tag block after it, whose tags are appended. The
    // record is read aside and taken only when it was read whole: a record or
    // tag block cut short or impossible (a text longer than the rest of the
    // stream, a tag the list cannot hold) returns false and leaves the entry,
    // the tags and the stream position as they were.
    bool LoadFromFile(platform::BinaryStream& file, bool full, TAdditionalColorData* tags = nullptr);
    // Writes the full record and, with tags, the tag block. A text longer than
    // kMaxTextLength cannot be stored: false, and nothing is written.
    bool SaveToFile(platform::BinaryStream& file, const TAdditionalColorData* tags = nullptr) const;
    // Moves past n records of the given form, each full record with its tag
    // block when one follows. Fails when the stream cannot hold them, with the
    // position as it was. The entry itself is not touched.
    bool PassColorsFromFile(platform::BinaryStream& file, bool full, std::int32_t n) const;

    // One tag block at the stream's position; see TAdditionalColorData::ReadBlock.
    // A failed read leaves the position as it was.
    bool LoadAdditionalColorData(platform::BinaryStream& file, TAdditionalColorData& tags) const;
    bool SaveAdditionalColorData(platform::BinaryStream& file, const TAdditionalColorData& tags) const;
    bool PassAdditionalColorData(platform::BinaryStream& file) const;

private:
    // Any kind word's entry: the user bit and the flags as SetKind keeps them.
    void SetKindedColor(std::uint16_t kind, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                        std::uint8_t b);
    // Reads a record's fields and texts into this (fresh) entry; no remapping.
    bool ReadRecord(platform::BinaryStream& file, bool full);
};
