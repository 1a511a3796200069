#pragma once
// One yarn of a design. The yarn list window fills it, by hand or from a
// designed yarn; the bars refer to it by its index in the design's list.
//
// The five fixed texts hold at most kFixedTextLength characters and end at
// their first zero byte, as the fixed-size text fields of the stored records
// do; the writers enforce that. The picture of a designed yarn is 100 rows of
// width x 3 bytes (blue, green, red), so its size is a multiple of 300.

#include "document/YarnCountUnit.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Yarn {
public:
    static constexpr std::size_t kFixedTextLength = 255;
    static constexpr std::int32_t kPictureRows = 100;
    static constexpr std::int32_t kPictureBytesPerColumn = 3 * kPictureRows;

    Yarn() = default;

    std::int32_t PictureSize() const { return static_cast<std::int32_t>(Picture.size()); }
    std::int32_t PictureWidth() const { return PictureSize() / kPictureBytesPerColumn; }

    std::string Name;
    std::string Code;
    std::string Text3;          // stored and read back, not shown
    std::string Maker;
    std::string DateText;       // the yarn list's last text column
    std::int32_t Reserved = 0;
    double UnitPrice = 0;       // the list value, price per kilogram
    double Count = 40.0;        // denier, or the designed yarn's CountUnit (YarnCountInDenier)
    std::int32_t Filaments = 20;
    double Diameter = 0;        // millimetres, from a designed yarn
    std::uint16_t Resolution = 0; // pixels per inch of the designed yarn's picture
    YarnCountUnit CountUnit;
    std::uint8_t Material = 0;  // 0-4 fixed materials, 5 MaterialName
    std::uint8_t Lustre = 0;    // 0-8 fixed lustres, 9 LustreName
    std::string MaterialName;
    std::string LustreName;
    double Ratio = 0;           // weight factor: grams per yard are multiplied by 1 + Ratio
    double Refl = 0.3;
    double Trans = 0.3;
    std::int32_t Colour = 0xFFFFFF; // 0x00BBGGRR
    std::uint8_t Solid = 0;     // taken from a plain single-ply designed yarn
    std::uint8_t Designed = 0;  // taken from a designed yarn: Diameter, Resolution, CountUnit are valid
    std::vector<std::uint8_t> Picture;
};

using YarnList = std::vector<std::unique_ptr<Yarn>>;

// The length of a fixed text as it is stored: up to its first zero byte and at
// most Yarn::kFixedTextLength characters.
std::size_t FixedTextLength(const std::string& text);
// A fixed text taken from stored bytes: cut at the first zero byte and at
// Yarn::kFixedTextLength characters.
std::string FixedTextFrom(std::string bytes);
