// The printing service over the toolkit: its printer list, and jobs written
// to PDF files (the one printer every machine has).

#include "pictures/Imaging.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include <sys/stat.h>

using namespace platform;

namespace {

class PdfPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("lv-print-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(imaging::create(picture, 16, 8, 24));
        imaging::fill(picture, 0x0000FF);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    PrinterSettings pdfTo(const std::string& name) const
    {
        PrinterSettings s;
        s.printerName = kPdfPrinterName;
        s.outputFile = (folder / name).string();
        return s;
    }
    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        return names;
    }
    // The pages of a PDF: its page objects ("/Type /Page", not "/Pages").
    static int pageCount(const std::string& pdf)
    {
        const std::regex page(R"(/Type\s*/Page[^s])");
        return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
    }

    std::filesystem::path folder;
    ImageRecord picture;
};

TEST(PrinterList, EndsWithThePdfWriterAndTestsCanEmptyIt)
{
    const std::vector<std::string> list = PrinterList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back(), "PDF file");

    ToolkitPrinter printer;
    IPrinter* before = Printer();
    SetPrinter(&printer);
    EXPECT_TRUE(Application::AnyPrinterInstalled());
    SetPrinterListForTests(std::vector<std::string>{});
    EXPECT_FALSE(Application::AnyPrinterInstalled());
    SetPrinterListForTests(std::nullopt);
    EXPECT_TRUE(Application::AnyPrinterInstalled());
    SetPrinter(before);
}

TEST_F(PdfPrinting, AJobOfTwoPagesWritesOnePdfWithTwoPages)
{
    ToolkitPrinter printer;
    printer.SetSettings(pdfTo("sheet.pdf"));
    EXPECT_EQ(printer.PrinterName(), "PDF file");
    // A4 is 210 x 297 mm, 8.27 x 11.69 inches: at 300 per inch at most
    // 2480 x 3508 device pixels, less the margins.
    const PrinterPage page = printer.Page();
    EXPECT_EQ(page.dpiX, 300);
    EXPECT_EQ(page.dpiY, 300);
    EXPECT_GT(page.width, 2000);
    EXPECT_LE(page.width, 2480);
    EXPECT_GT(page.height, 3000);
    EXPECT_LE(page.height, 3508);

    printer.SetTitle("Printer Color Library1");
    printer.SetCopies(2);
    ASSERT_TRUE(printer.BeginDoc()) << printer.LastError();
    EXPECT_TRUE(printer.Printing());
    ASSERT_TRUE(printer.DrawPicture(picture, {1, 1, 161, 81}, PrintScaling::ByPrinter));
    ASSERT_TRUE(printer.NewPage());
    ASSERT_TRUE(printer.DrawPicture(picture, {1, 1, 161, 81}, PrintScaling::PreScaled));
    ASSERT_TRUE(printer.EndDoc()) << printer.LastError();
    EXPECT_FALSE(printer.Printing());

    std::string pdf;
    ASSERT_TRUE(ReadWholeFile((folder / "sheet.pdf").string(), pdf));
    EXPECT_EQ(pdf.substr(0, 4), "%PDF");
    EXPECT_EQ(pageCount(pdf), 2);
    // Only the finished file is left in the folder, open to others as any
    // new file of the user (not private like its temporary name).
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"sheet.pdf"}));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat((folder / "sheet.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(PdfPrinting, WithoutAFileTheSaveDialogAsksAndCancelPrintsNothing)
{
    ToolkitPrinter printer(folder.string());
    PrinterSettings s;
    s.printerName = kPdfPrinterName;
    printer.SetSettings(s);
    printer.SetTitle("Chart");
    {
        DialogResponder r;
        r.answerSaveFile((folder / "asked.pdf").string());
        ASSERT_TRUE(printer.BeginDoc());
        ASSERT_TRUE(printer.DrawPicture(picture, {0, 0, 16, 8}, PrintScaling::ByPrinter));
        ASSERT_TRUE(printer.EndDoc());
        EXPECT_EQ(r.shown().at(0).kind, DialogResponder::Kind::SaveFile);
    }
    EXPECT_TRUE(FileExists((folder / "asked.pdf").string()));
    {
        DialogResponder r;
        r.answerSaveFile(std::nullopt);
        EXPECT_FALSE(printer.BeginDoc());
        EXPECT_TRUE(printer.LastError().empty()); // cancelled: no failure to report
    }
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"asked.pdf"}));
}

TEST_F(PdfPrinting, AFailedOrAbortedJobLeavesNoFileAndNamesWhatFailed)
{
    ToolkitPrinter printer;
    // A folder that does not exist.
    const std::string unreachable = (folder / "missing" / "x.pdf").string();
    PrinterSettings s = pdfTo("missing/x.pdf");
    printer.SetSettings(s);
    EXPECT_FALSE(printer.BeginDoc());
    EXPECT_EQ(printer.LastError(), "Cannot write the PDF file " + unreachable + ".");
    EXPECT_FALSE(printer.Printing());

    // An aborted job removes what it had written.
    printer.SetSettings(pdfTo("aborted.pdf"));
    ASSERT_TRUE(printer.BeginDoc());
    ASSERT_TRUE(printer.DrawPicture(picture, {0, 0, 16, 8}, PrintScaling::ByPrinter));
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(filesInFolder().empty());

    // A printer that is not in the list.
    s.printerName = "Gone queue";
    printer.SetSettings(s);
    EXPECT_FALSE(printer.BeginDoc());
    EXPECT_EQ(printer.LastError(), "The printer Gone queue is not available.");
}

TEST_F(PdfPrinting, LandscapeTurnsThePage)
{
    ToolkitPrinter printer;
    PrinterSettings s = pdfTo("l.pdf");
    const PrinterPage portrait = (printer.SetSettings(s), printer.Page());
    s.landscape = true;
    printer.SetSettings(s);
    const PrinterPage landscape = printer.Page();
    EXPECT_GT(portrait.height, portrait.width);
    EXPECT_GT(landscape.width, landscape.height);
}

} // namespace
