#pragma once
// Where the colour sheets take their chips from in the program: the printer
// colour system computed by TPrinterColor, and the pages of a DV book.

#include "colour/ColourSheets.h"

class TColourBook;

// The colour of a code of the printer colour system: its hue, lightness and
// saturation converted to RGB.
PrinterChipColor PrinterSystemChips();
// The pages of a book, up to seven chips each, with their code texts; the
// book must outlive the source.
BookPageSource BookPages(const TColourBook& book);
