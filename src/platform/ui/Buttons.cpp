/*
 * Wraps a toolkit push button or tool button as a Button control. The constructor picks the widget
 * by kind, attaches it, and routes the toolkit's clicked signal, and later an Escape shortcut,
 * into clicked(). The group index lives both in groupIndex_ and on the widget as the "lvGroup"
 * property, so releaseOthers can find buttons of the same group among the parent's widgets.
 * clicked() first restores the group's one-down rule, then sets the form's modal result, then runs
 * onClick.
 */
#include "platform/ui/Buttons.h"

#include "platform/ui/Form.h"
#include "platform/ui/QtBridge.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace platform {

Button::Button(Control* parent, const std::string& caption, Kind kind) : Control(parent), kind_(kind)
{
    QAbstractButton* b = nullptr;
    // Speed buttons are flat tool buttons that raise only under the mouse; every other kind is a
    // push button.
    if (kind == Kind::Speed) {
        auto* t = new QToolButton();
        t->setAutoRaise(true);
        t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b = t;
    } else {
        b = new QPushButton();
    }
    attach(b);
    // The caption is set after attach, so a speed button's text style is chosen from the caption
    // it starts with.
    setCaption(caption);
    QObject::connect(b, &QAbstractButton::clicked, [this] { clicked(); });
}

void Button::setCaption(const std::string& caption)
{
    auto* b = static_cast<QAbstractButton*>(widget_);
    b->setText(qt::toQ(caption));
    // An empty caption gives an icon-only speed button, so no blank text band sits under its
    // glyph.
    if (kind_ == Kind::Speed)
        static_cast<QToolButton*>(b)->setToolButtonStyle(caption.empty() ? Qt::ToolButtonIconOnly
                                                                         : Qt::ToolButtonTextUnderIcon);
}

std::string Button::caption() const { return qt::fromQ(static_cast<QAbstractButton*>(widget_)->text()); }

bool Button::setGlyphFile(const std::string& path)
{
    QPixmap pm;
    if (!pm.load(qt::toQ(path)))
        return false;
    auto* b = static_cast<QAbstractButton*>(widget_);
    b->setIcon(QIcon(pm));
    // The icon is shown at the image's own size rather than the toolkit's default icon size.
    b->setIconSize(pm.size());
    return true;
}

void Button::setGlyph(const PictureView& picture)
{
    const QImage img = qt::pictureToImage(picture);
    auto* b = static_cast<QAbstractButton*>(widget_);
    b->setIcon(QIcon(QPixmap::fromImage(img)));
    b->setIconSize(img.size());
}

void Button::setDefault(bool isDefault)
{
    // Only push buttons have a default state; on a speed button this does nothing.
    if (auto* p = qobject_cast<QPushButton*>(widget_)) {
        p->setDefault(isDefault);
        p->setAutoDefault(isDefault);
    }
}

void Button::setCancel(bool isCancel)
{
    // The shortcut is created on the first switch to cancel only; cancel_ keeps a second call from
    // adding another one.
    if (isCancel && !cancel_) {
        // The shortcut belongs to the top-level window, so Escape fires this button from any
        // control of that window.
        auto* sc = new QShortcut(QKeySequence(Qt::Key_Escape), widget_->window());
        QObject::connect(sc, &QShortcut::activated, [this] { clicked(); });
    }
    cancel_ = isCancel;
}

void Button::setDown(bool down)
{
    // A button outside a group never stays down, and the down button of a
    // group that allows no all-up state is only released by another one.
    if (groupIndex_ <= 0)
        down = false;
    // Example: in group 1 without allowAllUp, setDown(false) on the down button returns here and
    // the button stays down.
    if (down == this->down() || (!down && !allowAllUp_))
        return;
    static_cast<QAbstractButton*>(widget_)->setChecked(down);
    if (down)
        releaseOthers();
}

void Button::releaseOthers()
{
    if (!parent_)
        return;
    // Any toolkit button among the parent's children with the same "lvGroup" value counts,
    // whatever its kind; buttons under other parents are left alone.
    for (QObject* o : parent_->childHost()->children())
        if (auto* other = qobject_cast<QAbstractButton*>(o);
            other && other != widget_ && other->property("lvGroup").toInt() == groupIndex_)
            other->setChecked(false);
}

bool Button::down() const
{
    auto* b = static_cast<QAbstractButton*>(widget_);
    // Buttons outside a group are never made checkable, so for them this is always false.
    return b->isCheckable() && b->isChecked();
}

void Button::setGroupIndex(int group)
{
    groupIndex_ = group;
    widget_->setProperty("lvGroup", group);
    if (group > 0)
        static_cast<QAbstractButton*>(widget_)->setCheckable(true);
}

void Button::click()
{
    static_cast<QAbstractButton*>(widget_)->click();
}

void Button::clicked()
{
    if (groupIndex_ > 0) {
        // The toolkit has toggled the button already, whatever its kind. A
        // button that went down releases the others of its group; one that
        // went up stays down unless the group allows all buttons up.
        auto* b = static_cast<QAbstractButton*>(widget_);
        if (b->isChecked())
            releaseOthers();
        else if (!allowAllUp_)
            b->setChecked(true);
    }
    // The modal result is set before onClick runs, so the handler can still change it.
    if (modalResult_ != ModalResult::None)
        if (Form* f = form())
            f->setModalResult(modalResult_);
    if (onClick)
        fire(onClick);
}

} // namespace platform
