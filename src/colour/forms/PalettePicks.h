#pragma once
// What the colour library windows need of the palette window to put colours
// into the working palette: the chosen (foreground) entry, an undo record of
// an entry before it changes, and the write of a colour into an entry.
//
// By default the palette window (PaletteForm) is the target while it exists;
// with no palette window the library windows put nothing into a palette.
// Tests register a fake with SetPalettePicks (null goes back to the default).

class TColorData;

class IPalettePicks {
public:
    virtual ~IPalettePicks() = default;
    // The palette grid's choice (foreground) entry, 2 to 251.
    virtual int ChoiceEntry() const = 0;
    // Records the entry's colour for undo before it is overwritten.
    virtual void PushUndo(int entry) = 0;
    // Puts a book colour into the entry as the grid's SetPantoneColor2 does.
    virtual void PutColor(int entry, TColorData& colour) = 0;
};

IPalettePicks* PalettePicks();
void SetPalettePicks(IPalettePicks* picks);
