#pragma once
// The book codes of the user colour data window as plain functions: which
// book an entry's kind chooses, how an entry's code is put into the search
// field, and the code lookups of the colour books behind one interface.
//
// Book indexes are the window's book list: 0 Normal, 1 Printer, 2 DV
// Standard, 3 DV Textile, 4 PANTONE (a page-layout book), 5 PT 1000,
// 6 PT Textile.

#include "pictures/GdiTypes.h"

#include <cstdint>
#include <optional>
#include <string>

enum TUserColorBook { ucbNormal, ucbPrinter, ucbDVStandard, ucbDVTextile, ucbPantone, ucbPT1000, ucbPTTextile };

// A colour found by its code.
struct TBookCodeHit {
    std::uint16_t Page = 0;  // book page (printer colours: the printer book's page)
    std::uint8_t Number = 0; // entry number (printer colours: the lightness number, 0-based)
    RGBQUAD Colour;
    // Printer colours: hue page, lightness number and saturation step, 1-based.
    int HuePage = 0, LightNumber = 0, SatStep = 0;
};

// One colour book as the data window searches it. By default the program-wide
// books (PrinterColor, StandardColor, ...) answer; SetCodeBook puts another
// in place of one (tests), null puts the program's back. A missing book finds
// nothing and has no codes, as an empty book.
class IColourCodeBook {
public:
    virtual ~IColourCodeBook() = default;
    virtual std::optional<TBookCodeHit> FindCode(const std::string& code) const = 0;
    virtual std::string CodeOf(std::uint16_t page, std::uint8_t number) const = 0;
};
// The book of a book index; none for Normal and PANTONE (the page-layout
// colour library window searches those).
IColourCodeBook* CodeBook(int bookIndex);
void SetCodeBook(int bookIndex, IColourCodeBook* book);

// The book an entry of this kind and page is edited in; -1 for a kind the
// window does not know (the book then stays as it was). Kind 5 counts as 16.
int BookIndexOfKind(std::int32_t kind, std::uint16_t page);
// The entry kind a book index makes: 16, 16, 19, 20, 22, 17, 18.
std::int32_t KindOfBookIndex(int bookIndex);

// A printer code H-S:L (each number of one or two digits) as six digits:
// "3-5:7" gives "030507".
std::string ReshapePrinterCode(std::string code);
// The search field's text for a book code: printer codes reshaped, DV textile
// codes without their dash (empty when the first number has three digits), PT
// textile codes without their third character, others as they are.
std::string SearchFieldCode(int bookIndex, const std::string& code);
// The search field's text for a PANTONE entry: the 7 characters from the 9th
// of its colour name, without their third character.
std::string PantoneSearchCode(const std::string& pantoneColorName);
// The mask the search field takes for a book ("" for none).
std::string SearchMaskOf(int bookIndex);
