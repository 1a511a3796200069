// The colour record and its tag block in files: reading, writing, skipping.

#include "colour/ColorData.h"

namespace {

// A text is a u16 length followed by that many bytes; if either read fails the whole read fails.
bool ReadText(platform::BinaryStream& file, std::string& text)
{
    std::uint16_t length = 0;
    return file.readU16(length) && file.readString(text, length);
}

bool WriteText(platform::BinaryStream& file, const std::string& text)
{
    // SaveToFile checks each length against kMaxTextLength before calling this, so the u16 cast
    // keeps the true length.
    return file.writeU16(static_cast<std::uint16_t>(text.size())) && file.writeBytes(text.data(), text.size());
}

// A failed read puts the stream back where the record began.
bool Rewind(platform::BinaryStream& file, std::int64_t start)
{
    // Always returns false, so callers can end a failing read with this call.
    file.seek(start);
    return false;
}

} // namespace

bool TColorData::ReadRecord(platform::BinaryStream& file, bool full)
{
    // The fields are read in the order the record stores them.
    if (!(file.readU16(KindWord) && file.readU16(Page) && file.readU8(Number)))
        return false;
    std::uint8_t unused = 0;
    // Only the short form has the unused byte between the number and blue.
    if (!full && !file.readU8(unused))
        return false;
    if (!(file.readU8(Rgb.rgbBlue) && file.readU8(Rgb.rgbGreen) && file.readU8(Rgb.rgbRed)
          && file.readU8(Rgb.rgbReserved)))
        return false;
    if (!full)
        return true;
    // Whether texts follow depends on the kind word this record has just read.
    if (IsUserColor() && !(ReadText(file, LibraryFileName) && ReadText(file, ColorName)))
        return false;
    return !HasPantoneTexts() || ReadText(file, PantoneColorName);
}

bool TColorData::LoadFromFile(platform::BinaryStream& file, bool full, TAdditionalColorData* tags)
{
    const std::int64_t start = file.position();
    // Reading into a fresh entry leaves this one untouched on failure and starts every text empty.
    TColorData read;
    // The tag reader leaves the list as it was when it fails.
    if (!read.ReadRecord(file, full) || (full && tags && !TAdditionalColorData::ReadBlock(file, tags)))
        return Rewind(file, start);
    *this = std::move(read);
    // Stored kinds 1 and 2 are always loaded as 3 and 4.
    PantoneToDVColor();
    return true;
}

bool TColorData::SaveToFile(platform::BinaryStream& file, const TAdditionalColorData* tags) const
{
    const bool user = IsUserColor();
    const bool pantone = HasPantoneTexts();
    // Every length is checked before anything is written, so a refused record leaves the stream
    // untouched.
    if ((user && (LibraryFileName.size() > kMaxTextLength || ColorName.size() > kMaxTextLength))
        || (pantone && PantoneColorName.size() > kMaxTextLength))
        return false;

    if (!(file.writeU16(KindWord) && file.writeU16(Page) && file.writeU8(Number) && file.writeU8(Rgb.rgbBlue)
          && file.writeU8(Rgb.rgbGreen) && file.writeU8(Rgb.rgbRed) && file.writeU8(Rgb.rgbReserved)))
        return false;
    if (user && !(WriteText(file, LibraryFileName) && WriteText(file, ColorName)))
        return false;
    if (pantone && !WriteText(file, PantoneColorName))
        return false;
    return !tags || tags->WriteBlock(file);
}

bool TColorData::PassColorsFromFile(platform::BinaryStream& file, bool full, std::int32_t n) const
{
    if (n <= 0)
        return true;
    const std::int64_t start = file.position();
    // A full record holds at least 9 bytes (2 + 2 + 1 + 4) and a short one exactly 10. With 95
    // bytes left, 95 / 9 = 10 full records is the most possible, so n = 11 is refused before
    // reading.
    const auto smallest = static_cast<std::int64_t>(full ? kFullRecordMinBytes : kShortRecordBytes);
    if (n > file.remaining() / smallest)
        return false;
    TColorData scratch;
    for (std::int32_t i = 0; i < n; ++i)
        if (!scratch.ReadRecord(file, full) || (full && !TAdditionalColorData::ReadBlock(file, nullptr)))
            return Rewind(file, start);
    return true;
}

bool TColorData::LoadAdditionalColorData(platform::BinaryStream& file, TAdditionalColorData& tags) const
{
    const std::int64_t start = file.position();
    return TAdditionalColorData::ReadBlock(file, &tags) || Rewind(file, start);
}

bool TColorData::SaveAdditionalColorData(platform::BinaryStream& file, const TAdditionalColorData& tags) const
{
    return tags.WriteBlock(file);
}

bool TColorData::PassAdditionalColorData(platform::BinaryStream& file) const
{
    const std::int64_t start = file.position();
    return TAdditionalColorData::ReadBlock(file, nullptr) || Rewind(file, start);
}
