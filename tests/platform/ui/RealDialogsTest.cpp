// The dialogs of the toolkit run for real, in their own modal loops, answered
// by a timer as a user would answer them; afterwards nothing stays modal.

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

    // Runs `answer` on the dialog of type D once it is up.
    template <class D>
    void answerWhenShown(std::function<void(D*)> answer)
    {
        // The pending timer holds the poll; the poll holds itself only weakly,
        // so it is freed once it stops asking again.
        auto poll = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> self = poll;
        *poll = [answer, self, tries = 0]() mutable {
            if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
                answer(d);
                return;
            }
            if (++tries < 200)
                if (auto again = self.lock())
                    QTimer::singleShot(10, [again] { (*again)(); });
        };
        QTimer::singleShot(0, [poll] { (*poll)(); });
    }
};

TEST_F(RealDialogs, TheColourDialogReturnsTheChosenColour)
{
    answerWhenShown<QColorDialog>([](QColorDialog* d) {
        d->setCurrentColor(QColor(10, 20, 30));
        d->accept();
    });
    Color c = colors::White;
    ASSERT_TRUE(Dialogs::ChooseColor(c));
    EXPECT_EQ(c, 0x001E140Au);
}

TEST_F(RealDialogs, ThePrinterSetUpDialogCanBeCancelled)
{
    answerWhenShown<QPrintDialog>([](QPrintDialog* d) { d->reject(); });
    PrinterSettings p{"", true};
    EXPECT_FALSE(Dialogs::PrinterSetup(p));
    EXPECT_TRUE(p.landscape);
}

TEST_F(RealDialogs, TheSaveDialogReportsTheChosenFiltersPositionFromOne)
{
    const QString folder = QDir::tempPath();
    answerWhenShown<QFileDialog>([folder](QFileDialog* d) {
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
