/*
 * Implements the colour entry's setters, comparison, copying and the remapping of the legacy
 * Pantone kinds; reading and writing records happen elsewhere. Every colour setter goes through
 * SetKindedColor, which clears the texts, sets the kind while keeping the flag bits 5-7, then
 * stores page, number and colour. Copy and Compare look at the texts only when the kind word says
 * the entry has them. PantoneToDVColor uses PantoneBookPageTable to turn legacy book pages into DV
 * standard pages.
 */
#include "colour/ColorData.h"

#include "colour/ColorConvert.h"

// The values rise strictly, so a legacy page matches at most one position.
const std::array<std::uint16_t, 148> PantoneBookPageTable = {
    11,  12,  13,  20,  30,  40,  50,  55,  60,  70,  75,  80,  90,  95,  100, 105, 110, 115, 120, 130, 135,
    137, 140, 150, 155, 160, 170, 180, 190, 200, 210, 220, 225, 230, 240, 250, 252, 253, 257, 260, 265, 270,
    275, 276, 277, 278, 280, 290, 300, 305, 310, 315, 320, 330, 335, 340, 350, 352, 355, 358, 360, 370, 375,
    380, 390, 400, 410, 420, 430, 440, 450, 455, 460, 470, 480, 490, 500, 510, 520, 521, 522, 523, 524, 530,
    535, 540, 550, 555, 560, 565, 570, 580, 590, 600, 605, 610, 620, 625, 630, 635, 640, 645, 650, 660, 665,
    670, 673, 677, 680, 685, 690, 695, 700, 710, 713, 717, 720, 725, 730, 740, 750, 760, 770, 780, 790, 800,
    810, 820, 830, 840, 850, 860, 870, 880, 890, 900, 910, 920, 930, 940, 950, 960, 970, 980, 990, 1000, 1010,
    1020,
};

namespace {

// The first DV standard page that a legacy Pantone 1000 page maps onto.
constexpr std::uint16_t kFirstMappedPage = 21;
// A legacy textile page 12 becomes DV textile page 1012.
constexpr std::uint16_t kTextilePageOffset = 1000;

std::uint8_t Widen6(std::uint8_t v)
{
    // Repeats the top two bits in the low ones so that 63 widens to 255, 32 to 130 and 0 to 0.
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

} // namespace

void TColorData::DeleteUserColor()
{
    // All four go: a text of a kind the entry no longer has would only linger.
    LibraryFileName.clear();
    ColorName.clear();
    PantoneColorName.clear();
    BookName.clear();
}

void TColorData::SetKind(std::uint16_t v)
{
    // Old flags are ORed back, so an old word 0x85 with v = 3 gives 0x83; flag bits already in v
    // stay set.
    KindWord = static_cast<std::uint16_t>(v | (KindWord & kFlagBits));
}

void TColorData::SetProtect(std::uint16_t v)
{
    // Bits 7-15 come from v alone, so v = 0 on a word 0x0185 leaves 0x05.
    KindWord = static_cast<std::uint16_t>((v << 7) | (KindWord & 0x7F));
}

TColor TColorData::GetColor() const
{
    return RGBToTColor(Rgb);
}

bool TColorData::Compare(const TColorData& other) const
{
    // The reserved colour byte takes no part in the comparison.
    if (KindWord != other.KindWord || Page != other.Page || Number != other.Number || Rgb.rgbRed != other.Rgb.rgbRed
        || Rgb.rgbGreen != other.Rgb.rgbGreen || Rgb.rgbBlue != other.Rgb.rgbBlue)
        return false;
    // The kind words are already equal here, so both entries own the same texts.
    if (IsUserColor() && (LibraryFileName != other.LibraryFileName || ColorName != other.ColorName))
        return false;
    if (HasPantoneTexts() && (PantoneColorName != other.PantoneColorName || BookName != other.BookName))
        return false;
    return true;
}

void TColorData::Copy(const TColorData& source)
{
    // Without this guard, DeleteUserColor would clear the source's texts before they could be
    // copied.
    if (&source == this)
        return;
    // Texts the source's kind word does not own end up empty, not left over from this entry.
    DeleteUserColor();
    KindWord = source.KindWord;
    Page = source.Page;
    Number = source.Number;
    Rgb = source.Rgb;
    if (source.IsUserColor()) {
        LibraryFileName = source.LibraryFileName;
        ColorName = source.ColorName;
    }
    if (source.HasPantoneTexts()) {
        PantoneColorName = source.PantoneColorName;
        BookName = source.BookName;
    }
}

void TColorData::SetKindedColor(std::uint16_t kind, std::uint16_t page, std::uint8_t number, std::uint8_t r,
                                std::uint8_t g, std::uint8_t b)
{
    DeleteUserColor();
    SetKind(kind);
    Page = page;
    Number = number;
    // Passing through TColor gives an RGBQUAD with its reserved byte 0.
    Rgb = TColorToRGB(RGB2TColor(r, g, b));
}

void TColorData::SetNormal(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    SetKindedColor(0, 0, 0, r, g, b);
}

void TColorData::SetUserColor(std::uint16_t kind, std::uint16_t page, std::uint8_t number, std::uint8_t r,
                              std::uint8_t g, std::uint8_t b, std::string_view libraryFileName,
                              std::string_view colorName, std::string_view pantoneColorName,
                              std::string_view bookName)
{
    SetKindedColor(static_cast<std::uint16_t>(kind | kUserBit), page, number, r, g, b);
    LibraryFileName = libraryFileName;
    ColorName = colorName;
    // With no PANTONE text, both PANTONE texts stay as SetKindedColor cleared them.
    if (!pantoneColorName.empty()) {
        PantoneColorName = pantoneColorName;
        BookName = bookName;
    }
}

void TColorData::SetUserColor(TColorData& source)
{
    // The source itself is changed and keeps the user bit after the call.
    source.SetKind(static_cast<std::uint16_t>(source.KindWord | kUserBit));
    Copy(source);
}

void TColorData::SetPantoneColor2(TColorData& source, std::string_view pantoneColorName, std::string_view bookName)
{
    Copy(source);
    if (!pantoneColorName.empty()) {
        PantoneColorName = pantoneColorName;
        BookName = bookName;
    }
    // This runs after the copy, so this entry keeps the source's old kind word while the source
    // becomes kind 6, with its flags kept by SetKind.
    source.SetKind(6);
}

void TColorData::SetKivColor(const TKivColor& record)
{
    DeleteUserColor();
    // Kinds 1 and 2 are remapped right away, so a legacy entry never keeps them.
    if (record.Kind <= 2) {
        KindWord = record.Kind;
        Page = record.Page;
        Number = record.Number;
        PantoneToDVColor();
    } else {
        KindWord = 0;
        Page = 0;
        Number = 0;
    }
    // Each 6-bit legacy channel is widened to 8 bits.
    Rgb = RGBQUAD{Widen6(record.Blue), Widen6(record.Green), Widen6(record.Red), 0};
}

void TColorData::PantoneToDVColor()
{
    // Only bits 0-3 are tested, so a user colour of base kind 1 (0x11) is remapped too, to 0x13.
    switch (KindWord & 0x0F) {
    case 1:
        // The low nibble goes from 1 to 3 with no carry, so the higher bits stay as they are.
        KindWord = static_cast<std::uint16_t>(KindWord + 2);
        // Page 11, at position 0, becomes page 21, and page 1020, at position 147, becomes 168; a
        // page missing from the table is left unchanged.
        for (std::size_t i = 0; i < PantoneBookPageTable.size(); ++i)
            if (Page == PantoneBookPageTable[i]) {
                Page = static_cast<std::uint16_t>(i + kFirstMappedPage);
                break; // no later value can match the new page
            }
        break;
    case 2:
        KindWord = static_cast<std::uint16_t>(KindWord + 2);
        Page = static_cast<std::uint16_t>(Page + kTextilePageOffset);
        break;
    default:
        break;
    }
}
