// A colour sheet printed through the printing service to a PDF file.

#include "colour/ColourPrint.h"
#include "colour/ColourSheets.h"
#include "pictures/DravinaBitmap.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Printing.h"
#include "support/PdfTestPrinter.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

int pdfPages(const std::string& pdf)
{
    const std::regex page(R"(/Type\s*/Page[^s])");
    return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST(SheetPdf, AHuePageHalfPrintsAsOnePdfPage)
{
    testenv::PdfTestPrinter pdfPrinter("sheet.pdf");
    platform::ToolkitPrinter& printer = pdfPrinter.printer;

    std::int32_t w = 0, h = 0;
    SheetSize(printer.Page(), kSheetDpi, w, h);
    const SheetSources sources{[](int page, int number, int step) {
                                   return SheetRGB{std::uint8_t(255 - step * 17), std::uint8_t(number * 7),
                                                   std::uint8_t(page * 7)};
                               },
                               {}};
    const auto sheet = MakeColorSheet(SheetKind::HueHalf, 4, 0, w, h, sources);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(PrintBitmapTiled(*sheet, SheetJobTitle(1, "5"), 1, kSheetDpi, 1)) << printer.LastError();

    std::string pdf;
    ASSERT_TRUE(platform::ReadWholeFile(pdfPrinter.path, pdf));
    EXPECT_EQ(pdf.substr(0, 4), "%PDF");
    EXPECT_EQ(pdfPages(pdf), 1);
}

} // namespace
