/*
 * Turns the toolkit's mouse, key, wheel, enter, leave, paint and context-menu events on a
 * control's widget into calls of the control's handlers, each run through the control's fire. Each
 * control gets its own filter. The filter tags the control's event widget with a pointer to the
 * control, so ControlOf can find the control from any widget inside it, and it clears the
 * control's widget pointer when that widget is destroyed. A drag is one program-wide source:
 * StartDrag sets it, later moves ask the target under the cursor, and the release drops and ends
 * the drag.
 */
#include "platform/ui/ControlEvents.h"

#include "pictures/DrawContext.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Menus.h"
#include "platform/ui/QtBridge.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>
#include <QWheelEvent>

namespace platform {

namespace {

constexpr const char* kControlProperty = "lvControl";

// One drag at a time, program-wide, as the mouse allows.
Control* dragSource = nullptr;

} // namespace

ControlEventFilter::ControlEventFilter(Control* control) : control_(control)
{
    // Keeps widget_ from dangling once the widget is gone; dragTarget, mouse and key test widget_
    // for null before they use it.
    QObject::connect(control->widget_, &QObject::destroyed, this, [this] { control_->widget_ = nullptr; });
    control->eventWidget()->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(control)));
}

Control* ControlEventFilter::ControlOf(QWidget* widget)
{
    // Walks up the parents, so a child widget inside a compound control resolves to the nearest
    // tagged ancestor.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kControlProperty);
        if (v.isValid())
            return static_cast<Control*>(v.value<void*>());
    }
    return nullptr;
}

Control* ControlEventFilter::DragSource() { return dragSource; }

void ControlEventFilter::StartDrag(Control* source) { dragSource = source; }

void ControlEventFilter::Forget(Control* control)
{
    if (dragSource == control)
        dragSource = nullptr;
}

// Returning true stops the event here. Anything unhandled falls through to the base filter and
// reaches the widget. Enter and Leave never stop the event.
bool ControlEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    Control* c = control_;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (mouse(static_cast<QMouseEvent*>(event)))
            return true;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (key(watched, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::Wheel:
        if (c->onMouseWheel) {
            auto* e = static_cast<QWheelEvent*>(event);
            const QPoint p = e->position().toPoint();
            const int delta = e->angleDelta().y();
            c->fire([&] { c->onMouseWheel(qt::shiftState(e->modifiers(), e->buttons()), delta, p.x(), p.y()); });
            e->accept();
            return true;
        }
        break;
    case QEvent::Enter:
        if (c->onMouseEnter)
            c->fire(c->onMouseEnter);
        break;
    case QEvent::Leave:
        if (c->onMouseLeave)
            c->fire(c->onMouseLeave);
        break;
    case QEvent::Paint:
        // Only the event widget itself paints through onDraw; paint events of its children pass
        // through to them.
        if (c->onDraw && watched == c->eventWidget())
            return paint(static_cast<QWidget*>(watched));
        break;
    case QEvent::ContextMenu:
        // A control with a popup menu opens it at the event's screen position and takes the event.
        if (PopupMenu* menu = c->popupMenu_) {
            const QPoint p = static_cast<QContextMenuEvent*>(event)->globalPos();
            menu->popup(p.x(), p.y());
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

Control* ControlEventFilter::dragTarget(const QPoint& global, QPoint& local, bool& accept) const
{
    QWidget* under = QApplication::widgetAt(global);
    if (!under && control_->widget_) {
        // Without a window system that knows where windows are, the source's
        // own window is searched.
        QWidget* window = control_->widget_->window();
        under = window->childAt(window->mapFromGlobal(global));
        // childAt gives null where the window has no child, so a point inside the window's own
        // area resolves to the window itself.
        if (!under && window->rect().contains(window->mapFromGlobal(global)))
            under = window;
    }
    Control* target = ControlOf(under);
    // A target without onDragOver never accepts. One with it starts at true, and its handler may
    // clear that.
    accept = false;
    if (!target || !target->widget_)
        return nullptr;
    local = target->eventWidget()->mapFromGlobal(global);
    if (target->onDragOver) {
        accept = true;
        target->fire([&] { target->onDragOver(control_, local.x(), local.y(), accept); });
    }
    return target;
}

bool ControlEventFilter::mouse(QMouseEvent* e)
{
    Control* c = control_;
    const QPoint p = e->position().toPoint();
    // While this control is the drag source, its moves and its release are taken. Its own mouse
    // handlers never see them, and each one asks the target under the cursor again.
    if (dragSource == c && (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease)) {
        const QPoint global = e->globalPosition().toPoint();
        QPoint local;
        bool accept = false;
        Control* target = dragTarget(global, local, accept);
        if (e->type() == QEvent::MouseButtonRelease) {
            // The source is cleared before the handlers run, so a handler that starts a new drag
            // keeps it.
            dragSource = nullptr;
            if (target && accept && target->onDragDrop)
                target->fire([&] { target->onDragDrop(c, local.x(), local.y()); });
            // onEndDrag gets the target only if it accepted, else null. local stays (0,0) when no
            // target was found.
            if (c->onEndDrag)
                c->fire([&] { c->onEndDrag(accept ? target : nullptr, local.x(), local.y()); });
        }
        return true;
    }
    ShiftState s = qt::shiftState(e->modifiers(), e->buttons());
    const MouseButton b = qt::mouseButton(e->button());
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (c->onMouseDown)
            c->fire([&] { c->onMouseDown(b, s, p.x(), p.y()); });
        break;
    case QEvent::MouseButtonRelease:
        if (c->onMouseUp)
            c->fire([&] { c->onMouseUp(b, s, p.x(), p.y()); });
        // A click needs the left button released inside the widget's rectangle. A press that is
        // dragged off the control and released elsewhere does not click.
        if (c->clicksOnRelease() && e->button() == Qt::LeftButton && c->widget_
            && c->eventWidget()->rect().contains(p) && c->onClick)
            c->fire(c->onClick);
        break;
    case QEvent::MouseButtonDblClick:
        // A double click comes as a second mouse-down with doubleClick set, followed by
        // onDblClick.
        s.doubleClick = true;
        if (c->onMouseDown)
            c->fire([&] { c->onMouseDown(b, s, p.x(), p.y()); });
        if (c->onDblClick)
            c->fire(c->onDblClick);
        break;
    case QEvent::MouseMove:
        if (c->onMouseMove)
            c->fire([&] { c->onMouseMove(s, p.x(), p.y()); });
        break;
    default:
        break;
    }
    return false;
}

bool ControlEventFilter::key(QObject* watched, QKeyEvent* e)
{
    Control* c = control_;
    // A key a child did not take travels up its parents: only the control
    // that has the focus hears it.
    const QWidget* focus = QApplication::focusWidget();
    // When the control routes its own keys, a press is not delivered here and always passes on to
    // the widget.
    if (!c->widget_ || watched != c->eventWidget() || (focus && focus != watched))
        return false;
    if (e->type() == QEvent::KeyPress)
        return !c->routesOwnKeys() && DeliverKeyPress(*c, e);
    return DeliverKeyRelease(*c, e);
}

bool DeliverKeyRelease(Control& c, QKeyEvent* e)
{
    if (!c.onKeyUp)
        return false;
    int key = qt::virtualKey(e->key());
    if (key == 0)
        return false;
    // The key is taken when fire reports a failure, or when the handler zeroed the key.
    return !c.fire([&] { c.onKeyUp(key, qt::shiftState(e->modifiers(), {})); }) || key == 0;
}

bool ControlEventFilter::paint(QWidget* widget)
{
    Control* c = control_;
    PaintWithPicture(widget, qt::resolvedColor(c->color_),
                     [c](DrawContext& dc, int width, int height) { c->fire([&] { c->onDraw(dc, width, height); }); });
    return true;
}

void PaintWithPicture(QWidget* widget, Color background, const std::function<void(DrawContext&, int, int)>& draw)
{
    const int width = widget->width(), height = widget->height();
    TDravinaBitmap picture;
    // A widget of zero size, or a bitmap that could not be made, leaves the widget unpainted, yet
    // paint still reports the event as handled.
    if (width <= 0 || height <= 0 || !picture.Create(width, height, 24))
        return;
    picture.FillRect(background, {0, 0, width, height});
    if (DrawContext* dc = picture.GetDC()) {
        draw(*dc, width, height);
        picture.ReleaseDC(dc);
    }
    QPainter painter(widget);
    // The finished picture goes onto the widget in one drawImage.
    painter.drawImage(0, 0, qt::wrapRecord(*picture.GetHandle()));
}

bool DeliverKeyPress(Control& c, QKeyEvent* e, bool swallowEnter)
{
    // A handler that fails (a conversion error shown by the guard) stops the
    // key as well: nothing more of that keystroke happens.
    if (c.onKeyDown) {
        int key = qt::virtualKey(e->key());
        if (key != 0) {
            // A key zeroed by onKeyDown also stops onKeyPress from running.
            if (!c.fire([&] { c.onKeyDown(key, qt::shiftState(e->modifiers(), {})); }) || key == 0)
                return true;
        }
    }
    if (c.onKeyPress) {
        char ch = qt::keyChar(e->key(), e->modifiers(), e->text());
        if (ch != 0) {
            const char typed = ch;
            // typed holds the character from before the handler. Enter (13) is still taken when a
            // handler turns it into, say, 'a' and swallowEnter is set.
            if (!c.fire([&] { c.onKeyPress(ch); }) || ch == 0 || (swallowEnter && typed == 13))
                return true;
        }
    }
    return false;
}

} // namespace platform
