// The rule of modal windows at its edges, in the real modal loop: a window
// shown while a modal window runs takes input as that window does, stays with
// the run that took it in as long as any run goes on, and then goes back to
// its own parent; no window becomes the transient parent of one of its own
// ancestors. The clicks come as the window system sends them, so that the
// toolkit's block on windows applies to them.

#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "support/AnswerWhenShown.h"
#include "support/RealModalLoop.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

#include <vector>

using namespace platform;

namespace {

struct MainFrame : Form {
    MainFrame() : Form(FormKind::MdiFrame) { name = "TMainFrame"; }
};

// The program's main frame is up while a test runs, as in the program.
class ModalRuns : public ::testing::Test {
protected:
    ModalRuns() { app.createForm(main); }
    ~ModalRuns() override { app.destroyForms(); }
    Application& app = *Application::Instance();
    MainFrame* main = nullptr;
};

// A window with one button that counts the clicks reaching it.
struct ClickableWindow {
    explicit ClickableWindow(FormKind kind) : form(kind), button(&form, "Press")
    {
        button.setBounds(10, 10, 80, 25);
        button.onClick = [this] { ++clicks; };
    }
    // Clicks the button; true when the click got through.
    bool takesClick()
    {
        const int before = clicks;
        button.simulateSystemClick(5, 5);
        return clicks > before;
    }
    Form form;
    Button button;
    int clicks = 0;
};

// A window whose OK button ends its modal run.
struct ModalWindow {
    explicit ModalWindow(FormKind kind) : form(kind), ok(&form, "OK")
    {
        ok.setBounds(10, 10, 80, 25);
        ok.setModalResult(ModalResult::Ok);
    }
    void clickOk() { ok.simulateSystemClick(5, 5); }
    Form form;
    Button ok;
};

const QWindow* TransientParentOf(const Form& form)
{
    form.widget()->winId(); // the native window holds the transient parent
    return form.widget()->windowHandle()->transientParent();
}

// True when the chain of the window's parents never reaches a top window: the
// toolkit, asked whether a window is another's ancestor, would follow it for
// ever.
bool InCycleOfParents(const Form& form)
{
    const QWindow* window = form.widget()->windowHandle();
    for (int step = 0; window && step < 64; ++step)
        window = window->parent(QWindow::IncludeTransients);
    return window != nullptr;
}

// The transient parent a window has each time it is shown: the one the
// window manager learns (the toolkit tells it as it shows the window).
struct ParentAtShowing : QObject {
    explicit ParentAtShowing(QWindow* window) : window_(window) { window->installEventFilter(this); }
    ~ParentAtShowing() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show)
            parent = window_->transientParent();
        return QObject::eventFilter(watched, event);
    }
    QPointer<QWindow> window_;
    const QWindow* parent = nullptr;
};

// Once a message box is up, presses its OK.
void AnswerMessageBoxWhenShown()
{
    testenv::AnswerWhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
}

// A modal window's opener that is hidden and shown again while the window
// runs stays the window's parent: were it made the transient child of its own
// child, the toolkit would search that cycle for ever as the next modal
// window or message box opens. The next ones open and end as usual, and the
// opener takes clicks again after the run.
TEST_F(ModalRuns, AnOpenerShownAgainDuringTheRunMakesNoCycleOfParents)
{
    ClickableWindow opener(FormKind::ToolWindow);
    opener.form.showForm();
    app.processMessages();
    ASSERT_EQ(QApplication::activeWindow(), opener.form.widget());

    ModalWindow dialog(FormKind::ToolWindow), next(FormKind::Dialog);
    bool cycle = true;
    const QWindow* dialogParent = nullptr;
    ModalResult nextResult = ModalResult::None, boxResult = ModalResult::None;
    const auto run = testenv::RunRealModalLoop(dialog.form, [&](Form&) {
        opener.form.hideForm();
        opener.form.showForm();
        cycle = InCycleOfParents(dialog.form);
        dialogParent = TransientParentOf(dialog.form);
        if (cycle) {
            // Untangled, or the next modal window would never open.
            opener.form.widget()->windowHandle()->setTransientParent(nullptr);
        } else {
            nextResult = testenv::RunRealModalLoop(next.form, [&](Form&) { next.clickOk(); }).result;
            AnswerMessageBoxWhenShown();
            boxResult = Dialogs::Message(MessageKind::Information, "The next box", Buttons::Ok);
        }
        dialog.clickOk();
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Ok);
    EXPECT_FALSE(cycle);
    EXPECT_EQ(dialogParent, opener.form.widget()->windowHandle());
    EXPECT_EQ(nextResult, ModalResult::Ok);
    EXPECT_EQ(boxResult, ModalResult::Ok);
    EXPECT_FALSE(Application::ModalWindowActive());
    EXPECT_TRUE(opener.takesClick());
}

// A window shown while an inner modal run goes on (a dialog opened from the
// running window) stays with the outer run when the inner one ends: it takes
// clicks as long as the outer window runs, and goes back to its own parent
// when that run ends.
TEST_F(ModalRuns, AWindowShownDuringAnInnerRunStaysWithTheOuterRun)
{
    ClickableWindow shown(FormKind::ToolWindow);
    const QWindow* ownParent = TransientParentOf(shown.form);
    ModalWindow outer(FormKind::ToolWindow), inner(FormKind::Dialog);
    bool duringInner = false, afterInner = false;
    const QWindow* parentAfterInner = nullptr;
    const auto run = testenv::RunRealModalLoop(outer.form, [&](Form&) {
        const auto innerRun = testenv::RunRealModalLoop(inner.form, [&](Form&) {
            shown.form.showForm();
            duringInner = shown.takesClick();
            inner.clickOk();
        });
        EXPECT_FALSE(innerRun.endedByWatchdog);
        afterInner = shown.takesClick();
        parentAfterInner = TransientParentOf(shown.form);
        outer.clickOk();
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Ok);
    EXPECT_TRUE(duringInner);
    EXPECT_TRUE(afterInner);
    EXPECT_EQ(parentAfterInner, outer.form.widget()->windowHandle());
    EXPECT_FALSE(Application::ModalWindowActive());
    ASSERT_TRUE(shown.form.visible());
    EXPECT_EQ(TransientParentOf(shown.form), ownParent);
    EXPECT_TRUE(shown.takesClick());
}

// A window opened while a modal window runs is shown to the window manager
// with its own parent, not as the modal window's transient child, which the
// window manager would keep above the modal window (a colour library over the
// palette's OK button): the toolkit tells the window manager a window's
// transient parent as it shows the window, so the parent it has then is the
// one the window manager keeps. Once the run is over the window, still open,
// belongs to its own parent for the toolkit too. When the modal window runs
// again it takes the clicks, and the window, open from before, takes none
// until that run ends.
TEST_F(ModalRuns, AWindowOpenedDuringARunIsShownWithItsOwnParent)
{
    ClickableWindow library(FormKind::ToolWindow);
    const QWindow* ownParent = TransientParentOf(library.form);
    ASSERT_NE(ownParent, nullptr);
    const ParentAtShowing shownWith(library.form.widget()->windowHandle());
    ModalWindow palette(FormKind::ToolWindow);
    const QWindow* paletteWindow = palette.form.widget()->windowHandle();

    std::vector<const QWindow*> parentsShownWith;
    bool duringFirst = false, afterShownAgain = false;
    auto run = testenv::RunRealModalLoop(palette.form, [&](Form&) {
        library.form.showForm();
        parentsShownWith.push_back(shownWith.parent);
        duringFirst = library.takesClick();
        library.form.hideForm();
        library.form.showForm();
        parentsShownWith.push_back(shownWith.parent);
        afterShownAgain = library.takesClick();
        palette.clickOk();
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Ok);
    EXPECT_EQ(parentsShownWith, (std::vector<const QWindow*>{ownParent, ownParent}));
    EXPECT_TRUE(duringFirst);
    EXPECT_TRUE(afterShownAgain);
    ASSERT_TRUE(library.form.visible());
    EXPECT_EQ(TransientParentOf(library.form), ownParent);

    bool duringSecond = true;
    const QWindow* libraryParentDuringSecond = nullptr;
    run = testenv::RunRealModalLoop(palette.form, [&](Form&) {
        library.form.showForm(); // already open: it stays blocked
        duringSecond = library.takesClick();
        libraryParentDuringSecond = TransientParentOf(library.form);
        palette.clickOk();
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Ok); // the palette's button took the click
    EXPECT_FALSE(duringSecond);
    EXPECT_NE(libraryParentDuringSecond, paletteWindow);
    EXPECT_FALSE(Application::ModalWindowActive());
    EXPECT_TRUE(library.takesClick());
}

} // namespace
