#pragma once
// TChoiceColor: an ordered list of up to 256 chosen palette entries, with a
// copy of each one's colour, kept in a binary form or in an INI section.
//
// Codes[i] is the palette index at list position i (255 from the count on),
// Numbers[code] the position holding that index (255 when not chosen); an
// index occurs at most once.
//
// Binary form at the stream's position: i32 count, count full colour
// records without tag blocks, count code bytes, the 256 number bytes.
// INI form: Count, and per position i the keys Infor(i) (kind word), Page(i),
// Number(i), RGB(i) (red x 65536 + green x 256 + blue), for user colours
// FileName(i) and ColorName(i), and Code(i).

#include "colour/ColorData.h"

#include <array>
#include <cstdint>
#include <string>

class TPalette;

class TChoiceColor {
public:
    static constexpr int kMaxColors = 256;
    static constexpr std::uint8_t kNone = 255;

    TChoiceColor() { Initial(); }

    std::int32_t ChosenCount = 0;
    std::array<TColorData, kMaxColors> Colors{};
    std::array<std::uint8_t, kMaxColors> Codes{};
    std::array<std::uint8_t, kMaxColors> Numbers{};

    void Initial();
    // Appends a copy of the palette's entry `code`; false when the list is
    // full or holds the code already.
    bool Add(const TPalette& palette, int code);
    // Removes the code; false when it is absent or outside 0..255.
    bool Delete(int code);

    // Reads the binary form. A count outside 0..256, a repeated code or a
    // stream cut short is refused: false, with the list and the stream
    // position as they were.
    bool LoadFromFile(platform::BinaryStream& file, bool full);
    bool SaveToFile(platform::BinaryStream& file) const;
    // Reads the INI form; a count outside 0..256 or a repeated code keeps the
    // list as it was and returns false.
    bool LoadFromIniFile(const std::string& fileName, const std::string& section);
    // Writes the section whole (an empty list leaves an empty section with
    // Count 0, so the list reloads empty). False when the file could not be
    // written.
    bool SaveToIniFile(const std::string& fileName, const std::string& section) const;

private:
    // Numbers from Codes; false when a code repeats.
    bool RebuildNumbers();
};
