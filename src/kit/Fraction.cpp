#include "kit/Fraction.h"

#include "common/Helpers.h"

#include <climits>
#include <cmath>

int gcd(int a, int b)
{
    // Unsigned magnitudes, so that INT_MIN has one.
    auto magnitude = [](int v) { return v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v); };
    unsigned x = magnitude(a);
    unsigned y = magnitude(b);
    while (y != 0) {
        const unsigned r = x % y;
        x = y;
        y = r;
    }
    return static_cast<int>(x);
}

void TFraction::Value(double x)
{
    Sign = eSign::plus;
    if (x < 0) {
        Sign = eSign::minus;
        x = -x;
    }
    Denominator = 1;
    if (std::isnan(x)) {
        Numerator = 0;
        return;
    }
    if (x >= double(INT_MAX)) {
        Numerator = INT_MAX;
        return;
    }
    Numerator = FloorToInt(x);
    const int next = Process(1, x - Numerator);
    // Rounding up is left out in the one case where the numerator has no room
    // for it; the value is then short by one unit of its last digit.
    if (next >= 5 && Numerator < INT_MAX)
        ++Numerator;
    const int g = gcd(Numerator, Denominator);
    Numerator /= g;
    Denominator /= g;
}

int TFraction::Process(int depth, double remainder)
{
    remainder *= 10;
    const int digit = FloorToInt(remainder);
    // A remainder outside [0, 1) has no digit to take (only a caller of this
    // step itself can pass one).
    if (digit < 0 || digit > 9 || remainder == 10.0 || (MaxDepth != 0 && depth > MaxDepth)
        || (2147483647.0 - digit) / 10 < Numerator || Denominator > 214748364.7)
        return digit;
    Numerator = Numerator * 10 + digit;
    Denominator *= 10;
    return Process(depth + 1, remainder - digit);
}
