#include "colour/ColourSheetSources.h"

#include "colour/ColorConvert.h"
#include "colour/ColorData.h"
#include "colour/ColourBooks.h"
#include "colour/PrinterColor.h"

#include <algorithm>
#include <memory>
#include <string>

PrinterChipColor PrinterSystemChips()
{
    auto code = std::make_shared<TPrinterColor>();
    return [code](int page, int number, int step) {
        code->SetCode(static_cast<std::uint16_t>(page), static_cast<std::uint16_t>(number),
                      static_cast<std::uint16_t>(step));
        SheetRGB c;
        HLS2RGB(code->Hue, code->Lightness, code->Saturation, c.red, c.green, c.blue);
        return c;
    };
}

BookPageSource BookPages(const TColourBook& book)
{
    return [&book](int index) -> std::optional<BookSheetPage> {
        if (index < 0 || index >= book.PageCount())
            return std::nullopt;
        BookSheetPage page;
        page.number = book.PageNumberAt(index);
        const int count = std::min(7, book.EntryCount(index));
        for (int k = 0; k < count; ++k) {
            const std::int32_t rgb = book.ToRGB(index, k);
            if (rgb < 0)
                break;
            page.chips.push_back({{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                   static_cast<std::uint8_t>(rgb)},
                                  book.CodeAt(index, k)});
        }
        return page;
    };
}

std::string BookCodeText(const TColourBook* book, std::uint16_t page, std::uint8_t number)
{
    std::string text;
    if (book)
        book->PN2Code(page, number, text);
    return text;
}

std::string PrinterCodeText(std::uint16_t page, std::uint8_t number)
{
    static const TPrinterColor codes;
    std::string text;
    codes.PN2Code(page, number, text);
    return text;
}

std::string DescribeColorData(const TColorData& entry)
{
    const auto bookCode = [&entry](const TColourBook* book) { return BookCodeText(book, entry.Page, entry.Number); };
    switch (entry.GetKind()) {
    case 0:
        if (entry.Page != 0)
            return PrinterCodeText(entry.Page, entry.Number);
        return std::to_string(255 - entry.Rgb.rgbRed) + "-" + std::to_string(255 - entry.Rgb.rgbGreen) + "-" +
               std::to_string(255 - entry.Rgb.rgbBlue);
    case 1: return bookCode(Pantone1000);
    case 2:
    case 5: return bookCode(PantoneTextile);
    case 3: return bookCode(StandardColor);
    case 4: return bookCode(TextileColor);
    case 6: return entry.PantoneColorName;
    default: return entry.ColorName;
    }
}
