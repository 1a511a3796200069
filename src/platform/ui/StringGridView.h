#pragma once
// The string grid's widget: a frame holding the cell area and the scroll
// bars it needs, laid out by hand so that its client size is known without a
// screen. Private to the grid's sources.

#include "platform/ui/StringGrid.h"

#include <QFrame>

#include <memory>

class QLineEdit;
class QScrollBar;

namespace platform {

class GridWidget : public QFrame {
public:
    explicit GridWidget(StringGrid* owner);

    // Watches the cell area's input before the control's own handlers do,
    // so that they see the grid's new current cell.
    void installInput();
    // The owner is going: nothing reaches it any more.
    void detach() { owner_ = nullptr; }

    // The cell area's size with the scroll bars the grid needs.
    QSize clientSize() const;
    // Scroll ranges and positions from the grid, and the layout.
    void syncScrollBars();
    QWidget* cells() const { return cells_; }
    QLineEdit* editor();
    bool editorShown() const;

    // The canvas of the paint under way (null between paints).
    std::unique_ptr<TCanvas> canvas;
    // The cell's text before the editor opened (Escape puts it back).
    std::string original;
    bool dragging = false;
    // The column whose right line is being dragged, -1 for none.
    int sizingCol = -1;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void neededBars(bool& horizontal, bool& vertical) const;
    bool mouse(QEvent* e);
    bool key(QKeyEvent* e);

    StringGrid* owner_;
    QWidget* cells_;
    QScrollBar* hbar_;
    QScrollBar* vbar_;
    QLineEdit* editor_ = nullptr;
    int syncing_ = 0;
};

} // namespace platform
