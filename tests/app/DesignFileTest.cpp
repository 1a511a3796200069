// Saving, opening and previewing design files through the main window.

#include "MainWindowFixture.h"

#include "designfile/forms/FileManagerForm.h"
#include "document/DesignFileSamples.h"
#include "document/KivLayer.h"
#include "document/UndoData.h"
#include "lapping/forms/DesignForm.h"
#include "lapping/forms/DesignViewForm.h"
#include "lapping/forms/EditorForm.h"
#include "lapping/forms/GuideBarForm.h"
#include "lapping/forms/TreatmentForm.h"
#include "reports/forms/CostForm.h"
#include "reports/forms/MetaDataForm.h"
#include "platform/sys/BinaryFile.h"
#include "simulation/forms/SimulationForm.h"
#include "support/FileSizeLimit.h"
#include "platform/sys/UserText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using platform::DialogResponder;
using platform::ModalResult;

namespace {

// The main window's preview of the design file at `path`, as the file
// manager hands it the file it opened.
bool PreviewOf(const std::string& path, TDravinaBitmap* thumbnail, MainData& header)
{
    platform::BinaryFile file(path, platform::BinaryFile::Mode::Read);
    return file.isOpen() && TMain::ReadDesignPreview(file, thumbnail, header);
}

std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

class DesignFileWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
    }

    // Saves, answering the warning with Cancel (no new rendering).
    bool save(const std::string& path, std::uint8_t mode = 0)
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Cancel);
        return Main->SaveDesignFile(path, mode);
    }

    std::string reopenTop() const { return Main->mReopen.count() > 0 ? Main->mReopen.item(0)->caption() : ""; }

    // Marks the open design so that a replaced or half-replaced one shows.
    void markDesign()
    {
        Main->CurrentLayer->Bars[1]->ChainLinks[3] = {7, 8, 9};
        GuideBar_F->Data.StoredInt = 33;
        Cost_F->Data.ExchangeRate = 99.0;
        Treatment_F->Data.Method = 2;
        SimulationForm->Data.Fuzz = 3;
        SimulationForm->Picture.Create(50, 40, 24);
        SimulationForm->Picture.GetHandle()->row(5)[6] = 200;
        // A save takes the production record from its window.
        MetaDataForm->Data.MachineName = "open design";
        MetaDataForm->edMachineName.setText("open design");
        DesignForm->Data.Zoom = 1;
        DesignForm->Data.ELTexts[2] = "open design";
    }

    void expectMarked()
    {
        EXPECT_EQ(Main->CurrentLayer->Bars[1]->ChainLinks[3].b, 8);
        EXPECT_EQ(GuideBar_F->Data.StoredInt, 33);
        EXPECT_EQ(Cost_F->Data.ExchangeRate, 99.0);
        EXPECT_EQ(Treatment_F->Data.Method, 2);
        EXPECT_EQ(SimulationForm->Data.Fuzz, 3);
        EXPECT_EQ(SimulationForm->Picture.Width, 50);
        EXPECT_EQ(MetaDataForm->Data.MachineName, "open design");
        EXPECT_EQ(DesignForm->Data.Zoom, 1);
        EXPECT_EQ(DesignForm->Data.ELTexts[2], "open design");
    }
};

template <class T, class W>
std::vector<std::uint8_t> Written(const T& record, W write)
{
    platform::MemoryStream out;
    write(record, out);
    return out.bytes();
}

TEST_F(DesignFileWindowTest, AProductionFieldWithoutANumberStopsTheSave)
{
    MetaDataForm->edHours.setText("all day");
    const std::string path = data.file("stopped.trc");
    DialogResponder r;
    r.answerMessage(ModalResult::Ok); // the conversion message, before the save's warning
    EXPECT_FALSE(Main->SaveDesignFile(path, 0));
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_NE(r.shown()[0].text.find("'\u200E\u2068all day\u2069'"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(Main->Design.FilePath, "");
}

TEST_F(DesignFileWindowTest, SavedDesignOpensAgainUnderThePathThatWasOpened)
{
    markDesign();
    const std::string saved = data.file("lace.trc");
    ASSERT_TRUE(save(saved, 2));
    EXPECT_EQ(Main->Design.FilePath, saved);
    EXPECT_EQ(reopenTop(), saved);
    const std::vector<std::uint8_t> bytes = ReadAll(saved);
    ASSERT_GT(bytes.size(), 25000u);
    EXPECT_EQ(bytes[0], 102);

    // A copy elsewhere records the copy's path, not the one inside the file.
    const std::string copy = data.file("copy.trc");
    WriteAll(copy, bytes);
    Main->CurrentLayer->Bars[1]->ChainLinks[3] = {0, 0, 0};
    GuideBar_F->Data.StoredInt = 1;
    Cost_F->Data.ExchangeRate = 1.0;
    SimulationForm->Picture.Free();
    Main->UndoStore->PushState(*Main->CurrentLayer);
    const KivLayer* before = Main->CurrentLayer;
    ASSERT_TRUE(Main->OpenDesignFile(copy));
    // The file's design is swapped into the same objects the windows hold.
    EXPECT_EQ(Main->CurrentLayer, before);
    EXPECT_EQ(Main->CurrentLayer->Bars[1]->ChainLinks[3].b, 8);
    EXPECT_EQ(GuideBar_F->Data.StoredInt, 33);
    EXPECT_EQ(Cost_F->Data.ExchangeRate, 99.0);
    EXPECT_EQ(Treatment_F->Data.Method, 2);
    EXPECT_EQ(SimulationForm->Data.Fuzz, 3);
    ASSERT_EQ(SimulationForm->Picture.Width, 50);
    EXPECT_EQ(SimulationForm->Picture.GetHandle()->row(5)[6], 200);
    EXPECT_EQ(Main->Design.FilePath, copy);
    EXPECT_EQ(reopenTop(), copy);
    EXPECT_FALSE(Main->UndoStore->CanUndo());
    EXPECT_EQ(Main->CurrentBar, 0);
}

// A threading Repeat beyond the bound of the complete needle count warns and
// is carried out; the design then draws, simulates and saves as any other.
// Bar 1 totals the prime 9,973 and bar 0 one run of 11 needles repeated 92
// times, 1,012 needles: the complete needle count is 9,973 x 1,012 =
// 10,092,676, beyond 10,066,325.
TEST_F(DesignFileWindowTest, AThreadingBeyondTheBoundDrawsSimulatesAndSaves)
{
    KivLayer& layer = *Main->CurrentLayer;
    ASSERT_GE(layer.Bars.size(), 2u);
    for (auto& bar : layer.Bars)
        bar->Threading = {WaleState{}};
    layer.Bars[0]->Threading = {WaleState{0, 11, 1, 0}};
    layer.Bars[1]->Threading = {WaleState{0, 9973, 1, 0}};
    layer.RepeatMode = 1;
    GuideBar_F->FormPaint();
    GuideBar_F->sgThreading.setSelection({2, 1, 2, 1});
    {
        DialogResponder r;
        r.answerInput("92").answerMessage(ModalResult::Ok);
        GuideBar_F->pmRepeat.click();
        ASSERT_EQ(r.shown().size(), 2u);
        EXPECT_EQ(r.shown()[1].text, "Data Out Of Bound!");
    }
    ASSERT_EQ(layer.Bars[0]->Threading.size(), 92u);
    ASSERT_EQ(layer.AutomaticNeedleRepeat(), 10'092'676);

    // The chart and the design view draw it; the simulation's picture would
    // pass its limits, so the run says it has no memory for it, also when
    // the save's question asks for a new run.
    DialogResponder r;
    r.answerMessage(ModalResult::Ok).answerMessage(ModalResult::Ok).answerMessage(ModalResult::Ok);
    DesignForm->RedrawChart(true, true);
    DesignView_F->RenderView();
    SimulationForm->sbSimulationClick();
    EXPECT_EQ(SimulationForm->Picture.Width, 0);
    const std::string path = data.file("beyond.trc");
    ASSERT_TRUE(Main->SaveDesignFile(path, 0));
    ASSERT_EQ(r.shown().size(), 3u);
    EXPECT_EQ(r.shown()[0].text, "Not enough memory for the picture.");
    EXPECT_EQ(r.shown()[1].text, "Run the simulation again before saving?\r\nCancel saves the current simulation picture.");
    EXPECT_EQ(r.shown()[2].text, "Not enough memory for the picture.");
    {
        DialogResponder none;
        none.answerMessage(ModalResult::No);
        Main->mNewClick();
    }
    ASSERT_TRUE(Main->OpenDesignFile(path));
    EXPECT_EQ(Main->CurrentLayer->Bars[0]->Threading.size(), 92u);
    EXPECT_EQ(Main->CurrentLayer->AutomaticNeedleRepeat(), 10'092'676);
}

// OK to the question before saving renders the design: the file holds the
// new picture and its thumbnail is that picture shrunk. New then empties the
// simulation window.
TEST_F(DesignFileWindowTest, SavingAfterARunStoresThePictureAndItsThumbnailAndNewResetsTheWindow)
{
    SimulationForm->Data.Fuzz = 7;
    SimulationForm->ShowSettings();
    const std::string path = data.file("rendered.trc");
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        ASSERT_TRUE(Main->SaveDesignFile(path, 2));
    }
    ASSERT_GT(SimulationForm->Picture.Width, 0);
    EXPECT_EQ(SimulationForm->SImage.width(),
              std::min(SimulationForm->Picture.Width, SimulationForm->SimulationScrollBox.width()));
    TDravinaBitmap thumbnail;
    MainData header;
    ASSERT_TRUE(PreviewOf(path, &thumbnail, header));
    // A design never simulated has a white thumbnail; this one shows yarn on
    // the grey background.
    bool grey = false;
    for (int y = 0; y < thumbnail.Height && !grey; ++y)
        for (int x = 0; x < thumbnail.Width && !grey; ++x)
            grey = thumbnail.GetPixel(x, y) != 0xFFFFFF;
    EXPECT_TRUE(grey);

    const std::int32_t width = SimulationForm->Picture.Width;
    const std::uint32_t pixel = SimulationForm->Picture.GetPixel(width / 2, 3);
    {
        DialogResponder r;
        r.answerMessage(ModalResult::No);
        Main->mNewClick();
    }
    EXPECT_EQ(SimulationForm->Picture.Width, 0);
    EXPECT_EQ(SimulationForm->SImage.width(), 0);
    EXPECT_EQ(SimulationForm->edFuzz.text(), "0");

    ASSERT_TRUE(Main->OpenDesignFile(path));
    ASSERT_EQ(SimulationForm->Picture.Width, width);
    EXPECT_EQ(SimulationForm->Picture.GetPixel(width / 2, 3), pixel);
    EXPECT_EQ(SimulationForm->edFuzz.text(), "7");
}

TEST_F(DesignFileWindowTest, FailedSaveKeepsTheLastGoodFilePathReopenAndUndo)
{
    markDesign();
    const std::string target = data.file("good.trc");
    ASSERT_TRUE(save(target));
    const std::vector<std::uint8_t> good = ReadAll(target);
    Main->UndoStore->PushState(*Main->CurrentLayer);
    SimulationForm->Picture.Create(400, 300, 24);

    // The disk takes only 30,000 more bytes: the save breaks in mid-file.
    DialogResponder r;
    r.answerMessage(ModalResult::Cancel).answerMessage(ModalResult::Ok);
    bool ok = true;
    {
        const testenv::FileSizeLimit full(30000);
        ok = Main->SaveDesignFile(data.file("other.trc"), 0);
    }

    EXPECT_FALSE(ok);
    ASSERT_EQ(r.shown().size(), 2u);
    EXPECT_EQ(r.shown()[1].text, StringTableText(MessageStrings, 69));
    EXPECT_EQ(Main->Design.FilePath, target);
    EXPECT_EQ(reopenTop(), target);
    EXPECT_EQ(Main->mReopen.count(), 1);
    EXPECT_TRUE(Main->UndoStore->CanUndo());
    EXPECT_FALSE(std::filesystem::exists(data.file("other.trc")));
    EXPECT_EQ(ReadAll(target), good);
    // No temporary file is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        files += entry.path().extension() == ".trc" || entry.path().filename().string().find(".trc.") != std::string::npos;
    EXPECT_EQ(files, 1);

    // Saving over the good file in a folder that does not exist fails alike.
    DialogResponder again;
    again.answerMessage(ModalResult::Cancel).answerMessage(ModalResult::Ok);
    EXPECT_FALSE(Main->SaveDesignFile(data.file("missing/x.trc"), 0));
    EXPECT_EQ(Main->Design.FilePath, target);
}

TEST_F(DesignFileWindowTest, NewerVersionShowsVersionErrorAndChangesNothing)
{
    markDesign();
    samples::DesignSample d;
    samples::FillRichDesign(d);
    std::vector<std::uint8_t> bytes = samples::DesignBytes(d);
    bytes[0] = 103;
    WriteAll(data.file("new.trc"), bytes);
    const KivLayer* before = Main->CurrentLayer;
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    EXPECT_FALSE(Main->OpenDesignFile(data.file("new.trc")));
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, "version error");
    EXPECT_EQ(Main->CurrentLayer, before);
    expectMarked();
    EXPECT_EQ(Main->mReopen.count(), 0);
}

TEST_F(DesignFileWindowTest, CorruptOrTruncatedFilesShowMessage71AndLeaveTheOpenDesign)
{
    markDesign();
    samples::DesignSample d;
    samples::FillRichDesign(d);
    const std::vector<std::uint8_t> bytes = samples::DesignBytes(d, 2);
    const std::vector<std::uint8_t> legacy = samples::LegacyDesignBytes(d, 5);
    std::vector<std::uint8_t> sevenBars = bytes;
    // The header's bar count, after the four texts of the header section.
    const std::size_t barsAt = 25000 + 4 + (4 + 30 + 1) + (4 + 5 + 1) + (4 + 6 + 1) + (4 + 12 + 1);
    ASSERT_EQ(sevenBars[barsAt], 6);
    sevenBars[barsAt] = 7;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"version only", {102, 0, 0, 0}},
        {"inside the thumbnail", {bytes.begin(), bytes.begin() + 12000}},
        {"inside the header", {bytes.begin(), bytes.begin() + 25010}},
        {"inside the picture", {bytes.begin(), bytes.end() - 1300}},
        {"last byte missing", {bytes.begin(), bytes.end() - 1}},
        {"version 0", {0, 0, 0, 0, 1, 2, 3}},
        {"seven bars", sevenBars},
        {"old layout cut short", {legacy.begin(), legacy.end() - 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(data.file("bad.trc"), c.bytes);
        const KivLayer* before = Main->CurrentLayer;
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        EXPECT_FALSE(Main->OpenDesignFile(data.file("bad.trc")));
        EXPECT_EQ(r.shown().size(), 1u);
        if (!r.shown().empty()) {
            EXPECT_EQ(r.shown()[0].text, StringTableText(MessageStrings, 71));
        }
        EXPECT_EQ(Main->CurrentLayer, before);
        expectMarked();
        EXPECT_EQ(Main->Design.FilePath, "");
    }
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    EXPECT_FALSE(Main->OpenDesignFile(data.file("nowhere.trc")));
}

// Files as the original program saved them: a whole version-6 chart section
// before the cost record. Both come back from a save exactly as they were
// read; a version without them keeps the chart as it was and the cost
// defaults.
TEST_F(DesignFileWindowTest, OriginalFilesKeepTheirChartSectionAndCostRecordThroughOpenAndSave)
{
    samples::DesignSample d;
    samples::FillRichDesign(d, 3, 24, 30, 20);
    DesignChartData before;
    before.Background = 2;
    before.Zoom = 1;
    before.ELTexts[1] = "open design";
    const std::vector<std::uint8_t> beforeChart = Written(before, [](const DesignChartData& c, auto& out) {
        return c.WriteSection(out);
    });
    const std::vector<std::uint8_t> defaultCost = Written(CostData{}, WriteCostData);
    for (std::int32_t version : {102, 101, 100}) {
        for (std::int32_t background : {0, 1, 2}) {
            SCOPED_TRACE("version " + std::to_string(version) + " background " + std::to_string(background));
            DesignForm->Data = before;
            // The lapping editor's EL pages are what a save writes; they show
            // the same texts before the open.
            EditorForm->ReadELSection(before);
            Cost_F->Data.ExchangeRate = 99.0;
            WriteAll(data.file("original.trc"), samples::OriginalShapedDesignBytes(d, version, background));
            {
                DialogResponder quiet; // no message may come up
                const bool opened = Main->OpenDesignFile(data.file("original.trc"));
                EXPECT_TRUE(opened);
                if (!opened)
                    continue;
            }
            const DesignChartData& chart = DesignForm->Data;
            const bool hasChart = version >= 101, hasCost = version >= 102;
            EXPECT_EQ(chart.Background, hasChart ? background : 2);
            EXPECT_EQ(chart.Zoom, hasChart ? 2 : 1);
            EXPECT_EQ(chart.ELMode, hasChart ? 1 : 0);
            EXPECT_EQ(chart.ELTotals[0], hasChart ? "24" : "0");
            EXPECT_EQ(chart.ELTexts[1], hasChart ? "(12 10) * 24" : "open design");
            EXPECT_EQ(chart.Repeat[5], hasChart ? 1 : 0);
            EXPECT_EQ(Cost_F->Data.ExchangeRate, hasCost ? 1350.5 : 1200.0);
            EXPECT_EQ(Cost_F->Data.WorkDays, hasCost ? 21.0 : 23.5);
            EXPECT_EQ(Cost_F->Data.ItemName(7), hasCost ? "cost item 8" : "");
            EXPECT_EQ(Main->CurrentLayer->Bars.size(), 3u);
            // The editor's pages hold the stored texts as they are; a file
            // without a chart section leaves them.
            EXPECT_EQ(EditorForm->ELMemo(1).text(), hasChart ? "(10 23) * 8 + (10 12) * 4\r\n" : "");
            EXPECT_EQ(EditorForm->ELMemo(2).text(), hasChart ? "(12 10) * 24" : "open design");
            if (hasChart) {
                // Layer 1 was stored as applied: its text is applied again.
                const Kiv& bar = *Main->CurrentLayer->Bars[0];
                EXPECT_EQ(bar.ChainLinks.size(), 24u);
                for (std::size_t k = 0; k < std::min<std::size_t>(24, bar.ChainLinks.size()); ++k) {
                    const std::int32_t b = k < 16 ? (k % 2 ? 3 : 0) : (k % 2 ? 2 : 0);
                    EXPECT_EQ(bar.ChainLinks[k].a, (k < 16 && k % 2) ? 2 : 1) << k;
                    EXPECT_EQ(bar.ChainLinks[k].b, b) << k;
                }
            }

            EXPECT_TRUE(save(data.file("again.trc")));
            samples::Bytes tail;
            std::vector<std::uint8_t> chartBytes = samples::OriginalChartSection(background);
            // Opening applies the layers stored as applied again; a flag whose
            // page no longer holds (no text for the course count, no bar)
            // is cleared, so only the first layer's flag comes back.
            const std::uint8_t applied[6] = {1, 0, 0, 0, 0, 0};
            std::copy(std::begin(applied), std::end(applied), chartBytes.end() - 22);
            tail.append(hasChart ? chartBytes : beforeChart);
            tail.append(hasCost ? samples::OriginalCostRecord() : defaultCost);
            const std::vector<std::uint8_t> saved = ReadAll(data.file("again.trc"));
            EXPECT_GT(saved.size(), tail.data.size());
            EXPECT_TRUE(saved.size() > tail.data.size()
                        && std::equal(tail.data.begin(), tail.data.end(),
                                      saved.end() - static_cast<std::ptrdiff_t>(tail.data.size())));
        }
    }
}

TEST_F(DesignFileWindowTest, OldLayoutOpensWithTheOpenedPathAndKeepsWhatItDoesNotHold)
{
    samples::DesignSample d;
    samples::FillRichDesign(d, 3, 12, 20, 10);
    WriteAll(data.file("old.trc"), samples::LegacyDesignBytes(d, 4));
    markDesign();
    ASSERT_TRUE(Main->OpenDesignFile(data.file("old.trc")));
    EXPECT_EQ(Main->Design.FilePath, data.file("old.trc"));
    EXPECT_EQ(Main->Design.Bar, 3);
    EXPECT_EQ(Main->edCourse.text(), "12");
    EXPECT_EQ(Main->CurrentLayer->Bars.size(), 3u);
    EXPECT_EQ(SimulationForm->Picture.Width, 20);
    EXPECT_EQ(SimulationForm->Data.HorzRepeats, 3);
    // Version 4 holds neither metadata nor guide-bar data; the cost record
    // goes back to its defaults.
    EXPECT_EQ(MetaDataForm->Data.MachineName, "open design");
    EXPECT_EQ(GuideBar_F->Data.StoredInt, 33);
    EXPECT_EQ(Cost_F->Data.ExchangeRate, 1200.0);
    EXPECT_EQ(reopenTop(), data.file("old.trc"));
}

TEST_F(DesignFileWindowTest, PreviewNeverTouchesTheOpenDesign)
{
    markDesign();
    samples::DesignSample d;
    samples::FillRichDesign(d, 2, 8, 90, 120);
    WriteAll(data.file("old.trc"), samples::LegacyDesignBytes(d, 7));
    WriteAll(data.file("new.trc"), samples::DesignBytes(d));
    for (const char* name : {"old.trc", "new.trc"}) {
        SCOPED_TRACE(name);
        TDravinaBitmap thumbnail;
        MainData header;
        EXPECT_TRUE(PreviewOf(data.file(name), &thumbnail, header));
        EXPECT_EQ(thumbnail.Width, 80);
        EXPECT_EQ(thumbnail.Height, 100);
        expectMarked();
    }
    TDravinaBitmap thumbnail;
    MainData header;
    EXPECT_FALSE(PreviewOf(data.file("nowhere.trc"), &thumbnail, header));
}

TEST_F(DesignFileWindowTest, OpenSaveCommandSavesUnderTheChosenNameWithItsExtension)
{
    DialogResponder r;
    r.answerModal([this](platform::Form& form) {
         auto& manager = dynamic_cast<TFileManagerForm&>(form);
         manager.DirectoryListBox.setDirectory(data.path());
         manager.SpeedButtonSaveAs.click();
         manager.Edit4.setText("chosen");
         manager.SpeedButton4.click();
         return ModalResult::Cancel;
     })
        .answerMessage(ModalResult::Cancel);
    Main->sbLoadSaveClick();
    EXPECT_TRUE(std::filesystem::exists(data.file("chosen.trc")));
    EXPECT_EQ(Main->Design.FilePath, data.file("chosen.trc"));
}

TEST(DefaultExtensionForTest, CompletesNamesWithoutADotByFileType)
{
    const struct {
        const char* name;
        std::uint8_t type;
        const char* result;
    } cases[] = {
        {"lace", 0, "lace.trc"}, {"lace", 1, "lace.kiv"}, {"lace", 2, "lace.dfc"},
        {"lace", 3, "lace.k3d"}, {"lace", 4, ""},         {"lace.old", 0, "lace.old"},
        {"lace.old", 4, "lace.old"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMain::DefaultExtensionFor(c.name, c.type), c.result) << c.name << " " << int(c.type);
}

} // namespace

namespace {

// Reopen replaces the open design only after the question of the file
// manager's Open, and never for a file that is gone.
TEST_F(DesignFileWindowTest, ReopenAsksFirstAndLeavesTheDesignForCancelOrAMissingFile)
{
    markDesign();
    const std::string saved = data.file("lace.trc");
    ASSERT_TRUE(save(saved));
    ASSERT_EQ(reopenTop(), saved);
    // Edits after the save, with their undo step.
    Main->CurrentLayer->Bars[1]->ChainLinks[3] = {5, 6, 0};
    ASSERT_TRUE(Main->UndoStore->PushState(*Main->CurrentLayer));
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Cancel);
        Main->mReopen.item(0)->click();
        ASSERT_EQ(r.shown().size(), 1u);
        EXPECT_EQ(r.shown()[0].messageKind, platform::MessageKind::Warning);
        EXPECT_EQ(r.shown()[0].text, StringTableText(MessageStrings, 75));
        EXPECT_EQ(Main->CurrentLayer->Bars[1]->ChainLinks[3].a, 5);
        EXPECT_TRUE(Main->UndoStore->CanUndo());
    }
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        Main->mReopen.item(0)->click();
        EXPECT_EQ(Main->CurrentLayer->Bars[1]->ChainLinks[3].b, 8); // as saved
        EXPECT_FALSE(Main->UndoStore->CanUndo());
    }
    // The file is gone: said so, no question, the design stays.
    Main->CurrentLayer->Bars[1]->ChainLinks[3] = {5, 6, 0};
    ASSERT_TRUE(Main->UndoStore->PushState(*Main->CurrentLayer));
    std::filesystem::remove(saved);
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    Main->mReopen.item(0)->click();
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].messageKind, platform::MessageKind::Error);
    // The path stands on its own line, set apart as every name is.
    EXPECT_NE(r.shown()[0].text.find("\r\n" + platform::IsolateUserText(saved)), std::string::npos);
    EXPECT_EQ(Main->CurrentLayer->Bars[1]->ChainLinks[3].a, 5);
    EXPECT_TRUE(Main->UndoStore->CanUndo());
}

} // namespace
