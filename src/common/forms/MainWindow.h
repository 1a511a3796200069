#pragma once
// What the subsystem windows may ask of the main window. The main window
// implements it and registers itself while it exists; the windows reach it
// only through MainWindow(), so no window library depends on the main
// window's. A test of one subsystem's windows registers a stand-in.
//
// A window that changed the design does not call the windows that show it:
// it raises a notice (RaiseDesignChange below) and the main window lets every
// window that shows that part follow. What a window asks here is only what
// every window needs: sizes, the current bar and numbering, the document,
// the undo store, and the requests that open, toggle or select.

#include "document/DesignChange.h"

#include <cstdint>

class DesignDocument;
class undodata;

class IMainWindow {
public:
    virtual ~IMainWindow() = default;

    // The client area of the main frame, in pixels; the child windows lay
    // themselves out in it (the command panel takes its right edge).
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;

    // The current bar: a bar index, 0 to the bar count - 1.
    virtual std::int32_t currentBar() const = 0;
    // The bar numbering: 0 numbers bar index b "Layer" b + 1; any other value
    // numbers it "GB" (bar count - b).
    virtual std::int32_t layerMode() const = 0;

    // The open design, owned by the main window for its whole life.
    virtual DesignDocument& document() = 0;
    // The undo store that edits of the lapping record their snapshots in;
    // null while there is none.
    virtual undodata* undoStore() = 0;
    // Bar button k (1 to 6) of the active numbering, as a click on it: the
    // current bar becomes that button's bar and the windows follow.
    virtual void selectBarButton(int k) = 0;

    // Before a long run: every window finishes its pending painting.
    virtual void updateAllForms() = 0;
    // Before a save or a report: the production windows bring their records
    // up to date. False when a field of the production window holds no
    // number: the window has said so and the save or report is abandoned.
    virtual bool updateProductionData() = 0;

    // The yarn-list command: shows the yarn list window, or hides it.
    virtual void toggleYarnList() = 0;

    // The Yarn Maker item's check mark, and its command: it closes an open
    // yarn designer, then opens a new one when the item was not checked.
    virtual void setYarnMakerChecked(bool checked) = 0;
    virtual void runYarnMaker() = 0;
};

// The main window; null before it is created and after it is gone.
IMainWindow* MainWindow();
void SetMainWindow(IMainWindow* window);

// The main window's open design, for the windows that bind their records to
// it when they are made; throws std::logic_error without a main window.
DesignDocument& CurrentDesign();

// Tells the main window's design channel that `change` happened (to bar
// index `bar`, or to every bar), made by window `from`, which has already
// brought itself up to date; nothing without a main window.
void RaiseDesignChange(DesignChange change, std::int32_t bar = DesignNotice::kEveryBar, const void* from = nullptr);
