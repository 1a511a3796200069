/*
 * Maps a layer's yarns onto grid rows and columns, turning each yarn's fields into cell text and
 * typed text back into fields. Row r addresses Yarns[r - 1] through bounds-checked helpers. Rows
 * just past the list append default yarns, so typing or clicking below the last yarn grows the
 * list. Adding or deleting a yarn also walks every bar's threading runs and shifts their
 * YarnIndex, so each run keeps carrying the same yarn.
 */
#include "yarn/YarnListModel.h"

#include "common/Helpers.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace yarnlist {

namespace {

std::int32_t YarnCount(const KivLayer& layer) { return static_cast<std::int32_t>(layer.Yarns.size()); }

// Returns null for row 0 (the headers) and for rows past the list; callers take null as the cue to
// append.
Yarn* YarnOfRow(KivLayer& layer, int row)
{
    if (row < 1 || row > YarnCount(layer))
        return nullptr;
    return layer.Yarns[static_cast<std::size_t>(row - 1)].get();
}

// The new yarn always goes at the end, whatever row asked for it.
Yarn& AppendYarn(KivLayer& layer)
{
    layer.Yarns.push_back(std::make_unique<Yarn>());
    return *layer.Yarns.back();
}

// Cuts texts to Yarn::kFixedTextLength characters; shorter texts pass unchanged.
std::string Clip(const std::string& text) { return text.substr(0, Yarn::kFixedTextLength); }

} // namespace

std::string MaterialCellText(std::uint8_t code, const std::string& own)
{
    // The code indexes the table directly; code 5 (kOwnMaterial) shows the yarn's own typed text
    // instead.
    static const char* const kTexts[] = {"P", "N", "-", "SPANDEX", "COTTON"};
    if (code < 5)
        return kTexts[code];
    return code == kOwnMaterial ? own : std::string();
}

std::string LustreCellText(std::uint8_t code, const std::string& own)
{
    static const char* const kTexts[] = {"SD", "FD", "CD", "SPK", "BRT", "PDD", "-", "SDY", "AMT"};
    if (code < 9)
        return kTexts[code];
    return code == kOwnLustre ? own : std::string();
}

std::uint8_t NextMaterial(std::uint8_t code)
{
    switch (code) {
    case 0: return 1;
    case 1: return 3;
    case 3: return 4;
    case 4: return 2;
    case 2: return 0;
    default: return code;
    }
}

std::uint8_t NextLustre(std::uint8_t code)
{
    switch (code) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return 7;
    case 7: return 8;
    case 8: return 6;
    case 6: return 0;
    default: return code;
    }
}

std::string ColourCode(std::int32_t colour)
{
    // Example: colour 0x0000FF (red 255, no green or blue) gives "0-255-255".
    const int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    return std::to_string(255 - red) + "-" + std::to_string(255 - green) + "-" + std::to_string(255 - blue);
}

double RatioPercent(double ratio)
{
    // The inverse of what Enter stores: ratio -0.5 gives 100 / 0.5 = 200. The 0.01 floor caps the
    // result at 10000 for ratios at or below -0.99.
    double d = ratio + 1;
    if (d < 0.01)
        d = 0.01;
    return 100 / d;
}

std::string CellText(const KivLayer& layer, int col, int row)
{
    if (row < 1 || row > YarnCount(layer))
        return {};
    const Yarn& y = *layer.Yarns[static_cast<std::size_t>(row - 1)];
    switch (col) {
    // Row 1 is 'A' and row 2 is 'B'; the letter comes from the row, not from the yarn.
    case kColLetter: return std::string(1, static_cast<char>('A' + row - 1));
    case kColName: return y.Name;
    case kColCode: return y.Code;
    case kColMaker: return y.Maker;
    case kColCount: return FormatFixed(2, y.Count);
    case kColFilaments: return std::to_string(y.Filaments);
    case kColRatio: return FormatFixed(2, RatioPercent(y.Ratio)) + "%";
    case kColRefl: return FormatFixed(2, y.Refl);
    case kColTrans: return FormatFixed(2, y.Trans);
    case kColMaterial: return MaterialCellText(y.Material, y.MaterialName);
    case kColLustre: return LustreCellText(y.Lustre, y.LustreName);
    case kColPrice: return platform::FormatThousandsFixed2(y.UnitPrice);
    case kColDate: return y.DateText;
    default: return {};
    }
}

EnterResult Enter(KivLayer& layer, int col, int top, int bottom, const std::string& text)
{
    if (col == kColLetter || col == kColColour || col == kColPreview || col < 0 || col >= kColumns)
        return EnterResult::Ignored;
    // Only the name may be cleared with an empty text; every other column keeps its value.
    if (text.empty() && col != kColName)
        return EnterResult::Ignored;

    // The number is read once, before any yarn changes.
    double number = 0;
    std::int32_t whole = 0;
    // Parsed before the loop, so a text that fails to convert throws before any yarn is touched or
    // appended. Count and Price are floored at 0, and Filaments at 1.
    switch (col) {
    case kColCount:
    case kColPrice:
        number = std::max(0.0, platform::StrToFloat(text));
        break;
    case kColFilaments:
        whole = std::max<std::int32_t>(1, platform::StrToInt(text));
        break;
    // A percentage p of at least 100 is stored as 1 / (p / 100) - 1. So 100 gives 0 and 200 gives
    // -0.5, which RatioPercent turns back into 200.
    case kColRatio: {
        const double p = std::max(100.0, platform::StrToFloat(text));
        number = 1 / (p * 0.01) - 1;
        break;
    }
    case kColRefl:
    case kColTrans:
        number = std::clamp(platform::StrToFloat(text), 0.0, 1.0);
        break;
    default:
        break;
    }

    auto write = [&](Yarn& y) {
        switch (col) {
        case kColName: y.Name = Clip(text); break;
        case kColCode: y.Code = Clip(text); break;
        case kColMaker: y.Maker = Clip(text); break;
        case kColDate: y.DateText = Clip(text); break;
        case kColCount: y.Count = number; break;
        case kColFilaments: y.Filaments = whole; break;
        case kColRatio: y.Ratio = number; break;
        case kColRefl: y.Refl = number; break;
        case kColTrans: y.Trans = number; break;
        // Typed material or lustre text switches the code to the own code, so the cell then shows
        // the typed text.
        case kColMaterial: y.MaterialName = text; y.Material = kOwnMaterial; break;
        case kColLustre: y.LustreName = text; y.Lustre = kOwnLustre; break;
        case kColPrice: y.UnitPrice = number; break;
        default: break;
        }
    };
    // Each selected row that holds no yarn, whether below row 1 or past the list, appends one
    // default yarn at the end. A selection running past the list therefore grows it by one yarn
    // per missing row.
    for (int r = top; r <= bottom; ++r) {
        if (Yarn* y = YarnOfRow(layer, r))
            write(*y);
        else
            write(AppendYarn(layer));
    }
    return EnterResult::Written;
}

std::int32_t AddYarn(KivLayer& layer, int clickRow)
{
    // clickRow 1 inserts before yarn A at index 0; a click on row 0 or beyond the list appends.
    std::int32_t index = clickRow - 1;
    if (index < 0 || index > YarnCount(layer))
        index = YarnCount(layer);
    layer.Yarns.insert(layer.Yarns.begin() + index, std::make_unique<Yarn>());
    // Example: inserting at index 2 moves runs carrying 2 or more up by one. A run on the old yarn
    // C now reads 3 and still finds it.
    for (auto& bar : layer.Bars)
        for (WaleState& run : bar->Threading)
            if (run.YarnIndex >= index)
                ++run.YarnIndex;
    return index;
}

bool DeleteRows(KivLayer& layer, int top, int bottom)
{
    // Runs from bottom to top, so erasing a yarn never shifts the index of a row still to be
    // deleted.
    for (int r = bottom; r >= top; --r) {
        if (r < 1 || r > YarnCount(layer))
            return false;
        // Yarn A stays as the fallback that runs of deleted yarns are pointed to.
        if (r == 1)
            break;
        const std::int32_t index = r - 1;
        layer.Yarns.erase(layer.Yarns.begin() + index);
        // Example: deleting index 2 sets runs on 2 to 0 and moves runs on 3 down to 2.
        for (auto& bar : layer.Bars)
            for (WaleState& run : bar->Threading) {
                if (run.YarnIndex == index)
                    run.YarnIndex = 0;
                else if (run.YarnIndex > index)
                    --run.YarnIndex;
            }
    }
    return true;
}

namespace {

// Passes true to `change` only for a yarn it just appended, so the cycle functions leave a new
// yarn at its default code.
template <typename Change>
bool ChangeRow(KivLayer& layer, int row, Change change)
{
    if (row < 1)
        return false;
    if (Yarn* y = YarnOfRow(layer, row)) {
        change(*y, false);
        return true;
    }
    if (row == YarnCount(layer) + 1) {
        change(AppendYarn(layer), true);
        return true;
    }
    return false;
}

} // namespace

bool SetMaterial(KivLayer& layer, int row, std::uint8_t code)
{
    return ChangeRow(layer, row, [code](Yarn& y, bool) { y.Material = code; });
}

bool SetLustre(KivLayer& layer, int row, std::uint8_t code)
{
    return ChangeRow(layer, row, [code](Yarn& y, bool) { y.Lustre = code; });
}

bool CycleMaterial(KivLayer& layer, int row)
{
    return ChangeRow(layer, row, [](Yarn& y, bool appended) {
        if (!appended)
            y.Material = NextMaterial(y.Material);
    });
}

bool CycleLustre(KivLayer& layer, int row)
{
    return ChangeRow(layer, row, [](Yarn& y, bool appended) {
        if (!appended)
            y.Lustre = NextLustre(y.Lustre);
    });
}

} // namespace yarnlist
