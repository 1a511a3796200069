// A modal window is on the screen and takes the keyboard whenever its run goes
// on: every opening in the real modal loop, many in a row and with the machine
// busy, ends with the window exposed, holding the keyboard focus and ended by
// an Escape that the window system hands to the window with that focus. The
// openings follow what a designer does around the palette's colour pick (the
// opener minimised and restored, the window moved, the opener hidden and
// shown, a window shown a moment before it runs, a modal window inside
// another, a blocked window given the keyboard during the run, as restoring
// or clicking the main window does) and a window manager that loses the map
// request, where the run shows its window again instead of waiting on a
// window nobody can see.
//
// Offscreen these show the run's own part; the ctest that starts a virtual X
// display with openbox (RunUnderOpenbox.sh) runs the same table against a
// real window manager.

#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/OnScreenWatch.h"
#include "platform/ui/WindowManager.h"
#include "support/BusyProcessors.h"
#include "support/RealModalLoop.h"
#include "support/WindowSystemWaits.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <vector>

// The toolkit's own entry for a key as the window system sends it: it reaches
// a window only when no modal window blocks it.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

using namespace platform;
using testenv::AwaitOnScreen;
using testenv::AwaitPlaced;
using testenv::AwaitStill;
using testenv::HoldsOnceAnswered;
using testenv::ProcessUntil;
using testenv::WindowSystemAnswered;

namespace {

// As many spinning threads as half the processors (two at least), which
// keep them busy while they live, as other programs do.
int busyThreads() { return int(std::max(2u, std::thread::hardware_concurrency() / 2)); }

// While it lives, the next windows the program shows stay off the screen,
// shown to the program only, as though the window manager had lost their map
// requests; a window shown again after that comes onto the screen.
class LostMaps : public QObject {
public:
    LostMaps() { QCoreApplication::instance()->installEventFilter(this); }
    ~LostMaps() override { QCoreApplication::instance()->removeEventFilter(this); }
    LostMaps(const LostMaps&) = delete;
    LostMaps& operator=(const LostMaps&) = delete;

    // The next `count` windows shown are lost.
    void lose(int count) { toLose_ = std::max(0, count); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window's show event comes before the window system is asked to
        // put it on the screen.
        if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow())
            return QObject::eventFilter(watched, event);
        if (toLose_ > 0) {
            --toLose_;
            lost_.insert(widget);
            widget->setAttribute(Qt::WA_DontShowOnScreen, true);
        } else if (lost_.erase(widget) > 0) {
            widget->setAttribute(Qt::WA_DontShowOnScreen, false);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int toLose_ = 0;
    std::set<QWidget*> lost_;
};

// Another program on the same X display, with a window no window manager
// manages (a pop-up of its own): its own connection to the display.
class OtherProgram {
public:
    OtherProgram() : connection_(xcb_connect(std::getenv("DISPLAY"), nullptr))
    {
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const uint32_t values[] = {screen->white_pixel, 1};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 900, 700, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
    }
    ~OtherProgram() { xcb_disconnect(connection_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Gives the keyboard to the program's window, or to `id`.
    void takeKeyboard(uint32_t id = 0)
    {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, id ? id : window_, XCB_CURRENT_TIME);
        sync();
    }
    // The window the window manager names active on the root window.
    uint32_t activeWindowNamed()
    {
        const char name[] = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        xcb_get_property_reply_t* reply =
            atom ? xcb_get_property_reply(connection_,
                                          xcb_get_property(connection_, 0, screen->root, atom->atom,
                                                           XCB_ATOM_WINDOW, 0, 1),
                                          nullptr)
                 : nullptr;
        uint32_t id = 0;
        if (reply && xcb_get_property_value_length(reply) >= 4)
            std::memcpy(&id, xcb_get_property_value(reply), sizeof id);
        std::free(reply);
        std::free(atom);
        return id;
    }
    bool holdsKeyboard()
    {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const bool holds = reply && reply->focus == window_;
        std::free(reply);
        return holds;
    }

private:
    // Waits until the display has dealt with every request.
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_NONE;
};

struct MainFrame : Form {
    MainFrame() : Form(FormKind::MdiFrame) { name = "TMainFrame"; }
};

// A tool window kept on top, like the palette, with a button.
struct ModalTool {
    ModalTool() : form(FormKind::ToolWindow), ok(&form, "OK")
    {
        form.setBounds(300, 120, 250, 130);
        ok.setBounds(10, 10, 80, 25);
        ok.setModalResult(ModalResult::Ok);
    }
    Form form;
    Button ok;
};

// How long a run may wait on the window system: a window manager on a busy
// machine can take seconds to answer. Only a failing opening waits so long.
constexpr int kWindowSystemMs = 8000;
// Two of a run's regular looks at the keyboard, and a little more.
constexpr int kTwoKeyboardLooksMs = 2 * OnScreenWatch::kKeyboardPollMs + 100;

// Inside a run: waits until the window is on the screen with the keyboard,
// as the window system says (for kWindowSystemMs at most), then
// sends Escape to the window holding the keyboard. True when the window was
// there to take it.
bool TakesEscape(QWidget* widget)
{
    QWindow* window = widget->windowHandle();
    const QDeadlineTimer deadline(kWindowSystemMs);
    for (;;) {
        // The keyboard is looked at once per turn: the window manager may
        // move it at any moment (a window it has only now put on the
        // screen takes it), and the key goes where it was seen.
        QWindow* keyboard = WindowManager::KeyboardWindow();
        const bool held = keyboard == window && window->isExposed();
        if (held || deadline.hasExpired()) {
            if (keyboard) {
                qt_handleKeyEvent(keyboard, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                qt_handleKeyEvent(keyboard, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            }
            return held;
        }
        Application::Instance()->processMessages();
    }
}

// True when `holds` holds (once the window system has answered what was
// asked until then), and holds still after the run has looked at the
// keyboard twice more and the window system has answered what those looks
// asked of it. The looks are watched for a while, not waited on: a run kept
// from looking by a busy machine moves nothing meanwhile.
bool StaysWhileTheRunLooks(const std::function<bool()>& holds)
{
    if (!HoldsOnceAnswered(holds, kWindowSystemMs))
        return false;
    ProcessUntil([] { return false; }, kTwoKeyboardLooksMs);
    return WindowSystemAnswered(kWindowSystemMs) && holds();
}

// Gives `blocked`, a window the run blocks, the keyboard as a user would by
// clicking it or restoring it, and waits until the window system has dealt
// with it.
void ActivateBlocked(QWidget* blocked)
{
    blocked->activateWindow();
    EXPECT_TRUE(WindowSystemAnswered(kWindowSystemMs))
        << "the window system did not answer the activation within " << kWindowSystemMs << " ms";
}

// Minimises the main window during a run, waits until the window system has
// dealt with it, and restores it.
void MinimiseAndRestoreDuringTheRun(Form& main)
{
    main.setWindowState(WindowState::Minimized);
    EXPECT_TRUE(WindowSystemAnswered(kWindowSystemMs))
        << "the window system did not answer the minimising within " << kWindowSystemMs << " ms";
    main.setWindowState(WindowState::Maximized);
}

class ModalOpenings : public ::testing::Test {
protected:
    ModalOpenings()
    {
        app.createForm(main);
        main->showForm();
        opener.setBounds(40, 40, 200, 100);
        opener.showForm();
        app.processMessages();
    }
    ~ModalOpenings() override { app.destroyForms(); }

    // Runs `window` modally once; true when it came onto the screen, took
    // the Escape and ended with it.
    bool OpensAndTakesAKey(Form& window, const std::function<void()>& inside = {})
    {
        bool there = false;
        const auto run = testenv::RunRealModalLoop(
            window,
            [&](Form& f) {
                if (inside)
                    inside();
                there = TakesEscape(f.widget());
            },
            20, 3 * kWindowSystemMs);
        return there && !run.endedByWatchdog && run.result == ModalResult::Cancel && !window.inModalLoop();
    }

    // Opens a box for real with `open`, which says whether its result read
    // as cancelled; `inside` runs while it is up. True when the box came
    // onto the screen with the keyboard, took the Escape and ended with it.
    // `openedFrom`, when given, learns the box's parent.
    bool BoxTakesAKey(const std::function<bool()>& open, const std::function<void()>& inside = {},
                      QWidget** openedFrom = nullptr)
    {
        const bool strict = Dialogs::StrictHeadless();
        Dialogs::SetStrictHeadless(false);
        bool there = false, endedByWatchdog = false;
        QTimer user, watchdog;
        user.setSingleShot(true);
        watchdog.setSingleShot(true);
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (openedFrom)
                    *openedFrom = box->parentWidget();
                if (inside)
                    inside();
                there = TakesEscape(box);
            }
        });
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                endedByWatchdog = true;
                box->done(QDialog::Rejected);
            }
        });
        user.start(20);
        watchdog.start(3 * kWindowSystemMs);
        const bool cancelled = open();
        Dialogs::SetStrictHeadless(strict);
        return there && !endedByWatchdog && cancelled;
    }

    // A message box opened for real from the window the user works in, as
    // the program asks a question.
    bool BoxOpensAndTakesAKey(const std::function<void()>& inside = {}, QWidget** openedFrom = nullptr)
    {
        return BoxTakesAKey(
            [] {
                return Dialogs::Message(MessageKind::Confirmation, "Delete the file?", Buttons::OkCancel)
                       == ModalResult::Cancel;
            },
            inside, openedFrom);
    }

    // An input box opened for real, as the program asks for a text.
    bool InputBoxOpensAndTakesAKey(const std::function<void()>& inside = {}, QWidget** openedFrom = nullptr)
    {
        return BoxTakesAKey([] { return !Dialogs::InputQuery("UPLOAD", "Set new upload url", "http://").has_value(); },
                            inside, openedFrom);
    }

    Application& app = *Application::Instance();
    MainFrame* main = nullptr;
    Form opener{FormKind::ToolWindow};
    LostMaps lostMaps;
};

TEST_F(ModalOpenings, EveryOpeningEndsOnTheScreenTakingAKey)
{
    const testenv::BusyProcessors busy(0, busyThreads());
    ModalTool palette;
    ModalTool inner;
    inner.form.setBounds(360, 200, 220, 110);
    ModalTool library;
    library.form.setBounds(520, 300, 220, 110);
    const auto minimiseAndRestore = [&] {
        main->setWindowState(WindowState::Minimized);
        app.processMessages();
        main->setWindowState(WindowState::Maximized);
        app.processMessages();
    };
    const struct {
        const char* name;
        int openings;
        std::function<void()> before; // between two openings
        std::function<bool()> open;    // one opening, true when it held
    } cases[] = {
        {"plain", 20, {}, {}},
        {"after the main window was minimised and restored", 20, minimiseAndRestore, {}},
        {"after the window was moved", 20,
         [&, step = 0]() mutable {
             step = (step + 1) % 5;
             palette.form.setBounds(200 + 30 * step, 100 + 20 * step, 250, 130);
         },
         {}},
        {"after the opener was hidden and shown", 20,
         [&] {
             opener.hideForm();
             opener.showForm();
         },
         {}},
        {"shown and hidden a moment before", 20,
         [&] {
             palette.form.showForm();
             palette.form.hideForm();
         },
         {}},
        {"set up while shown off the screen", 20, [&] { palette.form.runShownOffScreen([] {}); }, {}},
        {"nested", 10, {},
         [&] {
             bool innerHeld = false;
             const bool outerHeld =
                 OpensAndTakesAKey(palette.form, [&] { innerHeld = OpensAndTakesAKey(inner.form); });
             return outerHeld && innerHeld;
         }},
        {"the main window activated during the run", 20, {},
         [&] { return OpensAndTakesAKey(palette.form, [&] { ActivateBlocked(main->widget()); }); }},
        {"the opener activated during the run", 20, {},
         [&] { return OpensAndTakesAKey(palette.form, [&] { ActivateBlocked(opener.widget()); }); }},
        {"the main window minimised and restored during the run", 20, {},
         [&] {
             return OpensAndTakesAKey(palette.form, [&] {
                 MinimiseAndRestoreDuringTheRun(*main);
                 ActivateBlocked(main->widget());
             });
         }},
        {"the outer window activated during a nested run", 5, {},
         [&] {
             bool innerHeld = false;
             const bool outerHeld = OpensAndTakesAKey(palette.form, [&] {
                 innerHeld = OpensAndTakesAKey(inner.form, [&] { ActivateBlocked(palette.form.widget()); });
             });
             return outerHeld && innerHeld;
         }},
        {"its map request lost", 3, [&] { lostMaps.lose(1); }, {}},
        {"its map request lost twice", 2, [&] { lostMaps.lose(2); }, {}},
        {"the inner window's map request lost", 2, {},
         [&] {
             bool innerHeld = false;
             const bool outerHeld = OpensAndTakesAKey(palette.form, [&] {
                 lostMaps.lose(1);
                 innerHeld = OpensAndTakesAKey(inner.form);
             });
             return outerHeld && innerHeld;
         }},
        // A box during a run, and the boxes of their own.
        {"a box opened from a window the run took in gives that window the keyboard back", 8, {},
         [&] {
             bool libraryHeld = false, boxHeld = false, backHeld = false;
             const bool paletteHeld = OpensAndTakesAKey(palette.form, [&] {
                 library.form.showForm();
                 QWidget* widget = library.form.widget();
                 QWindow* window = widget->windowHandle();
                 const auto onLibrary = [window] { return WindowManager::KeyboardWindow() == window; };
                 // The user works in it: it holds the keyboard, and the
                 // program has heard so. Once the window manager has put it
                 // on the screen: until then it may still move the keyboard.
                 const auto workedIn = [&] { return onLibrary() && QApplication::activeWindow() == widget; };
                 if (const std::string missing = AwaitPlaced(library.form, kWindowSystemMs); !missing.empty()) {
                     ADD_FAILURE() << "the library: " << missing;
                     library.form.hideForm();
                     return;
                 }
                 widget->activateWindow();
                 libraryHeld = HoldsOnceAnswered(workedIn, kWindowSystemMs);
                 boxHeld = BoxOpensAndTakesAKey();
                 // It stays there while the run goes on looking at the
                 // keyboard.
                 backHeld = StaysWhileTheRunLooks(onLibrary);
                 library.form.hideForm();
             });
             return paletteHeld && libraryHeld && boxHeld && backHeld;
         }},
        {"a message box after the main window was minimised and restored", 10, minimiseAndRestore,
         [&] { return BoxOpensAndTakesAKey(); }},
        {"the main window minimised and restored while a message box is up", 5, {},
         [&] {
             return BoxOpensAndTakesAKey([&] {
                 MinimiseAndRestoreDuringTheRun(*main);
                 ActivateBlocked(main->widget());
             });
         }},
        {"a message box during the run, the main window activated", 5, {},
         [&] {
             bool boxHeld = false;
             const bool paletteHeld = OpensAndTakesAKey(palette.form, [&] {
                 boxHeld = BoxOpensAndTakesAKey([&] { ActivateBlocked(main->widget()); });
             });
             return paletteHeld && boxHeld;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int failures = 0;
        for (int i = 0; i < c.openings; ++i) {
            if (c.before)
                c.before();
            const bool held = c.open ? c.open() : OpensAndTakesAKey(palette.form);
            failures += held ? 0 : 1;
        }
        EXPECT_EQ(failures, 0) << "of " << c.openings << " openings";
        EXPECT_FALSE(Application::ModalWindowActive());
        EXPECT_TRUE(main->widget()->isVisible());
    }
}

// A box ends with the keyboard in the window the user worked in last, and
// opens from it (its parent, which it opens over): a window that holds the
// keyboard, or one clicked while another holds it, as a right click on the
// yarn list while the main window has the keyboard; and a box that follows a
// box at once opens from the same window, as the upload's address follows its
// question, although the toolkit's active window is empty until the window
// system has given the first box's opener the keyboard back. A click on the
// main window, which the box blocks, changes none of it.
TEST_F(ModalOpenings, ABoxEndsWithTheKeyboardInTheWindowTheUserWorkedIn)
{
    Form list(FormKind::ToolWindow);
    list.setBounds(420, 160, 260, 150);
    Button save(&list, "Save");
    save.setBounds(10, 10, 80, 25);
    list.showForm();
    QWindow* listWindow = list.widget()->windowHandle();
    const auto keyboardOn = [](QWindow* window) {
        return [window] { return WindowManager::KeyboardWindow() == window; };
    };
    // Given once the program has heard of it too: the display may say where
    // the keyboard is before the program has taken the event that says so.
    const auto giveKeyboard = [&](Form& form) {
        QWindow* window = form.widget()->windowHandle();
        form.widget()->activateWindow();
        const bool given = HoldsOnceAnswered(
            [&] { return keyboardOn(window)() && QGuiApplication::focusWindow() == window; }, kWindowSystemMs);
        EXPECT_TRUE(given) << "the keyboard did not come to " << (&form == main ? "the main window" : "the list")
                           << " within " << kWindowSystemMs << " ms";
        return given;
    };
    const auto clickBlockedMain = [&] { ActivateBlocked(main->widget()); };
    const struct {
        const char* name;
        bool clickedWithoutTheKeyboard; // the list clicked while the main window holds the keyboard
        std::function<void()> duringFirst, duringSecond;
        bool second; // a second box follows the first at once
    } cases[] = {
        {"one box", false, {}, {}, false},
        {"one box, the list clicked while the main window has the keyboard", true, {}, {}, false},
        {"a box after a box", false, {}, {}, true},
        {"a box after a box, the list clicked while the main window has the keyboard", true, {}, {}, true},
        {"a box after a box, the main window clicked during the first", false, clickBlockedMain, {}, true},
        {"a box after a box, the main window clicked during the second", false, {}, clickBlockedMain, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int failures = 0, astray = 0, openedElsewhere = 0;
        for (int i = 0; i < 3; ++i) {
            if (c.clickedWithoutTheKeyboard) {
                if (!giveKeyboard(*main))
                    break;
                save.simulateSystemClick(5, 5);
            } else if (!giveKeyboard(list)) {
                break;
            }
            QWidget* firstFrom = nullptr;
            QWidget* secondFrom = list.widget();
            bool held = BoxOpensAndTakesAKey(c.duringFirst, &firstFrom);
            if (c.second)
                held = InputBoxOpensAndTakesAKey(c.duringSecond, &secondFrom) && held;
            failures += held ? 0 : 1;
            // The keyboard where it belongs, and still there once the window
            // system and the run have had their say.
            astray += StaysWhileTheRunLooks(keyboardOn(listWindow)) ? 0 : 1;
            openedElsewhere += firstFrom == list.widget() && secondFrom == list.widget() ? 0 : 1;
        }
        EXPECT_EQ(failures, 0) << "of 3";
        EXPECT_EQ(astray, 0) << "of 3 ended with the keyboard elsewhere";
        EXPECT_EQ(openedElsewhere, 0) << "of 3 opened from another window";
        EXPECT_FALSE(Application::ModalWindowActive());
    }
    list.hideForm();
}

// A window of another program that no window manager manages (a pop-up of
// its own) holds the keyboard for that program, also while a modal window
// runs and the window manager names no window active: it is not a keyboard
// left on no window, which the run would take.
TEST_F(ModalOpenings, AnotherProgramsWindowHoldsTheKeyboardForThatProgram)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "another program needs a display of the X window system";
    OtherProgram other;
    ModalTool palette;
    bool taken = false, unclaimed = true;
    const bool held = OpensAndTakesAKey(palette.form, [&] {
        QWindow* window = palette.form.widget()->windowHandle();
        if (!HoldsOnceAnswered([window] { return WindowManager::KeyboardWindow() == window; }, kWindowSystemMs)) {
            ADD_FAILURE() << "the palette did not take the keyboard within " << kWindowSystemMs << " ms";
            return;
        }
        // A window manager may give the keyboard back to a window of its own
        // choice soon after: the look counts when the other program held
        // the keyboard before and after it.
        for (int tries = 0; tries < 5 && !taken; ++tries) {
            other.takeKeyboard();
            // Once the window manager has heard of it.
            if (!WindowSystemAnswered(kWindowSystemMs)) {
                ADD_FAILURE() << "the window system did not answer within " << kWindowSystemMs << " ms";
                break;
            }
            if (!other.holdsKeyboard())
                continue;
            unclaimed = WindowManager::KeyboardUnclaimed();
            taken = other.holdsKeyboard();
        }
        // The user clicks the palette again.
        other.takeKeyboard(static_cast<uint32_t>(window->winId()));
    });
    EXPECT_TRUE(held);
    EXPECT_TRUE(taken);
    EXPECT_FALSE(unclaimed);
}

// A window set up while shown off the screen runs its show and hide handlers,
// is visible to the program meanwhile, and keeps the place it had: it never
// came onto the screen to be put anywhere. Its saved place lies past the
// screen's right edge, where showing it moves it (onto the screen), so a
// window that read its place back from where it was shown would lose it.
TEST_F(ModalOpenings, AWindowShownOffTheScreenKeepsItsPlace)
{
    ModalTool palette;
    const Rect area = Application::AvailableScreenArea();
    const Point origin = main->clientOrigin();
    palette.form.showForm();
    palette.form.setBounds(area.right() - origin.x + 40, 90, 250, 130);
    app.processMessages();
    palette.form.hideForm();
    // Hidden as the window system sees it too: a window manager may take a
    // while to withdraw it.
    QWindow* window = palette.form.widget()->windowHandle();
    ASSERT_TRUE(HoldsOnceAnswered([window] { return !window->isExposed(); }, kWindowSystemMs))
        << "the window did not leave the screen within " << kWindowSystemMs << " ms";
    const Rect before = palette.form.bounds();
    ASSERT_EQ(before.left, area.right() - origin.x + 40);
    int shows = 0, hides = 0;
    palette.form.onShow = [&] { ++shows; };
    palette.form.onHide = [&] { ++hides; };
    bool visibleInside = false, exposedInside = true;
    Rect inside;
    int shownAt = 0;
    palette.form.runShownOffScreen([&] {
        visibleInside = palette.form.visible();
        exposedInside = palette.form.widget()->windowHandle()->isExposed();
        inside = palette.form.bounds();
        shownAt = palette.form.widget()->frameGeometry().right();
        // Sized meanwhile, as a window set up does: it stays where it was.
        palette.form.setClientHeight(palette.form.clientHeight() + 10);
    });
    app.processMessages();
    EXPECT_TRUE(visibleInside);
    EXPECT_FALSE(exposedInside);
    EXPECT_LT(shownAt, area.right()); // shown to the program on the screen
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(palette.form.visible());
    EXPECT_EQ(inside, before);
    EXPECT_EQ(palette.form.bounds().left, before.left);
    EXPECT_EQ(palette.form.bounds().top, before.top);
}

// A tool window whose map request was lost and that is hidden again keeps
// the place it had, instead of one the window system never gave it.
TEST_F(ModalOpenings, AWindowThatNeverCameOntoTheScreenKeepsItsPlace)
{
    ModalTool palette;
    palette.form.setBounds(150, 110, 250, 130);
    lostMaps.lose(1);
    palette.form.showForm();
    app.processMessages();
    ASSERT_FALSE(palette.form.widget()->windowHandle()->isExposed());
    palette.form.widget()->move(0, 0); // what a window system may report for it
    palette.form.hideForm();
    EXPECT_EQ(palette.form.bounds().left, 150);
    EXPECT_EQ(palette.form.bounds().top, 110);
}

// ---- Where a window opens, and the place it keeps ----

// The window's outer rectangle, frame included, as the window system has it:
// the frame the window manager says it drew, where it says one.
Rect OuterOf(const Form& form)
{
    QRect r = form.widget()->frameGeometry();
    if (const std::optional<Margins> frame = WindowManager::FrameExtents(form.widget()->windowHandle()))
        r = form.widget()->geometry().adjusted(-frame->left, -frame->top, frame->right, frame->bottom);
    return {r.x(), r.y(), r.width(), r.height()};
}

bool Within(const Rect& r, const Rect& area)
{
    return r.left >= area.left && r.top >= area.top && r.right() <= area.right() && r.bottom() <= area.bottom();
}

// Where a window whose place lies partly off the screen opens, across and
// down: where its place says, or against the low or the high edge of the
// screen, or at the main window's client area (below the menu bar).
enum class Edge { Place, Low, High, MainClient };

// The corner of a window of `outer`'s size that is to open with its frame's
// corner at `place`, against the edges `across` and `down` of `area`.
Point CornerAgainst(Edge across, Edge down, Point place, const Rect& outer, const Rect& area, Point mainClient)
{
    const auto at = [](Edge edge, int wanted, int low, int high, int mainClient) {
        switch (edge) {
        case Edge::Low: return low;
        case Edge::High: return high;
        case Edge::MainClient: return mainClient;
        default: return wanted;
        }
    };
    return {at(across, place.x, area.left, area.right() - outer.width, mainClient.x),
            at(down, place.y, area.top, area.bottom() - outer.height, mainClient.y)};
}

// The main window moved so that the palette's saved place, which counts from
// the main window's client area, falls off the screen: each opening puts the
// palette wholly on the screen, nearest to that place (as far across or down
// as it had to go, no further), holding the keyboard, from its first opening
// on, and its saved place is kept for when the main window comes back.
TEST_F(ModalOpenings, AWindowWhoseSavedPlaceFellOffTheScreenOpensWhollyOnIt)
{
    const testenv::BusyProcessors busy(0, busyThreads());
    const Rect area = Application::AvailableScreenArea();
    const struct {
        const char* name;
        Rect mainWindow; // where the main window was moved
        Point saved;     // the palette's place, from the main window's client area
        Edge across, down;
    } cases[] = {
        {"past the left edge", {area.left - 500, area.top + 80, 640, 480}, {100, 60}, Edge::Low, Edge::Place},
        {"past the right edge", {area.right() - 300, area.top + 80, 640, 480}, {250, 60}, Edge::High, Edge::Place},
        {"past the bottom edge", {area.left + 60, area.bottom() - 150, 640, 480}, {40, 100}, Edge::Place, Edge::High},
        {"above the top edge", {area.left + 60, area.top + 100, 640, 480}, {40, -400}, Edge::Place, Edge::MainClient},
        {"above the top, the main window higher still",
         {area.left + 30, area.top - 320, 640, 480}, {120, 244}, Edge::Place, Edge::Low},
        {"on a screen smaller than the main window",
         {area.left - 100, area.top - 60, area.width + 500, area.height + 400},
         {area.width + 200, area.height + 100}, Edge::High, Edge::High},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalTool palette; // its first opening, whose frame nobody knew, among the others
        main->setWindowState(WindowState::Normal);
        main->setBounds(c.mainWindow.left, c.mainWindow.top, c.mainWindow.width, c.mainWindow.height);
        // Moved as the window system has it (its answer to the restore
        // comes first): the palette's place counts from there.
        if (const std::string missing = AwaitStill(main->widget(), kWindowSystemMs); !missing.empty())
            FAIL() << "the main window: " << missing;
        palette.form.setBounds(c.saved.x, c.saved.y, 250, 130);
        int failures = 0, offScreen = 0, elsewhere = 0;
        Rect outer;
        Point expected;
        for (int i = 0; i < 5; ++i) {
            const bool held = OpensAndTakesAKey(palette.form, [&] {
                // The window manager has had its say on the place and the frame.
                if (const std::string missing = AwaitPlaced(palette.form, kWindowSystemMs); !missing.empty()) {
                    ADD_FAILURE() << "opening " << i + 1 << ": " << missing;
                    return;
                }
                outer = OuterOf(palette.form);
                offScreen += Within(outer, area) ? 0 : 1;
                const Point origin = main->clientOrigin();
                expected = CornerAgainst(c.across, c.down, {origin.x + c.saved.x, origin.y + c.saved.y}, outer,
                                         area, origin);
                elsewhere += Point{outer.left, outer.top} == expected ? 0 : 1;
            });
            failures += held ? 0 : 1;
        }
        EXPECT_EQ(failures, 0) << "of 5 openings";
        EXPECT_EQ(offScreen, 0) << "of 5 openings; the last at " << outer << " on " << area;
        EXPECT_EQ(elsewhere, 0) << "of 5 openings; the last at (" << outer.left << ", " << outer.top << "), not at ("
                                << expected.x << ", " << expected.y << ")";
        EXPECT_EQ(palette.form.bounds().left, c.saved.x);
        EXPECT_EQ(palette.form.bounds().top, c.saved.y);
    }
    main->setWindowState(WindowState::Maximized);
}

// On two screens side by side (the offscreen screens of the ctest that sets
// LV_TEST_SCREENS=2; skipped on one screen), a window goes wholly onto the
// screen that holds most of its place, nearest to that place: never onto the
// main window's screen because that one holds the main window.
TEST_F(ModalOpenings, OnTwoScreensAWindowOpensOnTheOneThatHoldsMostOfItsPlace)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "one screen";
    const QRect l = screens[0]->availableGeometry(), r = screens[1]->availableGeometry();
    ASSERT_EQ(r.left(), l.right() + 1) << "the second screen lies right of the first";
    const Rect left{l.x(), l.y(), l.width(), l.height()}, right{r.x(), r.y(), r.width(), r.height()};
    ModalTool palette;
    const struct {
        const char* name;
        int fromRightScreen; // the place's left, from the right screen's left edge
        int down;            // its top, from the main window's client area
        const Rect& screen;  // where it is to open
        Edge across, downEdge;
    } cases[] = {
        {"wholly on the right screen", 100, 120, right, Edge::Place, Edge::Place},
        {"across the border, mostly on the right", -60, 120, right, Edge::Low, Edge::Place},
        {"past the right screen's right edge", right.width - 100, 120, right, Edge::High, Edge::Place},
        {"past the right screen's bottom", 300, right.height - 60, right, Edge::Place, Edge::High},
        {"across the border, mostly on the left", -200, 120, left, Edge::High, Edge::Place},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Point origin = main->clientOrigin();
        const Point saved{right.left + c.fromRightScreen - origin.x, c.down};
        palette.form.setBounds(saved.x, saved.y, 250, 130);
        Rect outer;
        std::string missing = "the run did not begin";
        const bool held = OpensAndTakesAKey(palette.form, [&] {
            missing = AwaitPlaced(palette.form, kWindowSystemMs);
            outer = OuterOf(palette.form);
        });
        EXPECT_TRUE(held);
        ASSERT_EQ(missing, "");
        EXPECT_TRUE(Within(outer, c.screen)) << "at (" << outer.left << ", " << outer.top << ")";
        const Point expected =
            CornerAgainst(c.across, c.downEdge, {origin.x + saved.x, origin.y + saved.y}, outer, c.screen, origin);
        EXPECT_EQ(outer.left, expected.x);
        EXPECT_EQ(outer.top, expected.y);
        EXPECT_EQ(palette.form.bounds().left, saved.x);
        EXPECT_EQ(palette.form.bounds().top, saved.y);
    }
}

// Opening and closing a window nobody moves leaves its saved place as it
// was, whatever the frame the window manager puts around it: a frame taller
// or shorter than the toolkit took it to be puts the client area a few
// pixels from where the program asked, as a real window manager does while
// it frames the window, before the window is shown. A window the user did
// move keeps the place it was moved to.
TEST_F(ModalOpenings, OpeningAndClosingWithoutAMoveKeepsTheSavedPlace)
{
    ModalTool palette;
    const Point saved{120, 90};
    const struct {
        const char* name;
        int frameShift; // how far the framing puts the client area down
        Point moved;    // how far the user moves the window while it is open
    } cases[] = {
        {"the frame the toolkit expected", 0, {}},
        {"a caption two pixels shorter", -2, {}},
        {"a caption two pixels taller", 2, {}},
        {"a caption twenty pixels taller", 20, {}},
        {"moved by the user", -2, {30, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        palette.form.setBounds(saved.x, saved.y, 250, 130);
        // What framing does to the window, before it comes onto the screen.
        palette.form.onShow = [&] {
            QWidget* w = palette.form.widget();
            w->move(w->pos() + QPoint(0, c.frameShift));
        };
        QWindow* window = nullptr;
        int failures = 0;
        auto userMoves = [&] {
            window = palette.form.widget()->windowHandle();
            // A user reaches for a window once it is on the screen, and
            // after the window manager has placed it.
            const std::string missing = c.moved != Point{} ? AwaitPlaced(palette.form, kWindowSystemMs)
                                                           : AwaitOnScreen(window, kWindowSystemMs);
            if (!missing.empty()) {
                ADD_FAILURE() << missing;
                ++failures;
                return;
            }
            if (c.moved != Point{}) {
                QWidget* w = palette.form.widget();
                w->move(w->pos() + QPoint(c.moved.x, c.moved.y));
                // The move is the user's once the window system has had its
                // say on it.
                EXPECT_TRUE(WindowSystemAnswered(kWindowSystemMs))
                    << "the window system did not answer the move within " << kWindowSystemMs << " ms";
            }
        };
        for (int i = 0; i < 4; ++i) {
            if (i % 2 == 0) {
                failures += OpensAndTakesAKey(palette.form, userMoves) ? 0 : 1;
            } else {
                palette.form.showForm();
                userMoves();
                palette.form.hideForm();
                EXPECT_TRUE(HoldsOnceAnswered([&] { return !window->isExposed(); }, kWindowSystemMs))
                    << "the window did not leave the screen within " << kWindowSystemMs << " ms";
            }
        }
        palette.form.onShow = nullptr;
        EXPECT_EQ(failures, 0);
        const Point expected{saved.x + 4 * c.moved.x, saved.y + 4 * c.moved.y};
        EXPECT_EQ(palette.form.bounds().left, expected.x);
        EXPECT_EQ(palette.form.bounds().top, expected.y);
    }
}

// A tool window hidden and shown again at once (the palette closed and
// opened again by the next pick) while the program is kept from running
// past the window's first second, as on a machine busy many times over:
// each showing stands where the window was to open, and the saved place
// stays. The program hears only afterwards that the window left the screen
// and came back, and where the window manager put it meanwhile.
TEST_F(ModalOpenings, AWindowShownAgainAtOnceStandsAtItsPlaceThoughTheProgramHearsLate)
{
    // The places count from the main window's client area, as the window
    // manager has framed it.
    if (const std::string missing = AwaitOnScreen(main->widget()->windowHandle(), kWindowSystemMs); !missing.empty())
        FAIL() << "the main window: " << missing;
    ModalTool palette;
    const Point saved{300, 120};
    palette.form.setBounds(saved.x, saved.y, 250, 130);
    palette.form.showForm();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("showing " + std::to_string(i + 1));
        if (i > 0) {
            palette.form.hideForm();
            palette.form.showForm();
            std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the program kept from running
        }
        if (const std::string missing = AwaitPlaced(palette.form, kWindowSystemMs); !missing.empty())
            FAIL() << missing;
        const Rect outer = OuterOf(palette.form);
        const Point origin = main->clientOrigin();
        EXPECT_EQ(outer.left, origin.x + saved.x);
        EXPECT_EQ(outer.top, origin.y + saved.y);
        EXPECT_EQ(palette.form.bounds().left, saved.x);
        EXPECT_EQ(palette.form.bounds().top, saved.y);
    }
    palette.form.hideForm();
    EXPECT_EQ(palette.form.bounds().left, saved.x);
    EXPECT_EQ(palette.form.bounds().top, saved.y);
}

// Stands for a window manager that writes the widths of a window's frame
// only after it has put the window on the screen, or draws another frame
// then: writes them on the window from a connection of its own to the X
// display, as the window manager does. Nothing without an X display.
class LateFrame {
public:
    LateFrame()
        : connection_(QGuiApplication::platformName() == "xcb" ? xcb_connect(std::getenv("DISPLAY"), nullptr)
                                                                : nullptr)
    {
    }
    ~LateFrame()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }
    LateFrame(const LateFrame&) = delete;
    LateFrame& operator=(const LateFrame&) = delete;

    bool available() const { return connection_ && !xcb_connection_has_error(connection_); }

    void write(QWindow* window, const Margins& frame)
    {
        const char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        if (!atom)
            return;
        // Left, right, top, bottom.
        const uint32_t widths[] = {uint32_t(frame.left), uint32_t(frame.right), uint32_t(frame.top),
                                   uint32_t(frame.bottom)};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                            atom->atom, XCB_ATOM_CARDINAL, 32, 4, widths);
        std::free(atom);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    xcb_connection_t* connection_;
};

// A tool window opens with its frame's corner at its saved place from its
// first opening on, as every later opening does, whatever frame the window
// manager draws: the one it draws as it maps the window (a new window, whose
// frame nobody knew, against one whose frame the toolkit has learnt), or
// another whose widths it writes only after the window is on the screen
// (under a real window manager only), which the window's first second
// looks at again.
TEST_F(ModalOpenings, TheFirstOpeningStandsAtTheSavedPlaceAsTheLaterOnes)
{
    LateFrame late;
    // The main window as the window manager has framed it: the places count
    // from its client area.
    QWindow* mainWindow = main->widget()->windowHandle();
    if (const std::string missing = AwaitOnScreen(mainWindow, kWindowSystemMs); !missing.empty())
        FAIL() << "the main window: " << missing;
    const struct {
        const char* name;
        std::optional<Margins> lateFrame; // written a moment after the window came onto the screen
        Point saved;
    } cases[] = {
        {"the frame drawn as the window is mapped", std::nullopt, {300, 120}},
        {"the same, near the main window's top", std::nullopt, {40, 0}},
        {"a caption of 40 written late", Margins{3, 40, 3, 3}, {300, 120}},
        {"a wide border written late", Margins{9, 28, 9, 9}, {300, 120}},
        {"no frame written late", Margins{}, {300, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.lateFrame && !late.available())
            continue; // frame widths are read only from an X window manager
        ModalTool palette; // a window never shown
        palette.form.setBounds(c.saved.x, c.saved.y, 250, 130);
        Rect outer[2];
        Point client[2];
        int failures = 0;
        for (int i = 0; i < 2; ++i) {
            failures += OpensAndTakesAKey(palette.form, [&] {
                QWindow* window = palette.form.widget()->windowHandle();
                if (c.lateFrame) {
                    // Written once the window is on the screen: the window
                    // left it after the first opening, so its exposure now
                    // is this opening's.
                    if (!ProcessUntil([window] { return window->isExposed(); }, kWindowSystemMs)) {
                        ADD_FAILURE() << "opening " << i + 1 << ": the window did not come onto the screen within "
                                      << kWindowSystemMs << " ms";
                        return;
                    }
                    late.write(window, *c.lateFrame);
                }
                if (const std::string missing = AwaitPlaced(palette.form, kWindowSystemMs); !missing.empty()) {
                    ADD_FAILURE() << "opening " << i + 1 << ": " << missing;
                    return;
                }
                outer[i] = OuterOf(palette.form);
                client[i] = palette.form.clientOrigin();
            }) ? 0 : 1;
            QWindow* window = palette.form.widget()->windowHandle();
            ASSERT_TRUE(HoldsOnceAnswered([window] { return !window->isExposed(); }, kWindowSystemMs))
                << "the window did not leave the screen within " << kWindowSystemMs << " ms";
        }
        EXPECT_EQ(failures, 0);
        const Point origin = main->clientOrigin();
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "first opening" : "second opening");
            EXPECT_EQ(outer[i].left, origin.x + c.saved.x);
            EXPECT_EQ(outer[i].top, origin.y + c.saved.y);
        }
        EXPECT_EQ(client[0].x, client[1].x);
        EXPECT_EQ(client[0].y, client[1].y);
        EXPECT_EQ(palette.form.bounds().left, c.saved.x);
        EXPECT_EQ(palette.form.bounds().top, c.saved.y);
    }
}

} // namespace


