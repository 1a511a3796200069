#include "colour/ColourBooks.h"

TPrinterColor* PrinterColor = nullptr;
TStandardColor* StandardColor = nullptr;
TTextileColor* TextileColor = nullptr;
TPantone1000* Pantone1000 = nullptr;
TPantoneTextile* PantoneTextile = nullptr;
