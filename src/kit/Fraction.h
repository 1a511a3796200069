#pragma once
// TFraction turns a number into a reduced fraction by taking its decimal
// digits one at a time, as far as a 32-bit numerator and denominator hold
// them, and rounding on the first digit not taken: 0.375 becomes 3/8 and
// 0.9999999999 becomes 1/1. The rulers label inches with it.

#include "kit/KitTypes.h"

#include <cstdint>

// Greatest common divisor of the absolute values; gcd(a, 0) is |a|. The one
// result an int cannot hold, 2^31 (from INT_MIN with 0 or with itself), comes
// back as INT_MIN.
int gcd(int a, int b);

class TFraction {
public:
    // maxDepth: the most decimal digits taken after the integer part; 0 sets
    // no limit of its own.
    explicit TFraction(int maxDepth) : MaxDepth(maxDepth) {}

    int MaxDepth;
    eSign Sign = eSign::plus;
    int Numerator = 0;
    int Denominator = 1;

    // Sign, Numerator and Denominator of x. A magnitude of 2^31 - 1 or more is
    // held at 2147483647/1; a value that is not a number gives 0/1.
    void Value(double x);
    // Takes the next decimal digit of `remainder` (depth counts from 1) and
    // returns the first digit it does not take.
    int Process(int depth, double remainder);
};
