#include "colour/UserColorCodes.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace {
std::array<IColourCodeBook*, 7> books{};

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
    return bookIndex >= 0 && bookIndex < static_cast<int>(books.size()) ? books[static_cast<std::size_t>(bookIndex)]
                                                                        : nullptr;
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
    return bookIndex >= 0 && bookIndex < 7 ? kinds[static_cast<std::size_t>(bookIndex)] : 16;
}

std::string ReshapePrinterCode(std::string s)
{
    // A one-digit number before a "-" or between "-" and ":" gets a leading 0.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '-' && std::atoi(s.substr(0, i).c_str()) < 10) {
            s.insert(0, "0");
            ++i;
        } else if (s[i] == ':' && i >= 2 && s[i - 2] == '-') {
            s.insert(i - 1, "0");
            ++i;
        }
    }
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
    case ucbDVTextile: return code.size() >= 3 && IsDigit(code[2]) ? std::string() : WithoutThird(code);
    case ucbPTTextile: return WithoutThird(code);
    default: return code;
    }
}

std::string PantoneSearchCode(const std::string& pantoneColorName)
{
    return WithoutThird(pantoneColorName.size() > 8 ? pantoneColorName.substr(8, 7) : std::string());
}

std::string SearchMaskOf(int bookIndex)
{
    switch (bookIndex) {
    case ucbPrinter: return "00-00:00;1";
    case ucbDVTextile:
    case ucbPantone:
    case ucbPTTextile: return "00-0000;1";
    default: return {};
    }
}
