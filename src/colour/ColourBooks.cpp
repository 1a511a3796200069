/*
 * Loads, saves and queries the colour book files. ReadFrom works out the layout from the first
 * four bytes, checks each count against the bytes that remain, and then reads entries through the
 * BookTraits specialisation for the entry type. WriteTo always writes the current layout.
 * CreateData opens the file and records in load_ why a book came out empty. The query methods walk
 * Pages in stored order and share Search for index checks. The four book constructors read their
 * file right away through Open.
 */
#include "colour/ColourBooks.h"

#include "colour/SearchColor.h"
#include "platform/sys/AsciiText.h"
#include "platform/sys/BinaryFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeSave.h"

#include <algorithm>
#include <cstdio>

TPrinterColor* PrinterColor = nullptr;
TStandardColor* StandardColor = nullptr;
TTextileColor* TextileColor = nullptr;
TPantone1000* Pantone1000 = nullptr;
TPantoneTextile* PantoneTextile = nullptr;

namespace {

// How the entries of one file are laid out.
enum class Layout {
    Current,    // "CL", version 300 or more (DV books: any version)
    Old200,     // "CL", version 200: 6-bit channels, 20 unused bytes
    OldOther,   // "CL", another version below 300: 6-bit channels, 12 unused bytes
    Headerless, // no "CL": 6-bit channels, unused bytes before the colour
};

// Spreads a 6-bit channel over 0..255 by copying its top two bits into the low two: 63 gives 252 |
// 3 = 255, 32 gives 128 | 2 = 130, and 0 stays 0.
std::uint8_t Widen6(std::uint8_t v)
{
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

// The file order (unused, red, green, blue) matches TBookColour's member order, so the aggregate
// assignment maps the bytes directly. Only the three channels are widened. On a short read c is
// left as it was.
bool ReadColour(platform::BinaryStream& in, TBookColour& c, bool sixBit)
{
    std::uint8_t b[4];
    if (!in.readBytes(b, 4))
        return false;
    c = {b[0], b[1], b[2], b[3]};
    if (sixBit) {
        c.Red = Widen6(c.Red);
        c.Green = Widen6(c.Green);
        c.Blue = Widen6(c.Blue);
    }
    return true;
}

// Always writes 8-bit channels, so an old 6-bit book that is read and then saved keeps its widened
// values.
bool WriteColour(platform::BinaryStream& out, const TBookColour& c)
{
    const std::uint8_t b[4] = {c.Unused, c.Red, c.Green, c.Blue};
    return out.writeBytes(b, 4);
}

// Checks the remaining bytes before seeking, so a skip past the end fails instead of moving beyond
// the data.
bool Skip(platform::BinaryStream& in, std::int64_t count)
{
    return in.remaining() >= count && in.seek(in.position() + count);
}

// Only the old "CL" layouts have bytes after the colour. The headerless layout's unused bytes come
// before the colour and are skipped inside each Read.
int UnusedAfterColour(Layout layout)
{
    return layout == Layout::Old200 ? 20 : layout == Layout::OldOther ? 12 : 0;
}

// Zero-pads to width without cutting longer values: 7 at width 4 gives "0007", and 12345 stays
// "12345". Sixteen bytes hold any 32-bit unsigned value.
std::string Padded(unsigned value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*u", width, value);
    return text;
}

// Only the second number is padded: {19, 4052} gives "19-4052", and {5, 3} gives "5-0003".
std::string TwoNumbers(const TPantoneTextileCode& code)
{
    return std::to_string(code.First) + "-" + Padded(code.Second, 4);
}

// What differs between the four books.
template <class Entry>
struct BookTraits;

template <>
struct BookTraits<TPantone1000Data> {
    static constexpr bool kPantone = true;
    static constexpr bool kIgnoreCase = true;
    static constexpr std::uint16_t kVersion = 300;
    static std::int64_t MinBytes(Layout layout)
    {
        // The smallest size of one entry: 2 + 2 + 4 bytes plus the layout's unused bytes, with the
        // name not counted because it may be absent. Old200 needs 28 bytes per entry, so 100
        // entries need 2800 bytes left.
        return 8 + (layout == Layout::Headerless ? 12 : UnusedAfterColour(layout));
    }
    static bool Read(platform::BinaryStream& in, TPantone1000Data& e, Layout layout)
    {
        // Order: number, code, the headerless gap, the colour (6-bit in every layout but Current),
        // the trailing unused bytes, then a name whose length is the code's low 15 bits.
        if (!in.readU16(e.Number) || !in.readU16(e.Code))
            return false;
        if (layout == Layout::Headerless && !Skip(in, 12))
            return false;
        if (!ReadColour(in, e.Colour, layout != Layout::Current) || !Skip(in, UnusedAfterColour(layout)))
            return false;
        // readString checks that the name's bytes are there before allocating.
        return !e.HasName() || in.readString(e.Name, e.Code & 0x7FFFu);
    }
    static bool Write(platform::BinaryStream& out, const TPantone1000Data& e)
    {
        // With a name, the code is rebuilt from the length actually written, so stored code and
        // bytes always agree. For example, "Warm Red" gives 0x8008, and a name longer than 0x7FFF
        // is cut to that length.
        std::uint16_t code = e.Code;
        std::string_view name;
        if (e.HasName()) {
            name = std::string_view(e.Name).substr(0, 0x7FFF);
            code = static_cast<std::uint16_t>(0x8000u | name.size());
        }
        return out.writeU16(e.Number) && out.writeU16(code) && WriteColour(out, e.Colour) &&
               out.writeBytes(name.data(), name.size());
    }
    // The name when there is one, otherwise the code padded to four digits: 185 gives "0185".
    static std::string Code(const TPantone1000Data& e) { return e.HasName() ? e.Name : Padded(e.Code, 4); }
};

template <>
struct BookTraits<TPantoneTextileData> {
    static constexpr bool kPantone = true;
    static constexpr bool kIgnoreCase = false;
    static constexpr std::uint16_t kVersion = 300;
    static std::int64_t MinBytes(Layout layout)
    {
        return 10 + (layout == Layout::Headerless ? 8 : UnusedAfterColour(layout));
    }
    static bool Read(platform::BinaryStream& in, TPantoneTextileData& e, Layout layout)
    {
        if (!in.readU16(e.Number) || !in.readU16(e.Code.First) || !in.readU16(e.Code.Second))
            return false;
        if (layout == Layout::Headerless && !Skip(in, 8))
            return false;
        return ReadColour(in, e.Colour, layout != Layout::Current) && Skip(in, UnusedAfterColour(layout));
    }
    static bool Write(platform::BinaryStream& out, const TPantoneTextileData& e)
    {
        return out.writeU16(e.Number) && out.writeU16(e.Code.First) && out.writeU16(e.Code.Second) &&
               WriteColour(out, e.Colour);
    }
    static std::string Code(const TPantoneTextileData& e) { return TwoNumbers(e.Code); }
};

template <>
struct BookTraits<TStandardColorData> {
    static constexpr bool kPantone = false;
    static constexpr bool kIgnoreCase = true;
    // The DV books ignore the layout because ReadFrom returns before reading any entry from a DV
    // file without "CL". Their channels are therefore always read as 8-bit.
    static constexpr std::uint16_t kVersion = 100;
    static std::int64_t MinBytes(Layout) { return 8; }
    static bool Read(platform::BinaryStream& in, TStandardColorData& e, Layout)
    {
        return in.readU16(e.Number) && in.readU16(e.Code) && ReadColour(in, e.Colour, false);
    }
    static bool Write(platform::BinaryStream& out, const TStandardColorData& e)
    {
        return out.writeU16(e.Number) && out.writeU16(e.Code) && WriteColour(out, e.Colour);
    }
    static std::string Code(const TStandardColorData& e) { return Padded(e.Code, 4); }
};

template <>
struct BookTraits<TTextileColorData> {
    static constexpr bool kPantone = false;
    static constexpr bool kIgnoreCase = false;
    static constexpr std::uint16_t kVersion = 100;
    static std::int64_t MinBytes(Layout) { return 10; }
    static bool Read(platform::BinaryStream& in, TTextileColorData& e, Layout)
    {
        return in.readU16(e.Number) && in.readU16(e.Code.First) && in.readU16(e.Code.Second) &&
               ReadColour(in, e.Colour, false);
    }
    static bool Write(platform::BinaryStream& out, const TTextileColorData& e)
    {
        return out.writeU16(e.Number) && out.writeU16(e.Code.First) && out.writeU16(e.Code.Second) &&
               WriteColour(out, e.Colour);
    }
    static std::string Code(const TTextileColorData& e) { return TwoNumbers(e.Code); }
};

} // namespace

void TColourBook::CreateData()
{
    // Pages are cleared first, so every failure below leaves an empty book. load_ starts as Read
    // and is replaced only on a failure. An empty file name counts as Missing.
    DestroyData();
    load_ = BookLoad::Read;
    if (fileName_.empty() || !platform::FileExists(fileName_)) {
        load_ = BookLoad::Missing;
        return;
    }
    platform::BinaryFile file(fileName_, platform::BinaryFile::Mode::Read);
    if (!file.isOpen())
        load_ = BookLoad::CannotOpen;
    else if (!ReadFrom(file))
        load_ = BookLoad::Damaged;
}

void TColourBook::Reload()
{
    // CreateData clears the pages itself as well. The file is closed when `file` in CreateData
    // goes out of scope.
    DestroyData();
    CreateData();
}

template <class Entry>
bool TFileColourBook<Entry>::ReadFrom(platform::BinaryStream& in)
{
    using Traits = BookTraits<Entry>;
    Pages.clear();
    // Zeroed so that a short read can never compare equal to "CL".
    char head[4] = {};
    const bool haveHead = in.readBytes(head, 4);
    const bool cl = haveHead && head[0] == 'C' && head[1] == 'L';
    Layout layout = Layout::Current;
    if constexpr (Traits::kPantone) {
        if (!haveHead)
            return false;
        if (!cl) {
            layout = Layout::Headerless;
        } else {
            // A little-endian u16: bytes 0x2C and 0x01 give 300. For a headerless file, the four
            // bytes already read are the header that gets skipped.
            const auto version = static_cast<std::uint16_t>(static_cast<std::uint8_t>(head[2]) |
                                                            (static_cast<std::uint8_t>(head[3]) << 8));
            if (version < 300)
                layout = version == 200 ? Layout::Old200 : Layout::OldOther;
        }
    } else if (!cl) {
        // Returns true, so load_ stays Read for such a file.
        return true; // not a DV book: a book without pages
    }

    std::uint16_t pageCount = 0;
    // Every page needs at least 4 bytes for its number and count. With 10 bytes left, a page count
    // above 2 is rejected before the vector is allocated.
    if (!in.readU16(pageCount) || in.remaining() < static_cast<std::int64_t>(pageCount) * 4)
        return false;
    // Pages are built here and moved into Pages only after all of them are read, so a failure
    // partway leaves Pages empty, as cleared above.
    std::vector<Page> pages(pageCount);
    for (Page& page : pages) {
        std::uint16_t count = 0;
        // The entry count is checked against MinBytes per entry before resize allocates.
        if (!in.readU16(page.PageNumber) || !in.readU16(count) ||
            in.remaining() < static_cast<std::int64_t>(count) * Traits::MinBytes(layout))
            return false;
        page.Entries.resize(count);
        for (Entry& e : page.Entries)
            if (!Traits::Read(in, e, layout))
                return false;
    }
    Pages = std::move(pages);
    return true;
}

template <class Entry>
bool TFileColourBook<Entry>::WriteTo(platform::BinaryStream& out) const
{
    using Traits = BookTraits<Entry>;
    // Counts above 0xFFFF cannot be stored in the u16 fields and make the write fail. Old PANTONE
    // files are saved as version 300 with 8-bit channels.
    if (Pages.size() > 0xFFFF || !out.writeBytes("CL", 2) || !out.writeU16(Traits::kVersion) ||
        !out.writeU16(static_cast<std::uint16_t>(Pages.size())))
        return false;
    for (const Page& page : Pages) {
        if (page.Entries.size() > 0xFFFF || !out.writeU16(page.PageNumber) ||
            !out.writeU16(static_cast<std::uint16_t>(page.Entries.size())))
            return false;
        for (const Entry& e : page.Entries)
            if (!Traits::Write(out, e))
                return false;
    }
    return true;
}

template <class Entry>
bool TFileColourBook<Entry>::Save() const
{
    platform::SafeSave save(FileName());
    // Short-circuit order means commit is reached only after the file opened and WriteTo
    // succeeded.
    return save.isOpen() && WriteTo(save.file()) && save.commit();
}

template <class Entry>
const Entry* TFileColourBook<Entry>::Search(int pageIndex, int entryIndex, std::uint16_t& pageNumber) const
{
    if (pageIndex < 0 || pageIndex >= PageCount())
        return nullptr;
    const Page& page = Pages[static_cast<std::size_t>(pageIndex)];
    // Set as soon as the page index is valid, even if the entry index then fails.
    pageNumber = page.PageNumber;
    if (entryIndex < 0 || entryIndex >= static_cast<int>(page.Entries.size()))
        return nullptr;
    return &page.Entries[static_cast<std::size_t>(entryIndex)];
}

template <class Entry>
std::string TFileColourBook<Entry>::Code(const Entry& entry)
{
    return BookTraits<Entry>::Code(entry);
}

template <class Entry>
int TFileColourBook<Entry>::EntryCount(int pageIndex) const
{
    return pageIndex < 0 || pageIndex >= PageCount()
               ? 0
               : static_cast<int>(Pages[static_cast<std::size_t>(pageIndex)].Entries.size());
}

template <class Entry>
std::uint16_t TFileColourBook<Entry>::PageNumberAt(int pageIndex) const
{
    return pageIndex < 0 || pageIndex >= PageCount() ? 0 : Pages[static_cast<std::size_t>(pageIndex)].PageNumber;
}

template <class Entry>
bool TFileColourBook<Entry>::SearchRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int& pageIndex,
                                       int& entryIndex) const
{
    // Any nonzero Search result records the position, so a later hit replaces an earlier one. A
    // result of 2 ends the search at once. entryIndex is left untouched when nothing is found.
    TSearchColor search(red, green, blue);
    pageIndex = -1;
    for (std::size_t p = 0; p < Pages.size(); ++p) {
        const auto& entries = Pages[p].Entries;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const TBookColour& c = entries[e].Colour;
            const int found = search.Search(c.Red, c.Green, c.Blue);
            if (found != 0) {
                pageIndex = static_cast<int>(p);
                entryIndex = static_cast<int>(e);
            }
            if (found == 2)
                return true;
        }
    }
    return pageIndex != -1;
}

template <class Entry>
int TFileColourBook<Entry>::SearchPage(std::uint16_t pageNumber) const
{
    // Takes the first match in stored order. With pages numbered 1, 3, 7, searching 4 gives index
    // 2; searching 9 gives 0, the same result as searching 1.
    for (std::size_t p = 0; p < Pages.size(); ++p)
        if (Pages[p].PageNumber >= pageNumber)
            return static_cast<int>(p);
    return 0;
}

template <class Entry>
bool TFileColourBook<Entry>::SearchCode(const std::string& text, int& pageIndex, int& entryIndex) const
{
    for (std::size_t p = 0; p < Pages.size(); ++p) {
        const auto& entries = Pages[p].Entries;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            // The code text is built for every entry compared. Case is ignored for PANTONE 1000
            // and DV standard only.
            const std::string code = Code(entries[e]);
            if (BookTraits<Entry>::kIgnoreCase ? platform::EqualIgnoringAsciiCase(code, text) : code == text) {
                pageIndex = static_cast<int>(p);
                entryIndex = static_cast<int>(e);
                return true;
            }
        }
    }
    pageIndex = -1;
    return false;
}

template <class Entry>
void TFileColourBook<Entry>::PN2Code(std::uint16_t pageNumber, std::uint8_t number, std::string& text) const
{
    for (const Page& page : Pages) {
        if (page.PageNumber != pageNumber)
            continue;
        for (const Entry& e : page.Entries)
            if ((e.Number & 0xFFu) == number) {
                text = Code(e);
                return;
            }
    }
}

template <class Entry>
std::int32_t TFileColourBook<Entry>::ToRGB(int pageIndex, int entryIndex) const
{
    std::uint16_t pageNumber = 0;
    const Entry* e = Search(pageIndex, entryIndex, pageNumber);
    // For example, (255, 128, 0) gives 16711680 + 32768 = 16744448. The largest possible value,
    // 16777215, fits in int32, so it can never equal -1.
    return e ? e->Colour.Red * 65536 + e->Colour.Green * 256 + e->Colour.Blue : -1;
}

template <class Entry>
std::string TFileColourBook<Entry>::CodeAt(int pageIndex, int entryIndex) const
{
    std::uint16_t pageNumber = 0;
    const Entry* e = Search(pageIndex, entryIndex, pageNumber);
    return e ? Code(*e) : std::string();
}

template <class Entry>
bool TFileColourBook<Entry>::EntryAt(int pageIndex, int entryIndex, std::uint16_t& pageNumber, std::uint16_t& number,
                                     TBookColour& colour) const
{
    const Entry* e = Search(pageIndex, entryIndex, pageNumber);
    if (!e)
        return false;
    number = e->Number;
    colour = e->Colour;
    return true;
}

// The member templates are defined only in this file, so these four entry types are the only ones
// that link.
template class TFileColourBook<TPantone1000Data>;
template class TFileColourBook<TPantoneTextileData>;
template class TFileColourBook<TStandardColorData>;
template class TFileColourBook<TTextileColorData>;

TPantone1000::TPantone1000(std::string fileName) : TFileColourBook(std::move(fileName))
{
    // Open runs in the derived constructor body, where TFileColourBook's overrides of ReadFrom and
    // DestroyData are already in place for the virtual calls in CreateData.
    Open();
}

TPantoneTextile::TPantoneTextile(std::string fileName) : TFileColourBook(std::move(fileName))
{
    Open();
}

TStandardColor::TStandardColor(std::string fileName) : TFileColourBook(std::move(fileName))
{
    Open();
}

TTextileColor::TTextileColor(std::string fileName) : TFileColourBook(std::move(fileName))
{
    Open();
}

namespace {

template <class Entry, class SetCode>
void AppendEntry(std::vector<TBookPage<Entry>>& pages, int pageIndex, std::uint8_t red, std::uint8_t green,
                 std::uint8_t blue, SetCode setCode)
{
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size()))
        return;
    auto& entries = pages[static_cast<std::size_t>(pageIndex)].Entries;
    Entry e;
    // The entry number is the page's size before the append: a page with 3 entries gives the new
    // entry Number 3. The Unused byte is always 0.
    e.Number = static_cast<std::uint16_t>(entries.size());
    e.Colour = {0, red, green, blue};
    setCode(e);
    entries.push_back(std::move(e));
}

} // namespace

void TStandardColor::Insert(int pageIndex, std::uint8_t red, std::uint8_t green, std::uint8_t blue, int first,
                            int second)
{
    // For example, first 3 and second 2 give code 23. Results above 65535 wrap in the u16 cast.
    AppendEntry(Pages, pageIndex, red, green, blue,
                [&](TStandardColorData& e) { e.Code = static_cast<std::uint16_t>(first * 7 + second); });
}

void TTextileColor::Insert(int pageIndex, std::uint8_t red, std::uint8_t green, std::uint8_t blue, int first,
                           int second)
{
    AppendEntry(Pages, pageIndex, red, green, blue, [&](TTextileColorData& e) {
        e.Code = {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second)};
    });
}
