/*
 * Wraps a QSlider in a Control. Every change of its value, including changes the program makes,
 * runs onChange through fire.
 */
#include "platform/ui/TrackBar.h"

#include <QSlider>

namespace platform {

namespace {
QSlider* slider(QWidget* w) { return static_cast<QSlider*>(w); }
} // namespace

TrackBar::TrackBar(Control* parent, Orientation orientation) : Control(parent)
{
    auto* s = new QSlider(orientation == Orientation::Horizontal ? Qt::Horizontal : Qt::Vertical);
    // Starting range 0 to 10, a tick every step and a page of 2.
    s->setRange(0, 10);
    s->setTickPosition(orientation == Orientation::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
    s->setTickInterval(1);
    s->setPageStep(2);
    attach(s);
    QObject::connect(s, &QSlider::valueChanged, [this] {
        if (onChange)
            fire(onChange);
    });
}

// max is raised to min, so setRange(5, 3) gives the range 5 to 5.
void TrackBar::setRange(int min, int max) { slider(widget_)->setRange(min, std::max(min, max)); }
int TrackBar::min() const { return slider(widget_)->minimum(); }
int TrackBar::max() const { return slider(widget_)->maximum(); }
void TrackBar::setPosition(int position) { slider(widget_)->setValue(position); }
int TrackBar::position() const { return slider(widget_)->value(); }
// Frequencies below 1 become 1.
void TrackBar::setFrequency(int frequency) { slider(widget_)->setTickInterval(std::max(1, frequency)); }

} // namespace platform
