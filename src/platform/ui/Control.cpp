/*
 * Implements the Control base. attach binds one widget, installs a ControlEventFilter on the event
 * widget and copies the parent's font. Most setters forward to the widget and do nothing while
 * none is attached. The simulate methods build toolkit events and send them straight to the event
 * widget, except the system clicks, which enter through the toolkit's window-level input with
 * their own advancing clock. setBounds, setAlign and setVisible re-run LayoutAlignedChildren on
 * the parent widget, which places aligned siblings from the edges inward.
 */
#include "platform/ui/Control.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/Form.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/QtBridge.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWindow>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QVariant>
#include <QWheelEvent>

namespace platform {

Control::Control(Control* parent) : parent_(parent) {}

Control::~Control()
{
    ControlEventFilter::Forget(this);
    if (widget_) {
        // The filter comes off before the widget is deleted, so events sent during deletion do not
        // reach a control that is being destroyed.
        eventWidget()->removeEventFilter(filter_.get());
        QWidget* w = widget_;
        // widget_ is cleared before the delete, so any code reached during the deletion sees no
        // widget.
        widget_ = nullptr;
        if (ownsWidget_)
            delete w;
    }
}

void Control::attach(QWidget* widget)
{
    widget_ = widget;
    if (parent_) {
        // A child added to a parent that is already shown stays hidden until it is shown itself.
        widget->setParent(parent_->childHost());
        widget->show();
    }
    // The filter watches eventWidget(), which a subclass may point at a part of the widget rather
    // than widget_ itself.
    filter_ = std::make_unique<ControlEventFilter>(this);
    watchMouse(eventWidget());
    if (parent_)
        font_ = parent_->font_;
    applyFont();
}

void Control::watchMouse(QWidget* part)
{
    part->installEventFilter(filter_.get());
    part->setMouseTracking(true);
}

Form* Control::form() const
{
    // The walk starts at this control, so a form returns itself.
    for (const Control* c = this; c; c = c->parent_)
        if (auto* f = dynamic_cast<const Form*>(c))
            return const_cast<Form*>(f);
    return nullptr;
}

bool Control::fire(const std::function<void()>& handler) const
{
    const Form* f = form();
    // Errors are reported under the form's name; a control with no form uses its own name.
    return RunGuarded(f ? f->name : name, handler);
}

void Control::simulateClick(int x, int y, MouseButton button)
{
    if (!widget_)
        return;
    // Any button other than Right or Middle is sent as Left.
    const Qt::MouseButton b = button == MouseButton::Right ? Qt::RightButton
                              : button == MouseButton::Middle ? Qt::MiddleButton
                                                              : Qt::LeftButton;
    QWidget* target = eventWidget();
    const QPointF local(x, y);
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, b, b, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, b, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

void Control::simulateDoubleClick(int x, int y)
{
    if (!widget_)
        return;
    QWidget* target = eventWidget();
    const QPointF local(x, y);
    const QPointF global = target->mapToGlobal(local);
    // As the toolkit delivers one: press, release, double click, release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // The held buttons are Left during the press and the double click, and none after each
        // release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }
}

} // namespace platform

// The toolkit's entry for input from the window system, exported for its test
// library; the clicks below take it so that they meet what a user's clicks meet.
void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                         Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace platform {

namespace {

// The window system's clock for the clicks sent: apart clicks lie further
// apart than a double click's interval.
int systemClock = 1000;

void sendSystemClicks(QWidget* target, int x, int y, int clicks)
{
    QWidget* top = target ? target->window() : nullptr;
    QWindow* window = top ? top->windowHandle() : nullptr;
    // A widget whose top-level window has no native window yet, for example one never shown, gets
    // nothing.
    if (!window)
        return;
    // The toolkit's entry takes points relative to the top-level window, so the point is mapped
    // from the control to that window.
    const QPointF local = target->mapTo(top, QPointF(x, y));
    const QPointF global = target->mapToGlobal(QPointF(x, y));
    // Example: with a 400 ms interval the clock jumps 1400 past the last event, then each press
    // and release adds 1. Separate calls never join into a double click, while the two presses of
    // one double click lie 2 ms apart.
    systemClock += QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1000;
    for (int i = 0; i < clicks; ++i) {
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                            Qt::NoModifier, ++systemClock);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                            Qt::NoModifier, ++systemClock);
    }
}

} // namespace

void Control::simulateSystemClick(int x, int y)
{
    if (widget_)
        sendSystemClicks(eventWidget(), x, y, 1);
}

void Control::simulateSystemDoubleClick(int x, int y)
{
    if (widget_)
        sendSystemClicks(eventWidget(), x, y, 2);
}

void Control::simulateKey(int virtualKey, char typed, ShiftState shift)
{
    if (!widget_)
        return;
    const int key = qt::qtKeyOf(virtualKey);
    // Only printable ASCII (32 to 126) becomes the event's text; 0, Enter (13) and other control
    // characters send the key with no text.
    const QString text = typed >= 32 && typed < 127 ? QString(QChar(typed)) : QString();
    QKeyEvent press(QEvent::KeyPress, key, qt::qtModifiers(shift), text);
    QCoreApplication::sendEvent(eventWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, qt::qtModifiers(shift), text);
    QCoreApplication::sendEvent(eventWidget(), &release);
}

void Control::simulateWheel(int delta, int x, int y, ShiftState shift)
{
    if (!widget_)
        return;
    const QPointF local(x, y);
    // The turn is sent as a vertical angle delta with no pixel delta.
    QWheelEvent e(local, eventWidget()->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                  qt::qtModifiers(shift), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(eventWidget(), &e);
}

void Control::simulateHover(bool entering)
{
    if (!widget_)
        return;
    if (entering) {
        // The mouse enters at the control's top-left corner.
        QEnterEvent e(QPointF(0, 0), QPointF(0, 0), eventWidget()->mapToGlobal(QPointF(0, 0)));
        QCoreApplication::sendEvent(eventWidget(), &e);
    } else {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(eventWidget(), &e);
    }
}

void Control::simulateDrag(int x, int y, Control& target, int targetX, int targetY)
{
    if (!widget_ || !target.widget_)
        return;
    // The toolkit sends every move and the release to the control that was
    // pressed, wherever the mouse is.
    QWidget* source = eventWidget();
    const QPointF from(x, y);
    // The end point is mapped into the source's coordinates because the pressed control gets the
    // move and the release. Example: source at screen (100,100) and a target point at screen
    // (300,150) give to = (200,50).
    const QPointF global = target.eventWidget()->mapToGlobal(QPointF(targetX, targetY));
    const QPointF to = source->mapFromGlobal(global);
    QMouseEvent press(QEvent::MouseButtonPress, from, source->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(source, &press);
    QMouseEvent move(QEvent::MouseMove, to, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(source, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(source, &release);
}

std::vector<std::uint8_t> Control::grabBgr() const
{
    if (!widget_)
        return {};
    // QImage rows are padded to a multiple of 4 bytes, so each row is copied without its padding.
    // Example: width 5 gives 15 bytes of pixels in a 16-byte row.
    const QImage image = widget_->grab().toImage().convertToFormat(QImage::Format_BGR888);
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(image.width()) * 3 * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows.insert(rows.end(), image.constScanLine(y), image.constScanLine(y) + image.width() * 3);
    return rows;
}

void Control::setFocusable(bool focusable)
{
    if (widget_)
        eventWidget()->setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
}

void Control::beginDrag()
{
    // Only one drag runs at a time in the whole program; a beginDrag during any drag is ignored
    // and fires no onStartDrag.
    if (ControlEventFilter::DragSource() || !widget_)
        return;
    ControlEventFilter::StartDrag(this);
    if (onStartDrag)
        fire(onStartDrag);
}

bool Control::dragging() const { return ControlEventFilter::DragSource() == this; }

void Control::setBounds(int left, int top, int width, int height)
{
    if (!widget_)
        return;
    // Negative sizes are clamped to 0.
    widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
    // An aligned control re-lays out its siblings, so its new size is used along its edge.
    if (align_ != Align::None && widget_->parentWidget())
        LayoutAlignedChildren(widget_->parentWidget());
}

Rect Control::bounds() const
{
    if (!widget_)
        return {};
    const QRect g = widget_->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

// Each single-side setter reads the current bounds, replaces one value and goes through setBounds,
// so clamping and re-layout apply to it too.
void Control::setLeft(int v) { const Rect r = bounds(); setBounds(v, r.top, r.width, r.height); }
void Control::setTop(int v) { const Rect r = bounds(); setBounds(r.left, v, r.width, r.height); }
void Control::setWidth(int v) { const Rect r = bounds(); setBounds(r.left, r.top, v, r.height); }
void Control::setHeight(int v) { const Rect r = bounds(); setBounds(r.left, r.top, r.width, v); }

int Control::clientWidth() const
{
    const QWidget* h = childHost();
    // The contents rectangle leaves out the widget's margins.
    return h ? h->contentsRect().width() : 0;
}

int Control::clientHeight() const
{
    const QWidget* h = childHost();
    return h ? h->contentsRect().height() : 0;
}

void Control::setAlign(Align align)
{
    align_ = align;
    if (!widget_)
        return;
    // The alignment is stored on the widget because LayoutAlignedChildren walks widgets, not
    // controls.
    widget_->setProperty(qt::kAlignProperty, static_cast<int>(align));
    if (widget_->parentWidget())
        LayoutAlignedChildren(widget_->parentWidget());
}

void Control::setVisible(bool visible)
{
    if (!widget_)
        return;
    widget_->setVisible(visible);
    // Hidden widgets are skipped by the layout, so hiding an aligned control gives its space to
    // the others.
    if (align_ != Align::None && widget_->parentWidget())
        LayoutAlignedChildren(widget_->parentWidget());
}

// isHidden reflects only the control's own setting, so this is true even while its form is not on
// screen.
bool Control::visible() const { return widget_ && !widget_->isHidden(); }

void Control::setEnabled(bool enabled)
{
    if (widget_)
        widget_->setEnabled(enabled);
}

bool Control::enabled() const { return widget_ && widget_->isEnabled(); }

void Control::setHint(const std::string& hint)
{
    hint_ = hint;
    if (widget_)
        widget_->setToolTip(qt::toQ(hint));
}

void Control::setShowHint(bool show)
{
    // hint_ is kept, so turning hints back on restores the same text.
    if (widget_)
        widget_->setToolTip(show ? qt::toQ(hint_) : QString());
}

namespace {

// The hint last put up at the pointer by showHintNow, until taken away.
std::string& shownHint()
{
    static std::string hint;
    return hint;
}

} // namespace

void Control::showHintNow()
{
    if (!widget_)
        return;
    const QString text = widget_->toolTip();
    // The empty text is recorded as well, so ShownHint reports empty once the hint is taken away.
    shownHint() = qt::fromQ(text);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), text, widget_);
}

std::string Control::ShownHint() { return shownHint(); }

void Control::setFont(const Font& font)
{
    font_ = font;
    applyFont();
}

void Control::applyFont()
{
    if (!widget_)
        return;
    widget_->setFont(qt::toQFont(font_));
    // The font's colour for an enabled control only: a disabled one keeps the
    // toolkit's grey, so that it looks disabled.
    QPalette pal = widget_->palette();
    // The Disabled group is not touched, so a disabled control keeps the toolkit's grey.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(group, role, qt::toQColor(font_.color));
    widget_->setPalette(pal);
}

Color Control::textColor() const
{
    if (!widget_)
        return font_.color;
    // The palette group follows the widget's state, so a disabled control reports its grey.
    const QPalette::ColorGroup group = widget_->isEnabled() ? QPalette::Active : QPalette::Disabled;
    return qt::fromQColor(widget_->palette().color(group, widget_->foregroundRole()));
}

void Control::setColor(Color color)
{
    color_ = color;
    applyColor();
}

void Control::applyColor()
{
    if (!widget_)
        return;
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Window, qt::toQColor(color_));
    widget_->setPalette(pal);
    // Child widgets do not paint their background unless auto-fill is set, so without it the new
    // colour would not show.
    widget_->setAutoFillBackground(true);
}

void Control::setCursor(Cursor cursor)
{
    if (widget_)
        widget_->setCursor(qt::cursorShape(cursor));
}

void Control::bringToFront()
{
    if (widget_)
        widget_->raise();
}

void Control::sendToBack()
{
    if (widget_)
        widget_->lower();
}

void Control::setFocus()
{
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

bool Control::focused() const { return widget_ && widget_->hasFocus(); }

void Control::repaint()
{
    if (widget_)
        widget_->repaint();
}

void Control::invalidate()
{
    if (widget_)
        widget_->update();
}

Point Control::clientToScreen(Point p) const
{
    if (!widget_)
        return p;
    const QPoint g = widget_->mapToGlobal(QPoint(p.x, p.y));
    return {g.x(), g.y()};
}

void LayoutAlignedChildren(QWidget* host)
{
    if (!host)
        return;
    QRect area = host->contentsRect();
    // A group box's title row is kept free by starting the area one font height lower.
    if (auto* box = qobject_cast<QGroupBox*>(host))
        area.setTop(area.top() + box->fontMetrics().height());
    // right and bottom are exclusive edges; each aligned child moves one of the four edges inward.
    int left = area.left(), top = area.top(), right = left + area.width(), bottom = top + area.height();
    // Top and bottom children span the full width; left and right children fill the height left
    // between them; the client child takes what remains. Example: an area of 400x300 with a top
    // child of height 30, a bottom child of 20 and a left child of width 100 puts the left child
    // at (0,30,100,250) and the client child at (100,30,300,250). Within one pass, children are
    // placed in the host's child order.
    for (Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        for (QObject* o : host->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || w->isHidden())
                continue;
            const QVariant v = w->property(qt::kAlignProperty);
            // Widgets that never had an alignment set have no property and keep their place.
            if (!v.isValid() || static_cast<Align>(v.toInt()) != pass)
                continue;
            const int h = w->height(), wd = w->width();
            switch (pass) {
            case Align::Top: w->setGeometry(left, top, right - left, h); top += h; break;
            case Align::Bottom: w->setGeometry(left, bottom - h, right - left, h); bottom -= h; break;
            case Align::Left: w->setGeometry(left, top, wd, bottom - top); left += wd; break;
            case Align::Right: w->setGeometry(right - wd, top, wd, bottom - top); right -= wd; break;
            // The space left can go negative when aligned children overfill the area, so the
            // client size is clamped to 0.
            case Align::Client: w->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top)); break;
            default: break;
            }
        }
    }
}

} // namespace platform
