#pragma once
// Where the colour sheets take their chips from in the program: the printer
// colour system computed by TPrinterColor, and the pages of a DV book.

#include "colour/ColourSheets.h"

#include <cstdint>
#include <string>

class TColourBook;

// The colour of a code of the printer colour system: its hue, lightness and
// saturation converted to RGB.
PrinterChipColor PrinterSystemChips();
// The pages of a book, up to seven chips each, with their code texts; the
// book must outlive the source.
BookPageSource BookPages(const TColourBook& book);

class TColorData;
// The code of a page and number in a book (empty when the book is absent or
// does not hold it), and in the printer colour system.
std::string BookCodeText(const TColourBook* book, std::uint16_t page, std::uint8_t number);
std::string PrinterCodeText(std::uint16_t page, std::uint8_t number);
// The code text of a palette entry as sheets and the chart label it: the
// printer-colour or book code of its page and number, the CMY values of a
// plain colour ("0-127-255"), the PANTONE name, or the user colour's name. A
// code the book does not hold gives an empty text.
std::string DescribeColorData(const TColorData& entry);
