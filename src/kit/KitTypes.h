#pragma once
// The enumerations that the rulers and the fraction helper share.

#include <cstdint>

// Unit of a ruler's scale.
enum TUnit : std::uint8_t { uDot, uInch, uCm };

// Corner of the two-axis ruler where its strips meet and its scales start.
enum TCoordinateSystem : std::uint8_t { csTopLeft, csBottomLeft, csBottomRight };

// Layout of the one-axis ruler: vertical growing downward, horizontal growing
// rightward, vertical growing upward from the bottom edge.
enum TROrientations : std::uint8_t { soRVert, soRHori, soBVert };

enum class eSign : std::uint8_t { plus, minus };
