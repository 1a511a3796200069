#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/Timer.h"
#include "support/RealModalLoop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <memory>

using namespace platform;

namespace {

std::vector<std::string> events;

struct FirstForm;
struct SecondForm;
FirstForm* First = nullptr;
SecondForm* Second = nullptr;

struct FirstForm : Form {
    FirstForm() : Form(FormKind::MdiFrame)
    {
        name = "TFirst";
        onCreate = [this] { events.push_back(std::string("create first, pointer set: ") + (First == this ? "yes" : "no")); };
        onDestroy = [] { events.push_back("destroy first"); };
    }
};

struct SecondForm : Form {
    SecondForm() : Form(FormKind::ToolWindow)
    {
        name = "TSecond";
        onCreate = [this] {
            events.push_back(std::string("create second, first exists: ") + (First ? "yes" : "no")
                             + ", pointer set: " + (Second == this ? "yes" : "no"));
        };
        onDestroy = [] { events.push_back("destroy second"); };
    }
};

TEST(Application, FormsAreCreatedInOrderAndDestroyedInReverse)
{
    events.clear();
    Application& app = *Application::Instance();
    app.createForm(First);
    app.createForm(Second);
    EXPECT_EQ(app.mainForm(), First);
    EXPECT_TRUE(First->visible()); // the main window shows at the end of its creation
    EXPECT_FALSE(Second->visible());
    app.destroyForms();
    EXPECT_EQ(events, (std::vector<std::string>{"create first, pointer set: yes",
                                                "create second, first exists: yes, pointer set: yes",
                                                "destroy second", "destroy first"}));
}

TEST(Application, AnEmptyMainFrameStartsAndCloses)
{
    Application& app = *Application::Instance();
    FirstForm* main = nullptr;
    app.createForm(main);
    main->setCaption("Lorvane CAD System 3.2.1");
    app.processMessages();
    EXPECT_TRUE(main->visible());
    EXPECT_EQ(main->windowState(), WindowState::Maximized);
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(app.terminated());
    app.destroyForms();
}

TEST(Form, CloseQueryCanRefuseAndCloseActionDecides)
{
    Form f(FormKind::Normal);
    f.showForm();
    bool allow = false;
    int closes = 0;
    f.onCloseQuery = [&](bool& can) { can = allow; };
    f.onClose = [&](CloseAction& a) {
        ++closes;
        a = CloseAction::Hide;
    };
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(closes, 0);
    allow = true;
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(closes, 1);
}

TEST(Form, AlignedControlsFillTheClientAreaInTheClassLibrarysOrder)
{
    Form f(FormKind::Normal);
    f.setClientSize(400, 300);
    Panel top(&f), right(&f), client(&f), bottom(&f);
    top.setHeight(30);
    top.setAlign(Align::Top);
    right.setWidth(211);
    right.setAlign(Align::Right);
    bottom.setHeight(20);
    bottom.setAlign(Align::Bottom);
    client.setAlign(Align::Client);
    f.showForm();
    EXPECT_EQ(f.clientWidth(), 400);
    EXPECT_EQ(f.clientHeight(), 300);
    EXPECT_EQ(top.bounds(), (Rect{0, 0, 400, 30}));
    EXPECT_EQ(bottom.bounds(), (Rect{0, 280, 400, 20}));
    EXPECT_EQ(right.bounds(), (Rect{189, 30, 211, 250}));
    EXPECT_EQ(client.bounds(), (Rect{0, 30, 189, 250}));
    f.setClientSize(500, 300);
    EXPECT_EQ(right.bounds(), (Rect{289, 30, 211, 250}));
}

TEST(Form, HandlersRunThroughTheGuard)
{
    Form f(FormKind::Normal);
    f.name = "TViewer_F";
    Edit e(&f);
    e.onKeyPress = [](char& key) {
        if (key == 13)
            throw std::logic_error("x");
    };
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    e.typeKey(13);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, "Unknown Error in TViewer_F");
}

TEST(Form, WidthConstraintsHoldTheWidthWhateverIsAsked)
{
    Form f(FormKind::ToolWindow);
    f.setWidthConstraints(660, 660);
    f.setBounds(0, 0, 500, 665);
    EXPECT_EQ(f.width(), 660);
    f.setBounds(0, 0, 900, 700);
    EXPECT_EQ(f.width(), 660);
    EXPECT_EQ(f.height(), 700);
    f.setWidthConstraints(100, 50); // a maximum below the minimum is the minimum
    f.setBounds(0, 0, 400, 700);
    EXPECT_EQ(f.width(), 100);
}

TEST(Form, MdiChildrenLiveInTheMainFramesClientArea)
{
    Application& app = *Application::Instance();
    FirstForm* main = nullptr;
    app.createForm(main);
    main->setClientSize(1000, 700);
    Form child(FormKind::MdiChild);
    child.setBounds(0, 0, 395, 348);
    child.showForm();
    EXPECT_EQ(child.bounds(), (Rect{0, 0, 395, 348}));
    child.setWindowState(WindowState::Minimized);
    EXPECT_EQ(child.windowState(), WindowState::Minimized);
    child.setWindowState(WindowState::Normal);
    EXPECT_EQ(child.windowState(), WindowState::Normal);
    // Closing a child window minimises it.
    child.close();
    EXPECT_EQ(child.windowState(), WindowState::Minimized);
    app.destroyForms();
}

TEST(Form, AWindowBeingDeletedRunsNoneOfItsHandlers)
{
    // Deleting a shown child window (here with no main frame to hold it, so
    // on its own) hides its widgets on the way; by then the window's own parts
    // are gone, so a handler run then would use them.
    Application& app = *Application::Instance();
    int calls = 0;
    {
        auto child = std::make_unique<Form>(FormKind::MdiChild);
        child->showForm();
        child->onHide = [&] { ++calls; };
        child->onResize = [&] { ++calls; };
        child->onPaint = [&] { ++calls; };
        child.reset();
    }
    app.processMessages();
    EXPECT_EQ(calls, 0);
}

TEST(Form, AnMdiFramePaintsThoughItsChildAreaCoversIt)
{
    Application& app = *Application::Instance();
    FirstForm* main = nullptr;
    app.createForm(main);
    int paints = 0;
    main->onPaint = [&] { ++paints; };
    main->invalidate();
    app.processMessages();
    EXPECT_GT(paints, 0);
    app.destroyForms();
}

TEST(Form, ToolWindowsAndDialogsOpenBelowTheMainWindowsMenu)
{
    Application& app = *Application::Instance();
    FirstForm* main = nullptr;
    app.createForm(main);
    MainMenu menu(main);
    MenuItem file(&menu, "&File");
    main->setMenu(&menu);
    app.processMessages();
    const Point client = main->clientOrigin();
    ASSERT_GT(client.y, main->clientToScreen({0, 0}).y); // the menu bar lies above the client area

    // A tool window counts its place from the client area's corner.
    Form tool(FormKind::ToolWindow);
    tool.showForm();
    EXPECT_EQ(tool.bounds().left, 0);
    EXPECT_EQ(tool.bounds().top, 0);
    const Point atCorner = tool.clientOrigin(); // the frame's own border lies before it
    EXPECT_GE(atCorner.y, client.y);
    tool.setBounds(40, 80, 300, 200);
    EXPECT_EQ(tool.bounds(), (Rect{40, 80, 300, 200}));
    // The frame starts where the window does and holds at least its size.
    const Rect frame = tool.frameBounds();
    EXPECT_EQ(frame.left, 40);
    EXPECT_EQ(frame.top, 80);
    EXPECT_GE(frame.width, 300);
    EXPECT_GE(frame.height, 200);
    EXPECT_EQ(tool.clientOrigin(), (Point{atCorner.x + 40, atCorner.y + 80}));
    tool.hideForm();
    EXPECT_EQ(tool.bounds(), (Rect{40, 80, 300, 200}));
    tool.showForm();
    EXPECT_EQ(tool.clientOrigin(), (Point{atCorner.x + 40, atCorner.y + 80}));

    // Other windows keep screen places, but never over the menu bar; one
    // never placed opens centred over the main window.
    Form placed(FormKind::Dialog), unplaced(FormKind::Dialog);
    placed.setBounds(10, 0, 200, 100);
    unplaced.setClientSize(200, 100);
    placed.showForm();
    unplaced.showForm();
    EXPECT_EQ(placed.left(), 10);
    EXPECT_GE(placed.top(), client.y);
    // Centred over the main window's client area, though its size was set.
    const Rect area{client.x, client.y, main->clientWidth(), main->clientHeight()};
    EXPECT_NEAR(unplaced.left() + 100, area.left + area.width / 2, 1);
    EXPECT_NEAR(unplaced.top() + 50, area.top + area.height / 2, 1);

    // A tool window centred on the screen has its frame's top-left at half
    // the screen less half the window, whatever the main window's corner.
    Form centred(FormKind::ToolWindow);
    centred.setBounds(0, 0, 300, 200);
    centred.centerOnScreen();
    centred.showForm();
    const Point centredClient = centred.clientOrigin();
    const Margins border = centred.frameMargins();
    EXPECT_EQ(centredClient.x - border.left, (Application::ScreenWidth() - 300) / 2);
    EXPECT_EQ(centredClient.y - border.top, (Application::ScreenHeight() - 200) / 2);
    app.destroyForms();
}

// The pattern for every modal window: the real loop, ended by a timer as a
// user would, leaves no window blocked, so the main window takes clicks again.
TEST(Form, TheRealModalLoopEndsAndLeavesNoWindowBlocked)
{
    Application& app = *Application::Instance();
    FirstForm* main = nullptr;
    app.createForm(main);
    for (int run = 0; run < 2; ++run) {
        Form dialog(FormKind::Dialog);
        Button ok(&dialog, "OK");
        ok.setModalResult(ModalResult::Ok);
        const auto result = testenv::RunRealModalLoop(dialog, [&](Form&) { ok.click(); });
        EXPECT_FALSE(result.endedByWatchdog);
        EXPECT_EQ(result.result, ModalResult::Ok);
        EXPECT_FALSE(dialog.visible());
        EXPECT_FALSE(Application::ModalWindowActive()) << "run " << run;
    }
    app.destroyForms();
}

// The main frame opens maximised; without a window manager a request to
// maximise does nothing, so its own size is the screen's available area.
TEST(Form, TheMainFramesOwnSizeIsTheAvailableScreenArea)
{
    Application& app = *Application::Instance();
    FirstForm* main = nullptr;
    app.createForm(main);
    const Rect area = Application::AvailableScreenArea();
    EXPECT_EQ(main->widget()->normalGeometry(), QRect(area.left, area.top, area.width, area.height));
    EXPECT_EQ(main->windowState(), WindowState::Maximized);
    app.destroyForms();
}

// A window shown before the window system has put it on the screen is given
// the keyboard once it is there, though another window took it meanwhile, and
// whatever other objects the window holds.
TEST(Form, AWindowTakesTheKeyboardOnceItIsOnTheScreen)
{
    Application& app = *Application::Instance();
    Form other(FormKind::Normal);
    other.showForm();
    app.processMessages();
    for (const bool holdsAnother : {false, true}) {
        SCOPED_TRACE(holdsAnother ? "holding another object" : "alone");
        Form opened(FormKind::Normal);
        opened.widget()->winId(); // the window, before it is shown
        QWindow* window = opened.widget()->windowHandle();
        if (holdsAnother)
            new QObject(window);
        opened.showForm();
        const bool onTheScreenAtOnce = window->isExposed();
        other.widget()->activateWindow();
        for (int i = 0; i < 5; ++i)
            app.processMessages();
        EXPECT_FALSE(onTheScreenAtOnce);
        EXPECT_TRUE(window->isExposed());
        EXPECT_EQ(QApplication::activeWindow(), opened.widget());
    }
}

// A window opened while a modal window runs takes clicks, whatever its kind,
// and keeps taking them after the run; a window that was open before the run
// takes none until the run is over. The clicks come as the window system
// sends them, so the toolkit's block on windows applies to them.
TEST(Form, AWindowOpenedDuringAModalRunTakesClicks)
{
    Application& app = *Application::Instance();
    FirstForm* main = nullptr;
    app.createForm(main);
    Form before(FormKind::ToolWindow);
    Button beforeButton(&before, "Before");
    beforeButton.setBounds(10, 10, 80, 25);
    int beforeClicks = 0;
    beforeButton.onClick = [&] { ++beforeClicks; };
    before.showForm();
    const struct {
        const char* name;
        FormKind kind;
    } cases[] = {{"tool window", FormKind::ToolWindow}, {"window", FormKind::Normal}, {"dialog", FormKind::Dialog}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        beforeClicks = 0;
        Form dialog(FormKind::Dialog);
        Button ok(&dialog, "OK");
        ok.setBounds(10, 10, 80, 25);
        ok.setModalResult(ModalResult::Ok);
        Form opened(c.kind);
        Button press(&opened, "Press");
        press.setBounds(10, 10, 80, 25);
        int clicks = 0;
        press.onClick = [&] { ++clicks; };
        int openedDuring = -1, beforeDuring = -1;
        const auto result = testenv::RunRealModalLoop(dialog, [&](Form&) {
            opened.showForm();
            press.simulateSystemClick(5, 5);
            beforeButton.simulateSystemClick(5, 5);
            openedDuring = clicks;
            beforeDuring = beforeClicks;
            ok.simulateSystemClick(5, 5);
        });
        EXPECT_FALSE(result.endedByWatchdog);
        EXPECT_EQ(result.result, ModalResult::Ok);
        EXPECT_EQ(openedDuring, 1);
        EXPECT_EQ(beforeDuring, 0);
        EXPECT_TRUE(opened.visible());
        press.simulateSystemClick(5, 5);
        beforeButton.simulateSystemClick(5, 5);
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(beforeClicks, 1);
    }
    app.destroyForms();
}

// A modal window opened from a window belongs to it while it runs, so that the
// window manager keeps it above that window: its transient child. A modal
// window opened from a running one belongs to that one, and the window it
// opens takes clicks; each goes back to its own parent after its run.
TEST(Form, AModalWindowBelongsToTheWindowItOpensFrom)
{
    Application& app = *Application::Instance();
    FirstForm* main = nullptr;
    app.createForm(main);
    Form opener(FormKind::ToolWindow);
    opener.showForm();
    app.processMessages();
    ASSERT_EQ(QApplication::activeWindow(), opener.widget());
    const auto parentOf = [](const Form& f) {
        const QWindow* handle = f.widget()->windowHandle();
        return handle ? handle->transientParent() : nullptr;
    };
    const QWindow* openerWindow = opener.widget()->windowHandle();

    Form outer(FormKind::ToolWindow), inner(FormKind::Dialog), book(FormKind::ToolWindow);
    Button innerOk(&inner, "OK");
    innerOk.setBounds(10, 10, 80, 25);
    innerOk.setModalResult(ModalResult::Ok);
    Button page(&book, "Page");
    page.setBounds(10, 10, 80, 25);
    int pages = 0;
    page.onClick = [&] { ++pages; };
    const QWindow* outerParentBefore = nullptr;
    outer.showForm();
    outer.hideForm();
    outerParentBefore = parentOf(outer);
    const QWindow *outerParent = nullptr, *innerParent = nullptr;
    ModalResult innerResult = ModalResult::None;
    platform::Timer innerUser(&inner, 20, false);
    innerUser.onTimer = [&] {
        innerUser.setEnabled(false);
        innerParent = parentOf(inner);
        book.showForm();
        page.simulateSystemClick(5, 5);
        innerOk.simulateSystemClick(5, 5);
    };
    const auto result = testenv::RunRealModalLoop(outer, [&](Form& f) {
        outerParent = parentOf(outer);
        innerUser.setEnabled(true);
        innerResult = inner.showModal();
        f.setModalResult(ModalResult::Ok);
    });
    EXPECT_FALSE(result.endedByWatchdog);
    EXPECT_EQ(innerResult, ModalResult::Ok);
    EXPECT_EQ(outerParent, openerWindow);
    EXPECT_EQ(innerParent, outer.widget()->windowHandle());
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(parentOf(outer), outerParentBefore);
    EXPECT_FALSE(Application::ModalWindowActive());
    app.destroyForms();
}

// Escape that the focused control leaves alone ends a modal run with Cancel,
// unless the window turned that off; outside a modal run, or with a modifier
// held, it does nothing.
TEST(Form, EscapeEndsAModalRunWithCancel)
{
    const struct {
        const char* name;
        bool modal;
        bool escapeCancels;
        ShiftState keys;
        ModalResult expected; // None: the window is still waiting
    } cases[] = {
        {"modal", true, true, {}, ModalResult::Cancel},
        {"modal, Escape turned off", true, false, {}, ModalResult::None},
        {"modal, Shift+Escape", true, true, {true, false, false}, ModalResult::None},
        {"not modal", false, true, {}, ModalResult::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form dialog(FormKind::Dialog);
        Edit field(&dialog);
        dialog.escapeCancels = c.escapeCancels;
        if (!c.modal) {
            dialog.showForm();
            field.simulateKey(vk::Escape, 27, c.keys);
            EXPECT_EQ(dialog.modalResult(), ModalResult::None);
            EXPECT_TRUE(dialog.visible());
            dialog.hideForm();
            continue;
        }
        DialogResponder r;
        ModalResult seen = ModalResult::Abort;
        r.answerModal([&](Form&) {
            field.simulateKey(vk::Escape, 27, c.keys);
            seen = dialog.modalResult();
            return ModalResult::None;
        });
        dialog.showModal();
        EXPECT_EQ(seen, c.expected);
    }
}

// The same in the real loop: Escape on the focused button closes the window.
TEST(Form, EscapeEndsTheRealModalLoop)
{
    Form dialog(FormKind::Dialog);
    Button ok(&dialog, "OK");
    ok.setModalResult(ModalResult::Ok);
    const auto result = testenv::RunRealModalLoop(dialog, [&](Form&) {
        ok.setFocus();
        ok.simulateKey(vk::Escape, 27);
    });
    EXPECT_FALSE(result.endedByWatchdog);
    EXPECT_EQ(result.result, ModalResult::Cancel);
    EXPECT_FALSE(dialog.visible());
    EXPECT_FALSE(Application::ModalWindowActive());
}

} // namespace

// Two monitors side by side, the left one with a panel along its foot.
TEST(ScreenChoice, AWindowGoesToTheNearestPlaceWhollyOnTheScreenThatHoldsMostOfIt)
{
    const Application::Screen left{{0, 0, 1280, 1024}, {0, 0, 1280, 990}};
    const Application::Screen right{{1280, 0, 1280, 1024}, {1280, 0, 1280, 1024}};
    struct Row {
        const char* name;
        Rect frame;
        Point expected;
    };
    const Row rows[] = {
        {"wholly on the right one", {2070, 314, 248, 134}, {2070, 314}},
        {"mostly on the right one", {1200, 100, 248, 134}, {1280, 100}},
        {"mostly on the left one", {1100, 100, 248, 134}, {1032, 100}},
        {"above the right one", {2000, -200, 248, 134}, {2000, 0}},
        {"on the left one's panel", {300, 950, 248, 134}, {300, 856}},
        {"past the right one's edge", {2700, 500, 248, 134}, {2312, 500}},
        {"above the left one, on neither", {100, -500, 248, 134}, {100, 0}},
    };
    for (const Row& row : rows) {
        const Rect kept = Application::KeepOnScreen(row.frame, {left, right});
        EXPECT_EQ(kept.left, row.expected.x) << row.name;
        EXPECT_EQ(kept.top, row.expected.y) << row.name;
        EXPECT_EQ(kept.width, row.frame.width) << row.name;
        EXPECT_EQ(kept.height, row.frame.height) << row.name;
    }
}
