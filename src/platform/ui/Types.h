#pragma once
// Plain types of the user-interface layer: results, keys, mouse, colours,
// alignment. No toolkit types appear here.

#include <cstdint>
#include <ostream>
#include <string>

namespace platform {

// Results of modal forms and message boxes; the numbers are fixed, since
// windows compare and store them.
enum class ModalResult : int { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const Rect&) const = default;
};

// Readable test output. A plain std::ostream rather than any stream type:
// a template over every left-hand side would compete with the stream
// adaptors' own templates (a test framework's message builder, for one) and
// make `message << rect` ambiguous.
inline std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

// The widths of a window's frame on each side (caption bar included in top).
struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Margins&) const = default;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// `r` moved as little as it takes to lie wholly inside `area`. A rectangle
// wider or taller than the area keeps its left or top edge on the area's, so
// that a window's caption and its top-left corner stay within reach.
inline Rect KeptWithin(const Rect& r, const Rect& area)
{
    Rect kept = r;
    auto keep = [](int start, int size, int areaStart, int areaSize) {
        if (size >= areaSize || start < areaStart)
            return areaStart;
        return start + size > areaStart + areaSize ? areaStart + areaSize - size : start;
    };
    kept.left = keep(r.left, r.width, area.left, area.width);
    kept.top = keep(r.top, r.height, area.top, area.height);
    return kept;
}

enum class MouseButton { Left, Right, Middle };

// Modifier and button state of a mouse or key event.
struct ShiftState {
    bool shift = false, alt = false, ctrl = false;
    bool left = false, right = false, middle = false, doubleClick = false;
};

// Virtual key codes passed to key-down handlers.
namespace vk {
inline constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27, Space = 32,
                     Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
                     Insert = 45, Delete = 46, F1 = 112;
}

// Characters that key-press handlers see besides the printable ones.
namespace keys {
inline constexpr char CtrlC = 3, Backspace = 8, Tab = 9, Enter = 13, CtrlV = 22, CtrlX = 24, CtrlY = 25,
                      CtrlZ = 26, Escape = 27;
// What a number field lets through: digits, the decimal point and backspace.
inline constexpr bool IsNumberKey(char key) { return (key >= '0' && key <= '9') || key == '.' || key == Backspace; }
} // namespace keys

// Colours are 0x00BBGGRR. System colours carry the top bit and a colour index.
using Color = std::uint32_t;
namespace colors {
inline constexpr Color Black = 0x000000, Maroon = 0x000080, Green = 0x008000, Olive = 0x008080, Navy = 0x800000,
                       Purple = 0x800080, Teal = 0x808000, Gray = 0x808080, Silver = 0xC0C0C0, Red = 0x0000FF,
                       Lime = 0x00FF00, Yellow = 0x00FFFF, Blue = 0xFF0000, Fuchsia = 0xFF00FF, Aqua = 0xFFFF00,
                       White = 0xFFFFFF;
inline constexpr Color BtnFace = 0x8000000F, Window = 0x80000005, WindowText = 0x80000008,
                       AppWorkSpace = 0x8000000C, Highlight = 0x8000000D, HighlightText = 0x8000000E,
                       BtnShadow = 0x80000010, BtnHighlight = 0x80000014;
} // namespace colors

// How a control fills its parent. Aligned controls are laid out in this
// order: top, bottom, left, right, then client.
enum class Align { None, Top, Bottom, Left, Right, Client };

enum class Cursor { Default, Arrow, HourGlass, SizeAll, HandPoint, IBeam, Cross, SizeWE, SizeNS, SizeNWSE, SizeNESW };

enum class Bevel { None, Lowered, Raised };

enum class TextAlign { Left, Right, Center };

} // namespace platform
