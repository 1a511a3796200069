/*
 * Drives the whole program through MainWindowTest. start() brings the program up over a scratch
 * data folder and stop() closes it; in between, tests work the main window's fields, menus and
 * buttons. They then read the design, the settings files and the registry. Settings written with
 * writeEnvironment before start() stand for earlier runs, and a start() after stop() stands for
 * the next run. A DialogResponder answers message boxes, modal forms and font or printer dialogs
 * and records each one shown. That lets tests check both what changed and what the user was told.
 */
#include "MainWindowFixture.h"

#include "app/AboutForm.h"
#include "app/SplashForm.h"
#include "capture/forms/CaptureForm.h"
#include "colour/ColourBooks.h"
#include "pictures/DravinaBitmap.h"
#include "common/StringTable.h"
#include "document/KivLayer.h"
#include "document/UndoData.h"
#include "lapping/StitchModel.h"
#include "pictures/PicturePrinter.h"
#include "reports/forms/HiddenPrintDataForm.h"
#include "reports/forms/PrintForm.h"
#include "lapping/forms/DesignForm.h"
#include "simulation/TricotStitchModel.h"
#include "simulation/forms/SimulationForm.h"
#include "support/AdoptedPrograms.h"
#include "support/RealModalLoop.h"
#include "support/StartedSignals.h"
#include "platform/sys/UserText.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using platform::DialogResponder;
using platform::ModalResult;

namespace {

TEST_F(MainWindowTest, TheWindowsAreCreatedInTheirOrder)
{
    start();
    std::vector<std::string> names;
    // forms() lists the forms in creation order, headed by the main form.
    for (platform::Form* f : platform::Application::Instance()->forms())
        names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Main", "AboutBox", "GuideBar_F", "Treatment_F", "Viewer_F", "PaletteForm", "ColorLibraryForm",
                         "ColorChartForm", "UserColorLibForm", "YarnCompositionData_F", "Environment", "Progress_F",
                         "FloatingWindow", "DesignView_F", "CaptureForm", "SimulationForm", "DesignForm", "EditorForm",
                         "YarnLibForm", "MetaDataForm", "YarnListForm", "SimulationAdvSetForm", "Cost_F",
                         "YarnPrintForm", "YarnTableForm"}));
    EXPECT_EQ(platform::Application::Instance()->mainForm(), Main);
}

// The run-in optimisation of the guide-bar window settles the simulation's
// stitch grid.
TEST_F(MainWindowTest, PrintOpensTheDialogOnlyWhileAPrinterIsListed)
{
    start();
    // In tests the printer is a picture printer whose list of printers can be set.
    auto& printer = dynamic_cast<PicturePrinter&>(*Printer());
    printer.SetPrinters({});
    // With an empty list the click returns before the hidden report sheets are created.
    Main->mPrintClick(); // no printer: no dialog, no report sheets
    EXPECT_EQ(HiddenPrintDataForm, nullptr);
    printer.SetPrinters({"Picture printer", kPdfPrinterName});
    DialogResponder r;
    // The print dialog is cancelled. The hidden report form stays created while PrintForm is freed
    // again.
    r.answerModal([](platform::Form& f) {
        EXPECT_EQ(f.name, "PrintForm");
        return ModalResult::Cancel;
    });
    Main->mPrintClick();
    EXPECT_NE(HiddenPrintDataForm, nullptr); // kept for the next print
    EXPECT_EQ(PrintForm, nullptr);
}

TEST_F(MainWindowTest, StartUpInstallsTheSimulationsStitchModel)
{
    // Clearing the factory first proves that start-up itself installs it.
    InstallStitchModelFactory({});
    start();
    ASSERT_TRUE(InstalledStitchModelFactory());
    const std::unique_ptr<StitchModel> model = InstalledStitchModelFactory()(3, 2, 1.0, 1.0);
    // A model made by the installed factory must be the tricot one.
    EXPECT_NE(dynamic_cast<TricotStitchModel*>(model.get()), nullptr);
}

// A damaged colour book stays empty: start-up names the file once and goes on;
// a missing one is simply empty.
TEST_F(MainWindowTest, ADamagedColourBookIsNamedAndStartUpGoesOn)
{
    // The colour books are read from the color subfolder of the data folder.
    std::filesystem::create_directories(data.path() + "/color");
    // "CL", version 100, 5 pages announced, none there.
    std::ofstream(data.file("color/Standard.dvk"), std::ios::binary).write("CL\x64\x00\x05\x00", 6);
    DialogResponder r;
    // One Ok answers the single message naming the damaged file; a second message would make the
    // size check fail.
    r.answerMessage(ModalResult::Ok);
    start();
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_NE(r.shown()[0].text.find("Standard.dvk"), std::string::npos);
    ASSERT_NE(Main, nullptr);
    EXPECT_EQ(StandardColor->LoadState(), BookLoad::Damaged);
    EXPECT_EQ(StandardColor->PageCount(), 0);
    // No textile book file was written, so it loads as Missing and shows no message.
    EXPECT_EQ(TextileColor->LoadState(), BookLoad::Missing);
}

TEST_F(MainWindowTest, FirstStartWithoutSettings)
{
    start();
    EXPECT_EQ(DataDir, data.path());
    EXPECT_EQ(Main->Design.Bar, 2);
    EXPECT_EQ(Main->Design.Course, 16);
    EXPECT_EQ(Main->Design.Gauge, 28);
    EXPECT_EQ(Main->Design.Cpc, 20.0);
    EXPECT_EQ(Main->Design.Width, 105.0);
    EXPECT_EQ(Main->Design.NeedleNumber, 150);
    EXPECT_EQ(Main->LayerMode, 0);
    EXPECT_EQ(Main->CurrentBar, 0);
    ASSERT_NE(Main->CurrentLayer, nullptr);
    EXPECT_EQ(Main->CurrentLayer->Bars.size(), 2u);
    EXPECT_EQ(Main->CurrentLayer->GetCourseCount(), 16);
    EXPECT_EQ(Main->edBar.text(), "2");
    EXPECT_EQ(Main->edMCPC.text(), "20");
    EXPECT_EQ(Main->edMWidth.text(), "105");
    TStringTable english;
    ASSERT_TRUE(english.Load(data.path(), "English", "Main"));
    // Label texts come from the English Main table by number, so this checks the table lookup
    // rather than fixed strings.
    EXPECT_EQ(Main->lbBar.caption(), StringTableText(english, 10));
    EXPECT_EQ(Main->mNew.caption(), StringTableText(english, 16));
    EXPECT_EQ(Main->caption(), "Lorvane CAD System 3.2.1");
    EXPECT_TRUE(Main->gbBarSelect.visible());
    // With two bars the first bar selector is shown and the second hidden.
    EXPECT_FALSE(Main->gbBarSelect2.visible());
    EXPECT_TRUE(Main->mReopen.enabled());
    EXPECT_EQ(Main->mReopen.count(), 0);
    // temp.und is created in the data folder at start-up and, as the exit test shows, removed when
    // the program stops.
    EXPECT_TRUE(std::filesystem::exists(data.file("temp.und")));
}

TEST_F(MainWindowTest, ExitWritesTheLastValuesTruncated)
{
    start();
    // Trace: Cpc 20.9 is written as 20 and Width 42.99 as 42, so the fraction is dropped, not
    // rounded.
    Main->Design.Cpc = 20.9;
    Main->Design.Width = 42.99;
    Main->Design.Bar = 3;
    stop();
    const platform::IniFile ini(data.file("Environment.ini"));
    EXPECT_EQ(ini.readString("Main", "Cpc", ""), "20");
    EXPECT_EQ(ini.readString("Main", "Width", ""), "42");
    EXPECT_EQ(ini.readString("Main", "Bar", ""), "3");
    EXPECT_EQ(ini.readString("Main", "Course", ""), "16");
    EXPECT_EQ(ini.readString("Main", "Gauge", ""), "28");
    // On exit the needle number goes to Main/KivMaxWidth2, not to the Environment key that the
    // settings window uses.
    EXPECT_EQ(ini.readString("Main", "KivMaxWidth2", ""), "150");
    EXPECT_FALSE(std::filesystem::exists(data.file("temp.und")));
}

TEST_F(MainWindowTest, HandEditedCountsAreClampedAndTheNextStartReadsTheSettings)
{
    // Trace: Bar 9 is clamped to 6 and Course 99999 to 5000. At the second start, Bar -3 becomes 1
    // and Course -1 becomes 0, so bars run 1 to 6 and courses 0 to 5000.
    writeEnvironment("Main", "Bar", "9");
    writeEnvironment("Main", "Course", "99999");
    writeEnvironment("Main", "Cpc", "20.5"); // not a whole number: the default
    writeEnvironment("Environment", "KivMaxWidth", "300");
    writeEnvironment("Environment", "LayerMode", "1");
    start();
    EXPECT_EQ(Main->Design.Bar, 6);
    EXPECT_EQ(Main->Design.Course, 5000);
    EXPECT_EQ(Main->Design.Cpc, 20.0);
    EXPECT_EQ(Main->Design.NeedleNumber, 300);
    EXPECT_EQ(Main->CurrentLayer->Bars.size(), 6u);
    // Six bars swap the selectors: the second one shows, at the fixed bounds checked next.
    EXPECT_FALSE(Main->gbBarSelect.visible());
    EXPECT_TRUE(Main->gbBarSelect2.visible());
    EXPECT_EQ(Main->gbBarSelect2.bounds(), (platform::Rect{5, 264, 199, 240}));

    // stop() writes this run's values. The entries written after it are what the next start reads.
    stop();
    writeEnvironment("Main", "Bar", "-3");
    writeEnvironment("Main", "Course", "-1");
    start();
    EXPECT_EQ(Main->Design.Bar, 1);
    EXPECT_EQ(Main->Design.Course, 0);
}

TEST_F(MainWindowTest, ReopenListIsReadCompactedAndKeptToTen)
{
    {
        // Slots 0, 2, 3, 7 and 9 are filled, with gaps between them. Start-up must read them in
        // slot order and close the gaps.
        platform::RegistryIni reg(RegistryKeyPath + "\\");
        // One path holds an ampersand, which must come back unchanged in the menu caption.
        const std::pair<int, const char*> stored[] = {{0, "/d/a.trc"}, {2, "/d/b.trc"}, {3, "/d/c&d.trc"},
                                                      {7, "/d/e.trc"}, {9, "/d/f.trc"}};
        for (const auto& [i, p] : stored)
            reg.writeString("Recent Files", std::to_string(i), p);
    }
    start();
    ASSERT_EQ(Main->mReopen.count(), 5);
    const char* order[] = {"/d/a.trc", "/d/b.trc", "/d/c&d.trc", "/d/e.trc", "/d/f.trc"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Main->mReopen.item(i)->caption(), order[i]);
    {
        const platform::RegistryIni reg(RegistryKeyPath + "\\");
        // After start-up the registry holds the compacted list: the paths in slots 0 to 4, and
        // empty strings in 5 to 9.
        for (int i = 0; i <= 9; ++i)
            EXPECT_EQ(reg.readString("Recent Files", std::to_string(i), "?"), i < 5 ? order[i] : "") << i;
    }

    // A path already in the list moves to the top instead of appearing twice.
    Main->Design.FilePath = "/d/e.trc";
    // UpdateRecentFiles puts Design.FilePath on top. e.trc was fourth, so the count stays 5 and
    // f.trc stays last.
    Main->UpdateRecentFiles();
    ASSERT_EQ(Main->mReopen.count(), 5);
    EXPECT_EQ(Main->mReopen.item(0)->caption(), "/d/e.trc");
    EXPECT_EQ(Main->mReopen.item(4)->caption(), "/d/f.trc");
    // The status bar's first panel shows the file name without its folder.
    EXPECT_EQ(Main->MenuStatusBar.panelText(0), "e.trc");

    // Past ten paths the oldest goes, from the menu and from the registry.
    for (int i = 0; i < 6; ++i) {
        Main->Design.FilePath = "/n/" + std::to_string(i) + ".trc";
        Main->UpdateRecentFiles();
    }
    ASSERT_EQ(Main->mReopen.count(), 10);
    EXPECT_EQ(Main->mReopen.item(0)->caption(), "/n/5.trc");
    EXPECT_EQ(Main->mReopen.item(9)->caption(), "/d/c&d.trc");
    const platform::RegistryIni reg(RegistryKeyPath + "\\");
    EXPECT_EQ(reg.readString("Recent Files", "9", ""), "/d/c&d.trc");
    for (int i = 0; i <= 9; ++i)
        EXPECT_NE(reg.readString("Recent Files", std::to_string(i), ""), "/d/f.trc");
}

TEST_F(MainWindowTest, BarField)
{
    start();
    struct Case {
        const char* typed;
        int bars;
        const char* shown;
        int current;
    };
    // Cases run in turn on the state the one before left. Trace: 9 clamps to 6 bars with current
    // bar 5; 0 clamps to 1. "x" stays in the field while the design keeps 3 bars and no message is
    // shown. In each case the current bar is the last one.
    const Case cases[] = {
        {"9", 6, "6", 5}, {"0", 1, "1", 0}, {"5", 5, "5", 4}, {"3", 3, "3", 2}, {"x", 3, "x", 2}, {"3", 3, "3", 2},
    };
    for (const auto& c : cases) {
        enter(Main->edBar, c.typed);
        EXPECT_EQ(Main->Design.Bar, c.bars) << c.typed;
        EXPECT_EQ(static_cast<int>(Main->CurrentLayer->Bars.size()), c.bars) << c.typed;
        EXPECT_EQ(Main->edBar.text(), c.shown) << c.typed;
        EXPECT_EQ(Main->CurrentBar, c.current) << c.typed;
        EXPECT_EQ(Main->CurrentLayer->GetCourseCount(), 16) << c.typed;
    }
    // An empty field fails the general conversion: a message, nothing stored.
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    enter(Main->edBar, "");
    EXPECT_EQ(Main->Design.Bar, 3);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].messageKind, platform::MessageKind::Error);
}

TEST_F(MainWindowTest, ReducingBarsKeepsTheFirstOnes)
{
    start();
    // Shifts 10 to 14 tag the five bars, so the survivors can be told apart after cutting to
    // three.
    enter(Main->edBar, "5");
    for (int i = 0; i < 5; ++i)
        Main->CurrentLayer->Bars[static_cast<std::size_t>(i)]->ThreadingShift = 10 + i;
    enter(Main->edBar, "3");
    ASSERT_EQ(Main->CurrentLayer->Bars.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Main->CurrentLayer->Bars[static_cast<std::size_t>(i)]->ThreadingShift, 10 + i);
    // The current bar was the last of five, index 4; it moves to the new last, index 2.
    EXPECT_EQ(Main->CurrentBar, 2);
}

TEST_F(MainWindowTest, CourseField)
{
    start();
    // 6000 is clamped to 5000, the field is rewritten to show it, and every bar takes the new
    // course count.
    enter(Main->edCourse, "6000");
    EXPECT_EQ(Main->Design.Course, 5000);
    EXPECT_EQ(Main->edCourse.text(), "5000");
    for (const auto& bar : Main->CurrentLayer->Bars)
        EXPECT_EQ(bar->GetCourseCount(), 5000);
    enter(Main->edCourse, "0");
    EXPECT_EQ(Main->Design.Course, 0);
    EXPECT_EQ(Main->CurrentLayer->GetCourseCount(), 0);

    // A typo keeps the undo history; an applied count resets it.
    enter(Main->edCourse, "20");
    // Pushing a state gives the undo store something to undo, so the entries below can show
    // whether the history is cleared.
    ASSERT_TRUE(Main->UndoStore->PushState(*Main->CurrentLayer));
    // "2O", with a letter O, is not a number: the count stays 20 and the history is kept, as it is
    // for an empty field. Only 30, a count actually applied, clears it.
    enter(Main->edCourse, "2O");
    EXPECT_TRUE(Main->UndoStore->CanUndo());
    EXPECT_EQ(Main->Design.Course, 20);
    enter(Main->edCourse, "");
    EXPECT_TRUE(Main->UndoStore->CanUndo());
    enter(Main->edCourse, "30");
    EXPECT_FALSE(Main->UndoStore->CanUndo());
}

TEST_F(MainWindowTest, GaugeDensityAndWidthFields)
{
    start();
    // Gauge is only typed, not entered; pressing Enter in the density field takes the gauge field
    // too, as Gauge 32 shows.
    Main->edMGauge.setText("32");
    enter(Main->edMCPC, "20.5");
    EXPECT_EQ(Main->Design.Gauge, 32);
    EXPECT_EQ(Main->Design.Cpc, static_cast<double>(20.5f));
    enter(Main->edMCPC, "20,5"); // a comma is not a decimal point here
    EXPECT_EQ(Main->Design.Cpc, static_cast<double>(20.5f));
    Main->edMCPC.setText("18");
    enter(Main->edMGauge, "40");
    EXPECT_EQ(Main->Design.Gauge, 40);
    EXPECT_EQ(Main->Design.Cpc, 18.0);
    // Widths below 1 are raised to 1 and the field is rewritten. An empty entry keeps the last
    // width, 42.75.
    enter(Main->edMWidth, "0.5");
    EXPECT_EQ(Main->Design.Width, 1.0);
    EXPECT_EQ(Main->edMWidth.text(), "1");
    enter(Main->edMWidth, "42.75");
    EXPECT_EQ(Main->Design.Width, 42.75);
    enter(Main->edMWidth, "");
    EXPECT_EQ(Main->Design.Width, 42.75);
}

TEST_F(MainWindowTest, NewAnsweredCancelNoAndYesThenCancel)
{
    start();
    enter(Main->edBar, "4");
    Main->CurrentLayer->Bars[0]->ThreadingShift = 7; // marks the design being edited
    KivLayer* before = Main->CurrentLayer;
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Cancel);
        Main->mNewClick();
        // Cancel keeps the very same layer object, compared by address.
        EXPECT_EQ(Main->CurrentLayer, before);
    }
    {
        // Yes, then the save is cancelled: the design stays as it was.
        DialogResponder r;
        // Yes asks for a save first. Cancelling the save dialog cancels New as well, so the old
        // layer and its data stay.
        r.answerMessage(ModalResult::Yes).answerModal([](platform::Form&) { return ModalResult::Cancel; });
        Main->mNewClick();
        EXPECT_EQ(Main->CurrentLayer, before);
        EXPECT_EQ(Main->CurrentLayer->Bars.size(), 4u);
        EXPECT_EQ(Main->CurrentLayer->Bars[0]->ThreadingShift, 7);
    }
    {
        DialogResponder r;
        r.answerMessage(ModalResult::No);
        Main->mNewClick();
        EXPECT_EQ(Main->CurrentLayer->Bars[0]->ThreadingShift, 0);
        EXPECT_EQ(Main->Design.Bar, 2); // from the settings, not from the old design
        EXPECT_EQ(Main->CurrentLayer->Bars.size(), 2u);
        EXPECT_EQ(Main->CurrentBar, 0);
    }
}

TEST_F(MainWindowTest, CloseQuestion)
{
    start();
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Cancel);
        // close() returns whether the window closed. Cancel keeps it open and the application
        // running.
        EXPECT_FALSE(Main->close());
        EXPECT_FALSE(platform::Application::Instance()->terminated());
    }
    {
        DialogResponder r;
        // Yes leads to a save dialog, and cancelling that also keeps the window open.
        r.answerMessage(ModalResult::Yes).answerModal([](platform::Form&) { return ModalResult::Cancel; });
        EXPECT_FALSE(Main->close());
    }
    DialogResponder r;
    r.answerMessage(ModalResult::No);
    // No discards the changes and the window closes.
    EXPECT_TRUE(Main->close());
}

TEST_F(MainWindowTest, ChildWindowsShareTheClientAreaLeftOfThePanel)
{
    start();
    Main->setWindowState(platform::WindowState::Normal);
    // Trace for 1211 by 804: the panel, 209 wide, sits at 1002. The 1000 pixels left of it are
    // split in half: design on the right at height 800, capture and simulation stacked at 400 each
    // on the left.
    Main->setClientSize(1211, 804);
    Main->FormResize();
    EXPECT_EQ(Main->MainMenuPanel.left(), 1211 - 209);
    EXPECT_EQ(DesignForm->bounds(), (platform::Rect{500, 0, 500, 800}));
    EXPECT_EQ(CaptureForm->bounds(), (platform::Rect{0, 0, 500, 400}));
    EXPECT_EQ(SimulationForm->bounds(), (platform::Rect{0, 400, 500, 400}));

    // With the capture window put away the simulation takes the whole height.
    platform::IniFile(data.file("Main.ini")).writeBool("Capture", "Visible", false);
    Main->FormResize();
    EXPECT_EQ(SimulationForm->bounds(), (platform::Rect{0, 0, 500, 800}));

    // The button toggles. First it minimises the capture window and stores false; the second click
    // restores it and stores true.
    Main->sbCaptureClick();
    EXPECT_EQ(CaptureForm->windowState(), platform::WindowState::Minimized);
    EXPECT_FALSE(platform::IniFile(data.file("Main.ini")).readBool("Capture", "Visible", true));
    Main->sbCaptureClick();
    EXPECT_EQ(CaptureForm->windowState(), platform::WindowState::Normal);
    EXPECT_TRUE(platform::IniFile(data.file("Main.ini")).readBool("Capture", "Visible", false));
}

TEST_F(MainWindowTest, TheFirstPaintAppliesTheStoredCaptureState)
{
    platform::IniFile(data.file("Main.ini")).writeBool("Capture", "Visible", false);
    start();
    // The stored state is applied at the first paint, so pending messages are processed before the
    // check.
    platform::Application::Instance()->processMessages();
    EXPECT_EQ(CaptureForm->windowState(), platform::WindowState::Minimized);
    EXPECT_EQ(SimulationForm->top(), 0); // the simulation window alone takes the height
}

TEST_F(MainWindowTest, AfterTheAboutBoxTheMainWindowTakesInputAgain)
{
    start();
    // The box runs in a real modal loop with the callback inside it; endedByWatchdog reports
    // whether the loop had to be ended from outside instead of by the click.
    const auto run = testenv::RunRealModalLoop(*AboutBox, [](platform::Form&) { AboutBox->OKButton.click(); });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Ok);
    EXPECT_FALSE(AboutBox->visible());
    // No modal window is left active, so the main window takes input again.
    EXPECT_FALSE(platform::Application::ModalWindowActive());
}

TEST_F(MainWindowTest, EscapeClosesTheAboutBox)
{
    start();
    const auto run = testenv::RunRealModalLoop(*AboutBox, [](platform::Form&) {
        AboutBox->OKButton.setFocus();
        // Escape on the focused button ends the loop with Cancel rather than Ok.
        AboutBox->OKButton.simulateKey(platform::vk::Escape, 27);
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Cancel);
    EXPECT_FALSE(AboutBox->visible());
    EXPECT_FALSE(platform::Application::ModalWindowActive());
}

TEST_F(MainWindowTest, TheAboutBoxsLinkOpensTheAddressInTheDesktopsOpener)
{
    // The opener is the desktop's xdg-open, found on the path: this one
    // writes what it got. It gets the signals the program ignores back at
    // their defaults and none blocked, the address as one argument, encoded.
    testenv::ScratchFolder bin;
    // The script writes what it was started with into xdg-open.out. Owner-only permissions make it
    // executable.
    bin.write("xdg-open", testenv::SignalMaskScript(bin.file("xdg-open.out")));
    std::filesystem::permissions(bin.file("xdg-open"), std::filesystem::perms::owner_all);
    testenv::ScratchFolder empty;
    // The stored address holds a space, which must reach the opener encoded as %20.
    writeEnvironment("Environment", "WebAddress", "https://www.harnick.example/a page?x=1");
    start();
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const struct {
        const char* name;
        std::string path;
        std::string opened; // empty: nothing started, the box says so
    } cases[] = {
        {"opener on the path", bin.path() + ":" + savedPath,
         std::string(testenv::kNoSignalHeld) + "https://www.harnick.example/a%20page?x=1\n"},
        {"no opener", empty.path(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(bin.file("xdg-open.out"));
        ::setenv("PATH", c.path.c_str(), 1);
        DialogResponder r;
        if (c.opened.empty())
            r.answerMessage(ModalResult::Ok);
        {
            // Both guards cover only the click. For the opener case, WaitForOne must report 0 for
            // the program the click started.
            const testenv::IgnoredSignals held;
            const testenv::AdoptedPrograms started;
            ::testing::internal::CaptureStderr();
            AboutBox->http.simulateClick(2, 2);
            const std::string written = ::testing::internal::GetCapturedStderr();
            if (!c.opened.empty()) {
                EXPECT_EQ(started.WaitForOne(), 0);
            } else {
                // The box names the window; the standard error says what failed.
                EXPECT_NE(written.find("Unknown Error in AboutBox: the web address could not be opened: https://"),
                          std::string::npos)
                    << written;
            }
        }
        ::setenv("PATH", savedPath.c_str(), 1);
        // With no opener, no record may exist and exactly one message is shown: the box's own
        // error title.
        if (c.opened.empty()) {
            EXPECT_FALSE(std::filesystem::exists(bin.file("xdg-open.out")));
            EXPECT_EQ(r.shown().size(), 1u);
            if (!r.shown().empty()) {
                EXPECT_EQ(r.shown()[0].text, "Unknown Error in AboutBox");
            }
        } else {
            EXPECT_EQ(bin.read("xdg-open.out"), c.opened);
            EXPECT_TRUE(r.shown().empty());
        }
    }
}

// The toolkit's own texts follow the language, and so does Print Setup, whose
// title and name for the PDF file writer the toolkit's translations lack.
TEST_F(MainWindowTest, TheToolkitsOwnTextsFollowTheLanguage)
{
    // Each case starts in one language and stops, so the language is read from the settings at
    // every start.
    const struct {
        const char* language;
        const char* locale;
        std::string title, pdfPrinter;
    } cases[] = {
        {"Korean", "ko", "\xEC\x9D\xB8\xEC\x87\x84 \xEC\x84\xA4\xEC\xA0\x95",
         "PDF \xED\x8C\x8C\xEC\x9D\xBC"}, // 인쇄 설정, PDF 파일
        {"Chinese", "zh_CN", "\xE6\x89\x93\xE5\x8D\xB0\xE8\xAE\xBE\xE7\xBD\xAE",
         "PDF \xE6\x96\x87\xE4\xBB\xB6"}, // 打印设置, PDF 文件
        {"English", "", "Print Setup", "PDF file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        writeEnvironment("Environment", "Language", c.language);
        start();
        // The toolkit translation follows the language: a locale for Korean and Chinese, none for
        // English.
        EXPECT_EQ(platform::Application::ToolkitTranslation(), c.locale);
        platform::DialogResponder r;
        r.answerPrinterSetup(std::nullopt);
        // A nullopt answer cancels the dialog and PrinterSetup returns false. The responder still
        // records its caption and the PDF writer's name shown in it.
        PrinterSettings settings{kPdfPrinterName, false};
        EXPECT_FALSE(platform::Dialogs::PrinterSetup(settings));
        EXPECT_EQ(r.shown().size(), 1u);
        if (!r.shown().empty()) {
            EXPECT_EQ(r.shown()[0].caption, c.title);
            EXPECT_EQ(r.shown()[0].text, c.pdfPrinter);
        }
        // stop() ends each case so that the next start() begins afresh.
        stop();
    }
}

TEST_F(MainWindowTest, ChineseGivesLabelsAndButtonsTheChineseFaceButNotTheFields)
{
    writeEnvironment("Environment", "Language", "Chinese");
    start();
    EXPECT_EQ(LanguageName, "Chinese");
    EXPECT_EQ(Main->font().name, "SimSun");
    EXPECT_EQ(Main->lbBar.font().name, "SimSun");
    EXPECT_EQ(Main->lbBar.font().charset, platform::Font::kGb2312Charset);
    EXPECT_EQ(Main->sbL1.font().name, "SimSun");
    EXPECT_EQ(Main->gbBasic.font().name, "SimSun");
    // Entry fields keep the default face. Only the form, labels, buttons and group boxes take the
    // Chinese one.
    EXPECT_EQ(Main->edBar.font().name, "MS Sans Serif");
}

TEST_F(MainWindowTest, CustomerEditionTitles)
{
    // The customer edition adds a bracketed name, shown alike by the main window, FullTitle and
    // the about box.
    SetEditionForTests(true);
    start();
    EXPECT_EQ(Main->caption(), "Lorvane CAD System 3.2.1 (Zorvik)");
    EXPECT_EQ(FullTitle(), "Lorvane CAD System 3.2.1 (Zorvik)");
    EXPECT_EQ(AboutBox->lbSystem.caption(), "Lorvane CAD System 3.2.1 (Zorvik)");
}

TEST_F(MainWindowTest, SplashTakesThePicturesSize)
{
    // A 500 by 300 picture in the data folder sets the splash window's client size.
    TDravinaBitmap picture;
    ASSERT_TRUE(picture.Create(500, 300, 24));
    ASSERT_TRUE(picture.SaveToFile(data.file("splash.bmp"), 6));
    Tsplash* s = platform::CreateForm<Tsplash>();
    EXPECT_EQ(s->clientWidth(), 500);
    EXPECT_EQ(s->clientHeight(), 300);
    EXPECT_EQ(s->imgSplash.pictureWidth(), 500);
    platform::Form::Free(s);

    // Without the picture: a message, and the window keeps its own size.
    std::filesystem::remove(data.file("splash.bmp"));
    platform::DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    s = platform::CreateForm<Tsplash>();
    // Without the file, the window keeps its own 434 by 294.
    EXPECT_EQ(s->clientWidth(), 434);
    EXPECT_EQ(s->clientHeight(), 294);
    ASSERT_EQ(r.shown().size(), 1u);
    // The path the program looked in is set apart in the sentence: the data
    // folder may be named anything.
    EXPECT_NE(r.shown()[0].text.find("\"" + platform::IsolateUserText(DataFile(FindDataFolders(), "splash.bmp")) + "\"."),
              std::string::npos)
        << r.shown()[0].text;
    platform::Form::Free(s);
}

TEST_F(MainWindowTest, YarnMakerThroughTheMenu)
{
    start();
    Main->mWindow.dropDown();
    // A dropDown comes before each check, so the marks show the windows as they are at that
    // moment.
    Main->mYarnMaker.userClick(); // no mark: a designer opens
    Main->mWindow.dropDown();
    EXPECT_TRUE(Main->mYarnMaker.checked());
    Main->mYarnMaker.userClick(); // marked: the designer closes
    Main->mWindow.dropDown();
    EXPECT_FALSE(Main->mYarnMaker.checked());
}

TEST_F(MainWindowTest, NewTakesTheCountsOfTheSettingsIncludingNoCourses)
{
    start();
    // The settings change after start-up, and New reads them afresh, so 3 bars and 0 courses both
    // apply.
    writeEnvironment("Main", "Course", "0");
    writeEnvironment("Main", "Bar", "3");
    DialogResponder r;
    // No declines saving the current design.
    r.answerMessage(ModalResult::No);
    Main->mNewClick();
    EXPECT_EQ(Main->Design.Course, 0);
    EXPECT_EQ(Main->CurrentLayer->Bars.size(), 3u);
}

TEST_F(MainWindowTest, TheFirstTimerTickClosesTheSplash)
{
    TDravinaBitmap picture;
    ASSERT_TRUE(picture.Create(50, 30, 24));
    ASSERT_TRUE(picture.SaveToFile(data.file("splash.bmp"), 6));
    // The program-wide splash pointer. The first tick stops the timer and closes the splash, and
    // the pointer is null once messages are processed.
    splash = platform::CreateForm<Tsplash>();
    splash->showForm();
    start();
    Main->Timer.tick();
    EXPECT_FALSE(Main->Timer.enabled());
    platform::Application::Instance()->processMessages();
    EXPECT_EQ(splash, nullptr);
}

TEST_F(MainWindowTest, WindowMenuMarksOpenWindows)
{
    start();
    Main->mWindow.dropDown();
    // At start only the design window is open.
    EXPECT_TRUE(Main->mDesign.checked());
    EXPECT_FALSE(Main->mInOut.checked());
    // The guide-bar button sets the mInOut mark, and the design button puts the design window
    // away.
    Main->sbGuideBarClick();
    Main->sbDesignClick();
    Main->mWindow.dropDown();
    EXPECT_TRUE(Main->mInOut.checked());
    EXPECT_FALSE(Main->mDesign.checked());
    EXPECT_FALSE(Main->mYarnMaker.checked());
    Main->mYarnMakerClick();
    Main->mWindow.dropDown();
    EXPECT_TRUE(Main->mYarnMaker.checked());
    Main->mYarnMakerClick(); // with the mark set, the command closes the designer
    Main->mWindow.dropDown();
    EXPECT_FALSE(Main->mYarnMaker.checked());
}

} // namespace
