#include "platform/ui/Dialogs.h"

#include "platform/ui/Application.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/UserText.h"
#include "platform/ui/FileDialogFolderList.h"
#include "platform/ui/FileDialogKeptFolders.h"
#include "platform/ui/ModalRuns.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WindowManager.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

bool strictHeadless = false;
DialogResponder* activeResponder = nullptr;
std::function<void(const std::string&)> failureHandler;
std::function<bool(const std::string&)> keptFolders;

const char* kindName(DialogResponder::Kind kind)
{
    switch (kind) {
    case DialogResponder::Kind::Message: return "message box";
    case DialogResponder::Kind::Input: return "input box";
    case DialogResponder::Kind::OpenFile: return "open dialog";
    case DialogResponder::Kind::SaveFile: return "save dialog";
    case DialogResponder::Kind::Font: return "font dialog";
    case DialogResponder::Kind::Color: return "colour dialog";
    case DialogResponder::Kind::PrinterSetup: return "printer set-up dialog";
    case DialogResponder::Kind::Modal: return "modal form";
    }
    return "dialog";
}

std::string describe(const DialogResponder::Shown& s)
{
    return std::string(kindName(s.kind)) + " \"" + s.caption + "\": " + s.text;
}

// Headless: the responder's answer, or a reported failure and no answer.
// Interactive: nothing, and the caller opens the real dialog.
bool scripted(const DialogResponder::Shown& shown, std::optional<DialogResponder::Answer>& answer)
{
    if (activeResponder) {
        answer = activeResponder->take(shown);
        return true;
    }
    if (strictHeadless) {
        DialogResponder::ReportFailure("unexpected " + describe(shown));
        return true;
    }
    return false;
}

// A scripted answer that carries a value (a font, a colour, printer
// settings): nothing when the dialog is to open for real; false when it was
// cancelled or not answered; true when the value was taken.
template <class T>
std::optional<bool> scriptedValue(const DialogResponder::Shown& shown, std::optional<T> DialogResponder::Answer::*field,
                                  T& value)
{
    std::optional<DialogResponder::Answer> answer;
    if (!scripted(shown, answer))
        return std::nullopt;
    if (!answer || !((*answer).*field))
        return false;
    value = *((*answer).*field);
    return true;
}

std::string defaultCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return "Error";
    case MessageKind::Warning: return "Warning";
    case MessageKind::Information: return "Information";
    case MessageKind::Confirmation: return "Confirm";
    case MessageKind::Plain: break;
    }
    const Application* app = Application::Instance();
    return app ? app->title() : std::string();
}

ModalResult cancelOf(Buttons buttons)
{
    return buttons == Buttons::Ok ? ModalResult::Ok : buttons == Buttons::YesNo ? ModalResult::No : ModalResult::Cancel;
}

// The window a box or dialog opens from, its parent for the toolkit.
QWidget* dialogParent() { return ModalRuns::Opener(); }

// A box or dialog of the toolkit, on the heap and a child of the window it
// opens from, as the toolkit's own getters keep theirs: were that window
// deleted while the dialog runs, the toolkit would delete the dialog with it,
// and a dialog on the stack would then be deleted twice. Once it is gone it
// reads as cancelled.
template <class D>
class OwnedDialog {
public:
    explicit OwnedDialog(D* dialog) : dialog_(dialog) {}
    ~OwnedDialog() { delete dialog_.data(); }
    OwnedDialog(const OwnedDialog&) = delete;
    OwnedDialog& operator=(const OwnedDialog&) = delete;

    D* operator->() const { return dialog_.data(); }
    D* get() const { return dialog_.data(); }
    bool alive() const { return !dialog_.isNull(); }

private:
    QPointer<D> dialog_;
};

// Ends a dialog's loop when the program hides the dialog (a button of a box,
// accept, reject, a close) or deletes it, but not when the run shows it again
// nor when it is minimised.
class EndWhenHidden : public QObject {
public:
    EndWhenHidden(QDialog* dialog, QEventLoop& loop) : dialog_(dialog), loop_(loop)
    {
        dialog->installEventFilter(this);
        connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    }
    ~EndWhenHidden() override
    {
        if (dialog_)
            dialog_->removeEventFilter(this);
    }
    EndWhenHidden(const EndWhenHidden&) = delete;
    EndWhenHidden& operator=(const EndWhenHidden&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::Hide && !event->spontaneous() && !showingAgain)
            loop_.quit();
        return QObject::eventFilter(watched, event);
    }

    bool showingAgain = false;

private:
    // Held as a plain object: the dialog's own teardown still sends it events
    // once it is no longer a dialog, and a guard of the dialog's type would
    // cast it to one to compare it.
    QPointer<QObject> dialog_;
    QEventLoop& loop_;
};

// Runs a box or a dialog of the toolkit modally as the program's own windows
// run (ModalRun), and returns its result, Rejected when the dialog was
// deleted meanwhile. The loop is its own rather than the toolkit's exec(),
// which ends as soon as the dialog is hidden: the run may have to withdraw
// the dialog and show it again.
int runModally(QDialog* dialog)
{
    const QPointer<QDialog> held(dialog);
    QEventLoop loop;
    EndWhenHidden ending(dialog, loop);
    dialog->setResult(QDialog::Rejected);
    {
        const ModalRun run(dialog, [held, &ending] {
            if (!held || !held->isVisible())
                return;
            {
                const QScopedValueRollback again(ending.showingAgain, true);
                held->hide();
                if (QWindow* window = held->windowHandle())
                    WindowManager::AwaitWithdrawal(window);
                if (held)
                    held->show();
            }
            if (!held)
                return;
            held->raise();
            held->activateWindow();
        });
        dialog->show();
        if (held && held->isVisible())
            loop.exec(QEventLoop::DialogExec);
    }
    return held ? held->result() : QDialog::Rejected;
}

// The window manager draws a box's title in its own font, beside the
// window's icon and its buttons; the toolkit sizes a message box for its
// text and leaves little more than the title's width, so a box with a short
// text has its title cut ("Lorvane… m 3.2.1"). A spacer across the box's
// grid keeps it wide enough for the title in a larger bold face and for that
// frame.
void leaveRoomForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.windowTitle().isEmpty())
        return;
    QFont face = QApplication::font("QMdiSubWindowTitleBar");
    face.setBold(true);
    const int titleWidth = QFontMetrics(face).horizontalAdvance(box.windowTitle());
    constexpr int kFrameAllowance = 160; // the window's icon, three buttons and the frame's margins
    const int width = std::min(titleWidth * 5 / 4 + kFrameAllowance, Application::AvailableScreenArea().width * 3 / 4);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QStringList filterList(const std::string& filter)
{
    QStringList out;
    for (const std::string& f : Dialogs::NameFilters(filter))
        out << qt::toQ(f);
    return out;
}

bool fileDialog(FileDialogOptions& o, bool save)
{
    DialogResponder::Shown shown{save ? DialogResponder::Kind::SaveFile : DialogResponder::Kind::OpenFile, o.title,
                                 o.fileName};
    std::optional<DialogResponder::Answer> answer;
    if (scripted(shown, answer)) {
        if (!answer || !answer->text)
            return false;
        // The scripted user chose an existing file: the same question the
        // toolkit's dialog asks before it gives such a name back.
        if (save && FileExists(*answer->text) && !Dialogs::ConfirmReplace(*answer->text))
            return false;
        o.fileName = *answer->text;
        if (!save && o.onSelectionChange)
            o.onSelectionChange(o.fileName);
        if (answer->filterIndex > 0)
            o.filterIndex = answer->filterIndex;
        return true;
    }
    // Made before the dialog's owner, so that it is ended after the dialog.
    FolderListAfterTheDialog folderList;
    const OwnedDialog dlg(new QFileDialog(dialogParent(), qt::toQ(o.title), qt::toQ(o.initialDir)));
    QFileDialog* d = dlg.get();
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    qt::keepOnOneLine(d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")));
    folderList.take(d);
    RefuseKeptFoldersIn(d, keptFolders);
    // A save dialog asks before it gives back the name of an existing file
    // (the toolkit's own question; No goes back to the dialog): a save never
    // replaces a file unasked.
    d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = filterList(o.filter);
    if (!filters.isEmpty()) {
        d->setNameFilters(filters);
        d->selectNameFilter(filters.value(std::max(0, o.filterIndex - 1)));
    }
    if (!o.defaultExt.empty()) {
        const auto suffixFor = [&o](int index) {
            return qt::toQ(Dialogs::DefaultExtensionFor(o.filter, index, o.defaultExt));
        };
        d->setDefaultSuffix(suffixFor(o.filterIndex));
        QObject::connect(d, &QFileDialog::filterSelected, d, [d, &filters, suffixFor](const QString& f) {
            d->setDefaultSuffix(suffixFor(static_cast<int>(filters.indexOf(f)) + 1));
        });
    }
    if (!save && o.onSelectionChange) {
        QObject::connect(d, &QFileDialog::currentChanged, d, [&o](const QString& path) {
            if (!path.isEmpty())
                o.onSelectionChange(qt::fromQ(path));
        });
    }
    if (!o.fileName.empty())
        d->selectFile(qt::toQ(o.fileName));
    if (runModally(d) != QDialog::Accepted || !dlg.alive() || dlg->selectedFiles().isEmpty())
        return false;
    o.fileName = qt::fromQ(dlg->selectedFiles().first());
    o.filterIndex = static_cast<int>(filters.indexOf(dlg->selectedNameFilter())) + 1;
    return true;
}

} // namespace

namespace Dialogs {

ModalResult Message(MessageKind kind, const std::string& text, Buttons buttons, const std::string& caption)
{
    const std::string cap = caption.empty() ? defaultCaption(kind) : caption;
    DialogResponder::Shown shown{DialogResponder::Kind::Message, cap, text, kind, buttons};
    std::optional<DialogResponder::Answer> answer;
    if (scripted(shown, answer)) {
        if (answer && answer->meanwhile)
            answer->meanwhile();
        return answer ? answer->result : cancelOf(buttons);
    }

    const OwnedDialog box(new QMessageBox(dialogParent()));
    box->setWindowTitle(qt::toQ(cap));
    // A message may name what the user typed: markup in it is shown as
    // typed, never read as rich text (a typed <img src=...> would load that
    // file).
    box->setTextFormat(Qt::PlainText);
    box->setText(qt::toQ(text));
    switch (kind) {
    case MessageKind::Error: box->setIcon(QMessageBox::Critical); break;
    case MessageKind::Warning: box->setIcon(QMessageBox::Warning); break;
    case MessageKind::Information: box->setIcon(QMessageBox::Information); break;
    case MessageKind::Confirmation: box->setIcon(QMessageBox::Question); break;
    case MessageKind::Plain: box->setIcon(QMessageBox::NoIcon); break;
    }
    switch (buttons) {
    case Buttons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    leaveRoomForTitle(*box.get());
    switch (runModally(box.get())) {
    case QMessageBox::Ok: return ModalResult::Ok;
    case QMessageBox::Yes: return ModalResult::Yes;
    case QMessageBox::No: return ModalResult::No;
    case QMessageBox::Cancel: return ModalResult::Cancel;
    default: return cancelOf(buttons);
    }
}

void ShowMessage(const std::string& text)
{
    Message(MessageKind::Plain, text, Buttons::Ok);
}

std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt, const std::string& value)
{
    DialogResponder::Shown shown{DialogResponder::Kind::Input, caption, prompt};
    std::optional<DialogResponder::Answer> answer;
    if (scripted(shown, answer))
        return answer ? answer->text : std::nullopt;
    const OwnedDialog dlg(new QInputDialog(dialogParent()));
    dlg->setWindowTitle(qt::toQ(caption));
    dlg->setLabelText(qt::toQ(prompt));
    dlg->setTextEchoMode(QLineEdit::Normal);
    dlg->setTextValue(qt::toQ(value));
    qt::keepOnOneLine(dlg->findChild<QLineEdit*>());
    if (runModally(dlg.get()) != QDialog::Accepted || !dlg.alive())
        return std::nullopt;
    return qt::fromQ(dlg->textValue());
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& value)
{
    return InputQuery(caption, prompt, value).value_or(value);
}

bool OpenFile(FileDialogOptions& options) { return fileDialog(options, false); }
bool SaveFile(FileDialogOptions& options) { return fileDialog(options, true); }

bool ConfirmReplace(const std::string& path)
{
    // The toolkit's save dialog's own words, so that its question and this
    // one read alike in every language.
    const QString name = qt::toQ(IsolateUserText(qt::fromQ(QFileInfo(qt::toQ(path)).fileName())));
    const QString question =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?").arg(name);
    return Message(MessageKind::Warning, qt::fromQ(question), Buttons::YesNo) == ModalResult::Yes;
}

void SetKeptFolders(std::function<bool(const std::string&)> kept) { keptFolders = std::move(kept); }

bool ChooseFont(Font& font)
{
    if (const auto taken =
            scriptedValue({DialogResponder::Kind::Font, "Font", font.name}, &DialogResponder::Answer::font, font))
        return *taken;
    const OwnedDialog dlg(new QFontDialog(dialogParent()));
    dlg->setOption(QFontDialog::DontUseNativeDialog, true);
    dlg->setCurrentFont(qt::toQFont(font));
    if (runModally(dlg.get()) != QDialog::Accepted || !dlg.alive())
        return false;
    const QFont chosen = dlg->selectedFont();
    const int charset = font.charset;
    font = qt::fromQFont(chosen, font.color);
    font.charset = charset;
    return true;
}

bool ChooseColor(Color& color)
{
    if (const auto taken =
            scriptedValue({DialogResponder::Kind::Color, "Color", {}}, &DialogResponder::Answer::color, color))
        return *taken;
    const OwnedDialog dlg(new QColorDialog(dialogParent()));
    dlg->setOption(QColorDialog::DontUseNativeDialog, true);
    dlg->setCurrentColor(qt::toQColor(color));
    if (runModally(dlg.get()) != QDialog::Accepted || !dlg.alive())
        return false;
    const QColor chosen = dlg->selectedColor();
    if (!chosen.isValid())
        return false;
    color = qt::fromQColor(chosen);
    return true;
}

namespace {

// The set-up dialog's own texts in the program's language; empty for English.
std::string printerSetupTitle, pdfPrinterText;

QString textOr(const std::string& text, const char* english)
{
    return text.empty() ? QString::fromLatin1(english) : qt::toQ(text);
}

// The set-up dialog lists the PDF file writer under the program's own name
// for it. The toolkit lists the writer last, after the print queues, as the
// dialog shows, and offers a file name of its own for it. It only sets the
// printer up, so its accept button reads as the toolkit's own OK buttons do
// (in the program's language), not "Print".
class PrinterSetupDialog : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

    void setVisible(bool visible) override
    {
        QPrintDialog::setVisible(visible);
        if (!visible)
            return;
        if (auto* buttons = findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly))
            if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok)) {
                const QDialogButtonBox standard(QDialogButtonBox::Ok);
                accept->setText(standard.button(QDialogButtonBox::Ok)->text());
            }
        auto* printers = findChild<QComboBox*>(QStringLiteral("printers"));
        if (printers && printers->count() > 0)
            printers->setItemText(printers->count() - 1, textOr(pdfPrinterText, kPdfPrinterName));
        if (const auto* file = findChild<QLineEdit*>(QStringLiteral("filename")))
            offeredFile = qt::fromQ(file->text());
    }

    // A PDF file typed here that exists is asked about before OK takes it,
    // as a save dialog asks; No stays in the dialog. The name offered and
    // left as it was is not taken: the job asks for its file in a save
    // dialog.
    void accept() override
    {
        const auto* file = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (file && file->isEnabled()) {
            const std::string typed = qt::fromQ(file->text());
            if (!typed.empty() && typed != offeredFile && FileExists(typed) && !Dialogs::ConfirmReplace(typed))
                return;
        }
        QPrintDialog::accept();
    }

    std::string offeredFile;
};

} // namespace

bool PrinterSetup(PrinterSettings& settings)
{
    const QString title = textOr(printerSetupTitle, "Print Setup");
    // The printer as the dialog lists it.
    const std::string listed = settings.printerName == kPdfPrinterName
                                   ? qt::fromQ(textOr(pdfPrinterText, kPdfPrinterName))
                                   : settings.printerName;
    const PrinterSettings before = settings;
    if (const auto taken = scriptedValue({DialogResponder::Kind::PrinterSetup, qt::fromQ(title), listed},
                                         &DialogResponder::Answer::printer, settings)) {
        // A PDF file named here that exists is asked about, as the
        // toolkit's dialog asks when its OK is pressed.
        if (*taken && settings.printerName == kPdfPrinterName && !settings.outputFile.empty() &&
            settings.outputFile != before.outputFile && FileExists(settings.outputFile) &&
            !ConfirmReplace(settings.outputFile)) {
            settings = before;
            return false;
        }
        return *taken;
    }
    QPrinter printer;
    qt::applyPrinterSettings(printer, settings);
    const OwnedDialog held(new PrinterSetupDialog(&printer, dialogParent()));
    PrinterSetupDialog& dlg = *held.get();
    dlg.setWindowTitle(title);
    // Only the choice of printer and page: no range, no copies. The PDF file
    // writer is one of the printers: the toolkit lists it only with the
    // print-to-file option.
    dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (runModally(&dlg) != QDialog::Accepted || !held.alive())
        return false;
    const std::string fileBefore = settings.outputFile;
    qt::readPrinterSettings(printer, settings);
    // A PDF file still asks for its name when a job begins, unless one was
    // typed here.
    if (settings.printerName == kPdfPrinterName && settings.outputFile == dlg.offeredFile)
        settings.outputFile = fileBefore;
    return true;
}

void SetPrinterSetupTexts(const std::string& title, const std::string& pdfPrinter)
{
    printerSetupTitle = title;
    pdfPrinterText = pdfPrinter;
}

void Beep() { QApplication::beep(); }

std::vector<std::string> NameFilters(const std::string& filter)
{
    // Description and masks alternate; a description that already ends with
    // its masks in brackets ("Layer Files(*.lay)") is kept as it is, since the
    // toolkit takes the masks from the last brackets.
    const QStringList parts = qt::toQ(filter).split(QLatin1Char('|'));
    std::vector<std::string> out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1].trimmed();
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString description = parts[i].trimmed();
        if (description.endsWith(QLatin1Char('(') + masks + QLatin1Char(')')))
            out.push_back(qt::fromQ(description));
        else
            out.push_back(qt::fromQ(description + QStringLiteral(" (") + masks + QLatin1Char(')')));
    }
    return out;
}

std::string DefaultExtensionFor(const std::string& filter, int filterIndex, const std::string& defaultExt)
{
    const QStringList parts = qt::toQ(filter).split(QLatin1Char('|'));
    const qsizetype masks = 2 * (static_cast<qsizetype>(filterIndex) - 1) + 1;
    if (filterIndex < 1 || masks >= parts.size())
        return defaultExt;
    const QString mask = parts[masks].trimmed();
    const QString ext = mask.mid(2);
    const bool plain = mask.startsWith(QStringLiteral("*.")) && !ext.isEmpty()
                       && std::none_of(ext.begin(), ext.end(), [](QChar c) {
                              return c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('.')
                                     || c == QLatin1Char(';') || c.isSpace();
                          });
    return plain ? qt::fromQ(ext) : defaultExt;
}

void SetStrictHeadless(bool strict) { strictHeadless = strict; }
bool StrictHeadless() { return strictHeadless; }

} // namespace Dialogs

DialogResponder::DialogResponder() : previous_(activeResponder) { activeResponder = this; }

DialogResponder::~DialogResponder()
{
    activeResponder = previous_;
    if (!answers_.empty())
        ReportFailure(std::to_string(answers_.size()) + " queued dialog answer(s) never used; the first was for a "
                      + kindName(answers_.front().kind));
}

DialogResponder& DialogResponder::answerMessage(ModalResult result, std::function<void()> meanwhile)
{
    answers_.push_back({Kind::Message, result, {}, 0, {}, {}, {}, {}, std::move(meanwhile)});
    return *this;
}

DialogResponder& DialogResponder::answerInput(std::optional<std::string> text)
{
    answers_.push_back({Kind::Input, ModalResult::Ok, std::move(text), 0, {}, {}});
    return *this;
}

DialogResponder& DialogResponder::answerOpenFile(std::optional<std::string> path, int filterIndex)
{
    answers_.push_back({Kind::OpenFile, ModalResult::Ok, std::move(path), filterIndex, {}, {}});
    return *this;
}

DialogResponder& DialogResponder::answerSaveFile(std::optional<std::string> path, int filterIndex)
{
    answers_.push_back({Kind::SaveFile, ModalResult::Ok, std::move(path), filterIndex, {}, {}});
    return *this;
}

DialogResponder& DialogResponder::answerFont(std::optional<Font> font)
{
    answers_.push_back({Kind::Font, ModalResult::Ok, {}, 0, std::move(font), {}});
    return *this;
}

DialogResponder& DialogResponder::answerColor(std::optional<Color> color)
{
    Answer a{Kind::Color, ModalResult::Ok, {}, 0, {}, {}};
    a.color = color;
    answers_.push_back(std::move(a));
    return *this;
}

DialogResponder& DialogResponder::answerPrinterSetup(std::optional<PrinterSettings> settings)
{
    Answer a{Kind::PrinterSetup, ModalResult::Ok, {}, 0, {}, {}};
    a.printer = std::move(settings);
    answers_.push_back(std::move(a));
    return *this;
}

DialogResponder& DialogResponder::answerModal(std::function<ModalResult(Form&)> script)
{
    answers_.push_back({Kind::Modal, ModalResult::Ok, {}, 0, {}, std::move(script)});
    return *this;
}

void DialogResponder::SetFailureHandler(std::function<void(const std::string&)> handler)
{
    failureHandler = std::move(handler);
}

DialogResponder* DialogResponder::Active() { return activeResponder; }

void DialogResponder::ReportFailure(const std::string& what)
{
    if (failureHandler)
        failureHandler(what);
}

std::optional<DialogResponder::Answer> DialogResponder::take(const Shown& shown)
{
    shown_.push_back(shown);
    if (answers_.empty() || answers_.front().kind != shown.kind) {
        ReportFailure("unexpected " + describe(shown)
                      + (answers_.empty() ? std::string(" (no answer queued)")
                                          : std::string(" (next answer is for a ") + kindName(answers_.front().kind)
                                                + ")"));
        return std::nullopt;
    }
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

} // namespace platform
