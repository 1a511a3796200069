// The picture printer: jobs, pages, copies and where a picture lands.

#include "pictures/Imaging.h"
#include "pictures/PicturePrinter.h"

#include <gtest/gtest.h>

namespace {

// A 2 x 2 picture: red, green on top; blue, white below.
ImageRecord quadrants()
{
    ImageRecord r;
    EXPECT_TRUE(imaging::create(r, 2, 2, 24));
    // Each pixel's three bytes run blue, green, red, so 0, 0, 255 is the red on the top left and
    // 255, 0, 0 the blue below it.
    const std::uint8_t top[] = {0, 0, 255, 0, 255, 0};
    const std::uint8_t bottom[] = {255, 0, 0, 255, 255, 255};
    std::copy(std::begin(top), std::end(top), r.row(0));
    std::copy(std::begin(bottom), std::end(bottom), r.row(1));
    return r;
}

TEST(PicturePrinter, KeepsEachJobWithItsTitleCopiesAndPages)
{
    PicturePrinter printer({40, 60, 100, 100});
    const ImageRecord picture = quadrants();
    printer.SetTitle("Sheet");
    printer.SetCopies(3);
    ASSERT_TRUE(printer.BeginDoc());
    EXPECT_TRUE(printer.Printing());
    // The first page gets the picture stretched over 20 x 20 device pixels from (1, 1); NewPage
    // then puts the second, pre-scaled drawing on a page of its own.
    ASSERT_TRUE(printer.DrawPicture(picture, {1, 1, 21, 21}, PrintScaling::ByPrinter));
    ASSERT_TRUE(printer.NewPage());
    ASSERT_TRUE(printer.DrawPicture(picture, {0, 0, 2, 2}, PrintScaling::PreScaled));
    ASSERT_TRUE(printer.EndDoc());
    EXPECT_FALSE(printer.Printing());

    ASSERT_EQ(printer.Jobs().size(), 1u);
    const PicturePrinter::Job& job = printer.Jobs()[0];
    EXPECT_EQ(job.title, "Sheet");
    EXPECT_EQ(job.copies, 3);
    EXPECT_EQ(job.printer, "Picture printer");
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(job.pages[0].drawings[0].target, (TRect{1, 1, 21, 21}));
    EXPECT_EQ(job.pages[1].drawings[0].scaling, PrintScaling::PreScaled);

    // The 2 x 2 picture drawn at (1, 1) over 20 x 20 device pixels: each of
    // its pixels covers a 10 x 10 block; the page outside stays white.
    const ImageRecord& page = *job.pages[0].picture;
    struct Probe { int x, y; TColor color; };
    // Columns 1 to 10 take the picture's left pixel and 11 to 20 its right, since the target's
    // right and bottom edges (21) lie outside it; (20, 20) is the white quadrant, while (0, 0) and
    // (21, 21) are the page around it.
    const Probe probes[] = {{0, 0, 0xFFFFFF}, {1, 1, 0x0000FF}, {10, 10, 0x0000FF}, {11, 1, 0x00FF00},
                            {20, 10, 0x00FF00}, {1, 11, 0xFF0000}, {20, 20, 0xFFFFFF}, {21, 21, 0xFFFFFF}};
    for (const Probe& p : probes)
        EXPECT_EQ(imaging::pixelColor(page, p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST(PicturePrinter, AFailedOrCancelledJobIsAbortedAndKeptNowhere)
{
    PicturePrinter printer({40, 60, 100, 100});
    const ImageRecord picture = quadrants();

    // With 2 the second drawing fails while the first still succeeds; the failure ends the job at
    // once, so EndDoc has nothing to end and the job is counted as aborted.
    printer.FailAtDrawing(2);
    ASSERT_TRUE(printer.BeginDoc());
    EXPECT_TRUE(printer.DrawPicture(picture, {0, 0, 2, 2}, PrintScaling::ByPrinter));
    EXPECT_FALSE(printer.DrawPicture(picture, {0, 0, 2, 2}, PrintScaling::ByPrinter));
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.LastError(), "Cannot print to Picture printer.");
    EXPECT_FALSE(printer.EndDoc());
    EXPECT_EQ(printer.AbortedJobs(), 1);

    printer.FailAtDrawing(0);
    printer.FailAtBegin(true);
    EXPECT_FALSE(printer.BeginDoc());
    EXPECT_FALSE(printer.LastError().empty());

    printer.FailAtBegin(false);
    // A cancel at the start returns false like a failure but leaves LastError empty, which tells
    // the two apart.
    printer.CancelAtBegin(true);
    EXPECT_FALSE(printer.BeginDoc());
    EXPECT_TRUE(printer.LastError().empty());
    // None of the three attempts leaves a finished job behind.
    EXPECT_TRUE(printer.Jobs().empty());
}

TEST(PicturePrinter, TheChosenPrinterNamesTheJob)
{
    PicturePrinter printer;
    EXPECT_EQ(printer.Printers(), (std::vector<std::string>{"Picture printer", kPdfPrinterName}));
    PrinterSettings s;
    s.printerName = kPdfPrinterName;
    // The job takes the printer chosen in the settings, not the default "Picture printer" the
    // first test's job names.
    printer.SetSettings(s);
    EXPECT_EQ(printer.PrinterName(), "PDF file");
    ASSERT_TRUE(printer.BeginDoc());
    ASSERT_TRUE(printer.EndDoc());
    EXPECT_EQ(printer.Jobs()[0].printer, "PDF file");
}

} // namespace
