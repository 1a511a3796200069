/*
 * Builds measure objects from the mouse presses and moves of the capture window. Objects holds the
 * figures in the order they were placed. ClickCount counts the presses of the figure being placed
 * and is 0 between figures. Press adds a new object on a figure's first press and changes the last
 * object on later presses. Move makes the last object follow the mouse and refreshes its readout.
 * Later presses and moves reach the growing figure only through last<Record>, which gives null
 * unless the last object is of the kind asked.
 */
#include "capture/MeasureSession.h"

#include <algorithm>

namespace {

// Fills a header with its stored kind number, its record and its readout; the empty default text
// leaves the field all zero.
template <class Record> GraphicObjectHeader makeObject(MeasureKind kind, Record record, const std::string& text = {})
{
    GraphicObjectHeader h;
    h.type = static_cast<std::uint8_t>(kind);
    h.object = std::move(record);
    h.SetText(text);
    return h;
}

} // namespace

GraphicObjectHeader* MeasureSession::LastObject() { return Objects.empty() ? nullptr : &Objects.back(); }

// The stored type number and the variant's alternative must both match before the record is handed
// out.
template <class Record> Record* MeasureSession::last(MeasureKind kind)
{
    GraphicObjectHeader* h = LastObject();
    if (!h || h->type != static_cast<std::uint8_t>(kind))
        return nullptr;
    return std::get_if<Record>(&h->object);
}

void MeasureSession::Press(MeasureChoice choice, std::int32_t x, std::int32_t y, bool ctrl, double um)
{
    const MeasurePoint p{x, y};
    switch (choice) {
    case MeasureChoice::Point:
        Objects.push_back(makeObject(MeasureKind::Point, p));
        break;
    case MeasureChoice::Line:
        if (ClickCount == 0) {
            // The line starts with both ends on the press and reads 0 um until the mouse moves or
            // the second press comes.
            Objects.push_back(makeObject(MeasureKind::Line, MeasureLine{p, p}, std::string("0") + kMicron));
            ClickCount = 1;
        } else {
            if (auto* line = last<MeasureLine>(MeasureKind::Line)) {
                line->end = p;
                Objects.back().SetText(LineReadout(*line, um));
            }
            ClickCount = 0;
        }
        break;
    case MeasureChoice::Triangle:
        if (ClickCount == 0) {
            // The first press fixes the apex; at this point all three points sit on it.
            Objects.push_back(makeObject(MeasureKind::Triangle, MeasureTriangle{p, p, p, {}, 0.0}));
            ClickCount = 1;
        } else if (ClickCount == 1) {
            // The second press fixes the base start; the base end stays with it until Move or the
            // third press.
            if (auto* t = last<MeasureTriangle>(MeasureKind::Triangle))
                t->baseStart = t->baseEnd = p;
            ClickCount = 2;
        } else {
            if (auto* t = last<MeasureTriangle>(MeasureKind::Triangle)) {
                t->baseEnd = p;
                // The foot comes before the height, because ComputeHeight measures from the foot
                // that ComputeFoot has just set.
                t->ComputeFoot();
                t->ComputeHeight();
                Objects.back().SetText(TriangleReadout(*t, um));
            }
            ClickCount = 0;
        }
        break;
    case MeasureChoice::Polygon:
        if (ClickCount == 0) {
            GO_POLYGON polygon;
            // Two vertices at the press: the first stays fixed, and the second is the moving one
            // that Last() names and Move drags.
            polygon.AddVertex(x, y);
            polygon.AddVertex(x, y);
            Objects.push_back(makeObject(MeasureKind::Polygon, std::move(polygon)));
            ClickCount = 1;
        } else if (auto* polygon = last<GO_POLYGON>(MeasureKind::Polygon)) {
            *polygon->Last() = p;
            // Each later press fixes the moving vertex where it was pressed and adds a new moving
            // one there. Example: presses at A and B, then a ctrl-press at C, give the vertices A,
            // B, C, A.
            polygon->AddVertex(x, y);
            ++ClickCount;
            // Ctrl ends the polygon by snapping the new moving vertex onto the first, and only
            // then is its readout set.
            if (ctrl) {
                *polygon->Last() = *polygon->First();
                Objects.back().SetText(PolygonReadout(*polygon, um));
                ClickCount = 0;
            }
        }
        break;
    case MeasureChoice::Circle:
        if (ClickCount == 0) {
            Objects.push_back(makeObject(MeasureKind::Circle, MeasureCircle{p, p, {}, 0}));
            ClickCount = 1;
        } else {
            if (auto* c = last<MeasureCircle>(MeasureKind::Circle)) {
                c->second = p;
                c->Compute();
                Objects.back().SetText(CircleReadout(*c, um));
            }
            ClickCount = 0;
        }
        break;
    }
}

void MeasureSession::Move(MeasureChoice choice, std::int32_t x, std::int32_t y, double um)
{
    const MeasurePoint p{x, y};
    switch (choice) {
    case MeasureChoice::Point:
        break;
    case MeasureChoice::Line:
        if (ClickCount == 1)
            if (auto* line = last<MeasureLine>(MeasureKind::Line)) {
                line->end = p;
                Objects.back().SetText(LineReadout(*line, um));
            }
        break;
    case MeasureChoice::Triangle:
        // After one press the base start and end follow the mouse together; after two, only the
        // base end moves and the height is worked out again.
        if (auto* t = last<MeasureTriangle>(MeasureKind::Triangle)) {
            if (ClickCount == 1) {
                t->baseStart = t->baseEnd = p;
            } else if (ClickCount == 2) {
                t->baseEnd = p;
                t->ComputeFoot();
                t->ComputeHeight();
                Objects.back().SetText(TriangleReadout(*t, um));
            }
        }
        break;
    case MeasureChoice::Polygon:
        // From the first press on, the moving vertex follows the mouse; the readout changes only
        // when the polygon is closed in Press.
        if (ClickCount >= 1)
            if (auto* polygon = last<GO_POLYGON>(MeasureKind::Polygon))
                *polygon->Last() = p;
        break;
    case MeasureChoice::Circle:
        if (ClickCount == 1)
            if (auto* c = last<MeasureCircle>(MeasureKind::Circle)) {
                c->second = p;
                c->Compute();
                Objects.back().SetText(CircleReadout(*c, um));
            }
        break;
    }
}

bool MeasureSession::Undo()
{
    // ClickCount is reset even with nothing to undo, so the next press starts a new figure.
    ClickCount = 0;
    if (Objects.empty())
        return false;
    Objects.pop_back();
    return true;
}

void MeasureSession::Clear()
{
    Objects.clear();
    ClickCount = 0;
}

std::string MeasureSession::Readout() const
{
    if (Objects.empty())
        return "0";
    const GraphicObjectHeader& lastObject = Objects.back();
    // A figure shows its own readout, and a point shows how many points the list holds, counting
    // those placed before other figures: a point, a line and a point read "2".
    if (lastObject.type != static_cast<std::uint8_t>(MeasureKind::Point))
        return lastObject.Text();
    const auto points = std::count_if(Objects.begin(), Objects.end(), [](const GraphicObjectHeader& h) {
        return h.type == static_cast<std::uint8_t>(MeasureKind::Point);
    });
    return std::to_string(points);
}
