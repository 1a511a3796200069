/*
 * Works out the geometry and the readouts of measure objects. The triangle's foot and height and
 * the circle's centre and radius are computed in place from the points a user placed, and kept in
 * the records. Areas and perimeters are computed when asked. MicronLength and MicronArea scale
 * pixel results by micrometres per dot. The readout functions build the text that
 * GraphicObjectHeader::SetText stores, cut to fit its field.
 */
#include "capture/MeasureObjects.h"

#include "common/StoredText.h"

#include <cmath>
#include <cstring>

namespace {

// Callers pass 64-bit differences, so the square of a difference of two 32-bit coordinates does
// not wrap.
std::int64_t square(std::int64_t v) { return v * v; }

double distance(const MeasurePoint& p, const MeasurePoint& q)
{
    return std::sqrt(static_cast<double>(square(std::int64_t{p.x} - q.x) + square(std::int64_t{p.y} - q.y)));
}

// v + 0.5 rounded down: negative values round like positive ones.
std::int32_t roundHalfUp(double v) { return static_cast<std::int32_t>(std::floor(v + 0.5)); }

} // namespace

// Only Polygon's numbers differ between the two schemes: list position 3, stored kind 6. A value
// outside the enum falls through to Point.
MeasureKind KindOfChoice(MeasureChoice choice)
{
    switch (choice) {
    case MeasureChoice::Point:
        return MeasureKind::Point;
    case MeasureChoice::Line:
        return MeasureKind::Line;
    case MeasureChoice::Triangle:
        return MeasureKind::Triangle;
    case MeasureChoice::Polygon:
        return MeasureKind::Polygon;
    case MeasureChoice::Circle:
        return MeasureKind::Circle;
    }
    return MeasureKind::Point;
}

// The reverse of KindOfChoice for the five stored numbers.
std::optional<MeasureChoice> ChoiceOfKind(std::uint8_t kind)
{
    switch (kind) {
    case 0:
        return MeasureChoice::Point;
    case 1:
        return MeasureChoice::Line;
    case 2:
        return MeasureChoice::Triangle;
    case 4:
        return MeasureChoice::Circle;
    case 6:
        return MeasureChoice::Polygon;
    default:
        return std::nullopt;
    }
}

// Projects the apex onto the line through the base, with t the signed distance along the unit base
// vector, so the foot may lie beyond either base end. Example: base (0,0) to (10,0) and apex (3,4)
// give t = 3 and foot (3,0), and then a height of 4.
void MeasureTriangle::ComputeFoot()
{
    const double dx = static_cast<double>(std::int64_t{baseEnd.x} - baseStart.x);
    const double dy = static_cast<double>(std::int64_t{baseEnd.y} - baseStart.y);
    const double length = std::sqrt(dx * dx + dy * dy);
    // A zero-length base, as while both base ends still sit on one point, puts the foot on that
    // point, so the height becomes the distance from the apex to it.
    if (length == 0.0) {
        foot = baseStart;
        return;
    }
    const double ux = dx / length;
    const double uy = dy / length;
    const double t = ux * static_cast<double>(std::int64_t{apex.x} - baseStart.x)
                     + uy * static_cast<double>(std::int64_t{apex.y} - baseStart.y);
    foot = {roundHalfUp(baseStart.x + ux * t), roundHalfUp(baseStart.y + uy * t)};
}

double MeasureTriangle::ComputeHeight()
{
    // Measures from the foot as it stands, so ComputeFoot must run first.
    height = distance(apex, foot);
    return height;
}

double MeasureTriangle::Area() const
{
    const std::int64_t ax = apex.x, ay = apex.y, bx = baseStart.x, by = baseStart.y, cx = baseEnd.x, cy = baseEnd.y;
    // Twice the signed area by the shoelace formula, in 64 bits; the sign depends on the winding
    // and is dropped. Example: apex (3,4) with base (0,0) to (10,0) gives twice = 10 * 4 = 40, so
    // the area is 20.
    const std::int64_t twice = ax * by + bx * cy + cx * ay - cx * by - bx * ay - ax * cy;
    return std::fabs(static_cast<double>(twice)) * 0.5;
}

void MeasureCircle::Compute()
{
    // The centre is the midpoint, rounded half up, and the radius is half the diameter, rounded to
    // whole pixels; Area uses that rounded radius. Example: (0,0) and (3,4) give centre (2,2) and
    // radius 3, from 2.5 rounded up.
    centre = {roundHalfUp((std::int64_t{first.x} + second.x) * 0.5),
              roundHalfUp((std::int64_t{first.y} + second.y) * 0.5)};
    radius = roundHalfUp(distance(first, second) * 0.5);
}

double MeasureCircle::Area() const
{
    constexpr double kPi = 3.141592653589793;
    return static_cast<double>(square(radius)) * kPi;
}

void GO_POLYGON::AddVertex(std::int32_t x, std::int32_t y)
{
    // The vertex added before becomes previous_; first_ is set only on the first call, so it stays
    // on vertex 0.
    if (last_ != kNone)
        previous_ = last_;
    vertices_.push_back({x, y});
    last_ = static_cast<int>(vertices_.size()) - 1;
    if (first_ == kNone)
        first_ = last_;
}

double GO_POLYGON::Perimeter() const
{
    const std::size_t n = vertices_.size();
    double sum = 0.0;
    // The modulo closes the ring back to vertex 0. An empty list gives 0, and so does a single
    // vertex, whose only edge joins it to itself.
    for (std::size_t i = 0; i < n; ++i)
        sum += distance(vertices_[i], vertices_[(i + 1) % n]);
    return sum;
}

double GO_POLYGON::Area() const
{
    const std::size_t n = vertices_.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const MeasurePoint& p = vertices_[i];
        const MeasurePoint& q = vertices_[(i + 1) % n];
        // A shoelace term in 64 bits; the same closing modulo as the perimeter.
        sum += static_cast<double>(std::int64_t{p.x} * q.y - std::int64_t{q.x} * p.y);
    }
    return std::fabs(sum) * 0.5;
}

void GraphicObjectHeader::SetText(const std::string& utf8)
{
    // Zero-filling first leaves every byte after the copy as a terminator, including the last
    // byte, since at most size - 1 bytes are copied.
    text.fill(0);
    // Never end inside a multi-byte character.
    std::memcpy(text.data(), utf8.data(), Utf8FitLength(utf8, text.size() - 1));
}

// strnlen stops at the field's end, so the read stays inside the field.
std::string GraphicObjectHeader::Text() const { return std::string(text.data(), strnlen(text.data(), text.size())); }

std::int64_t MicronLength(double pixels, double umPerDot)
{
    // Example: 12.3 pixels at 2.0 um per dot is 24.6 um, giving 25.
    return static_cast<std::int64_t>(std::floor(pixels * umPerDot + 0.5));
}

std::int64_t MicronArea(double squarePixels, double umPerDot)
{
    // Square pixels are scaled by umPerDot twice. Example: an area of 20 at 0.5 um per dot gives
    // 0.5 * 10 = 5 square micrometres.
    return static_cast<std::int64_t>(std::floor(umPerDot * (squarePixels * umPerDot) + 0.5));
}

std::string LineReadout(const MeasureLine& line, double umPerDot)
{
    return std::to_string(MicronLength(distance(line.start, line.end), umPerDot)) + kMicron;
}

std::string TriangleReadout(const MeasureTriangle& triangle, double umPerDot)
{
    return "H = " + std::to_string(MicronLength(triangle.height, umPerDot)) + kMicron + ", S = "
           + std::to_string(MicronArea(triangle.Area(), umPerDot)) + kSquareMicron;
}

std::string PolygonReadout(const GO_POLYGON& polygon, double umPerDot)
{
    return "L = " + std::to_string(MicronLength(polygon.Perimeter(), umPerDot)) + kMicron + ", S = "
           + std::to_string(MicronArea(polygon.Area(), umPerDot)) + kSquareMicron;
}

std::string CircleReadout(const MeasureCircle& circle, double umPerDot)
{
    // Here L is the diameter, twice the rounded radius in pixels.
    return "L = " + std::to_string(MicronLength(2.0 * circle.radius, umPerDot)) + kMicron + ", S = "
           + std::to_string(MicronArea(circle.Area(), umPerDot)) + kSquareMicron;
}
