/*
 * Holds a fixed array of kEntries colour records and UseColor, loads and saves them, and edits
 * single entries or runs of them. Loading takes a stream marked "CP", whose version chooses short
 * or full records. Otherwise it reads the older unmarked layout of fixed records, which
 * SetKivPalette spreads over the entries. Both paths seek back to where they began when they fail.
 * MakeSpread writes gradients between chosen entries, starting after UseColor, and moves UseColor
 * past them.
 */
#include "colour/Palette.h"

#include "colour/ColorConvert.h"
#include "platform/sys/BinaryFile.h"
#include "platform/sys/SafeSave.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace {

std::uint8_t Channel(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Example: 200 to 0 at step 1 of 3 gives 200 + (-200) / 3 = 200 - 66 = 134.
std::uint8_t Lerp(std::uint8_t from, std::uint8_t to, int h, int steps)
{
    // Cut toward zero, as C++ integer division does.
    return Channel(from + (to - from) * h / steps);
}

} // namespace

TColorData& TPalette::GetColorData(int index)
{
    // at checks the index, so any index outside 0 to kEntries - 1, negative ones included, throws
    // std::out_of_range.
    return entries_.at(static_cast<std::size_t>(index));
}

const TColorData& TPalette::GetColorData(int index) const
{
    return entries_.at(static_cast<std::size_t>(index));
}

TColor TPalette::GetColor(int index) const
{
    return GetColorData(index).GetColor();
}

void TPalette::SetColorData(int index, const TColorData& entry)
{
    onEntry(index, [&](TColorData& e) { e.Copy(entry); });
}

void TPalette::SetPalette(const TPalette& other)
{
    if (&other == this)
        return;
    for (int i = 0; i < kEntries; ++i)
        entries_[static_cast<std::size_t>(i)].Copy(other.entries_[static_cast<std::size_t>(i)]);
    UseColor = other.UseColor;
}

void TPalette::SetKivPalette(std::span<const TKivColor> records)
{
    // Entry 0 is always black, so at most kEntries - 1 records are used; the entries after the
    // records become greys of their own index, clamped to 255.
    const std::size_t n = std::min<std::size_t>(records.size(), kEntries - 1);
    entries_[0].SetNormal(0, 0, 0);
    for (std::size_t i = 1; i < kEntries; ++i) {
        if (i <= n)
            entries_[i].SetKivColor(records[i - 1]);
        else
            entries_[i].SetNormal(Channel(static_cast<int>(i)), Channel(static_cast<int>(i)),
                                  Channel(static_cast<int>(i)));
    }
}

bool TPalette::LoadFromFile(const std::string& fileName)
{
    platform::BinaryFile file(fileName, platform::BinaryFile::Mode::Read);
    return file.isOpen() && LoadFromStream(file);
}

bool TPalette::LoadFromStream(platform::BinaryStream& file)
{
    const std::int64_t start = file.position();
    char magic[2] = {};
    std::uint16_t version = 0;
    // A stream shorter than two bytes, or one without the "CP" mark, is read again from the same
    // start as the older layout.
    if (file.remaining() >= 2 && file.readBytes(magic, 2) && magic[0] == 'C' && magic[1] == 'P') {
        // Versions above kLastShortVersion hold full records. A marked stream that fails to load
        // never falls back to the older layout.
        if (file.readU16(version) && LoadFromFileHandle(file, version > kLastShortVersion))
            return true;
        file.seek(start);
        return false;
    }

    // The older palette: its 225 records must all be there.
    file.seek(start);
    if (file.remaining() < static_cast<std::int64_t>(kLegacyBytes))
        return false;
    std::array<TKivColor, kLegacyColors> records{};
    for (TKivColor& r : records) {
        std::uint8_t bytes[sizeof(TKivColor)];
        if (!file.readBytes(bytes, sizeof bytes)) {
            file.seek(start);
            return false;
        }
        r.Kind = bytes[0];
        r.Red = bytes[1];
        r.Green = bytes[2];
        r.Blue = bytes[3];
        // The page is stored low byte first, so reading it byte by byte does not depend on the
        // machine's byte order.
        r.Page = static_cast<std::uint16_t>(bytes[4] | (bytes[5] << 8));
        r.Number = bytes[6];
        r.Unused = bytes[7];
    }
    // The records are applied only after all of them were read, so a short read leaves the entries
    // as they were.
    SetKivPalette(records);
    return true;
}

bool TPalette::SaveToFile(const std::string& fileName) const
{
    platform::SafeSave save(fileName);
    // commit runs only after the header and every entry were written.
    return save.isOpen() && SaveToStream(save.file()) && save.commit();
}

bool TPalette::SaveToStream(platform::BinaryStream& file) const
{
    return file.writeBytes("CP", 2) && file.writeU16(kFileVersion) && SaveToFileHandle(file);
}

bool TPalette::LoadFromFileHandle(platform::BinaryStream& file, bool full)
{
    const std::int64_t start = file.position();
    const auto smallest =
        static_cast<std::int64_t>(full ? TColorData::kFullRecordMinBytes : TColorData::kShortRecordBytes);
    // Each entry needs at least this many bytes, so a stream too short for all of them is refused
    // before anything is read.
    if (file.remaining() < smallest * kEntries)
        return false;
    // Read aside, so that a file cut short leaves the palette as it was.
    auto read = std::make_unique<std::array<TColorData, kEntries>>();
    for (TColorData& entry : *read)
        if (!entry.LoadFromFile(file, full)) {
            file.seek(start);
            return false;
        }
    // The entries are replaced only here, once all of them have loaded; UseColor is left
    // unchanged.
    entries_ = std::move(*read);
    return true;
}

bool TPalette::SaveToFileHandle(platform::BinaryStream& file) const
{
    // all_of stops at the first entry that fails to write, so the entries after it are not
    // written.
    return std::all_of(entries_.begin(), entries_.end(), [&](const TColorData& e) { return e.SaveToFile(file); });
}

void TPalette::ToRGBQUAD(std::span<RGBQUAD, kEntries> out) const
{
    for (std::size_t i = 0; i < kEntries; ++i) {
        const RGBQUAD& q = entries_[i].Rgb;
        out[i] = RGBQUAD{q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved};
    }
}

void TPalette::RGB2HLS(int index, double& H, double& L, double& S) const
{
    const RGBQUAD& q = GetColorData(index).Rgb;
    ::RGB2HLS(q.rgbRed, q.rgbGreen, q.rgbBlue, H, L, S);
}

void TPalette::HLS2RGB(int index, double H, double L, double S)
{
    std::uint8_t r = 0, g = 0, b = 0;
    ::HLS2RGB(H, L, S, r, g, b);
    SetNormal(index, r, g, b);
}

bool TPalette::MakeSpread(int n, std::span<const int> keys, std::span<const int> steps)
{
    // n segments need n + 1 keys and n step counts; any further elements of the spans are not
    // read.
    if (n < 1 || keys.size() < static_cast<std::size_t>(n) + 1 || steps.size() < static_cast<std::size_t>(n))
        return false;
    if (!std::all_of(keys.begin(), keys.begin() + n + 1, ValidIndex)
        // More steps than the palette has entries could never be written.
        || std::any_of(steps.begin(), steps.begin() + n, [](int s) { return s < 0 || s > kEntries; }))
        return false;

    // Keys a, b and c with steps 3 and 2 write a, two mixes, b, one mix and c: 6 = 1 + 3 + 2
    // entries.
    const int total = 1 + std::accumulate(steps.begin(), steps.begin() + n, 0);
    int d = UseColor + 1;
    auto put = [&](const TColorData& entry) {
        // Entries past kLastUsable are dropped but still counted, which is what lets the loops
        // stop once d passes it.
        if (d <= kLastUsable)
            entries_[static_cast<std::size_t>(d)].Copy(entry);
        ++d;
    };
    for (int i = 0; i < n && d <= kLastUsable; ++i) {
        put(TColorData(entries_[static_cast<std::size_t>(keys[i])]));
        // Both end colours are taken before this segment's mixes are written.
        const RGBQUAD c1 = entries_[static_cast<std::size_t>(keys[i])].Rgb;
        const RGBQUAD c2 = entries_[static_cast<std::size_t>(keys[i + 1])].Rgb;
        // steps[i] - 1 mixes go between the two keys, so a step of 0 or 1 adds none.
        for (int h = 1; h < steps[i] && d <= kLastUsable; ++h) {
            TColorData step;
            step.SetNormal(Lerp(c1.rgbRed, c2.rgbRed, h, steps[i]), Lerp(c1.rgbGreen, c2.rgbGreen, h, steps[i]),
                           Lerp(c1.rgbBlue, c2.rgbBlue, h, steps[i]));
            put(step);
        }
    }
    put(TColorData(entries_[static_cast<std::size_t>(keys[n])]));
    // UseColor moves by the whole total, even when writes were dropped, but never past
    // kLastUsable.
    UseColor = static_cast<std::uint16_t>(std::min(UseColor + total, kLastUsable));
    return true;
}

void TPalette::SetNormal(int index, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    onEntry(index, [&](TColorData& e) { e.SetNormal(r, g, b); });
}

void TPalette::SetBookColor(int index, ColourBook book, std::uint16_t page, std::uint8_t number, std::uint8_t r,
                            std::uint8_t g, std::uint8_t b)
{
    onEntry(index, [&](TColorData& e) { e.SetBookColor(book, page, number, r, g, b); });
}

void TPalette::SetUserColor(int index, std::uint16_t kind, std::uint16_t page, std::uint8_t number, std::uint8_t r,
                            std::uint8_t g, std::uint8_t b, std::string_view libraryFileName,
                            std::string_view colorName, std::string_view pantoneColorName, std::string_view bookName)
{
    onEntry(index, [&](TColorData& e) {
        e.SetUserColor(kind, page, number, r, g, b, libraryFileName, colorName, pantoneColorName, bookName);
    });
}

void TPalette::SetUserColor(int index, TColorData& source)
{
    onEntry(index, [&](TColorData& e) { e.SetUserColor(source); });
}

void TPalette::SetPantoneColor2(int index, TColorData& source)
{
    onEntry(index, [&](TColorData& e) { e.SetPantoneColor2(source); });
}
