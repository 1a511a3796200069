#pragma once
// The measure objects of the capture window: the figures a user places on a
// fabric picture (points, lines, triangles, polygons, circles), their
// geometry in picture pixels and the rule that turns pixels into micrometres.
//
// Two numbering schemes meet here and are kept apart: the kind number a
// header stores (`MeasureKind`) and the position of the kind in the window's
// object-type list (`MeasureChoice`). Products of coordinates are taken in 64
// bits, so a large picture cannot wrap a square or a shoelace term.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The kind number a header stores.
enum class MeasureKind : std::uint8_t { Point = 0, Line = 1, Triangle = 2, Circle = 4, Polygon = 6 };

// The position of a kind in the window's object-type list.
enum class MeasureChoice : int { Point = 0, Line = 1, Triangle = 2, Polygon = 3, Circle = 4 };

MeasureKind KindOfChoice(MeasureChoice choice);
// The list position of a stored kind number; nothing for 3, 5 and above 6.
std::optional<MeasureChoice> ChoiceOfKind(std::uint8_t kind);

struct MeasurePoint {
    std::int32_t x = 0, y = 0;
    bool operator==(const MeasurePoint&) const = default;
};

struct MeasureLine {
    MeasurePoint start, end;
};

struct MeasureTriangle {
    MeasurePoint apex, baseStart, baseEnd;
    MeasurePoint foot;   // meaningful only while height is not 0.0
    double height = 0.0; // pixels; 0.0 until computed

    void ComputeFoot();
    double ComputeHeight();
    double Area() const;
};

struct MeasureCircle {
    MeasurePoint first, second; // the ends of a diameter
    MeasurePoint centre;
    std::int32_t radius = 0;

    void Compute();
    double Area() const;
};

class GO_POLYGON {
public:
    static constexpr int kNone = -1;

    void AddVertex(std::int32_t x, std::int32_t y);
    double Perimeter() const;
    double Area() const;

    const std::vector<MeasurePoint>& Vertices() const { return vertices_; }
    // The vertex that follows the mouse, the first one, the last one fixed by
    // a click; null while there is none.
    MeasurePoint* Last() { return at(last_); }
    const MeasurePoint* Last() const { return at(last_); }
    const MeasurePoint* First() const { return at(first_); }
    const MeasurePoint* Previous() const { return at(previous_); }

private:
    MeasurePoint* at(int i) { return i == kNone ? nullptr : &vertices_[static_cast<std::size_t>(i)]; }
    const MeasurePoint* at(int i) const { return i == kNone ? nullptr : &vertices_[static_cast<std::size_t>(i)]; }
    // Positions in the list stand for the pointers into it; they stay valid
    // when the list grows.
    std::vector<MeasurePoint> vertices_;
    int last_ = kNone, first_ = kNone, previous_ = kNone;
};

// One measure object: its kind, its record and its readout, kept as UTF-8 in
// a 128-byte zero-terminated field (all zero after construction).
struct GraphicObjectHeader {
    using Record = std::variant<std::monostate, MeasurePoint, MeasureLine, MeasureTriangle, MeasureCircle, GO_POLYGON>;

    std::uint8_t type = 0;
    Record object;
    std::array<char, 128> text{};

    // Sets the readout, cut at a character boundary so that it fits with its
    // terminating zero.
    void SetText(const std::string& utf8);
    std::string Text() const;
};

// Micrometres of a length in pixels and of an area in square pixels, with
// `umPerDot` micrometres per pixel: rounded half up (v + 0.5, truncated).
std::int64_t MicronLength(double pixels, double umPerDot);
std::int64_t MicronArea(double squarePixels, double umPerDot);

// The readouts of finished and moving figures.
inline constexpr const char* kMicron = " um";
inline constexpr const char* kSquareMicron = " um\u00B2";
std::string LineReadout(const MeasureLine& line, double umPerDot);
std::string TriangleReadout(const MeasureTriangle& triangle, double umPerDot);
std::string PolygonReadout(const GO_POLYGON& polygon, double umPerDot);
std::string CircleReadout(const MeasureCircle& circle, double umPerDot);
