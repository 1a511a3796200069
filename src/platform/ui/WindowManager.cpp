#include "platform/ui/WindowManager.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xinerama.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <thread>

namespace platform {

namespace {

// A window's native handle on an X display, with the display's connection
// and root window; empty elsewhere.
struct X11Window {
    xcb_connection_t* connection = nullptr;
    xcb_window_t id = XCB_NONE;
    xcb_window_t root = XCB_NONE;
    explicit operator bool() const { return connection && root != XCB_NONE; }
};

// The program's connection to its X display; nullptr on other window systems.
xcb_connection_t* x11Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

X11Window x11Window(QWindow* window)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window || !window->handle())
        return {};
    X11Window w;
    w.connection = connection;
    w.id = static_cast<xcb_window_t>(window->winId());
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, w.id), nullptr);
    if (tree)
        w.root = tree->root;
    std::free(tree);
    return w;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// A message to the window manager about `w`, sent as the window manager
// protocol (EWMH) asks: to the root window.
void sendToWindowManager(const X11Window& w, const char* type, uint32_t first = 0, uint32_t second = 0)
{
    constexpr uint32_t kFromApplication = 1;
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = w.id;
    message.type = internAtom(w.connection, type);
    message.data.data32[0] = first;
    message.data.data32[1] = second;
    message.data.data32[3] = kFromApplication;
    xcb_send_event(w.connection, 0, w.root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

// True when `w`'s window has the property `atom`.
bool hasProperty(const X11Window& w, xcb_atom_t atom)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        w.connection, xcb_get_property(w.connection, 0, w.id, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr);
    const bool has = reply && reply->type != XCB_NONE;
    std::free(reply);
    return has;
}

// True when a running window manager says it answers `request`.
bool windowManagerAnswers(const X11Window& w, const char* request)
{
    const xcb_atom_t wanted = internAtom(w.connection, request);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        w.connection,
        xcb_get_property(w.connection, 0, w.root, internAtom(w.connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr);
    bool answers = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        answers = std::find(atoms, atoms + count, wanted) != atoms + count;
    }
    std::free(reply);
    return answers;
}

// Asks the window manager to keep the window above the others, if it is to
// stay on top, and not to treat it as modal.
void askAgain(QWindow& window)
{
    const X11Window w = x11Window(&window);
    if (!w)
        return;
    constexpr uint32_t kRemove = 0, kAdd = 1;
    if (window.flags().testFlag(Qt::WindowStaysOnTopHint))
        sendToWindowManager(w, "_NET_WM_STATE", kAdd, internAtom(w.connection, "_NET_WM_STATE_ABOVE"));
    sendToWindowManager(w, "_NET_WM_STATE", kRemove, internAtom(w.connection, "_NET_WM_STATE_MODAL"));
    xcb_flush(w.connection);
}

// Asks each time the window comes onto the screen: a window the window
// manager withdrew and took in again comes back as a new one.
class ExposureWatcher : public QObject {
public:
    explicit ExposureWatcher(QWindow* window) : window_(window), exposed_(window->isExposed())
    {
        window->installEventFilter(this);
    }
    ~ExposureWatcher() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Expose) {
            const bool exposed = window_->isExposed();
            if (exposed && !exposed_)
                askAgain(*window_);
            exposed_ = exposed;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWindow> window_;
    bool exposed_;
};

} // namespace

void WindowManager::AwaitWithdrawal(QWindow* window)
{
    // The window manager takes the program's requests in order and answers
    // a request for a window's frame widths by writing them to the window:
    // once they are there, it has dealt with the earlier showing and hiding.
    const X11Window w = x11Window(window);
    if (!w || !windowManagerAnswers(w, "_NET_REQUEST_FRAME_EXTENTS"))
        return;
    const xcb_atom_t extents = internAtom(w.connection, "_NET_FRAME_EXTENTS");
    xcb_delete_property(w.connection, w.id, extents);
    sendToWindowManager(w, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_flush(w.connection);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while (!hasProperty(w, extents) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::optional<Margins> WindowManager::FrameExtents(QWindow* window)
{
    const X11Window w = x11Window(window);
    if (!w)
        return std::nullopt;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        w.connection,
        xcb_get_property(w.connection, 0, w.id, internAtom(w.connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL,
                         0, 4),
        nullptr);
    std::optional<Margins> extents;
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32
        && xcb_get_property_value_length(reply) >= 16) {
        // Left, right, top, bottom.
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        const auto width = [](uint32_t n) { return static_cast<int>(std::min<uint32_t>(n, 4096)); };
        extents = Margins{width(v[0]), width(v[2]), width(v[1]), width(v[3])};
    }
    std::free(reply);
    return extents;
}

std::vector<Rect> WindowManager::Monitors()
{
    xcb_connection_t* connection = x11Connection();
    std::vector<Rect> monitors;
    if (!connection)
        return monitors;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xinerama_id);
    if (!extension || !extension->present)
        return monitors;
    xcb_xinerama_is_active_reply_t* active =
        xcb_xinerama_is_active_reply(connection, xcb_xinerama_is_active(connection), nullptr);
    const bool on = active && active->state;
    std::free(active);
    if (!on)
        return monitors;
    xcb_xinerama_query_screens_reply_t* reply =
        xcb_xinerama_query_screens_reply(connection, xcb_xinerama_query_screens(connection), nullptr);
    if (!reply)
        return monitors;
    const xcb_xinerama_screen_info_t* info = xcb_xinerama_query_screens_screen_info(reply);
    const int count = xcb_xinerama_query_screens_screen_info_length(reply);
    for (int i = 0; i < count; ++i) {
        if (info[i].width > 0 && info[i].height > 0)
            monitors.push_back({info[i].x_org, info[i].y_org, info[i].width, info[i].height});
    }
    std::free(reply);
    return monitors;
}

namespace {

// The X input focus: a window, None or PointerRoot; nothing when the display
// did not answer.
std::optional<xcb_window_t> inputFocus(xcb_connection_t* connection)
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply)
        return std::nullopt;
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    return focus;
}

// The window a window property of `window` names; nothing when it names none.
std::optional<xcb_window_t> windowProperty(xcb_connection_t* connection, xcb_window_t window, const char* name)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, internAtom(connection, name), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    std::optional<xcb_window_t> id;
    if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4) {
        xcb_window_t value = XCB_NONE;
        std::memcpy(&value, xcb_get_property_value(reply), sizeof value);
        id = value;
    }
    std::free(reply);
    return id;
}

// The program's window whose native window is `id`; nullptr for another
// program's window, the root window or none.
QWindow* programWindow(xcb_window_t id)
{
    if (id == XCB_NONE)
        return nullptr;
    const QWindowList windows = QGuiApplication::allWindows();
    const auto it = std::find_if(windows.begin(), windows.end(), [id](const QWindow* w) {
        return w->handle() && static_cast<xcb_window_t>(w->winId()) == id;
    });
    return it == windows.end() ? nullptr : *it;
}

// Passes on each move of the keyboard to one of the program's windows: on X
// from the window system's own focus events, which the toolkit keeps to
// itself for a window a modal window blocks; everywhere from the toolkit's
// focus window.
class KeyboardWatcher : public QObject, public QAbstractNativeEventFilter {
public:
    explicit KeyboardWatcher(std::function<void()> moved) : moved_(std::move(moved))
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            if (window)
                moved_();
        });
        if (x11Connection())
            QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~KeyboardWatcher() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto kind = event->response_type & 0x7f;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT)
            return false;
        // Focus events for the window under the pointer do not move the
        // keyboard (focus-out events share the focus-in layout).
        if (static_cast<const xcb_focus_in_event_t*>(message)->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        QMetaObject::invokeMethod(this, [this] { moved_(); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> moved_;
};

} // namespace

QWindow* WindowManager::KeyboardWindow()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return QGuiApplication::focusWindow();
    xcb_window_t focus = inputFocus(connection).value_or(XCB_NONE);
    // The focus may sit on a native child of a window (or on a frame's
    // inner window): the window it belongs to is the first of the program's
    // up the tree. A bounded walk.
    for (int steps = 0; steps < 32 && focus != XCB_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT; ++steps) {
        if (QWindow* window = programWindow(focus))
            return window;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, focus), nullptr);
        const xcb_window_t parent = tree && tree->parent != tree->root ? tree->parent : XCB_NONE;
        std::free(tree);
        focus = parent;
    }
    return nullptr;
}

bool WindowManager::KeyboardUnclaimed()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return QGuiApplication::focusWindow() == nullptr;
    const std::optional<xcb_window_t> asked = inputFocus(connection);
    if (!asked)
        return false;
    const xcb_window_t focus = *asked;
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return true;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen)
        return false;
    if (focus == screen->root)
        return true;
    // Otherwise the focus is on a window, and only one of the window
    // manager's own (a window kept for the focus while no window is active,
    // or a frame) holds it for nobody, unless the window manager names
    // another program's window active. The window manager names its own
    // window on the root window, and the X server gives every window of one
    // program the same bits above the resource mask. Any other program's
    // window, one the window manager does not manage included, holds the
    // keyboard: the user's choice.
    const xcb_window_t check = windowProperty(connection, screen->root, "_NET_SUPPORTING_WM_CHECK").value_or(XCB_NONE);
    const uint32_t program = ~setup->resource_id_mask;
    if (check == XCB_NONE || (focus & program) != (check & program))
        return false;
    const xcb_window_t active = windowProperty(connection, screen->root, "_NET_ACTIVE_WINDOW").value_or(XCB_NONE);
    return active == XCB_NONE || programWindow(active) != nullptr || (active & program) == (check & program);
}

void WindowManager::Activate(QWindow* window)
{
    if (!window)
        return;
    window->requestActivate();
    const X11Window w = x11Window(window);
    if (!w || !window->isExposed() || !(KeyboardWindow() || KeyboardUnclaimed()))
        return;
    xcb_set_input_focus(w.connection, XCB_INPUT_FOCUS_PARENT, w.id, XCB_CURRENT_TIME);
    xcb_flush(w.connection);
}

WindowManager::KeyboardWatch::KeyboardWatch(std::function<void()> moved)
    : watcher_(std::make_unique<KeyboardWatcher>(std::move(moved)))
{
}

WindowManager::KeyboardWatch::~KeyboardWatch() = default;

WindowManager::KeepAbove::KeepAbove(QWindow* window)
{
    if (window)
        watcher_ = std::make_unique<ExposureWatcher>(window);
}

WindowManager::KeepAbove::~KeepAbove() = default;

namespace {

// Asks the window system to answer once it has dealt with everything the
// program asked before. The question concerns a window of the program's own
// that is never mapped: nobody else asks about it, so each change of its
// properties answers one question, and the answers come in the order of
// the questions.
class WindowSystemEcho : public QObject, public QAbstractNativeEventFilter {
public:
    static WindowSystemEcho& instance()
    {
        // Goes with the application object.
        static QPointer<WindowSystemEcho> echo;
        if (!echo)
            echo = new WindowSystemEcho(QCoreApplication::instance());
        return *echo;
    }

    // When the answer is taken. Posted: from the event loop, once the
    // toolkit has passed on what came before the answer. In turn: at once,
    // as the answer passes the program's filters of the window system's
    // events, after every event that came before it and before any that
    // came after it.
    enum class Answer { Posted, InTurn };

    xcb_connection_t* connection() const { return connection_; }

    // True when a window manager takes the question (on an X display, one
    // that says it answers requests for frame widths): it takes the request
    // after the program's earlier ones (a window moved, shown, given the
    // keyboard) and writes the frame widths on the window in answer.
    // Otherwise nothing is asked.
    bool askWindowManager(QObject* context, std::function<void()>& answered, Answer answer)
    {
        if (!connection_ || window_ == XCB_NONE)
            return false;
        const X11Window w{connection_, window_, root_};
        if (!windowManagerAnswersFrameRequests(w))
            return false;
        byWindowManager_.push_back({context, std::move(answered), answer});
        sendToWindowManager(w, "_NET_REQUEST_FRAME_EXTENTS");
        xcb_flush(connection_);
        return true;
    }

    void ask(QObject* context, std::function<void()> answered)
    {
        if (askWindowManager(context, answered, Answer::Posted))
            return;
        // Without a window manager the X server alone answers.
        askServer(context, std::move(answered));
    }

    // As ask(), answered by the X server alone: once it has done what the
    // program asked before (drawn what it painted) and sent the events it
    // had for the program then.
    void askServer(QObject* context, std::function<void()> answered)
    {
        if (!connection_ || window_ == XCB_NONE) {
            QMetaObject::invokeMethod(context, std::move(answered), Qt::QueuedConnection);
            return;
        }
        byServer_.push_back({context, std::move(answered), Answer::Posted});
        const uint32_t value = 1;
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, echoAtom_, XCB_ATOM_CARDINAL, 32, 1, &value);
        xcb_flush(connection_);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window != window_ || change->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        std::deque<Waiting>* waiting = change->atom == frameAtom_ ? &byWindowManager_
                                       : change->atom == echoAtom_ ? &byServer_
                                                                   : nullptr;
        if (waiting && !waiting->empty()) {
            Waiting next = std::move(waiting->front());
            waiting->pop_front();
            // Posted: called once the toolkit has passed on what came
            // before (a window's new place reaches its widget after the
            // event that brought it).
            if (next.context && next.answer == Answer::InTurn)
                next.answered();
            else if (next.context)
                QMetaObject::invokeMethod(next.context.data(), std::move(next.answered), Qt::QueuedConnection);
        }
        return false;
    }

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> answered;
        Answer answer;
    };

    explicit WindowSystemEcho(QObject* parent) : QObject(parent), connection_(x11Connection())
    {
        if (!connection_)
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        if (!screen)
            return;
        root_ = screen->root;
        frameAtom_ = internAtom(connection_, "_NET_FRAME_EXTENTS");
        echoAtom_ = internAtom(connection_, "_LORVANE_WINDOW_SYSTEM_ECHO");
        window_ = xcb_generate_id(connection_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~WindowSystemEcho() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    // True when a window manager runs that says it answers requests for
    // frame widths.
    static bool windowManagerAnswersFrameRequests(const X11Window& w)
    {
        return WindowManager::Runs() && windowManagerAnswers(w, "_NET_REQUEST_FRAME_EXTENTS");
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t frameAtom_ = XCB_ATOM_NONE;
    xcb_atom_t echoAtom_ = XCB_ATOM_NONE;
    std::deque<Waiting> byWindowManager_, byServer_;
};

// Drops the window manager's requests to close the program's windows
// (WM_DELETE_WINDOW, a message of the window manager protocol) from its
// making until the window manager answers the question it asks, then goes.
// The requests are dropped as they come from the X server, in turn with the
// answer: once the toolkit has them it passes a close on only later, after
// events that came behind it, so a filter of the toolkit's close events
// cannot tell the closes sent before the answer from those sent after it.
class ClosesDroppedUntilAnswered : public QObject, public QAbstractNativeEventFilter {
public:
    static void Start()
    {
        QCoreApplication* app = QCoreApplication::instance();
        WindowSystemEcho* echo = app ? &WindowSystemEcho::instance() : nullptr;
        if (!echo || !echo->connection())
            return;
        auto* dropper = new ClosesDroppedUntilAnswered(app, echo->connection());
        std::function<void()> answered = [dropper] { dropper->finish(); };
        if (!echo->askWindowManager(dropper, answered, WindowSystemEcho::Answer::InTurn)) {
            delete dropper;
            return;
        }
        QTimer::singleShot(5000, dropper, [dropper] { dropper->finish(); });
    }
    ~ClosesDroppedUntilAnswered() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }
    ClosesDroppedUntilAnswered(const ClosesDroppedUntilAnswered&) = delete;
    ClosesDroppedUntilAnswered& operator=(const ClosesDroppedUntilAnswered&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (finished_ || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        return request->format == 32 && request->type == protocols_ && request->data.data32[0] == deleteWindow_;
    }

private:
    ClosesDroppedUntilAnswered(QCoreApplication* app, xcb_connection_t* connection)
        : QObject(app), protocols_(internAtom(connection, "WM_PROTOCOLS")),
          deleteWindow_(internAtom(connection, "WM_DELETE_WINDOW"))
    {
        app->installNativeEventFilter(this);
    }

    // Called from within the window system's event filters: the filter
    // stays installed (and lets everything by) until the object goes.
    void finish()
    {
        if (finished_)
            return;
        finished_ = true;
        deleteLater();
    }

    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
    bool finished_ = false;
};

} // namespace

void WindowManager::DropClosesAskedBeforeNow() { ClosesDroppedUntilAnswered::Start(); }

bool WindowManager::Runs()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    // The window it names names itself, so a name left behind by a window
    // manager that has gone does not count.
    const std::optional<xcb_window_t> check = windowProperty(connection, screen->root, "_NET_SUPPORTING_WM_CHECK");
    return check && *check != XCB_NONE && windowProperty(connection, *check, "_NET_SUPPORTING_WM_CHECK") == check;
}

void WindowManager::AfterWindowSystem(QObject* context, std::function<void()> answered)
{
    if (!context || !answered)
        return;
    WindowSystemEcho::instance().ask(context, std::move(answered));
}

void WindowManager::TakeEventsUntilDrawn()
{
    if (!QCoreApplication::instance())
        return;
    constexpr auto flags = QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers;
    QObject context;
    bool answered = false;
    WindowSystemEcho::instance().askServer(&context, [&answered] { answered = true; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    for (;;) {
        QCoreApplication::processEvents(flags);
        if (answered || std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The answer is posted work, which the toolkit may take before the
    // input the window system sent ahead of it.
    QCoreApplication::processEvents(flags);
    QCoreApplication::processEvents(flags);
}

} // namespace platform
