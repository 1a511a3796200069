#pragma once
// TPalette: the working set of 256 colour entries from which yarns and
// designs are coloured, and its palette file (*.fcr).
//
// Roles of the entries as the grid and the palette window use them: entries 0
// and 1 are never shown, entry 1 is the background colour, entries 2 to 251
// are the colours the user picks and edits, entries 252 to 255 are kept but
// never shown. UseColor is the highest entry in use.
//
// Palette file, little-endian: "CP", u16 version (110 written), then 256
// colour records, entry 0 first: full records above version 100, 10-byte
// short records at 100 or below; never a tag block. A file not starting with
// "CP" is the older palette: 225 records of 8 bytes (TKivColor, six-bit
// channels) for entries 1 to 225; entry 0 is then black and entries 226 to 255
// the greys (i, i, i).

#include "colour/ColorData.h"
#include "pictures/GdiTypes.h"
#include "platform/sys/BinaryStream.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class TPalette {
public:
    static constexpr int kEntries = 256;
    // The highest entry a window writes.
    static constexpr int kLastUsable = 251;
    static constexpr std::uint16_t kFileVersion = 110;
    // Versions up to this one hold short records.
    static constexpr std::uint16_t kLastShortVersion = 100;
    static constexpr int kLegacyColors = 225;
    static constexpr std::size_t kLegacyBytes = kLegacyColors * sizeof(TKivColor);

    TPalette() = default;

    std::uint16_t UseColor = 2;

    // Every operation with an index expects 0 to 255; the setters ignore any
    // other index, the getters throw std::out_of_range.
    TColorData& GetColorData(int index);
    const TColorData& GetColorData(int index) const;
    TColor GetColor(int index) const;
    void SetColorData(int index, const TColorData& entry);
    void Copy(int index, const TColorData& entry) { SetColorData(index, entry); }
    // All 256 entries and UseColor.
    void SetPalette(const TPalette& other);

    // Entry 0 black; entries 1 to n (n at most 255) from the records; every
    // later entry i the grey (i, i, i).
    void SetKivPalette(std::span<const TKivColor> records);

    // Reads a palette file or an older palette into the 256 entries; UseColor
    // stays. False, with the palette as it was, when the file cannot be opened
    // or holds fewer bytes than its records need.
    bool LoadFromFile(const std::string& fileName);
    // Writes the palette file, version 110, through a temporary file that
    // replaces the old one only when the whole file was written. False leaves
    // any old file as it was.
    bool SaveToFile(const std::string& fileName) const;
    // Reads the palette file from bytes already in memory (what LoadFromFile
    // does after opening the file).
    bool LoadFromStream(platform::BinaryStream& file);
    bool SaveToStream(platform::BinaryStream& file) const;
    // 256 records (full or short) at the stream's position, no header; all or
    // nothing: false leaves the entries and the position as they were.
    bool LoadFromFileHandle(platform::BinaryStream& file, bool full);
    // 256 full records at the stream's position, no header.
    bool SaveToFileHandle(platform::BinaryStream& file) const;

    // The entries' colours as blue, green, red, reserved.
    void ToRGBQUAD(std::span<RGBQUAD, kEntries> out) const;

    void RGB2HLS(int index, double& H, double& L, double& S) const;
    // The entry becomes the plain colour of hue H, lightness L, saturation S.
    void HLS2RGB(int index, double H, double L, double S);

    // Writes the key entries keys[0..n] behind UseColor with steps[i] - 1
    // straight-line colours between keys[i] and keys[i + 1], and raises
    // UseColor by 1 + the sum of the steps. Nothing is written above entry
    // 251 and UseColor never passes it. False, with nothing changed, when
    // there are not n + 1 keys and n steps (n at least 1), a key is not an
    // entry or a step count is negative.
    bool MakeSpread(int n, std::span<const int> keys, std::span<const int> steps);

    void SetNormal(int index, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // An entry of a colour book: the book's kind, its page and number.
    void SetBookColor(int index, ColourBook book, std::uint16_t page, std::uint8_t number, std::uint8_t r,
                      std::uint8_t g, std::uint8_t b);
    void SetPrinterColor(int index, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                         std::uint8_t b)
    {
        SetBookColor(index, ColourBook::Printer, page, number, r, g, b);
    }
    void SetPantone1000(int index, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                        std::uint8_t b)
    {
        SetBookColor(index, ColourBook::Pantone1000, page, number, r, g, b);
    }
    void SetPantoneTextile(int index, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                           std::uint8_t b)
    {
        SetBookColor(index, ColourBook::PantoneTextile, page, number, r, g, b);
    }
    void SetDVStandardColor(int index, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                            std::uint8_t b)
    {
        SetBookColor(index, ColourBook::DVStandard, page, number, r, g, b);
    }
    void SetDVTextileColor(int index, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                           std::uint8_t b)
    {
        SetBookColor(index, ColourBook::DVTextile, page, number, r, g, b);
    }
    void SetPantoneColor(int index, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                         std::uint8_t b)
    {
        SetBookColor(index, ColourBook::Pantone, page, number, r, g, b);
    }
    void SetUserColor(int index, std::uint16_t kind, std::uint16_t page, std::uint8_t number, std::uint8_t r,
                      std::uint8_t g, std::uint8_t b, std::string_view libraryFileName, std::string_view colorName,
                      std::string_view pantoneColorName = {}, std::string_view bookName = {});
    void SetUserColor(int index, TColorData& source);
    // The entry becomes a copy of the source, and the source's kind becomes 6.
    void SetPantoneColor2(int index, TColorData& source);

    static bool ValidIndex(int index) { return index >= 0 && index < kEntries; }

private:
    // Runs a change on the entry at index; an index outside the palette is ignored.
    template <class Change>
    void onEntry(int index, Change change)
    {
        if (ValidIndex(index))
            change(entries_[static_cast<std::size_t>(index)]);
    }

    std::array<TColorData, kEntries> entries_{};
};
