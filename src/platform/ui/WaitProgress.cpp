#include "platform/ui/WaitProgress.h"

#include "platform/sys/BusyWait.h"
#include "platform/ui/Application.h"
#include "platform/ui/ModalRuns.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WindowManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

// The user's hand on the program: what the window system sends of it.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close: return true;
    default: return false;
    }
}

// A size in bytes as a person reads it.
std::string sizeText(std::uint64_t bytes)
{
    char text[32];
    if (bytes < 10'000'000)
        std::snprintf(text, sizeof text, "%llu KB", static_cast<unsigned long long>((bytes + 500) / 1000));
    else
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

} // namespace

// Drops the user's input to every window but the wait's own. A shortcut
// is dropped where its owner lies outside the wait's window (a menu's
// command of the window the user worked in); a close is refused, as the
// toolkit refuses the close of a window a modal window blocks.
class WaitProgress::OthersInputDropped : public QObject {
public:
    explicit OthersInputDropped(WaitProgress& wait) : wait_(wait) { QCoreApplication::instance()->installEventFilter(this); }
    ~OthersInputDropped() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
    OthersInputDropped(const OthersInputDropped&) = delete;
    OthersInputDropped& operator=(const OthersInputDropped&) = delete;

    bool eventFilter(QObject* to, QEvent* event) override
    {
        const bool shortcut = event->type() == QEvent::Shortcut || event->type() == QEvent::ShortcutOverride;
        if (!isUserInput(event->type()) || (!event->spontaneous() && !shortcut) || ofTheWait(to))
            return false;
        event->ignore();
        return true;
    }

private:
    bool ofTheWait(QObject* to) const
    {
        const QProgressDialog* dialog = wait_.dialog_.data();
        if (!dialog)
            return false;
        if (const auto* window = qobject_cast<const QWindow*>(to))
            return window == dialog->windowHandle();
        for (const QObject* o = to; o; o = o->parent())
            if (o == dialog)
                return true;
        return false;
    }

    WaitProgress& wait_;
};

WaitProgress::WaitProgress(const std::string& what)
    : what_(what), shownName_(what), begunMs_(MillisecondsNow()), gate_(std::make_unique<OthersInputDropped>(*this))
{
}

WaitProgress::~WaitProgress()
{
    close();
    gate_.reset();
}

void WaitProgress::close()
{
    if (closed_)
        return;
    closed_ = true;
    // What the window system had sent up to the end is dropped too, input
    // the toolkit holds back included: held, it would act on the windows as
    // the wait has left them.
    WindowManager::TakeEventsUntilDrawn();
    run_.reset();
    delete dialog_.data();
    // A close the user asks of the window manager during the wait (its
    // button or key on a window's frame) reaches the program only when the
    // window manager has run and passed it on, which on a busy machine may
    // come after the wait's last events from the X server: it is dropped
    // all the same, while a close the user asks once the wait is over acts.
    WindowManager::DropClosesAskedBeforeNow();
}

void WaitProgress::outcomeTaken()
{
    close();
    if (!QCoreApplication::instance())
        return;
    // The windows show what the wait brought before the user's hand
    // reaches them again; what the user gave while they did not yet is
    // dropped, up to what the window system had sent once it had drawn
    // them.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    WindowManager::TakeEventsUntilDrawn();
}

void WaitProgress::progress(std::uint64_t done, std::uint64_t total)
{
    if (done == done_ && total == total_)
        return;
    done_ = done;
    total_ = total;
    shownChanged_ = true;
}

void WaitProgress::serve()
{
    if (!dialog_ && !cancelled_ && MillisecondsNow() - begunMs_ >= kShowAfterMs)
        show();
    update();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
}

void WaitProgress::show()
{
    auto* dialog = new QProgressDialog(ModalRuns::Opener());
    dialog_ = dialog;
    if (Application* app = Application::Instance(); app && !app->title().empty())
        dialog->setWindowTitle(qt::toQ(app->title()));
    // The bar is moved here and nowhere else: the dialog's own setValue
    // would run the event loop with timers, and its own timing would show
    // or hide it.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    auto* bar = new QProgressBar(dialog);
    bar_ = bar;
    dialog->setBar(bar);
    label_ = dialog->findChild<QLabel*>(); // its own, which the name is measured in
    dialog->setMinimumWidth(360);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [this] { cancelled_ = true; });
    QObject::connect(dialog, &QDialog::rejected, dialog, [this] { cancelled_ = true; });
    update();
    fitName();
    // Its size is the one it first takes: the amounts that come later fit
    // in it (the dialog would grow for a wider text and move Cancel).
    dialog->setFixedSize(dialog->sizeHint().expandedTo(dialog->minimumSize()));
    run_ = std::make_unique<ModalRun>(dialog, [this] {
        if (!dialog_ || !dialog_->isVisible())
            return;
        dialog_->hide();
        if (QWindow* window = dialog_->windowHandle())
            WindowManager::AwaitWithdrawal(window);
        if (dialog_)
            dialog_->show();
    });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // An arrow beside the hourglass: the window takes a click.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
}

// The window keeps the size it first takes, so a name wider than the
// screen would put Cancel beyond its edge for good. Such a name is
// shortened in its middle: its start and its kind, which tell the user
// the file, stay. The room is that of the screen the window opens on
// (its opener's), less the window manager's frame and a little air.
void WaitProgress::fitName()
{
    constexpr int kScreenMargin = 48;
    const QWidget* opener = dialog_ ? dialog_->parentWidget() : nullptr;
    const QScreen* screen = opener ? opener->screen() : dialog_ ? dialog_->screen() : nullptr;
    if (!dialog_ || !label_ || !screen)
        return;
    const int room = screen->availableGeometry().width() - kScreenMargin;
    dialog_->setMinimumWidth(std::min(dialog_->minimumWidth(), room));
    const QString name = qt::toQ(what_);
    const QFontMetrics metrics = label_->fontMetrics();
    // The label's measure of a line may pass its text's advance by a pixel
    // or two: shortened again until the window fits.
    int width = metrics.horizontalAdvance(name);
    for (int over = dialog_->sizeHint().width() - room; over > 0 && width > 0;
         over = dialog_->sizeHint().width() - room) {
        width = std::max(0, width - over);
        shownName_ = qt::fromQ(metrics.elidedText(name, Qt::ElideMiddle, width));
        shownChanged_ = true;
        update();
    }
}

void WaitProgress::update()
{
    if (!dialog_ || !bar_ || !shownChanged_)
        return;
    shownChanged_ = false;
    std::string label = shownName_;
    // The amounts' line is there from the start, blank while the file is
    // not measured, so that the window never grows under the user's
    // pointer on its way to Cancel.
    label += "\n";
    if (total_ > 0) {
        label += sizeText(done_) + " / " + sizeText(total_);
        bar_->setRange(0, 1000);
        bar_->setValue(static_cast<int>(done_ >= total_ ? 1000 : done_ * 1000 / total_));
    } else {
        // Not measured yet: a bar that tells only that the wait goes on.
        label += "\xc2\xa0";
        bar_->setRange(0, 0);
    }
    dialog_->setLabelText(qt::toQ(label));
}

} // namespace platform
