/*
 * Every read and write is checked against count_, so components past the count are never touched.
 * Vectors with different counts give 0 from Dot and leave Cross unchanged.
 */
#include "simulation/Vector.h"

#include <cmath>

void Vector::Set(double x, double y, double z)
{
    v_ = {x, y, z};
    count_ = 3;
}

void Vector::SetCount(std::int32_t count)
{
    // Example: 5 becomes 3 and -2 becomes 0.
    count_ = count < 0 ? 0 : count > 3 ? 3 : count;
}

double Vector::Get(std::int32_t i) const
{
    return i >= 0 && i < count_ ? v_[static_cast<std::size_t>(i)] : 0.0;
}

void Vector::SetAt(std::int32_t i, double value)
{
    if (i >= 0 && i < count_)
        v_[static_cast<std::size_t>(i)] = value;
}

double Vector::Length() const
{
    return std::sqrt(Dot(*this));
}

double Vector::Dot(const Vector& other) const
{
    if (count_ == 0 || count_ != other.count_)
        return 0.0;
    double sum = 0.0;
    for (std::int32_t i = 0; i < count_; ++i)
        sum += v_[static_cast<std::size_t>(i)] * other.v_[static_cast<std::size_t>(i)];
    return sum;
}

void Vector::Cross(const Vector& a, const Vector& b)
{
    if (count_ != 3 || a.count_ != 3 || b.count_ != 3)
        return;
    const auto& p = a.v_;
    const auto& q = b.v_;
    // All three products go into a temporary before v_ is assigned, so a or b may be this vector.
    v_ = {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}

void Vector::Scale(double s)
{
    for (std::int32_t i = 0; i < count_; ++i)
        v_[static_cast<std::size_t>(i)] *= s;
}

void Vector::Normalize()
{
    const double length = Length();
    // A zero-length vector is left as it is, which avoids dividing by zero.
    if (length > 0.0)
        Scale(1.0 / length);
}
