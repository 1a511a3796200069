/*
 * Keeps the colours chosen from a palette, at most kMaxColors, in linked arrays: Colors and Codes
 * hold the chosen colours and their palette codes in choice order, and Numbers maps a palette code
 * back to its slot, kNone where unchosen. Add and Delete keep both directions in step;
 * RebuildNumbers derives Numbers from Codes and rejects a code chosen twice. The binary and INI
 * loaders fill a fresh object, rebuild Numbers and replace the whole object only when every check
 * passes, so a failed load leaves the list unchanged.
 */
#include "colour/ChoiceColor.h"

#include "colour/Palette.h"
#include "platform/sys/IniFile.h"

#include <algorithm>
#include <memory>

void TChoiceColor::Initial()
{
    for (TColorData& c : Colors)
        c = TColorData{};
    Codes.fill(kNone);
    Numbers.fill(kNone);
    ChosenCount = 0;
}

bool TChoiceColor::Add(const TPalette& palette, int code)
{
    // Choosing code 7 into an empty list puts it in slot 0, with Codes[0] = 7 and Numbers[7] = 0.
    // A code already chosen is refused, so no code holds two slots.
    if (ChosenCount >= kMaxColors || !TPalette::ValidIndex(code) || Numbers[static_cast<std::size_t>(code)] != kNone)
        return false;
    const auto at = static_cast<std::size_t>(ChosenCount);
    Colors[at].Copy(palette.GetColorData(code));
    Codes[at] = static_cast<std::uint8_t>(code);
    Numbers[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(at);
    ++ChosenCount;
    return true;
}

bool TChoiceColor::Delete(int code)
{
    if (!TPalette::ValidIndex(code))
        return false;
    const auto end = Codes.begin() + ChosenCount;
    const auto found = std::find(Codes.begin(), end, static_cast<std::uint8_t>(code));
    if (found == end)
        return false;
    const auto i = static_cast<std::size_t>(found - Codes.begin());
    const auto last = static_cast<std::size_t>(ChosenCount - 1);
    // Later slots move down one and every slot number above i drops by one; with codes 7, 3, 9,
    // deleting 3 leaves 7, 9 and Numbers[9] goes from 2 to 1.
    for (std::size_t k = i; k < last; ++k) {
        Colors[k] = std::move(Colors[k + 1]);
        Codes[k] = Codes[k + 1];
    }
    Colors[last] = TColorData{};
    Codes[last] = kNone;
    Numbers[static_cast<std::size_t>(code)] = kNone;
    for (std::uint8_t& n : Numbers)
        if (n != kNone && n > i)
            --n;
    --ChosenCount;
    return true;
}

bool TChoiceColor::RebuildNumbers()
{
    Numbers.fill(kNone);
    for (std::int32_t i = 0; i < ChosenCount; ++i) {
        std::uint8_t& n = Numbers[Codes[static_cast<std::size_t>(i)]];
        // A code seen twice fails with Numbers only partly rebuilt; the loaders call this on a
        // temporary, so the live list never sees that state.
        if (n != kNone)
            return false;
        n = static_cast<std::uint8_t>(i);
    }
    return true;
}

bool TChoiceColor::LoadFromFile(platform::BinaryStream& file, bool full)
{
    const std::int64_t start = file.position();
    // Every failure returns the stream to where the read began.
    auto fail = [&] {
        file.seek(start);
        return false;
    };
    std::int32_t count = 0;
    if (!file.readI32(count) || count < 0 || count > kMaxColors)
        return fail();
    // The smallest possible records, codes and numbers must be there.
    const auto smallest =
        static_cast<std::int64_t>(full ? TColorData::kFullRecordMinBytes : TColorData::kShortRecordBytes);
    // Each colour needs at least its smallest record plus one code byte, and the numbers block
    // adds kMaxColors bytes, so a count the rest of the stream cannot hold is refused before any
    // record is read.
    if (file.remaining() < count * (smallest + 1) + kMaxColors)
        return fail();
    auto read = std::make_unique<TChoiceColor>();
    read->ChosenCount = count;
    for (std::int32_t i = 0; i < count; ++i)
        if (!read->Colors[static_cast<std::size_t>(i)].LoadFromFile(file, full))
            return fail();
    // The stored numbers are read only to move past them and are then dropped.
    std::array<std::uint8_t, kMaxColors> numbers{};
    if (!file.readBytes(read->Codes.data(), static_cast<std::size_t>(count))
        || !file.readBytes(numbers.data(), numbers.size()))
        return fail();
    // The stored numbers say nothing the codes do not; they are rebuilt, so
    // that a file cannot break the link between the two.
    if (!read->RebuildNumbers())
        return fail();
    *this = std::move(*read);
    return true;
}

bool TChoiceColor::SaveToFile(platform::BinaryStream& file) const
{
    if (!file.writeI32(ChosenCount))
        return false;
    for (std::int32_t i = 0; i < ChosenCount; ++i)
        if (!Colors[static_cast<std::size_t>(i)].SaveToFile(file))
            return false;
    // Only the chosen slots' codes are written, followed by the whole Numbers array.
    return file.writeBytes(Codes.data(), static_cast<std::size_t>(ChosenCount))
           && file.writeBytes(Numbers.data(), Numbers.size());
}

namespace {

std::string Key(const char* name, std::int32_t i)
{
    // Gives keys such as Page(3) for slot 3.
    return std::string(name) + "(" + std::to_string(i) + ")";
}

} // namespace

bool TChoiceColor::LoadFromIniFile(const std::string& fileName, const std::string& section)
{
    const platform::IniFile ini(fileName);
    // A section without Count reads as 0 and loads as an empty list, replacing the current one.
    const std::int32_t count = ini.readInteger(section, "Count", 0);
    if (count < 0 || count > kMaxColors)
        return false;
    auto read = std::make_unique<TChoiceColor>();
    read->ChosenCount = count;
    for (std::int32_t i = 0; i < count; ++i) {
        TColorData& c = read->Colors[static_cast<std::size_t>(i)];
        c.KindWord = static_cast<std::uint16_t>(ini.readInteger(section, Key("Infor", i), 0));
        c.Page = static_cast<std::uint16_t>(ini.readInteger(section, Key("Page", i), 0));
        c.Number = static_cast<std::uint8_t>(ini.readInteger(section, Key("Number", i), 0));
        const auto rgb = static_cast<std::uint32_t>(ini.readInteger(section, Key("RGB", i), 0));
        // The low byte goes to rgbBlue, matching the red*65536+green*256+blue packing
        // SaveToIniFile writes: red 0x12, green 0x34, blue 0x56 is stored as 0x123456 and reads
        // back unchanged.
        c.Rgb = RGBQUAD{static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb >> 16), 0};
        // Only user colours carry a library file name and a colour name; for other colours they
        // stay empty.
        if (c.IsUserColor()) {
            c.LibraryFileName = ini.readString(section, Key("FileName", i), "");
            c.ColorName = ini.readString(section, Key("ColorName", i), "");
        }
        // A missing Code key reads as 0, so two slots without one collide and RebuildNumbers
        // rejects the whole section.
        read->Codes[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(ini.readInteger(section, Key("Code", i), 0));
    }
    if (!read->RebuildNumbers())
        return false;
    *this = std::move(*read);
    return true;
}

bool TChoiceColor::SaveToIniFile(const std::string& fileName, const std::string& section) const
{
    platform::IniFile ini(fileName);
    // Erased even for an empty list: an old section left behind would load
    // its colours back.
    if (ini.sectionExists(section) && !ini.eraseSection(section))
        return false;
    // Once a write fails ok stays false, the remaining keys are not written, and the section keeps
    // whatever was written before the failure.
    bool ok = ini.writeInteger(section, "Count", ChosenCount);
    for (std::int32_t i = 0; ok && i < ChosenCount; ++i) {
        const TColorData& c = Colors[static_cast<std::size_t>(i)];
        const std::int32_t rgb = c.Rgb.rgbRed * 65536 + c.Rgb.rgbGreen * 256 + c.Rgb.rgbBlue;
        ok = ini.writeInteger(section, Key("Infor", i), c.KindWord) && ini.writeInteger(section, Key("Page", i), c.Page)
             && ini.writeInteger(section, Key("Number", i), c.Number) && ini.writeInteger(section, Key("RGB", i), rgb);
        if (ok && c.IsUserColor())
            ok = ini.writeString(section, Key("FileName", i), c.LibraryFileName)
                 && ini.writeString(section, Key("ColorName", i), c.ColorName);
        ok = ok && ini.writeInteger(section, Key("Code", i), Codes[static_cast<std::size_t>(i)]);
    }
    return ok;
}
