/*
 * Builds a number field on the toolkit's spin box, with the text kept in the box's inner line
 * edit. Every change of that text fires onChange, and the arrows call SpinEdit::step. value parses
 * the text by the value type and falls back to the minimum. setValue clamps and formats a number,
 * and step adds the increment to value() and writes the result back through setValue.
 */
#include "platform/ui/SpinEdit.h"

#include "platform/sys/Convert.h"
#include "platform/ui/QtBridge.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <cmath>

namespace platform {

// The toolkit's spin box without its own number rules: every text on one
// line is acceptable, and the arrows step through the owner.
class SpinWidget : public QAbstractSpinBox {
public:
    explicit SpinWidget(SpinEdit* owner) : owner_(owner) {}
    QLineEdit* edit() const { return lineEdit(); }

protected:
    QValidator::State validate(QString& text, int& cursor) const override
    {
        // The text and cursor go through qt::ontoOneLine before the text is accepted, so range and
        // number checks never block typing.
        qt::ontoOneLine(text, cursor);
        return QValidator::Acceptable;
    }
    void fixup(QString&) const override {}
    // Both arrows stay enabled at every value; limits come only from clamp in setValue.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void stepBy(int steps) override { owner_->step(steps); }

private:
    SpinEdit* owner_;
};

namespace {
SpinWidget* spin(QWidget* w) { return static_cast<SpinWidget*>(w); }
} // namespace

SpinEdit::SpinEdit(Control* parent) : Control(parent)
{
    auto* w = new SpinWidget(this);
    attach(w);
    setText("0");
    // The initial "0" is written before any handler can be set, so it fires nothing.
    QObject::connect(w->edit(), &QLineEdit::textChanged, [this] {
        if (onChange)
            fire(onChange);
    });
}

void SpinEdit::setValueType(ValueType type) { type_ = type; }
void SpinEdit::setDecimals(int decimals) { decimals_ = std::clamp(decimals, 0, 15); }
void SpinEdit::setMinValue(double min) { min_ = min; }
void SpinEdit::setMaxValue(double max) { max_ = max; }

double SpinEdit::clamp(double v) const
{
    // Equal bounds, including the default 0 and 0, mean no range. Bounds set in reverse are
    // swapped: min 10 and max 5 clamp to 5..10.
    if (max_ == min_)
        return v;
    return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

double SpinEdit::value() const
{
    const std::string t = text();
    if (type_ == ValueType::Float) {
        const std::optional<double> v = TryStrToFloat(t);
        return v && std::isfinite(*v) ? *v : min_;
    }
    const std::optional<std::int32_t> v = TryStrToInt(t);
    // An unparsable integer text gives the truncated minimum: a minimum of 2.7 gives 2.
    return v ? *v : std::trunc(min_);
}

void SpinEdit::setValue(double value)
{
    if (!std::isfinite(value))
        value = min_;
    const double v = clamp(value);
    if (type_ == ValueType::Float)
        setText(qt::fromQ(QString::number(v, 'f', decimals_)));
    else
        setText(IntToStr(static_cast<std::int64_t>(std::llround(std::clamp(v, -2147483648.0, 2147483647.0)))));
}

std::string SpinEdit::text() const { return qt::fromQ(spin(widget_)->edit()->text()); }

void SpinEdit::setText(const std::string& text)
{
    QLineEdit* e = spin(widget_)->edit();
    // Writing an unchanged text is skipped, so the cursor and selection stay where they are.
    if (e->text() != qt::toQ(text))
        e->setText(qt::toQ(text));
}

void SpinEdit::selectAll() { spin(widget_)->selectAll(); }

void SpinEdit::step(int direction)
{
    // An unparsable text steps from the minimum: text "abc", minimum 0 and increment 1 give 1.
    setValue(value() + direction * increment_);
}

} // namespace platform
