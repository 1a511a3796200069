#pragma once
// The clicks of measuring: how presses and moves of the mouse place and
// stretch the figures of the chosen kind, undo, and the readout label.
//
// A figure is finished by its last click (the second of a line or circle,
// the third of a triangle, a Ctrl press for a polygon); until then moves
// stretch it like a rubber band. Undo always ends the figure being drawn, so
// the next move or press cannot edit a finished one.

#include "capture/MeasureObjects.h"

#include <string>
#include <vector>

class MeasureSession {
public:
    std::vector<GraphicObjectHeader> Objects; // in the order placed
    int ClickCount = 0;                       // clicks placed in the figure being drawn

    // A left press at (x, y) with the kind chosen; `ctrl` closes a polygon.
    void Press(MeasureChoice choice, std::int32_t x, std::int32_t y, bool ctrl, double umPerDot);
    // The mouse moved to (x, y) with no button held: the figure being drawn
    // follows it.
    void Move(MeasureChoice choice, std::int32_t x, std::int32_t y, double umPerDot);
    // Another kind chosen: the next press starts a figure; an unfinished one
    // stays as it is.
    void ChoiceChanged() { ClickCount = 0; }
    // Removes the last object, finished or not; false when there was none.
    bool Undo();
    void Clear();

    GraphicObjectHeader* LastObject();
    // The readout label: "0" without objects, the number of points when the
    // last object is a point, otherwise the last object's text.
    std::string Readout() const;

private:
    template <class Record> Record* last(MeasureKind kind);
};
