/*
 * Sends colour-code lookups to one of seven book slots: a book installed with SetCodeBook, or else
 * a program-wide adapter. FileBookCodes reaches its file book through a function that returns the
 * current book pointer on each call, so a book loaded later is seen. PrinterCodes computes the
 * colour from the code itself. The other functions map colour kinds to book indices and back, and
 * reshape typed codes for the search field and its mask.
 */
#include "colour/UserColorCodes.h"

#include "colour/ColorConvert.h"
#include "colour/ColourBooks.h"
#include "colour/ColourSheetSources.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace {
// Slots hold pointers as given. An empty slot, including one reset with nullptr, falls back to
// ProgramBook.
std::array<IColourCodeBook*, 7> books{};

RGBQUAD Quad(const TBookColour& c) { return RGBQUAD{c.Blue, c.Green, c.Red, 0}; }

// A file book's codes: its own code texts, its page numbers and entry numbers.
class FileBookCodes : public IColourCodeBook {
public:
    // The getter is stored instead of the book pointer, so every lookup sees the book in place at
    // that moment.
    explicit FileBookCodes(TColourBook* (*book)()) : book_(book) {}
    std::optional<TBookCodeHit> FindCode(const std::string& code) const override
    {
        const TColourBook* b = book_();
        int page = -1, entry = -1;
        std::uint16_t pageNumber = 0, number = 0;
        TBookColour colour;
        // There is no hit when the book is missing, the code is not found, or the entry cannot be
        // read.
        if (!b || !b->SearchCode(code, page, entry) || !b->EntryAt(page, entry, pageNumber, number, colour))
            return std::nullopt;
        TBookCodeHit hit;
        hit.Page = pageNumber;
        // Only the low byte of the entry number is kept.
        hit.Number = static_cast<std::uint8_t>(number & 0xFF);
        hit.Colour = Quad(colour);
        return hit;
    }
    std::string CodeOf(std::uint16_t page, std::uint8_t number) const override
    {
        return BookCodeText(book_(), page, number);
    }

private:
    TColourBook* (*book_)();
};

// The computed printer colour system: a code gives its colour through its
// hue, lightness and saturation.
class PrinterCodes : public IColourCodeBook {
public:
    std::optional<TBookCodeHit> FindCode(const std::string& code) const override
    {
        int h = 0, l = 0, s = 0;
        // Without the program-wide PrinterColor there is no hit, even though the colour is
        // computed on a local object.
        if (!PrinterColor || !TPrinterColor::SearchPrinterColor(code, h, l, s))
            return std::nullopt;
        TPrinterColor found;
        // The parts come back 1-based while SetCode takes 0-based values. SetCode's order is page,
        // number, step, which matches H, L, S here.
        found.SetCode(static_cast<std::uint16_t>(h - 1), static_cast<std::uint16_t>(l - 1),
                      static_cast<std::uint16_t>(s - 1));
        TBookCodeHit hit;
        hit.Colour = HLS2RGBQUAD(found.Hue, found.Lightness, found.Saturation);
        hit.Page = found.GetPage();
        hit.Number = found.GetNumber();
        hit.HuePage = h;
        hit.LightNumber = l;
        hit.SatStep = s;
        return hit;
    }
    std::string CodeOf(std::uint16_t page, std::uint8_t number) const override
    {
        std::string text;
        if (PrinterColor)
            PrinterColor->PN2Code(page, number, text);
        return text;
    }
};

// The program-wide books as the window's book list orders them.
IColourCodeBook* ProgramBook(int bookIndex)
{
    // These statics are built once, on the first call. Lambdas without captures convert to the
    // function-pointer type FileBookCodes takes.
    static PrinterCodes printer;
    static FileBookCodes standard([]() -> TColourBook* { return StandardColor; });
    static FileBookCodes textile([]() -> TColourBook* { return TextileColor; });
    static FileBookCodes pt1000([]() -> TColourBook* { return Pantone1000; });
    static FileBookCodes ptTextile([]() -> TColourBook* { return PantoneTextile; });
    switch (bookIndex) {
    case ucbPrinter: return &printer;
    case ucbDVStandard: return &standard;
    case ucbDVTextile: return &textile;
    case ucbPT1000: return &pt1000;
    case ucbPTTextile: return &ptTextile;
    // An index with no case here has a book only if one was installed with SetCodeBook.
    default: return nullptr;
    }
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string WithoutThird(std::string s)
{
    if (s.size() >= 3)
        s.erase(2, 1);
    return s;
}
} // namespace

IColourCodeBook* CodeBook(int bookIndex)
{
    if (bookIndex < 0 || bookIndex >= static_cast<int>(books.size()))
        return nullptr;
    IColourCodeBook* set = books[static_cast<std::size_t>(bookIndex)];
    return set ? set : ProgramBook(bookIndex);
}

void SetCodeBook(int bookIndex, IColourCodeBook* book)
{
    if (bookIndex >= 0 && bookIndex < static_cast<int>(books.size()))
        books[static_cast<std::size_t>(bookIndex)] = book;
}

int BookIndexOfKind(std::int32_t kind, std::uint16_t page)
{
    switch (kind) {
    case 5:
    // Kinds 5 and 16 belong to the printer book only when a page is set. Page 0 gives the
    // plain-colour index.
    case 16: return page != 0 ? ucbPrinter : ucbNormal;
    case 19: return ucbDVStandard;
    case 20: return ucbDVTextile;
    case 17: return ucbPT1000;
    case 18: return ucbPTTextile;
    case 22: return ucbPantone;
    default: return -1;
    }
}

std::int32_t KindOfBookIndex(int bookIndex)
{
    static constexpr std::array<std::int32_t, 7> kinds{16, 16, 19, 20, 22, 17, 18};
    // Indices 0 and 1 both map to kind 16. Any index outside 0..6 also falls back to 16.
    return bookIndex >= 0 && bookIndex < 7 ? kinds[static_cast<std::size_t>(bookIndex)] : 16;
}

std::string ReshapePrinterCode(std::string s)
{
    // A one-digit number before a "-" or between "-" and ":" gets a leading 0.
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Each insertion shifts the string right, so i is raised to stay on the same character.
        // Trace "3-5:7": "03-5:7", then "03-05:7", then the final step below gives "03-05:07", and
        // the removals give "030507".
        if (s[i] == '-' && std::atoi(s.substr(0, i).c_str()) < 10) {
            s.insert(0, "0");
            ++i;
        } else if (s[i] == ':' && i >= 2 && s[i - 2] == '-') {
            s.insert(i - 1, "0");
            ++i;
        }
    }
    // A one-digit lightness after the colon gets a leading 0.
    if (s.size() >= 2 && s[s.size() - 2] == ':')
        s.insert(s.size() - 1, "0");
    // Without the dash and the colon: "03-05:07" gives "030507".
    s = WithoutThird(s);
    if (s.size() >= 5)
        s.erase(4, 1);
    return s;
}

std::string SearchFieldCode(int bookIndex, const std::string& code)
{
    switch (bookIndex) {
    case ucbPrinter: return ReshapePrinterCode(code);
    // A code whose third character is a digit gives an empty search text. Otherwise the third
    // character is dropped, so "12-3456" becomes "123456".
    case ucbDVTextile: return code.size() >= 3 && IsDigit(code[2]) ? std::string() : WithoutThird(code);
    case ucbPTTextile: return WithoutThird(code);
    default: return code;
    }
}

std::string PantoneSearchCode(const std::string& pantoneColorName)
{
    // Takes up to seven characters from offset 8 of the name and drops the third of them. A name
    // of 8 characters or fewer gives an empty code.
    return WithoutThird(pantoneColorName.size() > 8 ? pantoneColorName.substr(8, 7) : std::string());
}

std::string SearchMaskOf(int bookIndex)
{
    switch (bookIndex) {
    // The printer mask matches the eight-character HH-SS:LL form that SearchPrinterColor reads.
    // Books without a case get no mask.
    case ucbPrinter: return "00-00:00;1";
    case ucbDVTextile:
    case ucbPantone:
    case ucbPTTextile: return "00-0000;1";
    default: return {};
    }
}
