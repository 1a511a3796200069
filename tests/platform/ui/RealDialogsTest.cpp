// The dialogs of the toolkit run for real, in their own modal loops, answered
// by a timer as a user would answer them; afterwards nothing stays modal.

#include "platform/sys/Convert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "support/AnswerWhenShown.h"
#include "support/ScratchFolder.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QAbstractItemView>
#include <QAction>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QShortcut>
#include <QLineEdit>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Leaves strict headless mode for one test: dialogs open for real.
class RealDialogs : public ::testing::Test {
protected:
    RealDialogs() { Dialogs::SetStrictHeadless(false); }
    ~RealDialogs() override
    {
        Dialogs::SetStrictHeadless(true);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
};

TEST_F(RealDialogs, TheColourDialogReturnsTheChosenColour)
{
    testenv::AnswerWhenShown<QColorDialog>([](QColorDialog* d) {
        d->setCurrentColor(QColor(10, 20, 30));
        d->accept();
    });
    Color c = colors::White;
    ASSERT_TRUE(Dialogs::ChooseColor(c));
    EXPECT_EQ(c, 0x001E140Au);
}

TEST_F(RealDialogs, ThePrinterSetUpDialogCanBeCancelled)
{
    testenv::AnswerWhenShown<QPrintDialog>([](QPrintDialog* d) { d->reject(); });
    PrinterSettings p{"", true};
    EXPECT_FALSE(Dialogs::PrinterSetup(p));
    EXPECT_TRUE(p.landscape);
}

// With the PDF file writer as the printer, the set-up dialog's printer list
// holds it, chosen, under the program's name for it; OK keeps it the printer,
// and its file is still asked for when a job begins.
TEST_F(RealDialogs, ThePrinterSetUpDialogListsThePdfWriterAsChosen)
{
    QString chosen;
    int listed = 0;
    testenv::AnswerWhenShown<QPrintDialog>([&](QPrintDialog* d) {
        if (const auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"))) {
            chosen = printers->currentText();
            listed = printers->count();
        }
        d->accept();
    });
    PrinterSettings p{kPdfPrinterName, true, "", "A4"};
    ASSERT_TRUE(Dialogs::PrinterSetup(p));
    EXPECT_GE(listed, 1);
    EXPECT_EQ(chosen, QStringLiteral("PDF file"));
    EXPECT_EQ(p.printerName, "PDF file");
    EXPECT_TRUE(p.landscape);
    EXPECT_EQ(p.outputFile, "");
}

// Print Setup speaks the program's language: it only sets the printer up, so
// its accept button is the toolkit's OK in that language, whatever the
// dialog's own word for printing; its title and the PDF file writer's name,
// which the toolkit's translations lack, are the program's texts. The writer
// stays the printer the settings name.
TEST_F(RealDialogs, ThePrinterSetUpDialogSpeaksTheLanguage)
{
    const struct {
        const char* locale;
        std::string title, pdfPrinter, ok;
    } cases[] = {
        {"ko", "\xEC\x9D\xB8\xEC\x87\x84 \xEC\x84\xA4\xEC\xA0\x95", "PDF \xED\x8C\x8C\xEC\x9D\xBC",
         "\xED\x99\x95\xEC\x9D\xB8"}, // 인쇄 설정, PDF 파일, 확인
        {"zh_CN", "\xE6\x89\x93\xE5\x8D\xB0\xE8\xAE\xBE\xE7\xBD\xAE", "PDF \xE6\x96\x87\xE4\xBB\xB6",
         "\xE7\xA1\xAE\xE5\xAE\x9A"}, // 打印设置, PDF 文件, 确定
        {"", "", "", "OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ASSERT_TRUE(Application::UseToolkitTranslation(c.locale));
        Dialogs::SetPrinterSetupTexts(c.title, c.pdfPrinter);
        std::vector<std::string> accepting;
        std::string title, chosen;
        testenv::AnswerWhenShown<QPrintDialog>([&](QPrintDialog* d) {
            for (const QDialogButtonBox* box : d->findChildren<QDialogButtonBox*>())
                for (const QAbstractButton* b : box->buttons())
                    if (box->buttonRole(const_cast<QAbstractButton*>(b)) == QDialogButtonBox::AcceptRole
                        && b->isVisibleTo(d))
                        accepting.push_back(b->text().toStdString());
            title = d->windowTitle().toStdString();
            if (const auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers")))
                chosen = printers->currentText().toStdString();
            d->accept();
        });
        PrinterSettings p{kPdfPrinterName, false};
        EXPECT_TRUE(Dialogs::PrinterSetup(p));
        EXPECT_EQ(accepting, std::vector<std::string>{c.ok});
        EXPECT_EQ(title, c.title.empty() ? "Print Setup" : c.title);
        EXPECT_EQ(chosen, c.pdfPrinter.empty() ? "PDF file" : c.pdfPrinter);
        EXPECT_EQ(p.printerName, kPdfPrinterName);
    }
    Application::UseToolkitTranslation("");
}

TEST_F(RealDialogs, TheSaveDialogReportsTheChosenFiltersPositionFromOne)
{
    const QString folder = QDir::tempPath();
    testenv::AnswerWhenShown<QFileDialog>([folder](QFileDialog* d) {
        EXPECT_EQ(d->nameFilters(), (QStringList{"Bitmaps (*.bmp)", "JPEG Image File (*.jpg)"}));
        d->selectNameFilter(QStringLiteral("JPEG Image File (*.jpg)"));
        d->selectFile(folder + QStringLiteral("/chart.jpg"));
        static_cast<QDialog*>(d)->accept(); // the file dialog's own accept, as OK runs it
    });
    FileDialogOptions o;
    o.initialDir = folder.toStdString();
    o.filter = "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg";
    o.defaultExt = "bmp";
    o.fileName = "Noname1";
    ASSERT_TRUE(Dialogs::SaveFile(o));
    EXPECT_EQ(o.filterIndex, 2);
    EXPECT_EQ(o.fileName, folder.toStdString() + "/chart.jpg");
}

// A save over an existing file asks first, in the save dialog and in the
// printer set-up's PDF file field: Yes gives the name back, No goes back to
// the dialog, where Cancel gives nothing back, so that nothing is written.
TEST_F(RealDialogs, ASaveOverAnExistingFileAsksFirst)
{
    testenv::ScratchFolder folder;
    folder.write("design.trc", "kept");
    const QString existing = QString::fromStdString(folder.file("design.trc"));
    for (const bool printer : {false, true}) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(printer ? "printer set-up" : "save dialog") + (yes ? ", Yes" : ", No"));
            QString asked;
            const auto chooseAndAccept = [&](QDialog* d) {
                testenv::AnswerWhenShown<QMessageBox>([&asked, yes, d](QMessageBox* box) {
                    asked = box->text();
                    box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
                    if (!yes) // back in the dialog, the user cancels
                        QTimer::singleShot(0, d, [d] { d->reject(); });
                });
                d->accept(); // the dialog's own accept, as its OK runs it
            };
            bool given = false;
            std::string chosen;
            if (printer) {
                testenv::AnswerWhenShown<QPrintDialog>([&](QPrintDialog* d) {
                    if (auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename")))
                        file->setText(existing);
                    chooseAndAccept(d);
                });
                PrinterSettings p{kPdfPrinterName, false};
                given = Dialogs::PrinterSetup(p);
                chosen = p.outputFile;
            } else {
                testenv::AnswerWhenShown<QFileDialog>([&](QFileDialog* d) {
                    d->selectFile(existing);
                    chooseAndAccept(d);
                });
                FileDialogOptions o;
                o.initialDir = folder.path();
                o.fileName = "Noname1";
                o.defaultExt = "trc";
                o.filter = "Design Files (*.trc)|*.trc";
                given = Dialogs::SaveFile(o);
                chosen = o.fileName;
            }
            EXPECT_NE(asked.indexOf(QStringLiteral("design.trc")), -1) << asked.toStdString();
            EXPECT_EQ(given, yes);
            if (yes) {
                EXPECT_EQ(chosen, existing.toStdString());
            }
            EXPECT_EQ(folder.read("design.trc"), "kept");
        }
    }
}

// The file dialog's right-click menu renames and deletes the entry under
// the mouse, and so do the Delete key and F2; a folder the
// program keeps is refused there (its items disabled, the Delete key and
// the edit doing nothing), and any other entry is left to the dialog.
TEST_F(RealDialogs, TheFileDialogNeitherRenamesNorDeletesAKeptFolder)
{
    testenv::ScratchFolder folder;
    for (const char* sub : {"kept", "other"})
        std::filesystem::create_directory(folder.file(sub));
    const std::string kept = folder.file("kept");
    Dialogs::SetKeptFolders([kept](const std::string& path) { return path == kept; });
    const struct {
        const char* entry;
        bool refused;
    } cases[] = {{"kept", true}, {"other", false}};
    for (const auto& c : cases) {
        for (const bool save : {true, false}) {
            SCOPED_TRACE(std::string(c.entry) + (save ? " in a save dialog" : " in an open dialog"));
            bool renameEnabled = false, deleteEnabled = false, deleteAsked = false, editing = false;
            bool listed = false, deleteKey = false, editable = false;
            testenv::AnswerWhenShown<QFileDialog>([&](QFileDialog* d) {
                // The view the dialog shows: the list or the details.
                auto* list = d->findChild<QAbstractItemView*>(
                    d->viewMode() == QFileDialog::Detail ? QStringLiteral("treeView") : QStringLiteral("listView"));
                auto* model = list ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
                if (!model) {
                    d->reject();
                    return;
                }
                const QModelIndex entry = model->index(QString::fromStdString(folder.file(c.entry)));
                // The folder is listed on the list's own thread.
                QElapsedTimer waited;
                waited.start();
                const auto isListed = [&] {
                    return list->visualRect(entry).isValid() && model->permissions(entry) != QFileDevice::Permissions();
                };
                while (!isListed() && waited.elapsed() < 10000)
                    QApplication::processEvents(QEventLoop::AllEvents, 50);
                listed = isListed();
                // The right button selects the entry, then opens the menu.
                list->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
                // The menu runs its own loop: read and closed from inside it.
                QTimer menuWatch;
                QObject::connect(&menuWatch, &QTimer::timeout, [&] {
                    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (!menu)
                        return;
                    for (QAction* a : menu->actions()) {
                        if (a->objectName() == QStringLiteral("qt_rename_action"))
                            renameEnabled = a->isEnabled();
                        if (a->objectName() == QStringLiteral("qt_delete_action"))
                            deleteEnabled = a->isEnabled();
                    }
                    menu->close();
                });
                menuWatch.start(10);
                emit list->customContextMenuRequested(list->visualRect(entry).center());
                // A menu that only pops up (no loop of its own) is up now.
                QApplication::processEvents();
                QElapsedTimer menuWaited;
                menuWaited.start();
                while (QApplication::activePopupWidget() && menuWaited.elapsed() < 5000)
                    QApplication::processEvents(QEventLoop::AllEvents, 20);
                menuWatch.stop();
                // What the Delete key and F2 run.
                // Once its dialog is gone, the poll leaves any box of a later
                // case to that case.
                const QPointer<QFileDialog> dialog(d);
                auto asked = std::make_shared<bool>(false);
                testenv::AnswerWhenShown<QMessageBox>([dialog, asked](QMessageBox* box) {
                    if (!dialog)
                        return;
                    *asked = true;
                    box->button(QMessageBox::No)->click();
                });
                // The Delete key of the view shown (each view has its own).
                for (QShortcut* key : d->findChildren<QShortcut*>())
                    if (!deleteKey && key->key() == QKeySequence(QKeySequence::Delete) && key->parent() == list) {
                        deleteKey = true;
                        emit key->activated();
                    }
                deleteAsked = *asked;
                // F2 and the menu's Rename edit the name when the entry may be
                // edited; the menu's item is run as a click runs it.
                editable = list->model()->flags(entry).testFlag(Qt::ItemIsEditable);
                if (auto* rename = d->findChild<QAction*>(QStringLiteral("qt_rename_action")))
                    rename->trigger();
                editing = list->viewport()->findChild<QLineEdit*>() != nullptr;
                d->reject();
            });
            FileDialogOptions o;
            o.initialDir = folder.path();
            if (save)
                EXPECT_FALSE(Dialogs::SaveFile(o));
            else
                EXPECT_FALSE(Dialogs::OpenFile(o));
            ASSERT_TRUE(listed);
            EXPECT_TRUE(deleteKey);
            EXPECT_EQ(renameEnabled, !c.refused);
            EXPECT_EQ(deleteEnabled, !c.refused);
            EXPECT_EQ(deleteAsked, !c.refused);
            EXPECT_EQ(editable, !c.refused);
            EXPECT_EQ(editing, !c.refused);
            EXPECT_TRUE(std::filesystem::is_directory(folder.file(c.entry)));
        }
    }
    Dialogs::SetKeptFolders({});
}

TEST_F(RealDialogs, TheOpenDialogReportsEachSelectedFileAndCancelKeepsNone)
{
    const QString folder = QDir::tempPath();
    const QString first = folder + QStringLiteral("/lorvane-browse-1.yn");
    const QString second = folder + QStringLiteral("/lorvane-browse-2.yn");
    for (const QString& path : {first, second}) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    testenv::AnswerWhenShown<QFileDialog>([first, second](QFileDialog* d) {
        // What the dialog's list says as the user clicks through it.
        emit d->currentChanged(first);
        emit d->currentChanged(second);
        d->reject(); // browsing alone opens nothing
    });
    FileDialogOptions o;
    o.initialDir = folder.toStdString();
    o.filter = "Yarn Files(*.yn)|*.yn";
    std::vector<std::string> selected;
    o.onSelectionChange = [&selected](const std::string& path) { selected.push_back(path); };
    EXPECT_FALSE(Dialogs::OpenFile(o));
    EXPECT_EQ(selected, (std::vector<std::string>{first.toStdString(), second.toStdString()}));
    QFile::remove(first);
    QFile::remove(second);
}

// The file dialog's name field and the input box are single-line fields as
// the program's own are: lines pasted into them (a file list, a cell copied
// from a spreadsheet) arrive as one line, and the file dialog does not go on
// to look for a file named with line breaks.
TEST_F(RealDialogs, TheFileNameFieldAndTheInputBoxTakeNoLineBreak)
{
    const auto pasteInto = [](QLineEdit* line, const QString& text) {
        ASSERT_NE(line, nullptr);
        QGuiApplication::clipboard()->setText(text);
        line->clear();
        line->paste();
    };
    std::string named;
    testenv::AnswerWhenShown<QFileDialog>([&](QFileDialog* d) {
        QLineEdit* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        pasteInto(name, "file:///tmp/a.lay\nfile:///tmp/b.lay\n");
        named = name ? name->text().toStdString() : std::string();
        d->reject();
    });
    FileDialogOptions o;
    o.initialDir = QDir::tempPath().toStdString();
    o.filter = "Layer Files(*.lay)|*.lay";
    EXPECT_FALSE(Dialogs::OpenFile(o));
    EXPECT_EQ(named, "file:///tmp/a.lay file:///tmp/b.lay");

    testenv::AnswerWhenShown<QInputDialog>([&](QInputDialog* d) {
        pasteInto(d->findChild<QLineEdit*>(), "http://example.org/\n");
        d->accept();
    });
    EXPECT_EQ(Dialogs::InputQuery("UPLOAD", "Set new upload url", "http://"), "http://example.org/");
}

// The buttons of a message box speak the program's language when the
// toolkit's translations are installed (a dependency of the build), and the
// box is wide enough for its title beside the frame's icon and buttons.
TEST_F(RealDialogs, MessageBoxButtonsSpeakTheLanguageAndTheTitleFits)
{
    const struct {
        const char* locale;
        std::vector<std::string> yesNoCancel;
        std::string ok;
    } cases[] = {
        {"ko", {"\xEC\x98\x88(&Y)", "\xEC\x95\x84\xEB\x8B\x88\xEC\x9A\x94(&N)", "\xEC\xB7\xA8\xEC\x86\x8C"},
         "\xED\x99\x95\xEC\x9D\xB8"},                                                       // 예, 아니요, 취소; 확인
        {"zh_CN", {"\xE6\x98\xAF(&Y)", "\xE5\x90\xA6(&N)", "\xE5\x8F\x96\xE6\xB6\x88"}, "\xE7\xA1\xAE\xE5\xAE\x9A"}, // 是, 否, 取消; 确定
        {"", {"&Yes", "&No", "Cancel"}, "OK"},
    };
    const std::string title = "Lorvane CAD System 3.2.1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_TRUE(Application::UseToolkitTranslation(c.locale));
        EXPECT_EQ(Application::ToolkitTranslation(), c.locale);
        std::vector<std::string> texts;
        int width = 0, titleWidth = 0;
        testenv::AnswerWhenShown<QMessageBox>([&](QMessageBox* box) {
            for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                texts.push_back(box->button(b)->text().toStdString());
            width = box->width();
            titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box->windowTitle());
            box->button(QMessageBox::Cancel)->click();
        });
        EXPECT_EQ(Dialogs::Message(MessageKind::Confirmation, "?", Buttons::YesNoCancel, title), ModalResult::Cancel);
        EXPECT_EQ(texts, c.yesNoCancel);
        // Room for the title and some 100 pixels of frame beside it.
        EXPECT_GE(width, titleWidth + 100);

        std::string ok;
        testenv::AnswerWhenShown<QMessageBox>([&](QMessageBox* box) {
            ok = box->button(QMessageBox::Ok)->text().toStdString();
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(Dialogs::Message(MessageKind::Information, "!", Buttons::Ok, title), ModalResult::Ok);
        EXPECT_EQ(ok, c.ok);
    }
    // A language whose translation is not installed keeps the English texts.
    EXPECT_FALSE(Application::UseToolkitTranslation("xx"));
    EXPECT_EQ(Application::ToolkitTranslation(), "");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
}

// A message naming a typed text with markup in it: the toolkit would guess
// rich text from the first tag and show the markup's effect (or load the
// file a typed <img src=...> names); the box shows the text as typed.
TEST_F(RealDialogs, AMessageShowsTypedMarkupAsTyped)
{
    const std::string text = "'\u200E\u2068<b>12</b>\u2069' is not a valid integer value";
    ASSERT_TRUE(Qt::mightBeRichText(QString::fromStdString(text)));
    Qt::TextFormat shownAs = Qt::AutoText;
    testenv::AnswerWhenShown<QMessageBox>([&](QMessageBox* box) {
        if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
            shownAs = label->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(Dialogs::Message(MessageKind::Error, text), ModalResult::Ok);
    EXPECT_EQ(shownAs, Qt::PlainText);
}

// Where the glyphs of a label's text lie: the share of its inked width,
// from the left, at which the solid columns of U+2588 FULL BLOCK begin, or -1
// when none are drawn. A block is inked over the whole height of the line,
// which no letter is.
double whereTheBlocksBegin(QLabel& label)
{
    const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<int> inked(static_cast<std::size_t>(image.width()), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 96)
                ++inked[static_cast<std::size_t>(x)];
    const int tallest = *std::max_element(inked.begin(), inked.end());
    int first = -1, last = -1, firstSolid = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (inked[static_cast<std::size_t>(x)] == 0)
            continue;
        if (first < 0)
            first = x;
        last = x;
        if (firstSolid < 0 && inked[static_cast<std::size_t>(x)] >= tallest * 9 / 10)
            firstSolid = x;
    }
    if (tallest == 0 || firstSolid < 0 || last <= first)
        return -1;
    return static_cast<double>(firstSolid - first) / (last - first);
}

// A message reads in the program's direction, left to right, whatever the
// text it names: with the user's text first and a right-to-left mark or
// letter at its start, the toolkit would take the message's direction from
// that mark, set the program's words on the right and the text on the left
// of them ("is not a valid floating point value 'LTR'"). The quoted text
// stays at the start, on the left.
TEST_F(RealDialogs, AMessageBeginningWithTypedTextReadsLeftToRight)
{
    const std::string blocks = "\u2588\u2588\u2588\u2588";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"plain", NotAFloatMessage(blocks)},
        {"right-to-left mark", NotAFloatMessage("\u200F" + blocks)},
        {"mark and override", NotAFloatMessage("\u200F\u202E" + blocks)},
        {"Hebrew word", NotAFloatMessage("\u05E9\u05DC\u05D5\u05DD " + blocks)},
        {"Arabic word", NotAFloatMessage("\u0633\u0644\u0627\u0645 " + blocks)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double begins = -2;
        testenv::AnswerWhenShown<QMessageBox>([&](QMessageBox* box) {
            if (auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
                begins = whereTheBlocksBegin(*label);
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(Dialogs::Message(MessageKind::Error, c.text), ModalResult::Ok);
        EXPECT_GE(begins, 0.0);
        // Right to left, the blocks would begin past the middle of the line.
        EXPECT_LT(begins, 0.5);
    }
}

// A box or dialog belongs to the window it opens from; when that window is
// deleted while it runs (it closes itself on a timer, say), the dialog goes
// with it, the program goes on, and the dialog reads as cancelled.
TEST_F(RealDialogs, AnOpenerDeletedWhileADialogRunsLeavesItCancelled)
{
    const std::string folder = QDir::tempPath().toStdString();
    const struct {
        const char* name;
        std::function<bool()> cancelled; // opens the dialog; true when it reads as cancelled
    } cases[] = {
        {"message box",
         [] {
             return Dialogs::Message(MessageKind::Confirmation, "Save?", Buttons::YesNoCancel) == ModalResult::Cancel;
         }},
        {"input box", [] { return !Dialogs::InputQuery("UPLOAD", "Set new upload url", "http://").has_value(); }},
        {"open dialog",
         [&] {
             FileDialogOptions o;
             o.initialDir = folder;
             o.filter = "Yarn Files(*.yn)|*.yn";
             return !Dialogs::OpenFile(o);
         }},
        {"save dialog",
         [&] {
             FileDialogOptions o;
             o.initialDir = folder;
             o.fileName = "Noname1";
             o.defaultExt = "yn";
             o.filter = "Yarn Files(*.yn)|*.yn";
             return !Dialogs::SaveFile(o) && o.fileName == "Noname1";
         }},
        {"font dialog",
         [] {
             Font font;
             font.name = "Arial";
             return !Dialogs::ChooseFont(font) && font.name == "Arial";
         }},
        {"colour dialog",
         [] {
             Color c = colors::White;
             return !Dialogs::ChooseColor(c) && c == colors::White;
         }},
        {"printer set-up dialog",
         [] {
             PrinterSettings p{"", true};
             return !Dialogs::PrinterSetup(p) && p.landscape;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window the user works in: clicked, and holding the keyboard.
        auto opener = std::make_unique<Form>(FormKind::Normal);
        Button button(opener.get(), "Open");
        button.setBounds(10, 10, 80, 25);
        opener->setBounds(100, 100, 300, 200);
        opener->showForm();
        opener->widget()->activateWindow();
        button.simulateSystemClick(5, 5);
        QApplication::processEvents();
        const QWidget* openerWidget = opener->widget();
        const QWidget* openedFrom = nullptr;
        bool deletedWithIt = false;
        testenv::AnswerWhenShown<QDialog>([&](QDialog* d) {
            openedFrom = d->parentWidget();
            const QPointer<QDialog> dialog(d);
            opener.reset();
            deletedWithIt = dialog.isNull();
            if (dialog) // not the opener's child: ended so that the test goes on
                dialog->reject();
        });
        EXPECT_TRUE(c.cancelled());
        EXPECT_EQ(openedFrom, openerWidget);
        EXPECT_TRUE(deletedWithIt);
        EXPECT_EQ(opener, nullptr);
        EXPECT_FALSE(Application::ModalWindowActive());
    }
}

TEST_F(RealDialogs, APopupMenuAtTheMouseRunsTheChosenItem)
{
    Form form(FormKind::Normal);
    PopupMenu menu(&form);
    MenuItem zoom(&menu, "Zoom");
    MenuItem viewer(&menu, "Viewer");
    std::vector<std::string> log;
    menu.onPopup = [&] {
        // The submenu is filled when the menu opens; the marks are the program's.
        zoom.clear();
        for (const char* z : {"X 1", "X 2", "X 4"})
            zoom.add(z)->setChecked(std::string(z) == "X 2");
        log.push_back("popup");
    };
    viewer.onClick = [&] { log.push_back("viewer"); };
    QTimer::singleShot(0, [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(zoom.count(), 3);
        EXPECT_TRUE(zoom.item(1)->checked());
        viewer.action()->trigger();
        m->close();
    });
    menu.popupAtMouse();
    EXPECT_EQ(log, (std::vector<std::string>{"popup", "viewer"}));
}

} // namespace
