/*
 * Chooses the target that the library windows write palette colours through: a registered
 * IPalettePicks first, otherwise a static adapter over the palette window while PaletteForm
 * exists, otherwise null. The adapter checks PaletteForm again on each call; without it, the
 * choice entry reads 2 and writes are dropped.
 */
#include "colour/forms/PalettePicks.h"

#include "colour/ColorData.h"
#include "colour/forms/PaletteForm.h"

namespace {

// The palette window itself, while it exists.
class PaletteFormPicks : public IPalettePicks {
public:
    int ChoiceEntry() const override { return PaletteForm ? PaletteForm->DIB256Palette.ChoiceIndex : 2; }
    void PushUndo(int entry) override
    {
        if (PaletteForm)
            PaletteForm->PushUndo(entry);
    }
    void PutColor(int entry, TColorData& colour) override
    {
        if (PaletteForm)
            PaletteForm->DIB256Palette.SetPantoneColor2(entry, colour);
    }
};

IPalettePicks* registered = nullptr;

} // namespace

IPalettePicks* PalettePicks()
{
    static PaletteFormPicks palette;
    if (registered)
        return registered;
    return PaletteForm ? &palette : nullptr;
}

void SetPalettePicks(IPalettePicks* picks) { registered = picks; }
