#pragma once
// The colour books: fixed, ordered collections of named colours that a colour
// entry refers to by page number and entry number. Four are read from files
// of the colour folder (two PANTONE layouts and the system's own DV standard
// and DV textile books); the fifth, the printer colour system, is computed
// (PrinterColor.h).
//
// Book file, little-endian: "CL", u16 version (300 written for the PANTONE
// books, 100 for the DV books), u16 page count, then per page a u16 page
// number, a u16 entry count and the entries:
//   PANTONE 1000   u16 number, u16 code (bit 15: a name of the low 15 bits'
//                  length follows), 4 colour bytes (unused, red, green, blue)
//   PANTONE textile u16 number, u16 first, u16 second, 4 colour bytes
//   DV standard    u16 number, u16 code, 4 colour bytes
//   DV textile     u16 number, u16 first, u16 second, 4 colour bytes
// The PANTONE books also read older files: "CL" with a version below 300
// (6-bit channels, then 20 unused bytes for version 200 and 12 for others,
// before the name), and files without "CL" (4 header bytes skipped, 6-bit
// channels, unused bytes between the code and the colour: 12 for PANTONE
// 1000, 8 for PANTONE textile). A DV file without "CL" is a book without pages.
//
// A missing file is an empty book. A file that cannot be opened or that ends
// before its counts are satisfied is an empty book too, and LoadState() says
// why, so that the window that made the book can tell the user; counts are
// checked against the bytes that remain before anything is allocated.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class BinaryStream;
}

// The colour of a book entry as its file holds it.
struct TBookColour {
    std::uint8_t Unused = 0;
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
};

struct TPantone1000Data {
    std::uint16_t Number = 0;
    // Bit 15 clear: a code number 0..32767; set: the entry has a name, whose
    // length in bytes is the low 15 bits.
    std::uint16_t Code = 0;
    TBookColour Colour;
    std::string Name;
    bool HasName() const { return (Code & 0x8000u) != 0; }
};

struct TPantoneTextileCode {
    std::uint16_t First = 0;
    std::uint16_t Second = 0;
};
using TTextileColorCode = TPantoneTextileCode;

struct TPantoneTextileData {
    std::uint16_t Number = 0;
    TPantoneTextileCode Code;
    TBookColour Colour;
};

struct TStandardColorData {
    std::uint16_t Number = 0;
    std::uint16_t Code = 0;
    TBookColour Colour;
};

struct TTextileColorData {
    std::uint16_t Number = 0;
    TTextileColorCode Code;
    TBookColour Colour;
};

template <class Entry>
struct TBookPage {
    std::uint16_t PageNumber = 0;
    std::vector<Entry> Entries;
};

enum class BookLoad {
    Read,       // the file was read (or there is nothing to read yet)
    Missing,    // no file: an empty book
    CannotOpen, // the file exists but cannot be read: an empty book
    Damaged,    // the file ends before its counts are satisfied: an empty book
};

// What every book offers, whatever its entries look like. Page and entry
// indexes are 0-based positions; page numbers are the stored numbers.
class TColourBook {
public:
    explicit TColourBook(std::string fileName = {}) : fileName_(std::move(fileName)) {}
    virtual ~TColourBook() = default;
    TColourBook(const TColourBook&) = delete;
    TColourBook& operator=(const TColourBook&) = delete;

    const std::string& FileName() const { return fileName_; }
    BookLoad LoadState() const { return load_; }

    virtual int PageCount() const = 0;
    virtual int EntryCount(int pageIndex) const = 0;
    // The stored number of a page; 0 for an index outside the book.
    virtual std::uint16_t PageNumberAt(int pageIndex) const = 0;
    // The nearest entry (TSearchColor's measure; the first of equals stays);
    // false, with pageIndex -1, only for an empty book.
    virtual bool SearchRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int& pageIndex,
                           int& entryIndex) const = 0;
    // The first page whose number is at least pageNumber; 0 when none is.
    virtual int SearchPage(std::uint16_t pageNumber) const = 0;
    // The first entry whose code text equals the text; false sets pageIndex
    // to -1 and leaves entryIndex.
    virtual bool SearchCode(const std::string& text, int& pageIndex, int& entryIndex) const = 0;
    // The code text of the first entry on a page of that number whose Number
    // has `number` as its low byte; text stays as given when none has.
    virtual void PN2Code(std::uint16_t pageNumber, std::uint8_t number, std::string& text) const = 0;
    // red x 65536 + green x 256 + blue, or -1 for indexes outside the book.
    virtual std::int32_t ToRGB(int pageIndex, int entryIndex) const = 0;
    // The code text of an entry; empty outside the book.
    virtual std::string CodeAt(int pageIndex, int entryIndex) const = 0;
    // An entry's page number, Number and colour; false outside the book.
    virtual bool EntryAt(int pageIndex, int entryIndex, std::uint16_t& pageNumber, std::uint16_t& number,
                         TBookColour& colour) const = 0;

    // Reads the file again (an empty book when it is gone).
    void Reload();
    // Writes the book in the current layout through a temporary file; false
    // leaves any old file as it was.
    virtual bool Save() const = 0;

    // Reads a book from bytes (what Reload does after opening the file):
    // false, with no pages, for a damaged book.
    virtual bool ReadFrom(platform::BinaryStream& in) = 0;
    virtual bool WriteTo(platform::BinaryStream& out) const = 0;

protected:
    void CreateData();
    virtual void DestroyData() = 0;

private:
    std::string fileName_;
    BookLoad load_ = BookLoad::Read;
};

template <class Entry>
class TFileColourBook : public TColourBook {
public:
    using Page = TBookPage<Entry>;
    using TColourBook::TColourBook;

    std::vector<Page> Pages;

    // The entry at the indexes, its page's number going to pageNumber; none
    // for indexes outside the book (pageNumber is still given for a page
    // inside the book).
    const Entry* Search(int pageIndex, int entryIndex, std::uint16_t& pageNumber) const;
    static std::string Code(const Entry& entry);

    int PageCount() const override { return static_cast<int>(Pages.size()); }
    int EntryCount(int pageIndex) const override;
    std::uint16_t PageNumberAt(int pageIndex) const override;
    bool SearchRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int& pageIndex,
                   int& entryIndex) const override;
    int SearchPage(std::uint16_t pageNumber) const override;
    bool SearchCode(const std::string& text, int& pageIndex, int& entryIndex) const override;
    void PN2Code(std::uint16_t pageNumber, std::uint8_t number, std::string& text) const override;
    std::int32_t ToRGB(int pageIndex, int entryIndex) const override;
    std::string CodeAt(int pageIndex, int entryIndex) const override;
    bool EntryAt(int pageIndex, int entryIndex, std::uint16_t& pageNumber, std::uint16_t& number,
                 TBookColour& colour) const override;
    bool Save() const override;
    bool ReadFrom(platform::BinaryStream& in) override;
    bool WriteTo(platform::BinaryStream& out) const override;

protected:
    void DestroyData() override { Pages.clear(); }
    // For the constructors of the four books: reads the file when it exists.
    void Open() { CreateData(); }
};

class TPantone1000 : public TFileColourBook<TPantone1000Data> {
public:
    explicit TPantone1000(std::string fileName = {});
};

class TPantoneTextile : public TFileColourBook<TPantoneTextileData> {
public:
    explicit TPantoneTextile(std::string fileName = {});
};

class TStandardColor : public TFileColourBook<TStandardColorData> {
public:
    explicit TStandardColor(std::string fileName = {});
    // Appends an entry of that colour to the page at pageIndex (nothing for
    // an index outside the book): code number first x 7 + second, entry
    // number its position on the page.
    void Insert(int pageIndex, std::uint8_t red, std::uint8_t green, std::uint8_t blue, int first, int second);
};

class TTextileColor : public TFileColourBook<TTextileColorData> {
public:
    explicit TTextileColor(std::string fileName = {});
    // As TStandardColor::Insert, the two code numbers being first and second.
    void Insert(int pageIndex, std::uint8_t red, std::uint8_t green, std::uint8_t blue, int first, int second);
};

#include "colour/PrinterColor.h"

// The program-wide books, created by the main window at start-up.
extern TPrinterColor* PrinterColor;
extern TStandardColor* StandardColor;
extern TTextileColor* TextileColor;
extern TPantone1000* Pantone1000;
extern TPantoneTextile* PantoneTextile;
