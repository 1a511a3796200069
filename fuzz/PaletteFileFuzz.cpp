/*
 * Checks the palette reader against a palette filled with known scratch entries and a UseColor of
 * 77. A refused file must leave the stream at position 0 and every entry unchanged. An accepted
 * file must save, reload with nothing left over, and compare equal entry by entry. ToRGBQUAD then
 * runs on the result only to exercise it.
 */
#include "PaletteFileFuzz.h"

#include "colour/Palette.h"
#include "platform/sys/MemoryStream.h"

#include <cstdlib>
#include <vector>

namespace {

// Compares all kEntries colours with Compare; the first index that differs ends the loop with
// false.
bool SameEntries(const TPalette& a, const TPalette& b)
{
    for (int i = 0; i < TPalette::kEntries; ++i)
        if (!a.GetColorData(i).Compare(b.GetColorData(i)))
            return false;
    return true;
}

} // namespace

void RunPaletteFileInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    TPalette palette;
    for (int i = 0; i < TPalette::kEntries; ++i)
        palette.SetUserColor(i, 3, 1, 2, 3, 4, 5, "scratch", "entry");
    palette.UseColor = 77;
    TPalette before;
    before.SetPalette(palette);

    platform::MemoryStream in(bytes);
    const bool read = palette.LoadFromStream(in);
    // Reading never changes UseColor; a refused file changes nothing at all.
    if (palette.UseColor != 77)
        std::abort();
    if (!read) {
        if (in.position() != 0 || !SameEntries(palette, before))
            std::abort();
        return;
    }
    // Whatever was read writes as a current file that reads back the same.
    platform::MemoryStream out;
    if (!palette.SaveToStream(out))
        std::abort();
    out.seek(0);
    TPalette again;
    if (!again.LoadFromStream(out) || out.remaining() != 0 || !SameEntries(again, palette))
        std::abort();
    std::array<RGBQUAD, TPalette::kEntries> quads{};
    palette.ToRGBQUAD(quads);
}
