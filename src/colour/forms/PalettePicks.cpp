#include "colour/forms/PalettePicks.h"

namespace {
IPalettePicks* registered = nullptr;
}

IPalettePicks* PalettePicks() { return registered; }
void SetPalettePicks(IPalettePicks* picks) { registered = picks; }
