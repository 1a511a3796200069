/*
 * Reads and writes the `.ucl` entry list of a TUserColorLibrary and answers the lookups the
 * windows and searches make on it. The path overloads of ReadLibrary and WriteLibrary open the
 * file and hand over to the stream overloads, which walk each entry's fixed-width fields through
 * ReadField and WriteField. The lookups share CurrentEntry, which is 1-based: NameExists skips the
 * entry it names, SelectEntryByName and UpdateNearest set it, and GetCurrentEntry reads it. A
 * nearest search calls StartNearestSearch once, then UpdateNearest for each library it reads.
 */
#include "colour/UserColorLibrary.h"

#include "common/StoredText.h"
#include "platform/sys/AsciiText.h"
#include "platform/sys/BinaryFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeSave.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// A zero-terminated field: the bytes up to the first zero, or the whole field
// when it holds none.
std::string FieldText(const char* field, std::size_t width)
{
    const char* end = std::find(field, field + width, '\0');
    return std::string(field, end);
}

bool ReadField(platform::BinaryStream& file, std::string& text, std::size_t width)
{
    // Sized for the wider text field, so both widths used here, 22 and 50, fit.
    std::array<char, TUserColorEntry::kTextField> field{};
    if (!file.readBytes(field.data(), width))
        return false;
    text = FieldText(field.data(), width);
    return true;
}

bool WriteField(platform::BinaryStream& file, const std::string& text, std::size_t width)
{
    std::array<char, TUserColorEntry::kTextField> field{};
    // At most width - 1 bytes go into the zeroed buffer, so the stored field always ends in at
    // least one zero byte: a 22-byte name keeps at most 21 bytes. The cut never splits a UTF-8
    // character across the end.
    const std::string cut = CutTextToField(text, width - 1);
    std::copy(cut.begin(), cut.end(), field.begin());
    return file.writeBytes(field.data(), width);
}

} // namespace

std::string CutTextToField(std::string_view text, std::size_t maxBytes)
{
    return std::string(text.substr(0, Utf8FitLength(text, maxBytes)));
}

bool IsUclFileName(std::string_view name)
{
    // The size test keeps the bare name ".ucl" from counting, and the comparison is byte for byte,
    // so case matters.
    return name.size() > 4 && name.substr(name.size() - 4) == ".ucl";
}

bool TUserColorLibrary::ReadLibrary(const std::string& path)
{
    // Cleared before the existence check, so a missing or unopenable file leaves an empty library
    // rather than the previous one.
    Entries.clear();
    platform::BinaryFile file;
    if (!platform::FileExists(path) || !file.open(path, platform::BinaryFile::Mode::Read))
        return false;
    return ReadLibrary(file);
}

bool TUserColorLibrary::ReadLibrary(platform::BinaryStream& file)
{
    Entries.clear();
    std::int32_t count = 0;
    if (!file.readI32(count))
        return false;
    // A count of 0 or less reads as a successful empty library.
    if (count <= 0)
        return true;
    // Every entry takes at least 33 bytes: a count the rest of the file
    // cannot hold is refused before anything is allocated.
    if (count > file.remaining() / static_cast<std::int64_t>(TUserColorEntry::kShortBytes))
        return false;
    // Entries are gathered in a local vector and moved in only after the last one is read, so a
    // failure part way leaves Entries as cleared above.
    std::vector<TUserColorEntry> read;
    read.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TUserColorEntry e;
        if (!(ReadField(file, e.Name, TUserColorEntry::kNameField) && file.readI32(e.Kind) && file.readU16(e.Page)
              && file.readU8(e.Number) && file.readU8(e.Color.rgbBlue) && file.readU8(e.Color.rgbGreen)
              && file.readU8(e.Color.rgbRed) && file.readU8(e.Color.rgbReserved)))
            return false;
        // Only kinds 6 and 22 carry the two 50-byte texts, so the kind must be read before it is
        // known whether the entry takes 33 or 133 bytes.
        if (e.HasPantoneTexts()
            && !(ReadField(file, e.PantoneColorName, TUserColorEntry::kTextField)
                 && ReadField(file, e.BookName, TUserColorEntry::kTextField)))
            return false;
        read.push_back(std::move(e));
    }
    Entries = std::move(read);
    return true;
}

TUserColorLibrary::WriteResult TUserColorLibrary::WriteLibrary(const std::string& path,
                                                               const std::function<bool()>& confirmOverwrite)
{
    // The question is asked only when a file exists and a function was given; an empty function
    // means go ahead.
    if (platform::FileExists(path) && confirmOverwrite && !confirmOverwrite())
        return WriteResult::Cancelled;
    platform::SafeSave save(path);
    // The commit is reached only when the whole stream write succeeded.
    if (!save.isOpen() || !WriteLibrary(save.file()) || !save.commit())
        return WriteResult::Failed;
    return WriteResult::Written;
}

bool TUserColorLibrary::WriteLibrary(platform::BinaryStream& file) const
{
    // The count is stored as an i32, so a list longer than INT32_MAX fails before any byte is
    // written.
    if (Entries.size() > static_cast<std::size_t>(INT32_MAX) || !file.writeI32(static_cast<std::int32_t>(Entries.size())))
        return false;
    for (const TUserColorEntry& e : Entries) {
        if (!(WriteField(file, e.Name, TUserColorEntry::kNameField) && file.writeI32(e.Kind) && file.writeU16(e.Page)
              && file.writeU8(e.Number) && file.writeU8(e.Color.rgbBlue) && file.writeU8(e.Color.rgbGreen)
              && file.writeU8(e.Color.rgbRed) && file.writeU8(e.Color.rgbReserved)))
            return false;
        if (e.HasPantoneTexts()
            && !(WriteField(file, e.PantoneColorName, TUserColorEntry::kTextField)
                 && WriteField(file, e.BookName, TUserColorEntry::kTextField)))
            return false;
    }
    return true;
}

bool TUserColorLibrary::NameExists(std::string_view name) const
{
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (static_cast<int>(i) != CurrentEntry - 1 && platform::EqualIgnoringAsciiCase(Entries[i].Name, name))
            return true;
    return false;
}

bool TUserColorLibrary::SelectEntryByName(std::string_view lowerName)
{
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        // Each stored name is lower-cased here, while the caller supplies its name already
        // lower-cased; the first match wins.
        if (platform::AsciiLowerCase(Entries[i].Name) == lowerName) {
            CurrentEntry = static_cast<int>(i) + 1;
            return true;
        }
    }
    return false;
}

void TUserColorLibrary::StartNearestSearch(const std::string& location)
{
    // 256 is above the largest possible mean of 255, so the first entry compared always becomes
    // the nearest.
    BestMean = 256.0;
    BestIndex = -1;
    BestFile = location;
}

void TUserColorLibrary::UpdateNearest(std::uint32_t color, const std::string& path)
{
    if (Entries.empty())
        return;
    const int red = static_cast<int>((color >> 16) & 0xFF);
    const int green = static_cast<int>((color >> 8) & 0xFF);
    const int blue = static_cast<int>(color & 0xFF);
    bool foundHere = false;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        const RGBQUAD& c = Entries[i].Color;
        // Example: colour 0x102030 against an entry with red 0x10, green 0x20, blue 0x40 gives (0
        // + 0 + 16) / 3, about 5.33. The strict comparison below keeps the earlier entry on a tie.
        const double mean = (std::abs(red - c.rgbRed) + std::abs(green - c.rgbGreen) + std::abs(blue - c.rgbBlue))
                            * (1.0 / 3.0);
        if (mean < BestMean) {
            BestMean = mean;
            BestIndex = static_cast<int>(i);
            BestFile = path;
            foundHere = true;
        }
    }
    // BestIndex names an entry of this library only when it was found here.
    if (foundHere)
        CurrentEntry = BestIndex + 1;
}

bool TUserColorLibrary::GetCurrentEntry(TUserColorEntry& out) const
{
    // A CurrentEntry of size + 1, standing for a new entry, also counts as none.
    if (Entries.empty() || CurrentEntry < 1 || CurrentEntry > static_cast<int>(Entries.size()))
        return false;
    out = Entries[static_cast<std::size_t>(CurrentEntry) - 1];
    return true;
}
