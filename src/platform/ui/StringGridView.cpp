// The string grid's widget: painting the cells, the mouse, the keys, the
// scroll bars and the editor over the current cell.

#include "platform/ui/StringGridView.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StringGridAxis.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cstdlib>

namespace platform {

namespace {

// The cell area: the grid paints it through a canvas.
class CellArea : public QWidget {
public:
    explicit CellArea(GridWidget* view) : QWidget(view) {}
    std::function<void()> paintCells;

protected:
    // Does nothing until paintCells is set, which the grid widget's constructor does.
    void paintEvent(QPaintEvent*) override
    {
        if (paintCells)
            paintCells();
    }
};

// The style's scroll bar thickness. It is taken off the client size when a bar is needed, and it
// sizes the bars themselves.
int barExtent(const QWidget* w) { return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w); }

} // namespace

// Both bars start hidden until syncScrollBars decides which are needed. A bar's valueChanged moves
// the grid's top row or left column unless syncing_ is nonzero, which keeps the grid's own
// setRange and setValue calls from feeding back into it.
GridWidget::GridWidget(StringGrid* owner) : owner_(owner)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken); // a two-pixel sunken frame
    auto* area = new CellArea(this);
    area->paintCells = [this, area] {
        if (!owner_)
            return;
        // The canvas exists only while owner_->paint runs, so StringGrid::canvas() is null outside
        // a paint.
        PaintWithPicture(area, qt::resolvedColor(owner_->color_), [this](DrawContext& dc, int w, int h) {
            canvas = std::make_unique<TCanvas>(&dc);
            owner_->paint(*canvas, w, h);
            canvas.reset();
        });
    };
    cells_ = area;
    cells_->setFocusPolicy(Qt::StrongFocus);
    // Focusing the frame focuses the cell area, whose key events the event filter handles.
    setFocusProxy(cells_);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_->hide();
    vbar_->hide();
    QObject::connect(vbar_, &QScrollBar::valueChanged, [this](int v) {
        if (owner_ && syncing_ == 0)
            owner_->setTopRow(v);
    });
    QObject::connect(hbar_, &QScrollBar::valueChanged, [this](int v) {
        if (owner_ && syncing_ == 0)
            owner_->setLeftCol(v);
    });
}

// Once the filter is installed, eventFilter sees the cell area's events before the area handles
// them itself.
void GridWidget::installInput() { cells_->installEventFilter(this); }

// A bar is needed when maxFirst exceeds the fixed count, that is when not all scrolled cells fit
// from the first one. For example, a vertical bar found in pass one narrows the width in pass two,
// and that may then call for a horizontal bar too.
void GridWidget::neededBars(bool& horizontal, bool& vertical) const
{
    horizontal = vertical = false;
    if (!owner_)
        return;
    using Bars = StringGrid::ScrollBars;
    const Bars allowed = owner_->scrollBars_;
    const bool allowH = allowed == Bars::Horizontal || allowed == Bars::Both;
    const bool allowV = allowed == Bars::Vertical || allowed == Bars::Both;
    const QSize inner = contentsRect().size();
    // Twice: a bar that appears narrows the room of the other axis.
    for (int pass = 0; pass < 2; ++pass) {
        const int w = inner.width() - (vertical ? barExtent(this) : 0);
        const int h = inner.height() - (horizontal ? barExtent(this) : 0);
        const StringGrid::Axis ha = owner_->horz(w), va = owner_->vert(h);
        horizontal = allowH && ha.maxFirst() > ha.fixed;
        vertical = allowV && va.maxFirst() > va.fixed;
    }
}

// Each side is clamped to zero when the bars are wider than the frame's contents.
QSize GridWidget::clientSize() const
{
    bool h = false, v = false;
    neededBars(h, v);
    const QSize inner = contentsRect().size();
    return {std::max(0, inner.width() - (v ? barExtent(this) : 0)), std::max(0, inner.height() - (h ? barExtent(this) : 0))};
}

// The cell area is resized to the client size before the axes are read. The range runs from the
// first scrolled cell to maxFirst. The page step is the number of cells fully shown from the
// current top row or left column, at least 1.
void GridWidget::syncScrollBars()
{
    if (!owner_)
        return;
    bool h = false, v = false;
    neededBars(h, v);
    const QRect inner = contentsRect();
    const QSize client = clientSize();
    cells_->setGeometry(inner.x(), inner.y(), client.width(), client.height());
    // setRange may clamp the value and emit valueChanged, so the guard covers both the range and
    // the value updates.
    ++syncing_;
    const StringGrid::Axis va = owner_->vert(), ha = owner_->horz();
    vbar_->setRange(va.fixed, va.maxFirst());
    vbar_->setPageStep(std::max(1, va.fullyVisibleFrom(owner_->topRow_)));
    vbar_->setValue(owner_->topRow_);
    hbar_->setRange(ha.fixed, ha.maxFirst());
    hbar_->setPageStep(std::max(1, ha.fullyVisibleFrom(owner_->leftCol_)));
    hbar_->setValue(owner_->leftCol_);
    --syncing_;
    // The bars sit right of and below the client area. Their geometry is set even when they stay
    // hidden.
    const int e = barExtent(this);
    vbar_->setGeometry(inner.x() + client.width(), inner.y(), e, client.height());
    hbar_->setGeometry(inner.x(), inner.y() + client.height(), client.width(), e);
    vbar_->setVisible(v);
    hbar_->setVisible(h);
    cells_->update();
}

void GridWidget::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    // Passes the new size on to the grid through changed().
    if (owner_)
        owner_->changed();
}

// The editor is created on first use, hidden and filtered. textEdited fires only for user edits,
// so each keystroke writes the text straight into the current cell and then calls onSetEditText.
QLineEdit* GridWidget::editor()
{
    if (!editor_) {
        editor_ = new QLineEdit(cells_);
        qt::keepOnOneLine(editor_);
        editor_->setFrame(false);
        editor_->hide();
        editor_->installEventFilter(this);
        QObject::connect(editor_, &QLineEdit::textEdited, [this](const QString& text) {
            if (!owner_)
                return;
            const std::string t = qt::fromQ(text);
            owner_->setCell(owner_->col_, owner_->row_, t);
            if (owner_->onSetEditText)
                owner_->fire([&] { owner_->onSetEditText(owner_->col_, owner_->row_, t); });
        });
    }
    return editor_;
}

bool GridWidget::editorShown() const { return editor_ && !editor_->isHidden(); }

bool GridWidget::eventFilter(QObject* watched, QEvent* e)
{
    if (!owner_)
        return QFrame::eventFilter(watched, e);
    // Enter keeps the cell's text, which textEdited has already stored. Escape writes back the
    // text saved when the editor opened.
    if (watched == editor_) {
        if (e->type() == QEvent::KeyPress) {
            // The grid's key handlers hear the editor's keys first.
            if (DeliverKeyPress(*owner_, static_cast<QKeyEvent*>(e), false))
                return true;
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                owner_->hideEditor();
                cells_->setFocus();
                return true;
            }
            if (k == Qt::Key_Escape) {
                owner_->setCell(owner_->col_, owner_->row_, original);
                owner_->hideEditor();
                cells_->setFocus();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && !owner_->options_.alwaysShowEditor) {
            owner_->hideEditor();
        }
        return QFrame::eventFilter(watched, e);
    }
    if (watched == cells_) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            mouse(e);
            break;
        case QEvent::KeyPress:
            if (key(static_cast<QKeyEvent*>(e)))
                return true;
            break;
        case QEvent::Wheel:
            // Without a wheel handler of its own, the grid scrolls over its
            // cells as over its scroll bars: the bar of the wheel's
            // direction takes the turn.
            if (!owner_->onMouseWheel) {
                auto* w = static_cast<QWheelEvent*>(e);
                const QPoint turn = w->angleDelta();
                // For example, an angleDelta of (0, 120) goes to the vertical bar. The bar's
                // valueChanged then moves the top row.
                QCoreApplication::sendEvent(std::abs(turn.x()) > std::abs(turn.y()) ? hbar_ : vbar_, w);
                return true;
            }
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Repaints because paint draws the focus rectangle only while the cell area has focus.
            cells_->update();
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, e);
}

// Column sizing comes before selection. The return value is only true while sizing, so every other
// mouse event also reaches the cell area's own handlers.
bool GridWidget::mouse(QEvent* e)
{
    auto* m = static_cast<QMouseEvent*>(e);
    const QPoint p = m->position().toPoint();
    int col = -1, row = -1;
    const bool onCell = owner_->mouseToCell(p.x(), p.y(), col, row);
    // Fixed cells can be hit but never become current.
    const bool selectable = onCell && col >= owner_->fixedCols_ && row >= owner_->fixedRows_;
    if (sizingCol >= 0) {
        // A column line is being dragged: the column's width follows it.
        const int start = owner_->horz().start(sizingCol);
        // The width is the pointer's x minus the column's start, at least 1. For example, a start
        // of 50 and an x of 120 give 70. A column scrolled out of view keeps its width.
        if (start >= 0)
            owner_->setColWidth(sizingCol, std::max(1, p.x() - start));
        if (e->type() == QEvent::MouseButtonRelease)
            sizingCol = -1;
        return true;
    }
    const int sizing = owner_->sizingColumnAt(p.x(), p.y());
    if (e->type() == QEvent::MouseMove && !m->buttons())
        cells_->setCursor(sizing >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    if (e->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton && sizing >= 0) {
        sizingCol = sizing;
        return true;
    }
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (m->button() != Qt::LeftButton)
            return false;
        cells_->setFocus(Qt::MouseFocusReason);
        if (selectable) {
            // Shift extends the selection only when the grid allows range selection; moveCurrent
            // receives the negation of that choice.
            const bool extend = owner_->options_.rangeSelect && m->modifiers().testFlag(Qt::ShiftModifier);
            owner_->moveCurrent(col, row, !extend, true);
            // Only range-selecting grids track a drag; other grids change the current cell on
            // press alone.
            dragging = owner_->options_.rangeSelect;
        }
        return false;
    case QEvent::MouseMove:
        // A drag of cells to another control (beginDrag) selects nothing more.
        if (dragging && (m->buttons() & Qt::LeftButton) && selectable && !owner_->dragging())
            owner_->moveCurrent(col, row, false, false);
        return false;
    default:
        // A release, or any other event, ends the selection drag.
        dragging = false;
        return false;
    }
}

// A key the handlers leave moves the current cell. The target is passed to moveCurrent as
// computed, so Up on the top row passes one row above it.
bool GridWidget::key(QKeyEvent* e)
{
    StringGrid& g = *owner_;
    // The key handlers first; what they leave moves the current cell.
    if (DeliverKeyPress(g, e, false))
        return true;
    const bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    const bool extend = shift && g.options_.rangeSelect;
    int col = g.col_, row = g.row_;
    // Page keys move by the number of shown rows, at least 1.
    const int page = std::max(1, g.visibleRowCount());
    switch (e->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    // Home and End use the first non-fixed column and the last column. With Ctrl they also use the
    // first non-fixed row or the last row.
    case Qt::Key_Home:
        col = g.fixedCols_;
        if (ctrl)
            row = g.fixedRows_;
        break;
    case Qt::Key_End:
        col = g.colCount_ - 1;
        if (ctrl)
            row = g.rowCount_ - 1;
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A grid without editing leaves these keys to the cell area.
        if (!g.options_.editing)
            return false;
        g.showEditor();
        return true;
    default: {
        // Typing into an editable grid opens the editor with what was typed.
        const QString text = e->text();
        // Control characters and Ctrl chords are not typed into the editor.
        if (!g.options_.editing || text.isEmpty() || text.at(0).unicode() < 32 || ctrl)
            return false;
        g.showEditor();
        QLineEdit* ed = editor();
        ed->setText(text);
        // setText does not emit textEdited, so the signal is emitted by hand. That stores the
        // typed text in the cell and fires onSetEditText as a keystroke would.
        emit ed->textEdited(text);
        return true;
    }
    }
    // Arrow, page, Home and End keys are consumed here.
    g.moveCurrent(col, row, !extend, true);
    return true;
}

// ----- The grid's parts that need the widget -------------------------------------------------------

QWidget* StringGrid::childHost() const { return view_ ? view_->cells() : widget_; }
QWidget* StringGrid::eventWidget() const { return view_ ? view_->cells() : widget_; }

// Null whenever no paint is under way.
TCanvas* StringGrid::canvas() { return view_ ? view_->canvas.get() : nullptr; }

void StringGrid::showEditor()
{
    if (!view_ || !options_.editing)
        return;
    // A cell scrolled away or sized to nothing gets no editor.
    const TRect r = cellRect(col_, row_);
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    QLineEdit* ed = view_->editor();
    // Saved before setText, so Escape can restore the text that was there before editing.
    view_->original = cell(col_, row_);
    ed->setGeometry(r.Left, r.Top, r.Width(), r.Height());
    ed->setFont(qt::toQFont(font_));
    ed->setText(qt::toQ(view_->original));
    // Selecting all lets the first key typed replace the old text.
    ed->selectAll();
    ed->show();
    ed->setFocus(Qt::OtherFocusReason);
}

void StringGrid::hideEditor()
{
    if (view_ && view_->editorShown()) {
        view_->editor()->hide();
        // Repaints so the cell shows its text again in place of the editor.
        invalidate();
    }
}

bool StringGrid::editorMode() const { return view_ && view_->editorShown(); }

// Sends a press and a release to the cell area, so the click goes through the same event filter
// and mouse handling as a real click.
void StringGrid::userPress(int x, int y, bool shift)
{
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QWidget* target = view_->cells();
    const QPointF p(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, p, target->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, target->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, mods);
    QCoreApplication::sendEvent(target, &release);
}

void StringGrid::userDrag(int x0, int y0, int x1, int y1)
{
    QWidget* target = view_->cells();
    const QPointF from(x0, y0), to(x1, y1);
    QMouseEvent press(QEvent::MouseButtonPress, from, target->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    // The move reports no button but LeftButton held, which is what the drag branch of mouse()
    // checks.
    QMouseEvent move(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, target->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

void StringGrid::userKey(int virtualKey, bool shift)
{
    ShiftState state;
    state.shift = shift;
    // While the editor is open it gets the key, so its filter handles Enter and Escape.
    QWidget* target = editorMode() ? static_cast<QWidget*>(view_->editor()) : view_->cells();
    QKeyEvent press(QEvent::KeyPress, qt::qtKeyOf(virtualKey), qt::qtModifiers(state));
    QCoreApplication::sendEvent(target, &press);
}

void StringGrid::userType(const std::string& text)
{
    for (char c : text)
        qt::sendKeyChar(editorMode() ? static_cast<QWidget*>(view_->editor()) : view_->cells(), c);
}

// ----- Painting ------------------------------------------------------------------------------------

void StringGrid::paint(TCanvas& c, int width, int height)
{
    const Axis h = horz(width), v = vert(height);
    const GridRect sel = selection();
    const bool hasFocus = view_->cells()->hasFocus();
    const TColor fixedColor = qt::resolvedColor(fixedColor_), cellColor = qt::resolvedColor(color_);
    const TColor highlight = qt::resolvedColor(colors::Highlight), highlightText = qt::resolvedColor(colors::HighlightText);
    const TColor light = qt::resolvedColor(colors::BtnHighlight), shadow = qt::resolvedColor(colors::BtnShadow);
    // start is -1 for cells scrolled away. Cells starting at or beyond the client extent are
    // skipped as well.
    auto visible = [](const Axis& a, int i) { return a.start(i) >= 0 && a.start(i) < a.client; };
    for (int row = 0; row < rowCount_; ++row) {
        if (!visible(v, row))
            continue;
        for (int col = 0; col < colCount_; ++col) {
            if (!visible(h, col))
                continue;
            const int x = h.start(col), y = v.start(row);
            const TRect r{x, y, x + h.size(col), y + v.size(row)};
            GridDrawState state;
            // Fixed cells are never shown as focused or selected.
            state.fixed = col < fixedCols_ || row < fixedRows_;
            state.focused = !state.fixed && hasFocus && col == col_ && row == row_;
            state.selected = !state.fixed && sel.contains(col, row);
            // Every cell starts in the grid's font, drawn by the grid or by
            // its owner, as the class library's grids do.
            c.Font = font_;
            // Text is drawn 2 pixels in from the top-left. A selected cell is highlighted unless
            // it is the focused one, and even then when drawFocusSelected or rowSelect is set.
            if (defaultDrawing_) {
                c.Brush.Style = BrushStyle::Solid;
                c.Brush.Pattern = nullptr;
                if (state.fixed) {
                    c.Brush.Color = fixedColor;
                } else if (state.selected && (!state.focused || options_.drawFocusSelected || options_.rowSelect)) {
                    c.Brush.Color = highlight;
                    c.Font.color = highlightText;
                } else {
                    c.Brush.Color = cellColor;
                }
                c.FillRect(r);
                c.TextRect(r, r.Left + 2, r.Top + 2, cell(col, row));
            }
            // The handler draws after the background and text but before the raised edge and the
            // focus rectangle. Without default drawing it alone draws the cell, and the grid lines
            // are still drawn.
            if (onDrawCell)
                fire([&] { onDrawCell(col, row, r, state); });
            if (!defaultDrawing_)
                continue;
            // The raised edge is drawn only when both fixed-line options are on and the cell is
            // more than 1 pixel each way.
            if (state.fixed && options_.fixedVertLine && options_.fixedHorzLine && r.Width() > 1 && r.Height() > 1) {
                // A raised edge inside the cell.
                c.Brush.Style = BrushStyle::Solid;
                c.Brush.Color = light;
                c.FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1});
                c.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1});
                c.Brush.Color = shadow;
                c.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
                c.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
            }
            // The dotted rectangle uses pmNot, so it inverts what lies under it. It is left out
            // with row selection or when the editor is always shown.
            if (state.focused && !options_.rowSelect && !(options_.editing && options_.alwaysShowEditor)) {
                c.Pen = TPen{clBlack, 1, PenStyle::Dot, pmNot};
                c.Brush.Style = BrushStyle::Clear;
                c.Rectangle(r);
            }
        }
    }
    // Lines are drawn last so that no cell covers them.
    drawLines(c, h, v);
}

// The right line reaches down through the corner, and the bottom line reaches right through it.
// For example, a cell at x 0 with width 64 and a line of 1 gets its right line at x 64 to 65.
void StringGrid::drawLines(TCanvas& c, const Axis& h, const Axis& v) const
{
    // Each cell's line right of it and below it: black between fixed cells,
    // silver between the others.
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Pattern = nullptr;
    for (int row = 0; row < rowCount_; ++row) {
        const int y = v.start(row);
        if (y < 0 || y >= v.client)
            continue;
        for (int col = 0; col < colCount_; ++col) {
            const int x = h.start(col);
            if (x < 0 || x >= h.client)
                continue;
            const bool fixed = col < fixedCols_ || row < fixedRows_;
            const int right = x + h.size(col), bottom = y + v.size(row);
            const int lw = h.lineAfter(col), lh = v.lineAfter(row);
            // Black when either the row or the column is fixed.
            c.Brush.Color = fixed ? clBlack : RGBColor(192, 192, 192);
            if (lw > 0)
                c.FillRect({right, y, right + lw, bottom + lh});
            if (lh > 0)
                c.FillRect({x, bottom, right + lw, bottom + lh});
        }
    }
}

} // namespace platform
