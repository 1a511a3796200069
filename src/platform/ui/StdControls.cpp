/*
 * Wraps toolkit widgets as the program's standard controls. Each constructor makes a widget,
 * attaches it, and connects the widget's signal to the control's handler through fire. Private
 * widget subclasses send resizes to LayoutAlignedChildren or to their owner's relayout, and send
 * key presses to DeliverKeyPress before the widget sees them. Every combo box shares one proxy
 * style. RadioGroup and StatusBar place their own child widgets by hand from stored columns or
 * widths, and Splitter resizes its target while its widget is dragged.
 */
#include "platform/ui/StdControls.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/QtBridge.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace platform {

namespace {

// Containers lay out their aligned children when resized.
class PanelWidget : public QFrame {
public:
    using QFrame::QFrame;
    // When not empty, this text is drawn centred over the frame.
    QString caption;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QFrame::resizeEvent(e);
        // The base resize runs first, so the aligned children are laid out in the new size.
        LayoutAlignedChildren(this);
    }
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        if (!caption.isEmpty()) {
            QPainter p(this);
            p.drawText(rect(), Qt::AlignCenter, caption);
        }
    }
};

class GroupWidget : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QGroupBox::resizeEvent(e);
        LayoutAlignedChildren(this);
    }
};

// Lists of combo boxes drop down below the box, as the original platform's
// do, rather than opening over it on the current item: a click at a fixed
// place below the box picks the same entry whatever was chosen before.
class DropDownBelowStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // This one hint is answered with 0; every other hint comes from the base style.
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* dropDownBelowStyle()
{
    // One for the program, made over the application's style and freed with
    // the application.
    static QPointer<DropDownBelowStyle> style;
    // The QPointer goes null if the style is destroyed, so a fresh one is made on the next call.
    // It is built over the current application style, named.
    if (!style) {
        style = new DropDownBelowStyle(QApplication::style()->name());
        style->setParent(QApplication::instance());
    }
    return style;
}

Qt::Alignment qtAlign(TextAlign a)
{
    // Anything other than Right or Center, including Left, aligns left. The text is always centred
    // vertically.
    switch (a) {
    case TextAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

class EditWidget : public QLineEdit {
public:
    explicit EditWidget(Edit* owner) : owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // When DeliverKeyPress reports the key as taken, the line edit never sees it.
        if (!DeliverKeyPress(*owner_, e))
            QLineEdit::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        // onExit fires after the line edit has handled losing focus.
        if (owner_->onExit)
            owner_->fire(owner_->onExit);
    }

private:
    Edit* owner_;
};

} // namespace

// ----- Panel, GroupBox, Label ---------------------------------------------------------------

Panel::Panel(Control* parent) : Control(parent)
{
    auto* w = new PanelWidget();
    attach(w);
    setBevel(Bevel::Raised);
    applyColor();
}

void Panel::setCaption(const std::string& caption)
{
    static_cast<PanelWidget*>(widget_)->caption = qt::toQ(caption);
    widget_->update();
}

void Panel::setBevel(Bevel outer, Bevel inner)
{
    auto* f = static_cast<QFrame*>(widget_);
    // The outer bevel wins unless it is None. Examples: Raised outer with Lowered inner gives a
    // raised panel 2 wide. None outer with Lowered inner gives a sunken panel 1 wide. Both None
    // give no frame.
    const Bevel b = outer != Bevel::None ? outer : inner;
    f->setFrameShape(b == Bevel::None ? QFrame::NoFrame : QFrame::Panel);
    f->setFrameShadow(b == Bevel::Lowered ? QFrame::Sunken : QFrame::Raised);
    f->setLineWidth(outer != Bevel::None && inner != Bevel::None ? 2 : 1);
}

GroupBox::GroupBox(Control* parent, const std::string& caption) : Control(parent)
{
    attach(new GroupWidget(qt::toQ(caption)));
}

void GroupBox::setCaption(const std::string& caption) { static_cast<QGroupBox*>(widget_)->setTitle(qt::toQ(caption)); }
std::string GroupBox::caption() const { return qt::fromQ(static_cast<QGroupBox*>(widget_)->title()); }

Label::Label(Control* parent, const std::string& caption) : Control(parent)
{
    attach(new QLabel());
    setCaption(caption);
}

void Label::setCaption(const std::string& caption)
{
    auto* l = static_cast<QLabel*>(widget_);
    l->setText(qt::toQ(caption));
    // With auto size on, the label refits to each new caption.
    if (autoSize_)
        l->adjustSize();
}

std::string Label::caption() const { return qt::fromQ(static_cast<QLabel*>(widget_)->text()); }

void Label::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (autoSize)
        widget_->adjustSize();
}

void Label::setAlignment(TextAlign align) { static_cast<QLabel*>(widget_)->setAlignment(qtAlign(align)); }
void Label::setWordWrap(bool wrap) { static_cast<QLabel*>(widget_)->setWordWrap(wrap); }

void Label::setTransparent(bool transparent)
{
    // A transparent label does not fill its background, so the parent shows through.
    widget_->setAutoFillBackground(!transparent);
}

namespace {

void SetFrame(QFrame& frame, Bevel bevel)
{
    frame.setFrameShape(bevel == Bevel::None ? QFrame::NoFrame : QFrame::Panel);
    // Any bevel other than Raised draws sunken; None has no frame at all.
    frame.setFrameShadow(bevel == Bevel::Raised ? QFrame::Raised : QFrame::Sunken);
}

} // namespace

void Label::setBevel(Bevel bevel)
{
    bevel_ = bevel;
    SetFrame(*static_cast<QLabel*>(widget_), bevel);
    if (autoSize_)
        widget_->adjustSize();
}

void Label::applyFont()
{
    Control::applyFont();
    // A new font changes the text's extent, so an auto-sized label refits.
    if (autoSize_ && widget_)
        widget_->adjustSize();
}

// ----- Edit ------------------------------------------------------------------------------------

Edit::Edit(Control* parent) : Control(parent)
{
    auto* w = new EditWidget(this);
    qt::keepOnOneLine(w);
    attach(w);
    // This fires on every text change, including those made by setText.
    QObject::connect(w, &QLineEdit::textChanged, [this] {
        if (onChange)
            fire(onChange);
    });
}

void Edit::setText(const std::string& text) { static_cast<QLineEdit*>(widget_)->setText(qt::toQ(text)); }
std::string Edit::text() const { return qt::fromQ(static_cast<QLineEdit*>(widget_)->text()); }
void Edit::selectAll() { static_cast<QLineEdit*>(widget_)->selectAll(); }
void Edit::setReadOnly(bool readOnly) { static_cast<QLineEdit*>(widget_)->setReadOnly(readOnly); }
// A length of 0 or less gives 32767, the line edit's usual limit.
void Edit::setMaxLength(int length) { static_cast<QLineEdit*>(widget_)->setMaxLength(length > 0 ? length : 32767); }

// A negative byte count is passed on as 0.
void Edit::setMaxBytes(int bytes) { qt::keepOnOneLine(static_cast<QLineEdit*>(widget_), std::max(0, bytes)); }

void Edit::typeKey(char key) { qt::sendKeyChar(widget_, key); }

// ----- CheckBox --------------------------------------------------------------------------------

CheckBox::CheckBox(Control* parent, const std::string& caption) : Control(parent)
{
    auto* w = new QCheckBox(qt::toQ(caption));
    attach(w);
    // toggled fires both on checking and on clearing, whether the user or the program made the
    // change.
    QObject::connect(w, &QCheckBox::toggled, [this] {
        if (onClick)
            fire(onClick);
    });
}

void CheckBox::setCaption(const std::string& caption) { static_cast<QCheckBox*>(widget_)->setText(qt::toQ(caption)); }
std::string CheckBox::caption() const { return qt::fromQ(static_cast<QCheckBox*>(widget_)->text()); }
void CheckBox::setChecked(bool checked) { static_cast<QCheckBox*>(widget_)->setChecked(checked); }
bool CheckBox::checked() const { return static_cast<QCheckBox*>(widget_)->isChecked(); }

// ----- RadioButton -----------------------------------------------------------------------------

RadioButton::RadioButton(Control* parent, const std::string& caption) : Control(parent)
{
    auto* w = new QRadioButton(qt::toQ(caption));
    attach(w);
    QObject::connect(w, &QRadioButton::toggled, [this](bool on) {
        // Only the button that becomes checked fires, so a switch within a set runs one onClick,
        // not two.
        if (on && onClick)
            fire(onClick);
    });
}

void RadioButton::setCaption(const std::string& caption) { static_cast<QRadioButton*>(widget_)->setText(qt::toQ(caption)); }
std::string RadioButton::caption() const { return qt::fromQ(static_cast<QRadioButton*>(widget_)->text()); }

void RadioButton::setChecked(bool checked)
{
    auto* w = static_cast<QRadioButton*>(widget_);
    // Checking a button, or clearing one that is already clear, needs no special handling.
    if (checked || !w->isChecked()) {
        w->setChecked(checked);
        return;
    }
    // The toolkit keeps the checked button of a set checked; the program may
    // clear it.
    w->setAutoExclusive(false);
    // Auto-exclusivity is off only for this call, so a button can be cleared with no other one
    // checked.
    w->setChecked(false);
    w->setAutoExclusive(true);
}

bool RadioButton::checked() const { return static_cast<QRadioButton*>(widget_)->isChecked(); }

// ----- ComboBox --------------------------------------------------------------------------------

namespace {
class ComboKeys : public QObject {
public:
    // The filter is parented to the box's widget, so it is freed with it.
    explicit ComboKeys(ComboBox* owner) : QObject(owner->widget()), owner_(owner) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && DeliverKeyPress(*owner_, static_cast<QKeyEvent*>(e)))
            return true;
        return QObject::eventFilter(o, e);
    }

private:
    ComboBox* owner_;
};
} // namespace

ComboBox::ComboBox(Control* parent, Style style) : Control(parent)
{
    auto* w = new QComboBox();
    w->setStyle(dropDownBelowStyle());
    w->setEditable(style == Style::DropDown);
    // NoInsert keeps typed text from being added as a new item when Enter is pressed.
    w->setInsertPolicy(QComboBox::NoInsert);
    attach(w);
    auto* keys = new ComboKeys(this);
    // The filter goes on both the box and its line edit, because an editable box's keys reach the
    // line edit.
    w->installEventFilter(keys);
    if (QLineEdit* le = w->lineEdit()) {
        qt::keepOnOneLine(le);
        le->installEventFilter(keys);
        // textEdited fires only for user edits, not for setEditText or setText, so changes the
        // program makes do not fire onChange.
        QObject::connect(le, &QLineEdit::textEdited, [this] {
            if (onChange)
                fire(onChange);
        });
    }
    // activated comes from a user choice; onSelect runs before onChange.
    QObject::connect(w, &QComboBox::activated, [this] {
        if (onSelect)
            fire(onSelect);
        if (onChange)
            fire(onChange);
    });
}

void ComboBox::setItems(const std::vector<std::string>& items)
{
    auto* w = static_cast<QComboBox*>(widget_);
    const QString text = w->currentText();
    w->clear();
    for (const auto& i : items)
        w->addItem(qt::toQ(i));
    // After new items nothing is selected. An editable box keeps the text it showed.
    w->setCurrentIndex(-1);
    if (w->isEditable())
        w->setEditText(text);
}

std::vector<std::string> ComboBox::items() const
{
    auto* w = static_cast<QComboBox*>(widget_);
    std::vector<std::string> out;
    for (int i = 0; i < w->count(); ++i)
        out.push_back(qt::fromQ(w->itemText(i)));
    return out;
}

void ComboBox::addItem(const std::string& item) { static_cast<QComboBox*>(widget_)->addItem(qt::toQ(item)); }
void ComboBox::clear() { static_cast<QComboBox*>(widget_)->clear(); }

void ComboBox::setItemIndex(int index)
{
    auto* w = static_cast<QComboBox*>(widget_);
    w->setCurrentIndex(index);
    // A negative index also empties an editable box's text.
    if (index < 0 && w->isEditable())
        w->setEditText(QString());
}

int ComboBox::itemIndex() const
{
    auto* w = static_cast<QComboBox*>(widget_);
    // An edited text that no longer names the current item leaves no index.
    if (w->isEditable() && w->currentIndex() >= 0 && w->currentText() != w->itemText(w->currentIndex()))
        return -1;
    return w->currentIndex();
}

void ComboBox::setText(const std::string& text)
{
    auto* w = static_cast<QComboBox*>(widget_);
    if (w->isEditable()) {
        // A text that matches no item gives index -1. An editable box still shows that text; a
        // drop-down list shows no choice.
        const int i = w->findText(qt::toQ(text));
        w->setCurrentIndex(i);
        w->setEditText(qt::toQ(text));
    } else {
        w->setCurrentIndex(w->findText(qt::toQ(text)));
    }
}

std::string ComboBox::text() const { return qt::fromQ(static_cast<QComboBox*>(widget_)->currentText()); }

void ComboBox::userType(const std::string& text)
{
    auto* w = static_cast<QComboBox*>(widget_);
    if (QLineEdit* le = w->lineEdit()) {
        le->setText(qt::toQ(text));
        // setText does not emit textEdited, so it is emitted here; onChange then fires as it would
        // for typing.
        emit le->textEdited(le->text());
    }
}

void ComboBox::userSelect(int index)
{
    auto* w = static_cast<QComboBox*>(widget_);
    w->setCurrentIndex(index);
    // As with userType, activated is emitted by hand so onSelect and onChange fire as they would
    // for a click.
    emit w->activated(index);
}

void ComboBox::typeKey(char key)
{
    auto* w = static_cast<QComboBox*>(widget_);
    // An editable box takes keys in its line edit, a list box in the box itself.
    qt::sendKeyChar(w->lineEdit() ? static_cast<QWidget*>(w->lineEdit()) : w, key);
}

// ----- RadioGroup ------------------------------------------------------------------------------

class RadioGroupImpl : public QObject {
public:
    explicit RadioGroupImpl(RadioGroup* owner) : owner_(owner), group_(new QButtonGroup(this)) {}
    RadioGroup* owner_;
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

class RadioGroupWidget : public QGroupBox {
public:
    RadioGroupWidget(RadioGroup* owner, const QString& caption) : QGroupBox(caption), owner_(owner) {}

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QGroupBox::resizeEvent(e);
        owner_->relayout();
    }

private:
    RadioGroup* owner_;
};

RadioGroup::RadioGroup(Control* parent, const std::string& caption) : Control(parent)
{
    auto* box = new RadioGroupWidget(this, qt::toQ(caption));
    attach(box);
    impl_ = new RadioGroupImpl(this);
    // The impl is parented to the box, so it and its button group are freed with the widget.
    impl_->setParent(box);
    QObject::connect(impl_->group_, &QButtonGroup::idToggled, [this](int id, bool checked) {
        // Unchecking is ignored, and nothing fires while updating_ is set. Otherwise the button's
        // id becomes the index.
        if (!checked || updating_)
            return;
        itemIndex_ = id;
        if (onClick)
            fire(onClick);
    });
}

void RadioGroup::setCaption(const std::string& caption) { static_cast<QGroupBox*>(widget_)->setTitle(qt::toQ(caption)); }

void RadioGroup::setItems(const std::vector<std::string>& items)
{
    // updating_ keeps the rebuild from firing onClick or setting an index.
    updating_ = true;
    for (QRadioButton* b : impl_->buttons_)
        delete b;
    impl_->buttons_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(qt::toQ(items[i]), widget_);
        impl_->group_->addButton(b, static_cast<int>(i));
        impl_->buttons_.push_back(b);
        b->show();
    }
    // A fresh set of items has no item selected.
    itemIndex_ = -1;
    updating_ = false;
    relayout();
}

int RadioGroup::count() const { return static_cast<int>(impl_->buttons_.size()); }

void RadioGroup::setColumns(int columns)
{
    // At least one column, so relayout never divides by zero.
    columns_ = std::max(1, columns);
    relayout();
}

void RadioGroup::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        updating_ = true;
        // An exclusive group will not let its last checked button be cleared, so exclusivity is
        // off while every button is cleared. updating_ keeps onClick quiet.
        impl_->group_->setExclusive(false);
        for (QRadioButton* b : impl_->buttons_)
            b->setChecked(false);
        impl_->group_->setExclusive(true);
        updating_ = false;
        itemIndex_ = -1;
        return;
    }
    // Selecting another item checks its button, which goes through idToggled: that sets itemIndex_
    // and fires onClick even for a program-made choice.
    if (index == itemIndex_)
        return;
    impl_->buttons_[static_cast<std::size_t>(index)]->setChecked(true);
}

void RadioGroup::relayout()
{
    // relayout can be reached from the widget's resize before the constructor has made impl_.
    if (!impl_)
        return;
    // Items in columns, rows spread evenly below the caption.
    const int n = count();
    if (n == 0)
        return;
    // Items fill columns top to bottom. Example: 5 items in 2 columns give 3 rows; in a box 216
    // wide each column is (216 - 16) / 2 = 100, so item 3 sits at x = 108 in row 0.
    const int rows = (n + columns_ - 1) / columns_;
    const int top = widget_->fontMetrics().height() + 2;
    const int w = std::max(1, (widget_->width() - 16) / columns_);
    const int h = std::max(1, (widget_->height() - top - 4) / rows);
    for (int i = 0; i < n; ++i)
        impl_->buttons_[static_cast<std::size_t>(i)]->setGeometry(8 + (i / rows) * w, top + (i % rows) * h, w, h);
}

// ----- ScrollBar, ProgressBar --------------------------------------------------------------------

ScrollBar::ScrollBar(Control* parent, Kind kind) : Control(parent)
{
    auto* w = new QScrollBar(kind == Kind::Horizontal ? Qt::Horizontal : Qt::Vertical);
    w->setFocusPolicy(Qt::NoFocus);
    w->setRange(0, 100);
    attach(w);
    // valueChanged also fires when setPosition or setRange moves the value.
    QObject::connect(w, &QScrollBar::valueChanged, [this] {
        if (onChange)
            fire(onChange);
    });
}

// A maximum below the minimum is raised to it: setRange(10, 5) gives 10..10.
void ScrollBar::setRange(int min, int max) { static_cast<QScrollBar*>(widget_)->setRange(min, std::max(min, max)); }
int ScrollBar::min() const { return static_cast<QScrollBar*>(widget_)->minimum(); }
int ScrollBar::max() const { return static_cast<QScrollBar*>(widget_)->maximum(); }
void ScrollBar::setPosition(int position) { static_cast<QScrollBar*>(widget_)->setValue(position); }
int ScrollBar::position() const { return static_cast<QScrollBar*>(widget_)->value(); }
void ScrollBar::setSmallChange(int step) { static_cast<QScrollBar*>(widget_)->setSingleStep(step); }
void ScrollBar::setLargeChange(int step) { static_cast<QScrollBar*>(widget_)->setPageStep(step); }

ProgressBar::ProgressBar(Control* parent) : Control(parent)
{
    auto* w = new QProgressBar();
    w->setRange(0, 100);
    w->setValue(0);
    attach(w);
}

void ProgressBar::setRange(int min, int max) { static_cast<QProgressBar*>(widget_)->setRange(min, max); }
void ProgressBar::setPosition(int position) { static_cast<QProgressBar*>(widget_)->setValue(position); }
int ProgressBar::position() const { return static_cast<QProgressBar*>(widget_)->value(); }

// ----- StatusBar -------------------------------------------------------------------------------

class StatusBarWidget : public QFrame {
public:
    explicit StatusBarWidget(StatusBar* owner) : owner_(owner) {}

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QFrame::resizeEvent(e);
        owner_->relayout();
    }

private:
    StatusBar* owner_;
};

StatusBar::StatusBar(Control* parent) : Control(parent)
{
    auto* w = new StatusBarWidget(this);
    w->resize(100, 19);
    attach(w);
    // The bar starts 19 high and aligned to the bottom.
    setAlign(Align::Bottom);
}

void StatusBar::setPanels(const std::vector<int>& widths)
{
    // Panels that stay keep their text, alignment and frame: a new set of
    // widths only moves them.
    while (panels_.size() > widths.size()) {
        delete panels_.back();
        panels_.pop_back();
    }
    widths_ = widths;
    // Bevels that stay keep their value, and new ones start Lowered to match the new labels.
    bevels_.resize(widths.size(), Bevel::Lowered);
    while (panels_.size() < widths.size()) {
        auto* l = new QLabel(widget_);
        SetFrame(*l, Bevel::Lowered);
        l->show();
        panels_.push_back(l);
    }
    relayout();
}

void StatusBar::setPanelText(int index, const std::string& text)
{
    if (index >= 0 && index < panelCount())
        panels_[static_cast<std::size_t>(index)]->setText(qt::toQ(text));
}

std::string StatusBar::panelText(int index) const
{
    if (index < 0 || index >= panelCount())
        return {};
    return qt::fromQ(panels_[static_cast<std::size_t>(index)]->text());
}

void StatusBar::setPanelAlignment(int index, TextAlign align)
{
    if (index >= 0 && index < panelCount())
        panels_[static_cast<std::size_t>(index)]->setAlignment(qtAlign(align));
}

void StatusBar::setPanelBevel(int index, Bevel bevel)
{
    if (index < 0 || index >= panelCount())
        return;
    bevels_[static_cast<std::size_t>(index)] = bevel;
    SetFrame(*panels_[static_cast<std::size_t>(index)], bevel);
}

Bevel StatusBar::panelBevel(int index) const
{
    return index >= 0 && index < panelCount() ? bevels_[static_cast<std::size_t>(index)] : Bevel::None;
}

void StatusBar::relayout()
{
    int x = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const bool last = i + 1 == panels_.size();
        // The last panel ignores its stored width and takes what remains. Example: widths 100, 50
        // and 80 on a bar 400 wide give panels at 0, 100 and 150, the last 250 wide.
        const int w = last ? std::max(0, widget_->width() - x) : widths_[i];
        panels_[i]->setGeometry(x, 0, w, widget_->height());
        x += w;
    }
}

// ----- Splitter --------------------------------------------------------------------------------

class SplitterWidget : public QFrame {
public:
    explicit SplitterWidget(Splitter* owner) : owner_(owner) {}

protected:
    // Screen positions are used, so the delta does not jump when the splitter itself moves as the
    // target resizes.
    void mousePressEvent(QMouseEvent* e) override { start_ = e->globalPosition().toPoint(); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!(e->buttons() & Qt::LeftButton) || !owner_->target_)
            return;
        const QPoint now = e->globalPosition().toPoint();
        const int delta = owner_->align() == Align::Left || owner_->align() == Align::Right ? now.x() - start_.x()
                                                                                             : now.y() - start_.y();
        // The start point moves on each event, so each delta counts only the movement since the
        // previous event.
        start_ = now;
        Control* t = owner_->target_;
        switch (owner_->align()) {
        case Align::Left: t->setWidth(std::max(0, t->width() + delta)); break;
        // A right or bottom target grows when the splitter is dragged away from it toward the
        // opposite side: a 200-wide right target dragged 10 left becomes 210.
        case Align::Right: t->setWidth(std::max(0, t->width() - delta)); break;
        case Align::Top: t->setHeight(std::max(0, t->height() + delta)); break;
        case Align::Bottom: t->setHeight(std::max(0, t->height() - delta)); break;
        default: break;
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        // onMoved fires on each release, even when nothing moved.
        if (owner_->onMoved)
            owner_->fire(owner_->onMoved);
    }

private:
    Splitter* owner_;
    QPoint start_;
};

Splitter::Splitter(Control* parent, Control* target) : Control(parent), target_(target)
{
    auto* w = new SplitterWidget(this);
    w->resize(3, 3);
    attach(w);
    // The splitter takes its target's alignment. Without a target it has a vertical cursor, no
    // alignment, and drags change nothing.
    const bool horizontal = target && (target->align() == Align::Left || target->align() == Align::Right);
    w->setCursor(horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    if (target)
        setAlign(target->align());
}

} // namespace platform
