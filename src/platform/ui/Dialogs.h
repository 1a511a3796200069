#pragma once
// The one way windows show message boxes, input boxes, file, font, colour and
// printer set-up dialogs and modal forms.
//
// In tests a DialogResponder answers them in order from a script; a dialog no
// answer was queued for is reported to the test as a failure and answered with
// Cancel, so a test never blocks in a modal loop.

#include "pictures/Printer.h"
#include "platform/sys/Font.h"
#include "platform/ui/Types.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Form;

enum class MessageKind { Error, Warning, Information, Confirmation, Plain };

// Button sets of message boxes.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

// Open and save dialogs. A filter is written as pairs
// "Description|mask|Description|mask"; filterIndex counts from 1.
struct FileDialogOptions {
    std::string title;
    std::string initialDir;
    std::string fileName;   // in: proposed name; out: chosen path
    std::string defaultExt; // without the dot; appended when the name has none
    std::string filter;
    int filterIndex = 1;    // in and out
    // Called with each file the user selects while an open dialog is up; a
    // scripted answer is reported as selected before the dialog closes.
    std::function<void(const std::string&)> onSelectionChange;
};

// What the printer set-up dialog chooses: the printer (empty for the
// system's default, kPdfPrinterName for a PDF file), the orientation and
// paper of the page and the PDF file's name; the printer's jobs print with it.
using PrinterSettings = ::PrinterSettings;

namespace Dialogs {

// A message box; an empty caption gives the kind's usual caption ("Error",
// "Warning", "Information", "Confirm") or, for Plain, the application title.
ModalResult Message(MessageKind kind, const std::string& text, Buttons buttons = Buttons::Ok,
                    const std::string& caption = {});
// A plain box with OK and the application title as caption.
void ShowMessage(const std::string& text);
// The input box: the typed text, or nothing on Cancel.
std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                      const std::string& value);
// A one-line input box: Cancel gives the default back.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& value);
bool OpenFile(FileDialogOptions& options);
// A chosen name of an existing file is asked about before the dialog gives
// it back (ConfirmReplace); No gives nothing back, so nothing is written.
bool SaveFile(FileDialogOptions& options);
// Whether the existing file at `path` may be replaced: the question a save
// dialog asks (in the toolkit's words, in the program's language), Yes or No.
// For the windows that save under a name typed outside a save dialog, or
// under another name than the dialog's.
bool ConfirmReplace(const std::string& path);
// The folders that no file dialog renames, moves or deletes (through its
// right-click menu, the Delete key or an edit of a name): those for which
// `kept` says true. Set once at start-up by the program, which knows which
// folders it keeps; unset, every folder may be.
void SetKeptFolders(std::function<bool(const std::string&)> kept);
bool ChooseFont(Font& font);
// The colour dialog: in, the colour offered; out, the colour chosen.
bool ChooseColor(Color& color);
// The printer set-up dialog: in, the current settings; out, the chosen ones.
bool PrinterSetup(PrinterSettings& settings);
// The printer set-up dialog's texts that the toolkit's translations lack, in
// the program's language: the dialog's title and the PDF file writer's name
// in its list of printers (the settings keep naming that printer
// kPdfPrinterName). An empty text stands for the English one.
void SetPrinterSetupTexts(const std::string& title, const std::string& pdfPrinter);
void Beep();
// The toolkit's name filters for a filter written as pairs:
// "Bitmaps (*.bmp)|*.bmp" gives "Bitmaps (*.bmp)", "Layer Files|*.lay;*.ly"
// gives "Layer Files (*.lay *.ly)". The dialog reports the chosen one's
// position from 1.
std::vector<std::string> NameFilters(const std::string& filter);
// The extension a save dialog gives a name typed without one, with the
// filter at `filterIndex` (from 1) chosen: the filter's own extension when
// its mask is one plain "*.ext", otherwise `defaultExt`. A JPEG file chosen
// by its filter is named .jpg, not after the default bitmap extension.
std::string DefaultExtensionFor(const std::string& filter, int filterIndex, const std::string& defaultExt);

// Strict headless mode (tests): a dialog without a responder is reported as
// unexpected instead of opening.
void SetStrictHeadless(bool strict);
bool StrictHeadless();

} // namespace Dialogs

// Answers dialogs from a script while it exists. Only one is active at a time.
class DialogResponder {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Font, Color, PrinterSetup, Modal };

    struct Shown {
        Kind kind;
        std::string caption;
        std::string text;     // message text, input prompt or file dialog title
        MessageKind messageKind = MessageKind::Plain;
        Buttons buttons = Buttons::Ok;
    };

    DialogResponder();
    ~DialogResponder();
    DialogResponder(const DialogResponder&) = delete;
    DialogResponder& operator=(const DialogResponder&) = delete;

    // `meanwhile` runs while the box stands, as the windows' events do
    // while a real box waits for the user (steps of work done beside).
    DialogResponder& answerMessage(ModalResult result, std::function<void()> meanwhile = {});
    DialogResponder& answerInput(std::optional<std::string> text);
    DialogResponder& answerOpenFile(std::optional<std::string> path, int filterIndex = 0);
    DialogResponder& answerSaveFile(std::optional<std::string> path, int filterIndex = 0);
    DialogResponder& answerFont(std::optional<Font> font);
    DialogResponder& answerColor(std::optional<Color> color);
    DialogResponder& answerPrinterSetup(std::optional<PrinterSettings> settings);
    // The function stands in for the user: it may set controls and fire
    // handlers of the form, and returns the modal result.
    DialogResponder& answerModal(std::function<ModalResult(Form&)> script);

    // Everything shown so far, in order.
    const std::vector<Shown>& shown() const { return shown_; }
    std::size_t pending() const { return answers_.size(); }

    // Called for a dialog without a matching answer and for answers left at
    // the end; a test main makes it a test failure.
    static void SetFailureHandler(std::function<void(const std::string&)> handler);
    static DialogResponder* Active();

    // Used by the dialog service.
    struct Answer {
        Kind kind;
        ModalResult result = ModalResult::Cancel;
        std::optional<std::string> text;
        int filterIndex = 0;
        std::optional<Font> font;
        std::function<ModalResult(Form&)> script;
        std::optional<Color> color;
        std::optional<PrinterSettings> printer;
        std::function<void()> meanwhile;
    };
    std::optional<Answer> take(const Shown& shown);
    static void ReportFailure(const std::string& what);

private:
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
    DialogResponder* previous_ = nullptr;
};

} // namespace platform
