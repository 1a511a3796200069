#pragma once
// The rules of the yarn list: what each of its 15 columns shows of a yarn,
// the material and lustre cycles, what Enter writes into a column, and
// adding and deleting yarns without changing which yarn a threading run
// carries.
//
// Grid row r (r >= 1) shows yarn r - 1, lettered 'A' + r - 1; row 0 holds the
// headers, which the window takes from its language texts.

#include "document/KivLayer.h"

#include <cstdint>
#include <string>

namespace yarnlist {

inline constexpr int kColumns = 15;
inline constexpr int kColLetter = 0, kColName = 1, kColCode = 2, kColMaker = 3, kColCount = 4,
                     kColFilaments = 5, kColColour = 6, kColRatio = 7, kColRefl = 8, kColTrans = 9,
                     kColMaterial = 10, kColLustre = 11, kColPrice = 12, kColDate = 13, kColPreview = 14;
inline constexpr std::uint8_t kOwnMaterial = 5;
inline constexpr std::uint8_t kOwnLustre = 9;

// "P", "N", "-", "SPANDEX", "COTTON" for codes 0 to 4, the own text for 5,
// empty for any other code.
std::string MaterialCellText(std::uint8_t code, const std::string& own);
// "SD", "FD", "CD", "SPK", "BRT", "PDD", "-", "SDY", "AMT" for 0 to 8, the own
// text for 9, empty for any other code.
std::string LustreCellText(std::uint8_t code, const std::string& own);
// One left press: P, N, SPANDEX, COTTON, -, P (0, 1, 3, 4, 2, 0); 5 and any
// unknown code stay.
std::uint8_t NextMaterial(std::uint8_t code);
// SD, FD, CD, SPK, BRT, PDD, SDY, AMT, -, SD (0, 1, 2, 3, 4, 5, 7, 8, 6, 0);
// 9 and any unknown code stay.
std::uint8_t NextLustre(std::uint8_t code);
// C-M-Y of a colour value with red in the low byte: 255 - red, 255 - green,
// 255 - blue.
std::string ColourCode(std::int32_t colour);
// The percentage 100 / (ratio + 1), the divisor at least 0.01.
double RatioPercent(double ratio);
// The grid text of a cell of a yarn row; empty for a row beyond the list,
// the colour and preview columns (drawn, not written) and row 0.
std::string CellText(const KivLayer& layer, int col, int row);

// What Enter does in a column.
enum class EnterResult {
    Ignored,  // no rule for the column, or an empty text where that ends it
    Written,  // the value went into every selected row
};

// Enter with `text` in column `col` over the selected rows top..bottom: a
// row of a yarn is written, any other row appends a default yarn carrying
// the value. The number is read first; a text that is no number throws
// platform::EConvertError and nothing is written.
EnterResult Enter(KivLayer& layer, int col, int top, int bottom, const std::string& text);

// A new default yarn in front of the yarn of `clickRow` (appended when
// clickRow - 1 is negative or beyond the list). Runs that carried that yarn
// or a later one follow their yarn to its new index. Returns the new index.
std::int32_t AddYarn(KivLayer& layer, int clickRow);

// Deletes the yarns of rows bottom..top, from the bottom up; row 1 (yarn A)
// ends the loop and is never deleted. Runs of a deleted yarn carry yarn A,
// runs of a later yarn follow it to its new index. False, with the rows
// below already deleted, when a row holds no yarn: the command then ends
// at once.
bool DeleteRows(KivLayer& layer, int top, int bottom);

// Sets the material or lustre code of row r's yarn; r = yarn count + 1
// appends a default yarn carrying it. False when nothing was set.
bool SetMaterial(KivLayer& layer, int row, std::uint8_t code);
bool SetLustre(KivLayer& layer, int row, std::uint8_t code);
// A left press in the material or lustre column: cycles the code of row r's
// yarn, appends a default yarn on row yarn count + 1. False when nothing changed.
bool CycleMaterial(KivLayer& layer, int row);
bool CycleLustre(KivLayer& layer, int row);

} // namespace yarnlist
