#pragma once
// The toolkit's events of a control turned into the control's handlers, and
// the state of a drag between controls. Private to the layer's sources.

#include "platform/ui/Control.h"

#include <QObject>

#include <functional>

class QKeyEvent;
class QMouseEvent;

namespace platform {

class ControlEventFilter : public QObject {
public:
    explicit ControlEventFilter(Control* control);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The control a widget shows: the widget's own, or that of its nearest
    // ancestor with one; null for none.
    static Control* ControlOf(QWidget* widget);
    // The control a drag started from; null when none runs.
    static Control* DragSource();
    static void StartDrag(Control* source);
    // Ends the drag of a control that goes away.
    static void Forget(Control* control);

private:
    bool mouse(QMouseEvent* e);
    bool key(QObject* watched, QKeyEvent* e);
    bool paint(QWidget* widget);
    // The control under a screen point, the point in its coordinates and
    // whether it takes the source.
    Control* dragTarget(const QPoint& global, QPoint& local, bool& accept) const;

    Control* control_;
};

// Runs the key-down and key-press handlers of a key before the widget sees
// it; true when a handler swallowed the key or failed. Unless told otherwise
// Enter is swallowed too: it never reaches a single-line edit; a memo or a
// grid gets it when the handlers leave it.
bool DeliverKeyPress(Control& control, QKeyEvent* e, bool swallowEnter = true);
// Runs the key-up handler; true when it swallowed the key or failed.
bool DeliverKeyRelease(Control& control, QKeyEvent* e);

// Paints a widget (inside its paint event) from a 24-bit picture of its size,
// first filled with the background colour and then drawn by `draw`: drawing
// keeps the pictures' pixel rules, and the widget never shows half a paint.
void PaintWithPicture(QWidget* widget, Color background, const std::function<void(DrawContext&, int, int)>& draw);

} // namespace platform
