#pragma once
// The figures the production window works out from its fields.

#include <cstdint>
#include <string>

// Yards knitted per day, rounded half up: RPM x 60 / courses per cm x
// (1 / 91.44) x hours x (efficiency x 0.01) x widths + 0.5, in extended
// precision in that order and cut towards zero. A course density of 0 or
// less gives 0 (there is no fabric to count), and a result beyond 32 bits
// is held at the 32-bit limit.
std::int32_t DailyProduction(std::int32_t rpm, double coursesPerCm, double hours, std::int32_t efficiency,
                             std::int32_t widthCount);

// The size a loaded logo is kept at: as it is up to 200 rows; otherwise
// 200 rows and width x 200 / height columns (whole numbers, at least 1).
struct LogoSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
inline constexpr std::int32_t kLogoRows = 200;
LogoSize LogoSizeFor(std::int32_t width, std::int32_t height);

// The largest logo the design file takes, in pixels. A logo is a small
// picture for the sheets' corner; the limit keeps a run-length coded bitmap
// that claims a huge size in a few bytes from being decoded, and it is the
// same for the window's loader, the writer and the reader, so every logo
// that is saved can be opened again.
inline constexpr std::int64_t kMaxLogoPixels = 4'000'000;
// True for a logo of at least one pixel and at most kMaxLogoPixels.
bool LogoSizeAllowed(std::int64_t width, std::int64_t height);
