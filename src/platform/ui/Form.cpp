#include "platform/ui/Form.h"

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRuns.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WindowManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPointer>
#include <QTimer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <limits>
#include <map>

namespace platform {

// The client area: aligned children and the form's paint handler.
class FormClientHost : public qt::AlignHost {
public:
    FormClientHost(Form* form, QWidget* parent) : qt::AlignHost(parent), form_(form) {}
    void forget() { form_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        qt::AlignHost::paintEvent(event);
        if (form_ && form_->onPaint)
            form_->fire(form_->onPaint);
    }

private:
    Form* form_;
};

// The client area of a multiple-document frame is covered by the area that
// holds the child windows, so the toolkit never paints the host: the frame's
// paint handler follows the paints of that area instead.
class MdiPaintFilter : public QObject {
public:
    MdiPaintFilter(Form* form, QObject* parent) : QObject(parent), form_(form) {}
    void forget() { form_ = nullptr; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (form_ && event->type() == QEvent::Paint && form_->onPaint)
            form_->fire(form_->onPaint);
        return QObject::eventFilter(watched, event);
    }

private:
    Form* form_;
};

// Runs `placed` once, when the window system has put the window on the
// screen: the window is framed then, and where its client area lies is the
// window system's word. With `leaveFirst` the window's exposure is still
// the one of an earlier showing, whose end the program has not heard of
// yet: it comes onto the screen for this showing only after it has left it.
class PlacedOnScreen : public QObject {
public:
    PlacedOnScreen(QObject* owner, QWindow* window, bool leaveFirst, std::function<void()> placed)
        : QObject(owner), leaveFirst_(leaveFirst), placed_(std::move(placed))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && !window->isExposed())
            leaveFirst_ = false;
        if (event->type() == QEvent::Expose && window->isExposed() && !leaveFirst_ && placed_) {
            window->removeEventFilter(this);
            const std::function<void()> placed = std::move(placed_);
            placed_ = nullptr;
            deleteLater();
            placed();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool leaveFirst_;
    std::function<void()> placed_;
};

// Activates a window once the window system has put it on the screen, and
// only if it is still shown then. Asked to activate a window it has not mapped
// yet, the toolkit holds the request and carries it out when the map arrives,
// even when the window was hidden in between (a window shown once to set it
// up); the hidden window would then take the keyboard while the main window
// keeps the system's focus, and no click on the main window would give the
// keys back.
class ActivateWhenExposed : public QObject {
public:
    ActivateWhenExposed(QWidget* widget, QWindow* window) : QObject(window), widget_(widget)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Hide) {
            done(window);
        } else if (event->type() == QEvent::Expose && window->isExposed()) {
            if (widget_ && widget_->isVisible())
                widget_->activateWindow();
            done(window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Out of the window's children at once, so that showing the window again
    // before this goes waits anew.
    void done(QWindow* window)
    {
        window->removeEventFilter(this);
        setParent(nullptr);
        deleteLater();
    }

    QPointer<QWidget> widget_;
};

// The window itself: menu bar over the client area, and the window events.
class FormWidget : public QWidget {
public:
    FormWidget(Form* form, Qt::WindowFlags flags) : QWidget(nullptr, flags), form_(form)
    {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(0);
    }

    void setMenuBar(QMenuBar* bar) { layout_->setMenuBar(bar); }
    // The window has just been placed and shown: once the window system has
    // put it on the screen, the form hears of it (`leaveFirst`: after it
    // has left the screen it was still on for the program).
    void awaitPlacement(bool leaveFirst)
    {
        delete placedWatch_;
        if (QWindow* window = windowHandle())
            placedWatch_ = new PlacedOnScreen(this, window, leaveFirst, [this] {
                if (form_)
                    form_->settleOnScreen();
            });
    }
    // Activates the window as soon as the window system has put it on the
    // screen; asked again while that wait goes on, it keeps the one wait.
    void activateWhenExposed(QWidget* widget, QWindow* window)
    {
        if (!activateWatch_ || activateWatch_->parent() != window)
            activateWatch_ = new ActivateWhenExposed(widget, window);
    }
    QVBoxLayout* layout() const { return layout_; }
    // The form is going: the events of the widgets' own teardown (a child
    // window hidden as its frame goes) reach none of its handlers.
    void forget() { form_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!form_ || form_->handleClose())
            event->accept();
        else
            event->ignore();
    }

    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (form_ && form_->onShow && !form_->showingAgain_)
            form_->fire(form_->onShow);
    }

    void hideEvent(QHideEvent* event) override
    {
        if (!form_ || form_->showingAgain_) {
            QWidget::hideEvent(event);
            return;
        }
        // Where the user left a tool window, it opens again.
        if (form_->kind_ == FormKind::ToolWindow && isWindow() && !event->spontaneous())
            form_->placement_ = form_->currentPlacement();
        if (isWindow() && !event->spontaneous())
            form_->endSettling();
        QWidget::hideEvent(event);
        if (form_->onHide)
            form_->fire(form_->onHide);
    }

    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        if (form_ && isWindow() && event->spontaneous())
            form_->movedBySystem();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (form_ && form_->onResize)
            form_->fire(form_->onResize);
    }

    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && form_ && form_->onActivate)
            form_->fire(form_->onActivate);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (form_ && form_->keyPreview) {
            int key = qt::virtualKey(event->key());
            if (form_->onKeyDown && key != 0)
                form_->fire([&] { form_->onKeyDown(key, qt::shiftState(event->modifiers(), {})); });
            char ch = qt::keyChar(event->key(), event->modifiers(), event->text());
            if (form_->onKeyPress && ch != 0)
                form_->fire([&] { form_->onKeyPress(ch); });
        }
        // Keys reach the window itself only when the control with the focus
        // left them alone.
        if (form_ && form_->runningModally_ && form_->escapeCancels && event->key() == Qt::Key_Escape
            && event->modifiers() == Qt::NoModifier) {
            form_->setModalResult(ModalResult::Cancel);
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    Form* form_;
    QVBoxLayout* layout_;
    QPointer<PlacedOnScreen> placedWatch_;
    // Held here rather than looked for among the window's children: the
    // window has children of its own, and without the toolkit's type
    // information a search by type would take any of them for the wait.
    QPointer<ActivateWhenExposed> activateWatch_;
};

namespace {

Qt::WindowFlags flagsFor(FormKind kind)
{
    switch (kind) {
    case FormKind::ToolWindow: return Qt::Tool | Qt::WindowStaysOnTopHint;
    case FormKind::Dialog: return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
    case FormKind::Borderless: return Qt::Tool | Qt::FramelessWindowHint;
    case FormKind::Captionless: return Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    case FormKind::MdiChild: return Qt::Widget;
    default: return Qt::Window;
    }
}

QWidget* mainWindowWidget()
{
    const Application* app = Application::Instance();
    const Form* main = app ? app->mainForm() : nullptr;
    return main ? main->widget() : nullptr;
}

} // namespace

Form::Form(FormKind kind) : Control(nullptr), kind_(kind)
{
    frame_ = new FormWidget(this, flagsFor(kind));
    client_ = new FormClientHost(this, frame_);
    frame_->layout()->addWidget(client_);
    QWidget* outer = frame_;
    if (kind == FormKind::MdiFrame) {
        mdiArea_ = new QMdiArea(client_);
        mdiArea_->setProperty(qt::kAlignProperty, static_cast<int>(Align::Client));
        mdiPaint_ = new MdiPaintFilter(this, mdiArea_);
        mdiArea_->viewport()->installEventFilter(mdiPaint_);
    } else if (kind == FormKind::MdiChild) {
        const Application* app = Application::Instance();
        Form* main = app ? app->mainForm() : nullptr;
        auto* sub = new QMdiSubWindow(nullptr, Qt::Tool);
        sub->setWidget(frame_);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        if (main && main->mdiArea())
            main->mdiArea()->addSubWindow(sub);
        outer = sub;
    } else if (QWidget* mainWidget = mainWindowWidget();
               mainWidget && (kind == FormKind::ToolWindow || kind == FormKind::Borderless)) {
        // Kept above the main window and hidden with it.
        frame_->setParent(mainWidget, frame_->windowFlags());
    }
    color_ = colors::BtnFace;
    attach(outer);
    // An explicit size, so that the toolkit does not shrink a window whose
    // children are placed by hand to its layout's size hint (nothing).
    outer->resize(640, 480);
    outer->hide();
}

Form::~Form()
{
    if (modalLoop_)
        modalLoop_->quit();
    // The widgets outlive this part of the window (the control deletes them),
    // and deleting them sends events; those must not reach a half-destroyed
    // form. (Where the toolkit deleted them already, with the frame that held
    // a child window, the control has let go of them.)
    if (widget_) {
        frame_->forget();
        client_->forget();
        if (mdiPaint_)
            mdiPaint_->forget();
    }
}

void Form::Free(Form* form)
{
    if (!form)
        return;
    form->runDestroyOnce();
    delete form;
}

void Form::runDestroyOnce()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (onDestroy)
        fire(onDestroy);
}

void Form::runCreate()
{
    if (onCreate)
        fire(onCreate);
}

QWidget* Form::childHost() const { return client_; }
QWidget* Form::eventWidget() const { return client_; }

void Form::applyFont()
{
    Control::applyFont();
}

void Form::setCaption(const std::string& caption)
{
    frame_->setWindowTitle(qt::toQ(caption));
    if (widget_ != frame_ && widget_)
        widget_->setWindowTitle(qt::toQ(caption));
}

std::string Form::caption() const { return qt::fromQ(frame_->windowTitle()); }

QWidget* Form::mainClient() const
{
    const Application* app = Application::Instance();
    const Form* main = app ? app->mainForm() : nullptr;
    if (!main || main == this || !widget_ || !widget_->isWindow())
        return nullptr;
    return main->childHost();
}

Point Form::clientOrigin() const
{
    const QPoint p = client_->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
}

Rect Form::bounds() const
{
    Rect r = Control::bounds();
    if (kind_ == FormKind::ToolWindow && widget_ && widget_->isWindow()) {
        // Hidden, the window is where it is to open.
        const Point p = widget_->isVisible() ? currentPlacement() : placement_;
        r.left = p.x;
        r.top = p.y;
    }
    return r;
}

Rect Form::frameBounds() const
{
    Rect r = bounds();
    if (widget_ && widget_->isWindow() && widget_->isVisible()) {
        const QRect frame = widget_->frameGeometry();
        r.width = std::max(r.width, frame.width());
        r.height = std::max(r.height, frame.height());
    }
    return r;
}

namespace {

// The frame a window manager last drew around a window of each kind.
std::map<FormKind, Margins>& framesDrawn()
{
    static std::map<FormKind, Margins> frames;
    return frames;
}

Margins marginsOf(const QWidget* w)
{
    if (!w || !w->isWindow() || !w->isVisible())
        return {};
    const QRect frame = w->frameGeometry(), client = w->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace

Margins Form::frameMargins() const
{
    const Margins own = marginsOf(widget_);
    if (own != Margins{})
        return own;
    if (const auto drawn = framesDrawn().find(kind_); drawn != framesDrawn().end() && widget_ && widget_->isWindow())
        return drawn->second;
    const Application* app = Application::Instance();
    const Form* main = app ? app->mainForm() : nullptr;
    if (!main || main == this || !widget_ || !widget_->isWindow())
        return own;
    return marginsOf(main->widget_);
}

Rect Form::openingArea() const
{
    Rect area = Application::AvailableScreenArea();
    const QWidget* host = mainClient();
    if (host && host->isVisible() && kind_ != FormKind::Borderless && kind_ != FormKind::Captionless) {
        const int clientTop = host->mapToGlobal(QPoint(0, 0)).y();
        if (clientTop > area.top) {
            area.height = std::max(0, area.bottom() - clientTop);
            area.top = clientTop;
        }
    }
    return area;
}

Point Form::currentPlacement() const
{
    // A window that has not come onto the screen since it was placed (shown
    // to the program only, or its map request lost) has no other place than
    // the one it keeps; nor has one still where it was put.
    if (!placedClient_)
        return placement_;
    const QPoint moved = widget_->geometry().topLeft() - QPoint(placedClient_->x, placedClient_->y);
    if (moved.isNull())
        return placement_;
    // Moved by the user: the frame went as far as its client area did.
    return {placedAt_.x + moved.x(), placedAt_.y + moved.y()};
}

void Form::setBounds(int left, int top, int width, int height)
{
    if (!widget_)
        return;
    if (kind_ == FormKind::Dialog)
        widget_->setFixedSize(std::max(0, width), std::max(0, height));
    if (kind_ == FormKind::ToolWindow && widget_->isWindow()) {
        placement_ = {left, top};
        widget_->resize(std::max(0, width), std::max(0, height));
        if (widget_->isVisible())
            placeBeforeShowing();
    } else {
        widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
    }
    // A hidden window lays out only when shown; place the client area now so
    // that its size is right at once.
    if (widget_ == frame_ && !frame_->isVisible())
        frame_->layout()->setGeometry(QRect(QPoint(0, 0), frame_->size()));
}

void Form::setClientSize(int width, int height)
{
    const QWidget* menu = frame_->layout()->menuBar();
    const int menuHeight = menu ? menu->sizeHint().height() : 0;
    const int extraW = widget_->width() - client_->width();
    const int extraH = widget_->height() - client_->height() - menuHeight;
    // Children of a sub-window frame add the frame's border; a plain window adds nothing.
    const int outerW = width + (widget_ == frame_ ? 0 : std::max(0, extraW));
    const int outerH = height + menuHeight + (widget_ == frame_ ? 0 : std::max(0, extraH));
    if (widget_->isWindow() && kind_ != FormKind::ToolWindow && !widget_->testAttribute(Qt::WA_Moved)) {
        // Sizing a window that was never placed leaves it unplaced, so that
        // it still opens centred over the main window.
        if (kind_ == FormKind::Dialog)
            widget_->setFixedSize(std::max(0, outerW), std::max(0, outerH));
        else
            widget_->resize(std::max(0, outerW), std::max(0, outerH));
        if (!frame_->isVisible())
            frame_->layout()->setGeometry(QRect(QPoint(0, 0), frame_->size()));
    } else {
        const Rect r = bounds();
        setBounds(r.left, r.top, outerW, outerH);
    }
    frame_->layout()->activate();
}

void Form::setClientWidth(int width) { setClientSize(width, clientHeight()); }
void Form::setClientHeight(int height) { setClientSize(clientWidth(), height); }

void Form::setWidthConstraints(int minWidth, int maxWidth)
{
    if (!widget_)
        return;
    widget_->setMinimumWidth(std::max(0, minWidth));
    widget_->setMaximumWidth(std::max(std::max(0, minWidth), maxWidth));
}

void Form::setWindowState(WindowState state)
{
    if (!widget_)
        return;
    Qt::WindowStates s = Qt::WindowNoState;
    if (state == WindowState::Minimized)
        s = Qt::WindowMinimized;
    else if (state == WindowState::Maximized)
        s = Qt::WindowMaximized;
    widget_->setWindowState(s);
}

WindowState Form::windowState() const
{
    if (!widget_)
        return WindowState::Normal;
    const Qt::WindowStates s = widget_->windowState();
    if (s.testFlag(Qt::WindowMinimized))
        return WindowState::Minimized;
    if (s.testFlag(Qt::WindowMaximized))
        return WindowState::Maximized;
    return WindowState::Normal;
}

void Form::setStayOnTop(bool onTop)
{
    const bool shown = visible();
    frame_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown)
        frame_->show();
}

void Form::setShowWithoutActivating(bool quiet)
{
    showQuietly_ = quiet;
    frame_->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    if (widget_)
        widget_->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}

void Form::centerOnScreen()
{
    const Rect r = bounds();
    QPoint place((Application::ScreenWidth() - r.width) / 2, (Application::ScreenHeight() - r.height) / 2);
    // A tool window's place counts from the main window's client area.
    if (kind_ == FormKind::ToolWindow && widget_ && widget_->isWindow())
        if (const QWidget* host = mainClient())
            place -= host->mapToGlobal(QPoint(0, 0));
    setBounds(place.x(), place.y(), r.width, r.height);
}

void Form::placeAt(Point screen)
{
    if (!widget_)
        return;
    const Rect r = bounds();
    if (kind_ == FormKind::ToolWindow && widget_->isWindow()) {
        const QWidget* host = mainClient();
        const QPoint origin = host ? host->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
        setBounds(screen.x - origin.x(), screen.y - origin.y(), r.width, r.height);
    } else {
        // Other windows keep their client area's place, inside the frame.
        const Margins frame = widget_->isWindow() ? frameMargins() : Margins{};
        setBounds(screen.x + frame.left, screen.y + frame.top, r.width, r.height);
    }
}

void Form::setMenu(MainMenu* menu)
{
    frame_->setMenuBar(menu ? menu->menuBar() : nullptr);
}

void Form::placeBeforeShowing()
{
    // No window opens over the main window's menu bar: the frame's top,
    // caption included, goes no higher than the main window's client area,
    // unless that would leave the window partly off the screen.
    QWidget* host = mainClient();
    const bool framed = kind_ != FormKind::Borderless && kind_ != FormKind::Captionless;
    const int top = host && host->isVisible() && framed ? host->mapToGlobal(QPoint(0, 0)).y()
                                                        : std::numeric_limits<int>::min();
    // Before the window manager has framed the window its frame is the one
    // it last drew around a window of this kind, or the main window's.
    const Margins frame = framed ? frameMargins() : Margins{};
    const QPoint origin = host ? host->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    QPoint place; // the frame's top-left corner
    bool byClient = false;
    if (kind_ == FormKind::ToolWindow) {
        place = origin + QPoint(placement_.x, placement_.y);
    } else if (host && !widget_->testAttribute(Qt::WA_Moved)
               && (kind_ == FormKind::Dialog || kind_ == FormKind::Normal)) {
        const QRect area(host->mapToGlobal(QPoint(0, 0)), host->size());
        place = area.center() - QPoint(widget_->width() / 2, widget_->height() / 2);
    } else {
        // Placed by its client area, which the frame goes around.
        place = widget_->geometry().topLeft() - QPoint(frame.left, frame.top);
        byClient = true;
    }
    place.setY(std::max(place.y(), top));
    const Rect kept = Application::KeepOnScreen({place.x(), place.y(), widget_->width() + frame.left + frame.right,
                                                 widget_->height() + frame.top + frame.bottom});
    // Always put by its client area, inside the frame as far as it is known:
    // window managers differ on where a frame asked for by its corner goes
    // (some put the client area there on a window's first showing), and the
    // frame's corner is made right once the frame drawn is known.
    widget_->setGeometry(QRect(QPoint(kept.left + frame.left, kept.top + frame.top), widget_->size()));
    placedAt_ = {kept.left - origin.x(), kept.top - origin.y()};
    placedOrigin_ = {origin.x(), origin.y()};
    wantedFrame_.reset();
    if (!byClient)
        wantedFrame_ = Point{place.x(), place.y()};
    placedClient_.reset();
    // Placed again while on the screen: the window system keeps it where the
    // toolkit has just put it.
    const QWindow* window = widget_->windowHandle();
    if (widget_->isVisible() && window && window->isExposed()) {
        placedClient_ = Point{widget_->geometry().x(), widget_->geometry().y()};
        beginSettling();
    }
}

void Form::movedBySystem()
{
    // A window manager may still place a window it has just put on the
    // screen (its answers to what the toolkit asked before it was framed):
    // no user moves a window within that moment.
    if (placedClient_ && placing_) {
        // The frame may only now be known as it is.
        putFrameInPlace();
        placedClient_ = Point{widget_->geometry().x(), widget_->geometry().y()};
    }
}

void Form::settleOnScreen()
{
    if (!widget_ || !widget_->isVisible() || widget_->testAttribute(Qt::WA_DontShowOnScreen))
        return;
    putFrameInPlace();
    placedClient_ = Point{widget_->geometry().x(), widget_->geometry().y()};
    beginSettling();
}

void Form::beginSettling()
{
    placing_ = true;
    ++placingRound_;
    settlingAsked_ = false;
    settledAt_ = std::chrono::steady_clock::now();
    // The window manager may yet draw another frame, or write its widths
    // late, without moving the window: the frame is looked at again until
    // the window is the user's.
    if (!settleTimer_) {
        settleTimer_ = new QTimer(widget_);
        settleTimer_->setInterval(kSettlingLook);
        QObject::connect(settleTimer_, &QTimer::timeout, widget_, [this] { lookWhileSettling(); });
    }
    settleTimer_->start();
}

void Form::lookWhileSettling()
{
    if (!widget_->isVisible() || !placedClient_) {
        endSettling();
        return;
    }
    // Looked at on every look, the last included: a program kept from
    // running for a while still sees a frame drawn meanwhile.
    movedBySystem();
    const auto settling = std::chrono::steady_clock::now() - settledAt_;
    if (settling >= kSettlingLongest) {
        endSettling();
        return;
    }
    if (settlingAsked_ || settling < kSettling)
        return;
    // A window manager on a busy machine may answer what it was asked in
    // that moment (the window's place, its frame) only now: the window is
    // its to place until it has answered everything asked before.
    settlingAsked_ = true;
    const int round = placingRound_;
    if (!settlingAnswer_)
        settlingAnswer_ = std::make_unique<QObject>();
    WindowManager::AfterWindowSystem(settlingAnswer_.get(), [this, round] {
        if (round != placingRound_ || !placing_)
            return;
        movedBySystem();
        endSettling();
    });
}

void Form::endSettling()
{
    placing_ = false;
    ++placingRound_;
    if (settleTimer_)
        settleTimer_->stop();
}

bool Form::beingPlaced() const { return placing_ && widget_ && widget_->isVisible(); }

void Form::putFrameInPlace()
{
    // Framed now: with the frame the window manager gave it, which may not
    // be the one the window was placed with, its frame goes where it was to
    // open, wholly on the screen. The frame is the one the window manager
    // says it drew now; the toolkit may still hold widths it learnt before.
    const QRect client = widget_->geometry();
    QRect outer = widget_->frameGeometry();
    if (const std::optional<Margins> frame = WindowManager::FrameExtents(widget_->windowHandle())) {
        outer = client.adjusted(-frame->left, -frame->top, frame->right, frame->bottom);
        framesDrawn()[kind_] = *frame;
    }
    const QPoint from = wantedFrame_ ? QPoint(wantedFrame_->x, wantedFrame_->y) : outer.topLeft();
    const Rect kept = Application::KeepOnScreen({from.x(), from.y(), outer.width(), outer.height()});
    if (kept.left != outer.x() || kept.top != outer.y()) {
        // Moved by its client area: where a window manager puts a frame
        // asked for by its corner differs among them by a border's width.
        widget_->setGeometry(client.translated(kept.left - outer.x(), kept.top - outer.y()));
        if (wantedFrame_) {
            placedAt_ = {kept.left - placedOrigin_.x, kept.top - placedOrigin_.y};
        } else {
            placedAt_.x += kept.left - outer.x();
            placedAt_.y += kept.top - outer.y();
        }
    }
}

void Form::showForm()
{
    if (!widget_)
        return;
    const bool opening = !widget_->isVisible();
    // A window hidden a moment ago is still on the screen for the program
    // until the window system's word that it left comes in: its exposure
    // then is the earlier showing's.
    const QWindow* shownBefore = widget_->windowHandle();
    const bool stillOnScreen = opening && shownBefore && shownBefore->isExposed();
    if (opening && widget_->isWindow() && kind_ != FormKind::MdiFrame)
        placeBeforeShowing();
    if (kind_ == FormKind::MdiFrame && !widget_->isVisible()) {
        // Without a window manager a request to maximise does nothing; the
        // frame's own size is then the one it keeps, so that size is the
        // screen's available area, as maximised.
        if (!widget_->testAttribute(Qt::WA_Moved)) {
            const Rect area = Application::AvailableScreenArea();
            widget_->setGeometry(area.left, area.top, area.width, area.height);
        }
        widget_->showMaximized();
    } else {
        // A window hidden a moment ago may still be on its way off the screen.
        if (opening && widget_->isWindow() && widget_->windowHandle())
            WindowManager::AwaitWithdrawal(widget_->windowHandle());
        // Opened while a modal window runs: it takes input as that window does.
        const ModalRuns::Showing showing(opening ? widget_ : nullptr);
        widget_->show();
    }
    if (widget_ != frame_)
        frame_->show();
    if (opening && widget_ == frame_ && widget_->isWindow() && kind_ != FormKind::MdiFrame) {
        placing_ = true;
        ++placingRound_;
        QWindow* window = widget_->windowHandle();
        if (window && window->isExposed() && !stillOnScreen)
            settleOnScreen();
        else
            frame_->awaitPlacement(stillOnScreen);
    }
    bringToFront();
}


void Form::showAgain()
{
    if (!widget_ || !widget_->isVisible())
        return;
    {
        const QScopedValueRollback again(showingAgain_, true);
        widget_->hide();
        if (QWindow* window = widget_->windowHandle())
            WindowManager::AwaitWithdrawal(window);
        widget_->show();
    }
    bringToFront();
}

void Form::hideForm()
{
    if (widget_)
        widget_->hide();
}

void Form::runShownOffScreen(const std::function<void()>& work)
{
    if (!widget_ || widget_->isVisible() || !widget_->isWindow()) {
        work();
        return;
    }
    QWidget* widget = widget_;
    const auto offScreen = qScopeGuard([widget] {
        widget->hide();
        widget->setAttribute(Qt::WA_DontShowOnScreen, false);
    });
    widget_->setAttribute(Qt::WA_DontShowOnScreen, true);
    if (kind_ != FormKind::MdiFrame)
        placeBeforeShowing();
    widget_->show();
    work();
}

void Form::embedIn(Form* host)
{
    if (!host || widget_ != frame_)
        return;
    frame_->setParent(host->childHost(), Qt::Widget);
    parent_ = host;
}

void Form::bringToFront()
{
    if (!widget_)
        return;
    widget_->raise();
    if (!widget_->isWindow() || showQuietly_ || !widget_->isVisible())
        return;
    QWindow* window = widget_->windowHandle();
    if (!window || window->isExposed())
        widget_->activateWindow();
    else
        frame_->activateWhenExposed(widget_, window);
}

bool Form::handleClose()
{
    bool canClose = true;
    if (onCloseQuery)
        fire([&] { onCloseQuery(canClose); });
    if (!canClose)
        return false;
    CloseAction action = kind_ == FormKind::MdiChild ? CloseAction::Minimize : CloseAction::Hide;
    if (onClose)
        fire([&] { onClose(action); });
    if (modalLoop_) {
        if (modalResult_ == ModalResult::None)
            modalResult_ = ModalResult::Cancel;
        modalLoop_->quit();
    }
    switch (action) {
    case CloseAction::None:
        return false;
    case CloseAction::Minimize:
        setWindowState(WindowState::Minimized);
        return false;
    case CloseAction::Free: {
        // The window is in the middle of its own close event: free it once
        // the event is over, unless its owner freed it first.
        QPointer<QWidget> alive(widget_);
        QTimer::singleShot(0, QCoreApplication::instance(), [this, alive] {
            if (alive)
                Form::Free(this);
        });
        break;
    }
    default:
        break;
    }
    if (Application* app = Application::Instance(); app && app->mainForm() == this)
        app->terminate();
    return true;
}

bool Form::close()
{
    if (!widget_)
        return false;
    if (!visible()) {
        // A hidden window is closed by running the close handlers alone.
        return handleClose();
    }
    return widget_->close();
}

void Form::setModalResult(ModalResult result)
{
    modalResult_ = result;
    if (result == ModalResult::None || !modalLoop_)
        return;
    bool canClose = true;
    if (onCloseQuery)
        fire([&] { onCloseQuery(canClose); });
    if (!canClose) {
        modalResult_ = ModalResult::None;
        return;
    }
    CloseAction action = CloseAction::Hide;
    if (onClose)
        fire([&] { onClose(action); });
    modalLoop_->quit();
}

ModalResult Form::showModal()
{
    modalResult_ = ModalResult::None;
    const QScopedValueRollback running(runningModally_, true);
    if (DialogResponder::Active() || Dialogs::StrictHeadless()) {
        // Headless: the script stands in for the user.
        DialogResponder::Shown shown{DialogResponder::Kind::Modal, caption(), name};
        std::optional<DialogResponder::Answer> answer;
        if (DialogResponder* r = DialogResponder::Active())
            answer = r->take(shown);
        else
            DialogResponder::ReportFailure("modal form without a responder: " + name);
        if (onShow)
            fire(onShow);
        ModalResult result = ModalResult::Cancel;
        if (answer && answer->script) {
            result = answer->script(*this);
            if (result == ModalResult::None)
                result = modalResult_ == ModalResult::None ? ModalResult::Cancel : modalResult_;
        }
        modalResult_ = result;
        if (onHide)
            fire(onHide);
        return result;
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    {
        const ModalRun run(widget_, [this] { showAgain(); });
        showForm();
        loop.exec();
        modalLoop_ = nullptr;
    }
    if (modalResult_ == ModalResult::None)
        modalResult_ = ModalResult::Cancel;
    return modalResult_;
}

void Form::processPendingRepaints()
{
    if (!widget_)
        return;
    QWidget* top = widget_->window();
    QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
    top->repaint();
}

} // namespace platform
