/*
 * Builds the two chip sources the colour sheets draw from in the program. One turns a printer
 * colour-system code into RGB through TPrinterColor's hue, lightness and saturation. The other
 * reads a colour book's pages into lists of chips with their code texts.
 */
#include "colour/ColourSheetSources.h"

#include "colour/ColorConvert.h"
#include "colour/ColourBooks.h"
#include "colour/PrinterColor.h"

#include <algorithm>
#include <memory>

PrinterChipColor PrinterSystemChips()
{
    // The copies of the returned function share this one TPrinterColor, and each call sets its
    // code again before reading it.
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
    // An index outside the book gives no page, which DrawBookSheet takes as the end of the book.
    return [&book](int index) -> std::optional<BookSheetPage> {
        if (index < 0 || index >= book.PageCount())
            return std::nullopt;
        BookSheetPage page;
        page.number = book.PageNumberAt(index);
        const int count = std::min(7, book.EntryCount(index));
        for (int k = 0; k < count; ++k) {
            const std::int32_t rgb = book.ToRGB(index, k);
            // A negative RGB ends the page's chip list there, so the entries after it are left
            // out.
            if (rgb < 0)
                break;
            // Red comes from bits 16-23 and blue from bits 0-7, so 0x123456 gives red 0x12, green
            // 0x34 and blue 0x56.
            page.chips.push_back({{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                   static_cast<std::uint8_t>(rgb)},
                                  book.CodeAt(index, k)});
        }
        return page;
    };
}
