#pragma once
// The designed yarn: TInfor is one ply (a base yarn), TYarnData the whole
// yarn as a .yan file keeps it (yarn values, plies, measurements and up to two
// picture blocks). Both are plain values: copying one copies its plies and
// blocks.
//
// Twist is entered in one unit and kept in that field; the other field holds
// the converted value negated. A negative TPM therefore says the twist was
// entered as TPI, a negative TPI that it was entered as TPM; the absolute
// values are the twist in each unit.

#include "document/YarnCountUnit.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One colour's share (melange, percent) or run length (rainbow, pixels at
// 160 pixels per inch); Index is the entry's own position.
struct TInforValue {
    std::int16_t Index = 0;
    std::int16_t Value = 0;
    bool operator==(const TInforValue&) const = default;
};

namespace yarnfill {
inline constexpr std::uint8_t Normal = 0;
inline constexpr std::uint8_t Melange = 1;
inline constexpr std::uint8_t Rainbow = 2;
} // namespace yarnfill

inline constexpr std::uint8_t kTwistS = 0;
inline constexpr std::uint8_t kTwistZ = 1;
inline constexpr int kMaxPlyColors = 8;
inline constexpr int kMaxPlies = 4;
// The largest twist the designer's twist fields take, in either unit.
inline constexpr std::int32_t kMaxTwist = 10000;

class TInfor {
public:
    TInfor();

    YarnCountUnit CountUnit;
    std::uint8_t YarnType = yarnfill::Normal;
    std::uint8_t TwistDirection = kTwistS;
    std::uint8_t Hair = 0;
    std::int32_t Count = 5;
    std::int32_t TPI = 0;
    std::int32_t TPM = 0;
    std::int32_t ColorCount = 1;
    // Blue, green, red, 0 each: the byte order of a 24-bit pixel.
    std::array<std::uint32_t, kMaxPlyColors> Colors{};
    std::int32_t ValueCount = 0;
    std::vector<TInforValue> Values;  // ValueCount entries

    // Takes the source's values; the copy's Values are numbered 0, 1, ...
    // whatever the source's Index entries were.
    void Assign(const TInfor& source);
    void SetTwistTPI(std::int32_t tpi);
    void SetTwistTPM(std::int32_t tpm);
    std::int32_t GetTPI() const;
    std::int32_t GetTPM() const;
    bool IsTwistInTPI() const { return TPM < 0; }
    // The Value of colour entry i, 0 when there is none.
    std::int32_t ValueAt(int i) const;
};

class TYarnData {
public:
    std::string Name;
    YarnCountUnit CountUnit;
    std::int16_t Resolution = 160;
    std::int16_t Length = 0;
    std::int16_t Height = 0;
    std::int16_t Thickness = 0;
    std::uint8_t Dyed = 0;
    std::uint8_t PlyCount = 0;
    std::int32_t TPI = 0;
    std::int32_t TPM = 0;
    std::int32_t Count = 0;
    std::uint8_t TwistDirection = kTwistS;
    std::uint8_t Hair = 0;
    std::uint8_t Fancy = 0;
    std::vector<TInfor> Plies;  // PlyCount plies
    std::int32_t ColorTotal = 0;
    double DiameterPx = 0;
    std::int32_t PictureWidth = 0;
    std::int32_t PictureHeight = 0;
    double DiameterMm = 0;
    double FancyThickness = 0;
    double FancyWidth = 0;
    std::int32_t FancyTop = 0;
    std::int32_t FancyBottom = 0;
    std::int32_t HairDensity = 0;
    std::int32_t HairLength = 0;
    std::int32_t Version = 0;
    std::int32_t PictureSize = 0;
    std::int32_t FancySize = 0;
    // Block 1: 100 rows of blue-green-red pixels, no row padding; 100 pixels
    // a row (a thumbnail) for a generated yarn, PictureWidth for a dyed one.
    std::vector<std::uint8_t> Picture;
    // Block 2: the fancy layer, stored only when Fancy is 1.
    std::vector<std::uint8_t> FancyPicture;

    void SetTwistTPI(std::int32_t tpi);
    void SetTwistTPM(std::int32_t tpm);
    std::int32_t GetTPI() const;
    std::int32_t GetTPM() const;
    bool IsTwistInTPI() const { return TPM < 0; }
};

// The twist in the other unit, negated and cut toward zero: 5 TPI gives
// -196 TPM, 200 TPM gives -5 TPI.
std::int32_t TwistTPMFromTPI(std::int32_t tpi);
std::int32_t TwistTPIFromTPM(std::int32_t tpm);
