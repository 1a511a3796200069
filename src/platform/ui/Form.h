#pragma once
// A window: the multiple-document frame, its child windows, tool windows kept
// on top, fixed dialogs, borderless and caption-less windows.
//
// Where windows appear: a tool window's left and top count from the top-left
// corner of the main window's client area, below its menu bar, the way the
// windows were designed over a maximised main window; a tool window never
// placed opens at that corner. Dialogs and other windows keep screen
// positions; one that was never placed opens centred over the main window.
// No window of the program opens over the main window's menu bar.
//
// A form's controls are usually members of the derived class, created in its
// constructor with the form as parent. The creation handler runs after the
// constructor, once the program-wide pointer to the form is set
// (Application::createForm). Free() runs the destruction handler before the
// form's members go away, so the handler may still use them.

#include "platform/ui/Control.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QEventLoop;
class QMdiArea;
class QObject;
class QTimer;

namespace platform {

class MainMenu;

enum class FormKind {
    Normal,      // a sizeable top-level window
    MdiFrame,    // the maximised main window holding child windows
    MdiChild,    // a child window inside the main window's client area
    ToolWindow,  // a small window kept above the main window
    Dialog,      // a fixed-size dialog frame
    Borderless,  // no frame at all (the floating input)
    Captionless, // a frame without caption (the splash)
};

enum class WindowState { Normal, Minimized, Maximized };
enum class CloseAction { None, Hide, Free, Minimize };

class Form : public Control {
public:
    explicit Form(FormKind kind = FormKind::Normal);
    ~Form() override;

    // Runs the destruction handler, then deletes the form.
    static void Free(Form* form);

    FormKind kind() const { return kind_; }
    void setCaption(const std::string& caption);
    std::string caption() const;

    void setBounds(int left, int top, int width, int height) override;
    Rect bounds() const override;
    // The outer rectangle, frame and caption included, at the place bounds()
    // gives: the window's left and top are its frame's. While the window
    // manager has not framed the window (hidden, or no frames at all) it is
    // bounds().
    Rect frameBounds() const;
    // The widths of the frame the window manager puts around this window.
    // Before the window has been framed, the frame it last drew around a
    // window of the same kind stands in for it, or else the main window's
    // (one window manager frames them alike); zero without frames.
    Margins frameMargins() const;
    // Where this window may open, frame included: the available screen area
    // below the main window's menu bar.
    Rect openingArea() const;
    // The screen position of the top-left corner of the client area.
    Point clientOrigin() const;
    void setClientSize(int width, int height);
    void setClientWidth(int width);
    void setClientHeight(int height);
    // The least and the largest width the user can size the window to.
    void setWidthConstraints(int minWidth, int maxWidth);
    void setWindowState(WindowState state);
    WindowState windowState() const;
    void setStayOnTop(bool onTop);
    // A window that only reports (a progress window) is shown without taking
    // the keyboard from the window the user works in.
    void setShowWithoutActivating(bool quiet);
    bool showsWithoutActivating() const { return showQuietly_; }
    // Places the window, at its present size, in the middle of the screen;
    // a tool window too, whose place otherwise counts from the main window.
    void centerOnScreen();
    // Places the window with its top-left corner, frame included, at a
    // point of the screen; a tool window too, whose place otherwise counts
    // from the main window.
    void placeAt(Point screen);
    void setMenu(MainMenu* menu);

    // Shows and raises the window (fires OnShow when it was hidden).
    void showForm();
    void hideForm();
    // Runs `work` with the window visible to the program (its show and hide
    // handlers run) but not put on the screen, then hides it again: for calls
    // that act only while the window is visible, without the window flashing
    // up and without asking the window manager to map a window and withdraw
    // it again at once. On a window already shown, `work` just runs.
    void runShownOffScreen(const std::function<void()>& work);
    // Asks the close query and the close handler, then acts on the close action.
    bool close();
    // Runs the window modally and returns its modal result. Tests answer it
    // through a DialogResponder script.
    ModalResult showModal();
    bool inModalLoop() const { return modalLoop_ != nullptr; }
    // Ends a modal run when not None; the run returns this result.
    void setModalResult(ModalResult result);
    ModalResult modalResult() const { return modalResult_; }
    // Paints pending areas now, while the program is busy.
    void processPendingRepaints();
    void bringToFront();
    // Places the window inside another window's client area as a child.
    void embedIn(Form* host);
    // True from the window's showing until the window system has put it on
    // the screen and had its say on where it stands: until then the window
    // manager may still move it or draw another frame around it, and the
    // window goes where it was to open. After that a move is the user's.
    bool beingPlaced() const;

    std::function<void()> onCreate;
    std::function<void()> onDestroy;
    std::function<void()> onShow;
    std::function<void()> onHide;
    std::function<void()> onActivate;
    std::function<void()> onPaint;
    std::function<void()> onResize;
    std::function<void(CloseAction&)> onClose;
    std::function<void(bool& canClose)> onCloseQuery;
    // With keyPreview the form sees keys before its controls (its key-down
    // and key-press handlers are the control's).
    bool keyPreview = false;
    // While the window runs modally, Escape that none of its controls takes
    // ends the run with Cancel, as a dialog's Cancel button does. A window
    // whose Escape means something else, or nothing, turns this off.
    bool escapeCancels = true;

    QWidget* childHost() const override;
    QWidget* eventWidget() const override;
    QMdiArea* mdiArea() const { return mdiArea_; }

    // Used by the application object.
    void runCreate();

private:
    friend class FormWidget;
    friend class FormClientHost;
    bool handleClose();
    bool routesOwnKeys() const override { return true; }
    void runDestroyOnce();
    // The main window's client area when this window is placed against it.
    QWidget* mainClient() const;
    // Puts the window where it is to open, wholly on the screen that holds
    // it, without changing the place it keeps (a tool window's saved place
    // may lie off the screen since the main window moved).
    void placeBeforeShowing();
    // A tool window's place as the program sees it while the window is on
    // the screen: the saved place, until the user moves the window.
    Point currentPlacement() const;
    // The window system has put the window, just placed, on the screen.
    void settleOnScreen();
    // The window stands on the screen where the program put it: the window
    // manager's to place for kSettling, and after that until it has answered
    // everything asked before (a busy machine's window manager answers late).
    void beginSettling();
    // One of the looks at the frame while the window settles.
    void lookWhileSettling();
    void endSettling();
    // The window system reports the window somewhere else.
    void movedBySystem();
    // Moves the window, if need be, so that its frame as the window system
    // has it stands where the window was to open (a window placed by its
    // client area: where it is), kept wholly on the screen that holds most
    // of it.
    void putFrameInPlace();
    // How long after being put on the screen a window is still the window
    // manager's to place, at least; and at most, when the window system
    // does not answer (a window manager that says it answers requests for
    // frame widths and does not would keep the window from the user).
    static constexpr std::chrono::milliseconds kSettling{1000};
    static constexpr std::chrono::milliseconds kSettlingLongest{10000};
    // How often the frame is looked at in that moment.
    static constexpr std::chrono::milliseconds kSettlingLook{50};
    // Withdraws the window and puts it on the screen again, as the window
    // system is to be asked, without the program seeing it hidden.
    void showAgain();
    void applyFont() override;

    FormKind kind_;
    class FormWidget* frame_ = nullptr;
    class FormClientHost* client_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    class MdiPaintFilter* mdiPaint_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
    ModalResult modalResult_ = ModalResult::None;
    bool destroyed_ = false;
    bool runningModally_ = false; // inside showModal, scripted or for real
    bool showQuietly_ = false; // shown without being activated
    bool showingAgain_ = false; // inside showAgain
    // A tool window's place in the main window's client area, kept while it
    // is hidden: where the user left it on the screen, never the place of a
    // window that did not come onto the screen nor one the window only took
    // to be wholly on the screen.
    Point placement_;
    // Where the window was last put on the screen: its frame's top-left
    // corner as the program asked, counted from the main window's client
    // area as it was then, and its client area's corner as the window system
    // then showed it. Only the window system's own figures are compared, so
    // a window nobody moved keeps its place whatever frames the window
    // manager draws.
    Point placedAt_;
    std::optional<Point> placedClient_;
    // Where the frame's top-left corner was to go on the screen before it
    // was kept on the screen, for a window not placed by its client area;
    // and the main window's client corner it was counted from then.
    std::optional<Point> wantedFrame_;
    Point placedOrigin_;
    std::chrono::steady_clock::time_point settledAt_;
    ::QTimer* settleTimer_ = nullptr;
    // From the showing until the window has settled (beingPlaced), counted
    // in rounds: an answer for an earlier round is too old to end this one.
    bool placing_ = false;
    int placingRound_ = 0;
    // The window system has been asked to answer once it is done; its
    // answer goes nowhere once the window is gone.
    bool settlingAsked_ = false;
    std::unique_ptr<::QObject> settlingAnswer_;
};

} // namespace platform
