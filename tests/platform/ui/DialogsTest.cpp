/*
 * These tests script the user's side of every dialog through a DialogResponder. The responder
 * queues answers per dialog kind, hands them out in call order, records each dialog shown and
 * reports misuse through a process-wide failure handler. Dialogs, Form::showModal and RunGuarded
 * all consult the responder that is alive at the time of the call, so each test creates one before
 * the code that shows dialogs. The last two tests check the pure filter helpers, which need no
 * responder.
 */
#include "platform/sys/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/HandlerGuard.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using namespace platform;

namespace {

// Collects failures instead of failing the test, to check the responder's own
// failure reports.
class FailureCollector {
public:
    // Installing the handler here routes every responder failure into the vector, so expected
    // failures do not fail the test while it lives.
    FailureCollector()
    {
        DialogResponder::SetFailureHandler([this](const std::string& w) { failures.push_back(w); });
    }
    ~FailureCollector()
    {
        // Afterwards each reported failure becomes a gtest failure again, so later tests still
        // fail on an unexpected dialog.
        DialogResponder::SetFailureHandler([](const std::string& w) { ADD_FAILURE() << w; });
    }
    // Failures are kept in the order they were reported, and the indexed checks below rely on that
    // order.
    std::vector<std::string> failures;
};

TEST(DialogResponder, AnswersInOrderAndRecordsWhatWasShown)
{
    DialogResponder r;
    // Answers are used one per dialog, in the order queued; answerInput(std::nullopt) stands for
    // Cancel, and 2 is the 1-based filter index of "B|*.b".
    r.answerMessage(ModalResult::Yes).answerInput("abc").answerInput(std::nullopt).answerSaveFile("/tmp/x.trc", 2);
    EXPECT_EQ(Dialogs::Message(MessageKind::Confirmation, "Save?", Buttons::YesNoCancel), ModalResult::Yes);
    EXPECT_EQ(Dialogs::InputQuery("Cap", "Prompt", "def"), std::optional<std::string>("abc"));
    EXPECT_EQ(Dialogs::InputBox("Cap", "Prompt", "def"), "def"); // Cancel gives the default back
    FileDialogOptions o;
    o.filter = "A|*.a|B|*.b";
    ASSERT_TRUE(Dialogs::SaveFile(o));
    EXPECT_EQ(o.fileName, "/tmp/x.trc");
    EXPECT_EQ(o.filterIndex, 2);
    // Each of the four dialog calls is recorded, the cancelled input box included.
    ASSERT_EQ(r.shown().size(), 4u);
    // The caption comes from MessageKind::Confirmation; the caller never passed it.
    EXPECT_EQ(r.shown()[0].caption, "Confirm");
    EXPECT_EQ(r.shown()[0].text, "Save?");
    EXPECT_EQ(r.shown()[0].buttons, Buttons::YesNoCancel);
    // Zero pending means every queued answer was consumed.
    EXPECT_EQ(r.pending(), 0u);
}

TEST(DialogResponder, AMissingOrMismatchedAnswerFailsAndNeverBlocks)
{
    FailureCollector collect;
    {
        DialogResponder r;
        // With nothing queued the box reports "no answer queued" and returns at once; with
        // OkCancel buttons the answer given back is Cancel.
        EXPECT_EQ(Dialogs::Message(MessageKind::Warning, "x", Buttons::OkCancel), ModalResult::Cancel);
        r.answerInput("text");
        // The queued answer is for an input box, so this message box fails too; with its default
        // buttons it returns Ok, and the input answer stays queued.
        EXPECT_EQ(Dialogs::Message(MessageKind::Error, "y"), ModalResult::Ok); // wrong kind queued
    }
    // No responder at all in strict headless mode.
    Dialogs::ShowMessage("z");
    ASSERT_EQ(collect.failures.size(), 4u); // two unexpected boxes, one unused answer, one box without responder
    EXPECT_NE(collect.failures[0].find("no answer queued"), std::string::npos);
    EXPECT_NE(collect.failures[1].find("next answer is for a input box"), std::string::npos);
    EXPECT_NE(collect.failures[2].find("never used"), std::string::npos);
    EXPECT_NE(collect.failures[3].find(": z"), std::string::npos);
}

TEST(HandlerGuard, ConversionErrorsAndOtherFailuresAreShown)
{
    DialogResponder r;
    // One Ok answer for each of the two error boxes below.
    r.answerMessage(ModalResult::Ok).answerMessage(ModalResult::Ok);
    bool after = false;
    RunGuarded("TMain", [&] {
        // The conversion error is thrown out of the lambda and caught by RunGuarded, so the line
        // after it never runs.
        StrToInt("12x");
        after = true;
    });
    EXPECT_FALSE(after);
    RunGuarded("TMain", [] { throw std::runtime_error("boom"); });
    ASSERT_EQ(r.shown().size(), 2u);
    EXPECT_EQ(r.shown()[0].messageKind, MessageKind::Error);
    // The bad value is wrapped in Unicode directional marks inside the quotes of the message.
    EXPECT_EQ(r.shown()[0].text, "'\u200E\u206812x\u2069' is not a valid integer value");
    // Any other exception names only the window passed to RunGuarded.
    EXPECT_EQ(r.shown()[1].text, "Unknown Error in TMain");
}

// Every "Unknown Error in" box writes what failed to the standard error, the
// box itself naming only the window; a conversion error's box says it all
// and writes nothing.
TEST(HandlerGuard, EveryUnknownErrorWritesItsCause)
{
    // Each case pairs an action with the box text it must show and the exact standard error output
    // it must write.
    const struct {
        const char* name;
        std::function<void()> fail;
        std::string shown;
        std::string written;
    } cases[] = {
        {"exception", [] { RunGuarded("TMain", [] { throw std::runtime_error("boom"); }); }, "Unknown Error in TMain",
         "Unknown Error in TMain: boom\n"},
        {"no std::exception", [] { RunGuarded("TMain", [] { throw 42; }); }, "Unknown Error in TMain",
         "Unknown Error in TMain: an exception of type int\n"},
        {"a window's own failure", [] { ShowUnknownError("PFMForm", "the file could not be moved to the trash: /x"); },
         "Unknown Error in PFMForm", "Unknown Error in PFMForm: the file could not be moved to the trash: /x\n"},
        {"conversion error", [] { RunGuarded("TMain", [] { StrToInt("12x"); }); },
         "'\u200E\u206812x\u2069' is not a valid integer value", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh responder with a single Ok answer per case keeps shown() to exactly that case's
        // one box.
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        ::testing::internal::CaptureStderr();
        c.fail();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.written);
        ASSERT_EQ(r.shown().size(), 1u);
        EXPECT_EQ(r.shown()[0].text, c.shown);
    }
}

TEST(ModalForms, AScriptStandsInForTheUser)
{
    Form dialog(FormKind::Dialog);
    dialog.name = "TAboutBox";
    int shows = 0;
    dialog.onShow = [&] { ++shows; };
    DialogResponder r;
    // A modal script runs in place of the user; returning None makes showModal return the result
    // the script set on the form.
    r.answerModal([](Form& f) {
        f.setModalResult(ModalResult::Ok);
        return ModalResult::None; // take what the handlers set
    });
    // A script's own non-None result is what showModal returns.
    r.answerModal([](Form&) { return ModalResult::Cancel; });
    EXPECT_EQ(dialog.showModal(), ModalResult::Ok);
    EXPECT_EQ(dialog.showModal(), ModalResult::Cancel);
    // onShow still fires for each scripted showModal.
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(r.shown()[0].kind, DialogResponder::Kind::Modal);
    // A modal dialog is recorded under the form's name.
    EXPECT_EQ(r.shown()[0].text, "TAboutBox");
}

} // namespace

namespace {

TEST(DialogResponder, ColourAndPrinterSetUpHaveTheirOwnAnswers)
{
    DialogResponder r;
    r.answerColor(Color(0x00FF8040)).answerColor(std::nullopt);
    r.answerPrinterSetup(PrinterSettings{"Office", true}).answerPrinterSetup(std::nullopt);
    Color c = colors::Black;
    ASSERT_TRUE(Dialogs::ChooseColor(c));
    EXPECT_EQ(c, 0x00FF8040u);
    // A nullopt colour answer acts as Cancel, returns false and leaves the colour untouched.
    EXPECT_FALSE(Dialogs::ChooseColor(c)); // Cancel keeps the colour
    EXPECT_EQ(c, 0x00FF8040u);
    PrinterSettings p{"Lab", false};
    ASSERT_TRUE(Dialogs::PrinterSetup(p));
    EXPECT_EQ(p, (PrinterSettings{"Office", true}));
    EXPECT_FALSE(Dialogs::PrinterSetup(p));
    EXPECT_EQ(p.printerName, "Office");
    ASSERT_EQ(r.shown().size(), 4u);
    EXPECT_EQ(r.shown()[0].kind, DialogResponder::Kind::Color);
    EXPECT_EQ(r.shown()[2].kind, DialogResponder::Kind::PrinterSetup);
    // The printer set-up is recorded with the printer name it was given, before the answer
    // replaced it.
    EXPECT_EQ(r.shown()[2].text, "Lab");
}

// A save never replaces a file unasked: the chosen name of an existing file
// (in the save dialog, or as the PDF file of the printer set-up) is asked
// about, and No gives nothing back, so the caller writes nothing.
TEST(FileDialogs, AnExistingFileIsAskedAboutBeforeItIsGivenBack)
{
    testenv::ScratchFolder folder;
    folder.write("design.trc", "kept");
    const std::string existing = folder.file("design.trc");
    const std::string fresh = folder.file("new.trc");
    const struct {
        const char* name;
        std::string chosen;
        std::optional<ModalResult> answer; // to the question; none when none is to come
        bool given;
    } cases[] = {
        {"existing, Yes", existing, ModalResult::Yes, true},
        {"existing, No", existing, ModalResult::No, false},
        {"new name", fresh, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool printer : {false, true}) {
            SCOPED_TRACE(printer ? "printer set-up" : "save dialog");
            DialogResponder r;
            // With the PDF printer, the chosen output file gets the same existing-file question as
            // the save dialog.
            if (printer)
                r.answerPrinterSetup(PrinterSettings{kPdfPrinterName, false, c.chosen});
            else
                r.answerSaveFile(c.chosen);
            if (c.answer)
                r.answerMessage(*c.answer);
            FileDialogOptions o;
            o.fileName = "Noname1";
            PrinterSettings p{"Lab", false};
            const bool given = printer ? Dialogs::PrinterSetup(p) : Dialogs::SaveFile(o);
            EXPECT_EQ(given, c.given);
            if (printer) {
                // On No the output file comes back empty, not the chosen path.
                EXPECT_EQ(p.outputFile, c.given ? c.chosen : "");
            } else {
                EXPECT_EQ(o.fileName, c.given ? c.chosen : "Noname1");
            }
            // A fresh name asks nothing, so only the file dialog itself is recorded.
            ASSERT_EQ(r.shown().size(), c.answer ? 2u : 1u);
            if (c.answer) {
                EXPECT_EQ(r.shown()[1].kind, DialogResponder::Kind::Message);
                EXPECT_EQ(r.shown()[1].buttons, Buttons::YesNo);
                EXPECT_NE(r.shown()[1].text.find("design.trc"), std::string::npos) << r.shown()[1].text;
                EXPECT_NE(r.shown()[1].text.find("replace"), std::string::npos) << r.shown()[1].text;
            }
        }
    }
    // Neither path writes the file, whatever was answered.
    EXPECT_EQ(folder.read("design.trc"), "kept");
}

// A name typed without an extension takes the chosen filter's extension
// when the filter names one plainly.
TEST(FileDialogs, TheChosenFilterGivesTheDefaultExtension)
{
    const std::string pictures = "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg";
    const struct {
        std::string filter;
        int index;
        std::string expected;
    } cases[] = {
        {pictures, 1, "bmp"},
        {pictures, 2, "jpg"},
        {pictures, 0, "bmp"},
        {pictures, 3, "bmp"},
        {"Layer Files|*.lay;*.ly", 1, "bmp"},
        {"All|*.*", 1, "bmp"},
        {"All|*", 1, "bmp"},
        {"", 1, "bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dialogs::DefaultExtensionFor(c.filter, c.index, "bmp"), c.expected) << c.filter << ' ' << c.index;
}

TEST(FileDialogs, FiltersOfTheClassLibraryBecomeTheToolkitsNameFilters)
{
    struct Case { const char* filter; std::vector<std::string> expected; };
    const Case cases[] = {
        {"Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg", {"Bitmaps (*.bmp)", "JPEG Image File (*.jpg)"}},
        {"Layer Files(*.lay)|*.lay", {"Layer Files(*.lay)"}},
        {"Pictures|*.bmp;*.jpg|All|*.*", {"Pictures (*.bmp *.jpg)", "All (*.*)"}},
        {"", {}},
        {"Dangling", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dialogs::NameFilters(c.filter), c.expected) << c.filter;
}

} // namespace
