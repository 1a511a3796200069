#pragma once
// What the base yarn window edits of one ply, apart from its controls: the
// colour entries of each fill type (the Melange and the Rainbow list are kept
// apart, so switching the type back and forth keeps both), the selected
// colour, the balancing of melange shares and the limits of a typed share or
// run length, and the write-back into the ply at O.K. The ply itself is
// written only by WriteBack.

#include "colour/ColorData.h"
#include "yarn/YarnData.h"

#include <cstdint>
#include <string>
#include <vector>

class TPalette;

// One colour of a Melange or Rainbow ply.
struct TBaseData {
    std::int16_t Index = 0;
    // Melange: share in percent; Rainbow: run length in 1/160 inch.
    std::int16_t Value = 0;
    TColorData Color;
    // Typed by the user: the balancing keeps it.
    bool Edited = false;
};

inline constexpr int kMaxRainbowRun = 1024;  // 6.4 inches
inline constexpr int kFirstNewColorEntry = 2;

class BaseYarnModel {
public:
    int CurrentType = yarnfill::Normal;
    int UnitIndex = 0;
    int ChoiceIndex = 0;
    // The palette entry the next added colour takes: 2 upward, back to 2
    // after 255.
    int NextPaletteIndex = kFirstNewColorEntry;
    std::vector<TBaseData> MelangeData;
    std::vector<TBaseData> RainbowData;
    TColorData NormalColor;
    bool LengthInInch = false;

    // The entries from the ply: its colours and its shares or run lengths.
    void LoadFromInfor(const TInfor& ply, const TPalette& palette);
    // Makes `type` the one shown; an empty Melange or Rainbow list gets one
    // colour from the palette. The number of colours shown.
    int ShowType(int type, const TPalette& palette);
    // The entries of the type shown (Normal has none).
    std::vector<TBaseData>* CurrentList();
    const std::vector<TBaseData>* CurrentList() const;
    int ColorCount() const;

    // Sets the number of colours (held to 1 to 8), removing the last or
    // adding palette colours, and balances; the count set.
    int SetColorCount(int count, const TPalette& palette);
    // Rainbow: runs not typed become one inch. Melange: shares not typed
    // share what the typed ones leave, or, when the typed ones pass 100 or
    // every share is typed, the others are scaled down (or up) so the total
    // heads for 100; others that add up to 0 stay as they are.
    void BalanceColorValues();
    // Melange: a share of 0 to 100; Rainbow: a run of 1 to 1,024 pixels.
    bool IsValidColorValue(double value) const;
    // Stores a typed value at the selected colour and balances; false, with
    // nothing changed, when it is not valid.
    bool SetChoiceValue(double value);
    // The value of entry i as the window shows it: a share as an integer, a
    // run in inches or centimetres with two decimals.
    std::string ValueText(int i) const;
    // Melange shares that add up to 100 (always true for the other types).
    bool SharesComplete() const;

    // The selected colour, which the palette and the colour controls set.
    TColorData* ChoiceColor();

    // Writes unit, type, count, hair, twist and the colours of the type
    // shown into the ply; colours at and after the colour count become 0.
    void WriteBack(TInfor& ply, std::int32_t count, bool hair, std::uint8_t twistDirection, bool twistInTPI,
                   std::int32_t twist) const;

private:
    TColorData nextColor(const TPalette& palette);
};

// A ply colour (blue in the low byte) as a colour entry, and back.
TColorData ColorOfPly(std::uint32_t bgr);
std::uint32_t PlyColorOf(const TColorData& color);
