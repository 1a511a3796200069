#pragma once
// A small vector of up to three components, as the lighting of the shading
// passes and of the treatment relief uses it. A vector holds as many
// components as its count says; components beyond the count read as 0 and
// are never written, and operations between vectors of different counts do
// nothing or give 0.

#include <array>
#include <cstdint>

class Vector {
public:
    // Makes this the 3-vector (x, y, z).
    void Set(double x, double y, double z);
    // Counts above 3 are kept at 3, below 0 at 0.
    void SetCount(std::int32_t count);
    std::int32_t Count() const { return count_; }
    // Component i, or 0 when i is not below the count.
    double Get(std::int32_t i) const;
    // Writes component i only when i is below the count.
    void SetAt(std::int32_t i, double value);

    // The Euclidean length; 0 for a vector without components.
    double Length() const;
    // 0 when the counts differ or are 0.
    double Dot(const Vector& other) const;
    // Makes this a x b when all three are 3-vectors; otherwise leaves it as it was.
    void Cross(const Vector& a, const Vector& b);
    void Scale(double s);
    // Divides by the length when the length is above 0.
    void Normalize();

private:
    std::array<double, 3> v_{};
    std::int32_t count_ = 0;
};
