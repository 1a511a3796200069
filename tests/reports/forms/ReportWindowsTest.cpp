#include "reports/forms/CostForm.h"
#include "reports/forms/MetaDataForm.h"
#include "reports/forms/YarnCompositionForm.h"
#include "reports/CostFile.h"
#include "reports/MetaDataSection.h"
#include "document/MainDataSection.h"
#include "platform/sys/MemoryStream.h"
#include "platform/ui/ToolkitClipboard.h"

#include "app/LanguageDataFolder.h"
#include "document/NewDesign.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shot.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "pictures/BoxGlyphs.h"
#include "pictures/ImageFile.h"
#include "reports/LogoPicture.h"
#include "reports/YarnUses.h"
#include "platform/sys/Convert.h"
#include "platform/sys/FileSystem.h"
#include "common/StatusCode.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/MagickCodec.h"
#include "pictures/PictureTestUtil.h"
#include "support/FuzzReplay.h"
#include "support/OutcomeShownWatch.h"
#include "support/StandInMainWindow.h"
#include "platform/sys/UserText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::DialogResponder;
using platform::ModalResult;

void pressEnter(platform::Edit& edit, const std::string& text)
{
    edit.setText(text);
    edit.typeKey(platform::keys::Enter);
}

// ----- Production window -------------------------------------------------------------------------

class MetaDataWindowTest : public ::testing::Test {
protected:
    MetaDataWindowTest()
    {
        samples::SetNewDesign(main.design.header, main.design.layer, 2, 16);
        main.design.header.Cpc = 20.28;
        form = platform::CreateForm<TMetaDataForm>();
    }
    ~MetaDataWindowTest() override { platform::Form::Free(form); }

    testenv::LanguageDataFolder language;
    StandInMainWindow main;
    TMetaDataForm* form = nullptr;
};

TEST_F(MetaDataWindowTest, StartsWithTheFirstFieldTextsCollected)
{
    // Collected at creation before the test set 20.28, so collect again.
    ASSERT_TRUE(form->CollectData());
    const MetaData& d = form->Data;
    EXPECT_EQ(d.RPM, 1770);
    EXPECT_EQ(d.Hours, 24.0);
    EXPECT_EQ(d.Efficiency, 85);
    EXPECT_EQ(d.WidthCount, 2);
    EXPECT_EQ(d.CoursesPerCm, 20.28);
    EXPECT_EQ(d.DailyProduction, 2337); // 2,336.58 yards, rounded
    EXPECT_EQ(d.TestWidth, 10.0);
    EXPECT_EQ(d.CutYard, 100);
}

TEST_F(MetaDataWindowTest, RemarksAndCodeGoToTheRecordAndTheHeader)
{
    form->mmDetail.setText("first\r\nsecond\r\nthird");
    form->edCode.setText("FC-7");
    ASSERT_TRUE(form->CollectData());
    ASSERT_EQ(form->Data.Remarks.size(), 1u);
    EXPECT_EQ(form->Data.Remarks[0], "first\r\nsecond\r\nthird");
    EXPECT_EQ(main.design.header.FirstRemark, "first");
    EXPECT_EQ(main.design.header.FabricCode, "FC-7");

    form->mmDetail.clear();
    form->ShowData();
    EXPECT_EQ(form->mmDetail.lines(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(form->edCode.text(), "FC-7");
}

// The remarks saved in a design and opened again are the text the user saw,
// character for character: no line is added, none is lost, and what the
// design file cannot give back (a NUL ends its texts) never goes in.
TEST_F(MetaDataWindowTest, RemarksSavedAndOpenedAgainAreTheTextTheUserSaw)
{
    struct Case {
        const char* what;
        std::function<void(platform::Memo&)> enter;
        std::string shown; // the memo's text, before the save and after the opening
        std::string firstRemark;
    };
    const std::string e300 = [] {
        std::string s;
        for (int i = 0; i < 150; ++i)
            s += "\xC3\xA9"; // é, two bytes
        return s;
    }();
    const Case cases[] = {
        {"three lines", [](platform::Memo& m) { m.setText("a\r\nb\r\nc"); }, "a\r\nb\r\nc", "a"},
        {"a last line break", [](platform::Memo& m) { m.setText("a\r\nb\r\n"); }, "a\r\nb\r\n", "a"},
        {"empty lines at the end", [](platform::Memo& m) { m.setText("a\r\n\r\n\r\n"); }, "a\r\n\r\n\r\n", "a"},
        {"an empty first line", [](platform::Memo& m) { m.setText("\r\nb"); }, "\r\nb", ""},
        {"nothing", [](platform::Memo& m) { m.clear(); }, "", ""},
        {"typed lines",
         [](platform::Memo& m) {
             m.clear();
             for (const char c : std::string("ab\rc"))
                 m.typeKey(c == '\r' ? platform::keys::Enter : c);
         },
         "ab\r\nc", "ab"},
        {"a paste with NULs",
         [](platform::Memo& m) {
             m.clear();
             platform::SetClipboardText(std::string("abc\0def\nline2", 13));
             m.pasteFromClipboard();
         },
         "abcdef\r\nline2", "abcdef"},
        // The design header keeps 255 bytes of the first line: cut between
        // characters, it gives back what it was given.
        {"a first line longer than the header keeps", [&](platform::Memo& m) { m.setText(e300 + "\r\nx"); },
         e300 + "\r\nx", e300.substr(0, 254)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.enter(form->mmDetail);
        ASSERT_EQ(form->mmDetail.text(), c.shown);
        ASSERT_TRUE(form->CollectData());
        platform::MemoryStream file;
        ASSERT_TRUE(WriteMainDataSection(main.design.header, file) && WriteMetaDataSection(form->Data, file));

        form->mmDetail.setText("something else");
        file.seek(0);
        ASSERT_TRUE(ReadMainDataSection(main.design.header, file) && ReadMetaDataSection(form->Data, file));
        form->ShowData();
        EXPECT_EQ(form->mmDetail.text(), c.shown);
        EXPECT_EQ(main.design.header.FirstRemark, c.firstRemark);
    }
}

// The fabric code is kept in the design header, which gives back 255 bytes,
// and a cost item's name in a field of 127: the field holds no more, cut
// between characters, so what the user sees is what is saved and opened.
TEST_F(MetaDataWindowTest, TheFabricCodeHoldsWhatTheDesignFileGivesBack)
{
    struct Case {
        const char* what;
        std::string typed;
        std::string kept;
    };
    const std::string hangul = "\xED\x95\x9C"; // three bytes
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += hangul;
    const Case cases[] = {
        {"255 bytes", std::string(255, 'c'), std::string(255, 'c')},
        {"one byte more", std::string(256, 'c'), std::string(255, 'c')},
        {"three-byte characters", many, many.substr(0, 255)},
        {"a character that would be cut", "x" + many, "x" + many.substr(0, 252)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->edCode.setText(c.typed);
        EXPECT_EQ(form->edCode.text(), c.kept);
        ASSERT_TRUE(form->CollectData());
        platform::MemoryStream file;
        ASSERT_TRUE(WriteMainDataSection(main.design.header, file));
        file.seek(0);
        ASSERT_TRUE(ReadMainDataSection(main.design.header, file));
        form->ShowData();
        EXPECT_EQ(form->edCode.text(), c.kept);
    }
}

TEST_F(MetaDataWindowTest, AFieldWithoutANumberTakesNothing)
{
    form->edMachineName.setText("changed");
    form->edRPM.setText("900");
    form->edCutYard.setText("lots");
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    EXPECT_FALSE(form->CollectData());
    ASSERT_EQ(r.shown().size(), 1u);
    // The message names the field and the text.
    EXPECT_NE(r.shown()[0].text.find(form->lbCutYard.caption()), std::string::npos);
    EXPECT_NE(r.shown()[0].text.find("'\u200E\u2068lots\u2069'"), std::string::npos);
    EXPECT_TRUE(form->visible());
    EXPECT_EQ(form->Data.RPM, 1770); // the fields before it were not taken either
    EXPECT_EQ(form->Data.MachineName, "");
}

TEST_F(MetaDataWindowTest, ShowDataWritesTheRecordsFigures)
{
    MetaData& d = form->Data;
    d.RPM = 0;
    d.Hours = 7.5;
    d.TestWeight = 12.3456;
    d.TestWidth = 10;
    main.design.header.FilePath = "/designs/lace.trc";
    main.design.header.Gauge = 32;
    form->ShowData();
    EXPECT_EQ(form->edRPM.text(), "0");
    EXPECT_EQ(form->edHours.text(), "7.5");
    EXPECT_EQ(form->edTestWeight.text(), "12.346");
    EXPECT_EQ(form->edTestWidth.text(), "10");
    EXPECT_EQ(form->edName.text(), "LACE");
    EXPECT_EQ(form->edMGauge.text(), "32");
    EXPECT_EQ(form->edMCPC.text(), "20.28");
}

TEST_F(MetaDataWindowTest, LogoTooLargeForTheDesignFileIsRefusedWithAMessage)
{
    // wider than the design file takes even at 200 rows
    ImageRecord picture;
    picture.width = 20'001;
    picture.height = 200;
    picture.bitsPerPixel = 8;
    picture.bytesPerRow = (picture.width + 3) / 4 * 4;
    picture.pixels = AllocatePixels(picture.byteSize());
    picture.allocated = true;
    std::memset(picture.pixels.get(), 0x40, static_cast<std::size_t>(picture.byteSize()));
    const std::string file = JoinPath(DataDir, "wide-logo.bmp");
    ASSERT_TRUE(imagefile::save(picture, file, imagefile::kBitmap, 0));
    // A PNG one pixel wider than this system's ImageMagick reads, which the
    // message names in place of the text's %s, grouped as its other numbers
    // ("20,000"): Debian's 16,000 as "16,000". Each message names the limit
    // its picture is beyond (the side, ImageMagick's side) and the file.
    const std::int32_t side = LogoSideThroughImageMagick();
    ASSERT_GE(side, 1000);
    ASSERT_LT(side, 1'000'000);
    const std::string png = JoinPath(DataDir, "wide-logo.png");
    testenv::WriteFileBytes(png, testpictures::blackPng(std::uint32_t(side + 1), 600));
    const bool magickSide = magick::sideLimit() <= 20'000;
    std::string magickSaid = StringTableText(form->Strings, magickSide ? 25 : 27);
    if (magickSide) {
        ASSERT_NE(magickSaid.find("%s"), std::string::npos);
        const std::string thousands = std::to_string(side % 1000);
        magickSaid.replace(magickSaid.find("%s"), 2,
                           std::to_string(side / 1000) + "," + std::string(3 - thousands.size(), '0') + thousands);
    }
    const std::string sideSaid = StringTableText(form->Strings, 27);
    EXPECT_NE(sideSaid.find("20,000 pixels on a side"), std::string::npos);
    ASSERT_TRUE(form->Data.Logo->Create(5, 4, 24));

    for (const auto& [path, said] : {std::pair{file, sideSaid}, std::pair{png, magickSaid}}) {
        SCOPED_TRACE(path);
        DialogResponder r;
        r.answerOpenFile(path).answerMessage(ModalResult::Ok);
        form->btnLogoImage.click();
        ASSERT_EQ(r.shown().size(), 2u); // the open dialog, then the message
        EXPECT_EQ(r.shown()[1].text, said + "\n" + platform::IsolateUserText(path));
        EXPECT_EQ(form->Data.Logo->Width, 5); // the logo the design had
        EXPECT_EQ(form->Data.Logo->Height, 4);
    }
}

TEST_F(MetaDataWindowTest, ALogoFileThatCannotBeReadIsRefusedWithAMessageAndACmykOneLoads)
{
    // What the capture window says of a picture it cannot read, with the
    // file: a file that is no picture, a JPEG cut short, a missing file.
    const std::string text = StringTableText(form->Strings, 24);
    EXPECT_EQ(text, "The picture cannot be read.");
    const ImageRecord patches = testpictures::colourPatchPicture(64, 48);
    testpictures::JpegCoding cmyk;
    cmyk.inks = testpictures::JpegCoding::Inks::Cmyk;
    const std::vector<std::uint8_t> inks = testpictures::encodedJpeg(patches, cmyk);
    const std::string notes = JoinPath(DataDir, "notes.jpg"), cut = JoinPath(DataDir, "cut.jpg");
    testenv::WriteFileBytes(notes, {'n', 'o', 't', 'e', 's'});
    testenv::WriteFileBytes(cut, std::vector<std::uint8_t>(inks.begin(), inks.begin() + std::ptrdiff_t(inks.size() / 2)));
    ASSERT_TRUE(form->Data.Logo->Create(5, 4, 24));
    for (const std::string& path : {notes, cut, JoinPath(DataDir, "none.jpg")}) {
        SCOPED_TRACE(path);
        DialogResponder r;
        r.answerOpenFile(path).answerMessage(ModalResult::Ok);
        form->btnLogoImage.click();
        ASSERT_EQ(r.shown().size(), 2u); // the open dialog, then the message
        EXPECT_EQ(r.shown()[1].messageKind, platform::MessageKind::Error);
        EXPECT_EQ(r.shown()[1].text, text + "\n" + platform::IsolateUserText(path));
        EXPECT_EQ(form->Data.Logo->Width, 5); // the logo the design had
    }
    // The same picture whole, in inks as ImageMagick writes them.
    const std::string whole = JoinPath(DataDir, "inks.jpg");
    testenv::WriteFileBytes(whole, inks);
    DialogResponder r;
    r.answerOpenFile(whole);
    form->btnLogoImage.click();
    EXPECT_EQ(r.shown().size(), 1u);
    ASSERT_EQ(form->Data.Logo->Width, 64);
    const TColor red = form->Data.Logo->GetPixel(8, 8);
    EXPECT_NEAR(GetRValue(red), 220, 12);
    EXPECT_NEAR(GetGValue(red), 30, 12);
}

// The logo's pick holds the user's input from before the read until the
// window shows what came: the new logo, or the one it had, with nothing
// said yet; a message about a file it cannot take comes after, when the
// message can take input.
TEST_F(MetaDataWindowTest, TheLogosPickHoldsInputUntilTheWindowShowsWhatTheReadBrought)
{
    const std::string logo = JoinPath(DataDir, "logo.jpg"), notes = JoinPath(DataDir, "notes.jpg");
    testenv::WriteFileBytes(logo, testpictures::encodedJpeg(testpictures::colourPatchPicture(64, 48), {}));
    testenv::WriteFileBytes(notes, {'n', 'o', 't', 'e', 's'});
    ASSERT_TRUE(form->Data.Logo->Create(5, 4, 24));
    const struct {
        std::string path, file;
        bool said;
    } cases[] = {{logo, "logo.jpg", false}, {notes, "notes.jpg", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DialogResponder r;
        r.answerOpenFile(c.path);
        if (c.said)
            r.answerMessage(ModalResult::Ok);
        const testenv::OutcomeShownWatch watch([&] {
            return std::to_string(form->imgLogoImage.pictureWidth()) + " x "
                   + std::to_string(form->imgLogoImage.pictureHeight()) + ", " + std::to_string(r.shown().size())
                   + " shown";
        });
        form->btnLogoImage.click();
        EXPECT_EQ(watch.steps(),
                  (std::vector<std::string>{"holds input", "reads " + c.file, "shows: 64 x 48, 1 shown"}));
        EXPECT_EQ(r.shown().size(), c.said ? 2u : 1u);
    }
}

// ----- Composition window -----------------------------------------------------------------------

class CompositionWindowTest : public ::testing::Test {
protected:
    CompositionWindowTest()
    {
        samples::SetNewDesign(main.design.header, main.design.layer, 2, 4);
        form = platform::CreateForm<TYarnCompositionData_F>();
        form->showForm();
    }
    ~CompositionWindowTest() override { platform::Form::Free(form); }

    void enter(int col, int row, const std::string& text)
    {
        form->YarnStringGrid.setCol(col);
        form->YarnStringGrid.setRow(row);
        form->YarnStringGrid.setCell(col, row, text);
        form->YarnStringGrid.userKey(platform::vk::Return);
    }
    const YarnUse& use(int i) const { return *main.design.layer.YarnUses[static_cast<std::size_t>(i)]; }

    testenv::LanguageDataFolder language;
    StandInMainWindow main;
    TYarnCompositionData_F* form = nullptr;
};

TEST_F(CompositionWindowTest, ShowingFillsARowPerUse)
{
    // Yarn A on both bars: L1 A and L2 A, rows 1 and 2.
    auto& grid = form->YarnStringGrid;
    EXPECT_EQ(grid.cell(0, 1), "L1");
    EXPECT_EQ(grid.cell(1, 1), "A");
    EXPECT_EQ(grid.cell(2, 1), "P/F 40/20 SD");
    EXPECT_EQ(grid.cell(9, 1), "1700");
    EXPECT_EQ(grid.cell(0, 2), "L2");
    EXPECT_EQ(grid.cell(0, 3), "");
    EXPECT_EQ(grid.rowCount(), 1 + 11); // one yarn + 11
    EXPECT_EQ(form->TotalStringGrid.cell(1, 1), "28");
    EXPECT_EQ(form->TotalStringGrid.cell(4, 2), "-");
}

TEST_F(CompositionWindowTest, EndsAreEnteredWithEnter)
{
    enter(kUseColumn, 1, "100");
    EXPECT_EQ(use(0).Use, 100);
    EXPECT_EQ(form->YarnStringGrid.col(), kBeamColumn);
    enter(kBeamColumn, 1, "3");
    EXPECT_EQ(use(0).Total, 300);
    EXPECT_EQ(form->YarnStringGrid.col(), kTotalColumn);
    enter(kTotalColumn, 1, "250");
    EXPECT_EQ(use(0).Use, 100);
    EXPECT_EQ(use(0).Beam, 3);
    EXPECT_EQ(use(0).Total, 250);
    // 1700 / 480 x 20 x 0.09144 = 6.477 m; x 250 ends x 40 denier / 9000 = 7.1967 g.
    EXPECT_EQ(form->YarnStringGrid.cell(7, 1), "7.2");
    EXPECT_EQ(form->YarnStringGrid.cell(8, 1), "100");

    // Not a number: the conversion message; out of range: the window's; nothing changes.
    DialogResponder r;
    r.answerMessage(ModalResult::Ok).answerMessage(ModalResult::Ok);
    enter(kTotalColumn, 1, "x");
    enter(kTotalColumn, 1, "1000000");
    ASSERT_EQ(r.shown().size(), 2u);
    EXPECT_EQ(r.shown()[0].text, "'\u200E\u2068x\u2069' is not a valid integer value");
    EXPECT_EQ(use(0).Total, 250);
    // A row without a use takes nothing.
    enter(kUseColumn, 5, "7");
    EXPECT_EQ(main.design.layer.YarnUses.size(), 2u);
}

TEST_F(CompositionWindowTest, AHugeCourseDensityIsShownAsTheDesignHoldsIt)
{
    // 99999999999999999999 typed into the main window's Courses/cm is kept
    // as a float: 11368684 x 2^43 = 100000002004087734272, shown whole.
    main.design.header.Cpc = static_cast<double>(99999999999999999999.0f);
    form->Refresh();
    const auto& totals = form->TotalStringGrid;
    EXPECT_EQ(totals.cell(2, 1), "100000002004087734272");
    // Every figure computed from it is whole as well (the metres per yard of
    // both bars, around 3.5e17) and reads back as the use holds it.
    for (int row : {1, 2}) {
        const std::string metres = form->YarnStringGrid.cell(6, row);
        SCOPED_TRACE(metres);
        EXPECT_EQ(metres.find('E'), std::string::npos);
        EXPECT_EQ(platform::StrToFloat(metres), use(row - 1).MetresPerYard);
        EXPECT_GT(use(row - 1).MetresPerYard, 1e17);
    }
}

// The metres a yard of both bars at 99999999999999999999 courses a cm (about
// 3.5e17, 21 characters) are wider than their cells even set smaller: they
// show as a run of "#" across the cell, never as some of their digits; the
// course density itself fits its wider cell whole.
TEST_F(CompositionWindowTest, AFigureTooWideForItsCellShowsAsHashesNotAsSomeOfItsDigits)
{
    main.design.header.Cpc = static_cast<double>(99999999999999999999.0f);
    form->Refresh();
    testpictures::RecordedBoxGlyphs glyphs;
    const testui::Shot yarns(form->YarnStringGrid);
    const testui::Shot totals(form->TotalStringGrid);
    const auto drawn = [&glyphs](const std::string& text) {
        return std::any_of(glyphs.drawn.begin(), glyphs.drawn.end(),
                           [&text](const auto& d) { return d.first == text; });
    };
    const int metresWidth = form->YarnStringGrid.cellRect(6, 1).Width();
    for (int row : {1, 2}) {
        const std::string metres = form->YarnStringGrid.cell(6, row);
        SCOPED_TRACE(metres);
        ASSERT_GE(metres.size(), 18u);
        // neither whole, too wide, nor a part of its digits
        for (const auto& [text, pixels] : glyphs.drawn)
            EXPECT_FALSE(text.size() >= 4 && metres.find(text) != std::string::npos)
                << "\"" << text << "\" drawn at " << pixels << " pixels";
    }
    const auto hashes = std::find_if(glyphs.drawn.begin(), glyphs.drawn.end(), [](const auto& d) {
        return !d.first.empty() && d.first.find_first_not_of('#') == std::string::npos;
    });
    ASSERT_NE(hashes, glyphs.drawn.end());
    // box glyphs advance half their pixel height: the run fills its cell
    const int advance = std::max(2, hashes->second / 2);
    EXPECT_LE(advance * static_cast<int>(hashes->first.size()), metresWidth);
    EXPECT_GT(advance * static_cast<int>(hashes->first.size() + 1), metresWidth);
    EXPECT_TRUE(drawn("100000002004087734272"));
}

TEST_F(CompositionWindowTest, ATypedOverrideStaysInsideItsQuotes)
{
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    enter(kTotalColumn, 1, "\u200F\u202ERTL");
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, "'\u200E\u2068\u200F\u202ERTL\u2069' is not a valid integer value");
}

TEST_F(CompositionWindowTest, EveryUseHasARow)
{
    // Three yarns on all six bars: 18 uses, more than 3 + 11 rows.
    samples::SetNewDesign(main.design.header, main.design.layer, 6, 4);
    auto& layer = main.design.layer;
    layer.Yarns.push_back(std::make_unique<Yarn>());
    layer.Yarns.push_back(std::make_unique<Yarn>());
    for (auto& bar : layer.Bars)
        bar->Threading = {{0, 1, 1, 0}, {1, 1, 1, 0}, {2, 1, 1, 0}};
    form->Refresh();
    ASSERT_EQ(layer.YarnUses.size(), 18u);
    EXPECT_GE(form->YarnStringGrid.rowCount(), 19);
    EXPECT_EQ(form->YarnStringGrid.cell(0, 18), "L6");
    enter(kTotalColumn, 18, "10");
    EXPECT_EQ(use(17).Total, 10);
}

// ----- Cost window ------------------------------------------------------------------------------

class CostWindowTest : public ::testing::Test {
protected:
    CostWindowTest() { form = platform::CreateForm<TCost_F>(); }
    ~CostWindowTest() override { platform::Form::Free(form); }

    testenv::LanguageDataFolder language;
    StandInMainWindow main;
    TCost_F* form = nullptr;
};

TEST_F(CostWindowTest, ANewWindowShowsTheDefaults)
{
    EXPECT_EQ(form->cedExchangeRate.text(), "1,200.00");
    EXPECT_EQ(form->edWorkDay.text(), "23.5");
    EXPECT_EQ(form->edPolyLoss.text(), "2");
    EXPECT_EQ(form->edSpanLoss.text(), "3");
    EXPECT_EQ(form->edPolyTreatLoss.text(), "0");
    EXPECT_EQ(form->edCAPA.text(), "1");
    EXPECT_EQ(form->cedCMT_Machine.text(), "0.00");
    EXPECT_EQ(form->edTreatMargin.text(), "5");
    for (int i = 0; i < TCost_F::kShownItems; ++i)
        EXPECT_EQ(form->ed[static_cast<std::size_t>(i)]->text(), "");
}

TEST_F(CostWindowTest, FieldsChangeOnlyWithEnter)
{
    CostData& d = form->Data;
    form->edPolyLoss.setText("7");
    EXPECT_EQ(d.PolyLoss, 2.0); // typed, not entered
    pressEnter(form->edPolyLoss, "7");
    EXPECT_EQ(d.PolyLoss, 7.0);
    pressEnter(form->edRawLoss, "");
    EXPECT_EQ(d.RawLoss, 3.0); // an empty text keeps the value
    pressEnter(*form->ed[2], "power");
    EXPECT_EQ(d.ItemName(2), "power");
    pressEnter(*form->ed[2], "");
    EXPECT_EQ(d.ItemName(2), ""); // an empty name empties the item
    pressEnter(*form->ced[0], "1,234.5");
    EXPECT_EQ(d.CostItemAmount[0], 1234.5);
    EXPECT_EQ(form->ced[0]->text(), "1,234.50");
    pressEnter(*form->ced[0], "");
    EXPECT_EQ(d.CostItemAmount[0], 0.0); // an empty amount is 0
    pressEnter(form->cedTreatCost, "");
    EXPECT_EQ(d.TreatCost, 0.0);
    pressEnter(form->cedTreatCost, "50000");
    EXPECT_EQ(d.TreatCost, 50000.0);
    pressEnter(form->cedTreatCost, "");
    EXPECT_EQ(d.TreatCost, 50000.0); // the three money fields keep it
}

TEST_F(CostWindowTest, DivisorsMustBeAboveZero)
{
    CostData& d = form->Data;
    DialogResponder r;
    for (int i = 0; i < 5; ++i)
        r.answerMessage(ModalResult::Ok);
    pressEnter(form->cedExchangeRate, "0");
    pressEnter(form->edCAPA, "-1");
    pressEnter(form->edMachineCount, "0");
    pressEnter(form->edWorkDay, "0");
    pressEnter(form->edPolyLoss, "abc");
    EXPECT_EQ(r.shown().size(), 5u);
    EXPECT_EQ(d.ExchangeRate, 1200.0);
    EXPECT_EQ(d.CAPA, 1.0);
    EXPECT_EQ(d.MachineCount, 1.0);
    EXPECT_EQ(d.WorkDays, 23.5);
    EXPECT_EQ(d.PolyLoss, 2.0);
    pressEnter(form->edMachineCount, "4");
    EXPECT_EQ(d.MachineCount, 4.0);
}

// 1e308 as the double holds it, every digit ("%.2f" without commas).
const char* const k1e308 =
    "100000000000000001097906362944045541740492309677311846336810682903157585404911491537163328978494688899061249669721"
    "172515611590283743140088328307009198146046031271664502933027185697489699588559043338384466165001178426897626212945"
    "177628091195786707458122783970171784415105291802893207873272974885715430223118336.00";

std::string withoutCommas(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

TEST_F(CostWindowTest, AnAmountOfAnySizeIsShownWholeAndNothingFails)
{
    // No answers queued: any box ("Unknown Error in Cost_F") fails the test.
    DialogResponder r;
    CostData& d = form->Data;
    form->showForm();
    const auto tabOutOf = [&](platform::CurrencyEdit& edit, const std::string& text) {
        edit.setFocus();
        platform::Application::Instance()->processMessages();
        ASSERT_TRUE(edit.focused()) << edit.name;
        edit.setText(text);
        edit.simulateKey(platform::vk::Tab, platform::keys::Tab);
        platform::Application::Instance()->processMessages();
        EXPECT_FALSE(edit.focused()) << edit.name;
    };

    // Leaving the field formats it: every digit, grouped by thousands.
    tabOutOf(form->cedExchangeRate, "1e308");
    EXPECT_EQ(withoutCommas(form->cedExchangeRate.text()), k1e308);
    EXPECT_EQ(form->cedExchangeRate.text().substr(0, 24), "100,000,000,000,000,001,");
    EXPECT_EQ(d.ExchangeRate, 1200.0); // leaving stores nothing
    // Enter stores it and shows it the same way.
    form->cedExchangeRate.typeKey(platform::keys::Enter);
    EXPECT_EQ(d.ExchangeRate, 1e308);
    EXPECT_EQ(withoutCommas(form->cedExchangeRate.text()), k1e308);

    // The other amount fields alike, below zero too.
    pressEnter(*form->ced[2], "1e308");
    EXPECT_EQ(d.CostItemAmount[2], 1e308);
    EXPECT_EQ(withoutCommas(form->ced[2]->text()), k1e308);
    tabOutOf(form->cedTreatCost, "-1e308");
    EXPECT_EQ(withoutCommas(form->cedTreatCost.text()), std::string("-") + k1e308);
    pressEnter(form->cedCMT_Machine, "-1e308");
    EXPECT_EQ(d.CMTPerMachine, -1e308);
    // 1e61 once lost its last decimal.
    tabOutOf(*form->ced[0], "1e61");
    EXPECT_EQ(withoutCommas(form->ced[0]->text()), "9999999999999999493871352970740188669636450110134100730839040.00");
    EXPECT_TRUE(r.shown().empty());
}

TEST_F(CostWindowTest, ATypedOverrideStaysInsideItsQuotes)
{
    DialogResponder r;
    r.answerMessage(ModalResult::Ok).answerMessage(ModalResult::Ok);
    pressEnter(form->edPolyLoss, "\u200F\u202ERTL");
    pressEnter(form->cedExchangeRate, "\u202E1");
    ASSERT_EQ(r.shown().size(), 2u);
    EXPECT_EQ(r.shown()[0].text, "'\u200E\u2068\u200F\u202ERTL\u2069' is not a valid floating point value");
    EXPECT_EQ(r.shown()[1].text, "'\u200E\u2068\u202E1\u2069' is not a valid floating point value");
    EXPECT_EQ(form->Data.PolyLoss, 2.0);
    EXPECT_EQ(form->Data.ExchangeRate, 1200.0);
}

// An item's name is kept in a field of 127 bytes: the field holds no more,
// so the name shown is the name kept.
TEST_F(CostWindowTest, AnItemNameHoldsWhatTheCostRecordKeeps)
{
    const std::string hangul = "\xED\x95\x9C"; // three bytes
    std::string many;
    for (int i = 0; i < 50; ++i)
        many += hangul;
    const struct {
        const char* what;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"127 bytes", std::string(127, 'n'), std::string(127, 'n')},
        {"200 bytes", std::string(200, 'n'), std::string(127, 'n')},
        {"three-byte characters", many, many.substr(0, 126)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pressEnter(*form->ed[0], c.typed);
        EXPECT_EQ(form->ed[0]->text(), c.kept);
        EXPECT_EQ(form->Data.ItemName(0), c.kept);
        form->ShowData();
        EXPECT_EQ(form->ed[0]->text(), c.kept);
    }
}

TEST_F(CostWindowTest, LoadAndSaveGoThroughTheCostFolder)
{
    CostData& d = form->Data;
    d.SetItemName(7, "eighth");
    pressEnter(form->edNylonLoss, "4.5");
    const std::string file = DataDir + "/cost/a.cst";
    DialogResponder r;
    r.answerSaveFile(file);
    form->sbSaveClick();
    ResetCostData(d);
    form->ShowData();
    EXPECT_EQ(form->edNylonLoss.text(), "2");
    r.answerOpenFile(file);
    form->sbLoadClick();
    EXPECT_EQ(form->edNylonLoss.text(), "4.5");
    EXPECT_EQ(d.ItemName(7), "eighth");
    // A file that cannot be opened: its status, and the record stays.
    r.answerOpenFile(DataDir + "/cost/none.cst").answerMessage(ModalResult::Ok);
    form->sbLoadClick();
    EXPECT_EQ(d.NylonLoss, 4.5);
    EXPECT_EQ(r.shown().back().kind, DialogResponder::Kind::Message);
}

} // namespace
