#include "platform/ui/ScrollBox.h"

#include "platform/ui/QtBridge.h"

#include <QChildEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace platform {

// The plane: as large as its children reach, so the area scrolls over them.
class ScrollBoxPlane : public qt::AlignHost {
public:
    explicit ScrollBoxPlane(ScrollBox* owner) : owner_(owner) {}
    // Cleared when the owner goes, before the plane and its children do.
    ScrollBox* owner_;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (owner_)
                owner_->updateRange();
            break;
        default:
            break;
        }
        return qt::AlignHost::eventFilter(watched, e);
    }

protected:
    void childEvent(QChildEvent* e) override
    {
        qt::AlignHost::childEvent(e);
        if (e->added() && e->child()->isWidgetType())
            e->child()->installEventFilter(this);
        if (owner_ && (e->added() || e->removed()))
            owner_->updateRange();
    }
};

namespace {
QScrollArea* area(QWidget* w) { return static_cast<QScrollArea*>(w); }
} // namespace

ScrollBox::ScrollBox(Control* parent) : Control(parent)
{
    auto* a = new QScrollArea();
    plane_ = new ScrollBoxPlane(this);
    plane_->resize(0, 0);
    a->setWidget(plane_);
    a->setWidgetResizable(false);
    // The area paints its own background where nothing lies on it yet (a
    // picture not made, a plane smaller than the area), in the box's colour,
    // rather than leaving whatever the screen showed there before.
    a->viewport()->setBackgroundRole(QPalette::Window);
    a->viewport()->setAutoFillBackground(true);
    attach(a);
    applyColor();
}

ScrollBox::~ScrollBox()
{
    // The plane goes with the area, after this object: what it reports then
    // must not reach it.
    if (widget_)  // else the area, and the plane in it, are gone already
        plane_->owner_ = nullptr;
}

QWidget* ScrollBox::childHost() const { return plane_; }
QWidget* ScrollBox::eventWidget() const { return widget_ ? area(widget_)->viewport() : nullptr; }

void ScrollBox::updateRange()
{
    if (!plane_)
        return;
    int right = 0, bottom = 0;
    for (QObject* o : plane_->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w->isHidden())
            continue;
        right = std::max(right, w->geometry().right() + 1);
        bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    if (plane_->size() != QSize(right, bottom))
        plane_->resize(right, bottom);
}

Point ScrollBox::range() const { return {plane_->width(), plane_->height()}; }

void ScrollBox::setScrollBarsVisible(bool visible)
{
    barsVisible_ = visible;
    const Qt::ScrollBarPolicy policy = visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    area(widget_)->setHorizontalScrollBarPolicy(policy);
    area(widget_)->setVerticalScrollBarPolicy(policy);
}

void ScrollBox::setHorzPosition(int position) { area(widget_)->horizontalScrollBar()->setValue(position); }
int ScrollBox::horzPosition() const { return area(widget_)->horizontalScrollBar()->value(); }
void ScrollBox::setVertPosition(int position) { area(widget_)->verticalScrollBar()->setValue(position); }
int ScrollBox::vertPosition() const { return area(widget_)->verticalScrollBar()->value(); }

} // namespace platform
