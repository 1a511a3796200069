/*
 * Converts a twist between turns per inch and turns per metre and keeps the two twist fields of a
 * ply (TInfor) and of a whole yarn (TYarnData) in step. Each setter stores the entered value in
 * its own field and the negated, truncated conversion in the other, and the getters return
 * magnitudes. Assign rebuilds a ply's colour entries through ValueAt.
 */
#include "yarn/YarnData.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A converted twist as a 32-bit value; a value beyond the range cannot come
// from a twist a user enters and is held at its end.
std::int32_t TruncatedTwist(double value)
{
    // A NaN fails the test below as well, so it becomes the minimum.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (!(value > lo))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= hi)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(value));
}

std::int32_t Magnitude(std::int32_t v)
{
    // std::abs of the minimum does not fit in 32 bits, so it is reported as the maximum.
    return v == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : std::abs(v);
}

} // namespace

std::int32_t TwistTPMFromTPI(std::int32_t tpi)
{
    // In 64 bits: a stored TPI times 100 does not always fit 32.
    return TruncatedTwist(-(static_cast<std::int64_t>(tpi) * 100 * 0.39370078740157477));
}

std::int32_t TwistTPIFromTPM(std::int32_t tpm)
{
    // The product is computed in double, so no tpm can overflow before the truncation.
    return TruncatedTwist(-(tpm * 2.54 * 0.01));
}

TInfor::TInfor()
{
    // A new ply starts at 5 TPI, so TPM is -196 and IsTwistInTPI is true.
    SetTwistTPI(5);
}

void TInfor::Assign(const TInfor& source)
{
    Values.clear();
    ValueCount = 0;
    CountUnit = source.CountUnit;
    YarnType = source.YarnType;
    TwistDirection = source.TwistDirection;
    Hair = source.Hair;
    Count = source.Count;
    TPI = source.TPI;
    TPM = source.TPM;
    ColorCount = source.ColorCount;
    Colors = source.Colors;
    // When the source has no Values, ValueCount stays 0 whatever the source's ValueCount.
    // Otherwise ValueCount entries are made, 0 where the source has fewer, and each Value is cut
    // to 16 bits.
    if (!source.Values.empty()) {
        ValueCount = source.ValueCount;
        for (std::int32_t i = 0; i < ValueCount; ++i)
            Values.push_back({static_cast<std::int16_t>(i), static_cast<std::int16_t>(source.ValueAt(i))});
    }
}

void TInfor::SetTwistTPI(std::int32_t tpi)
{
    TPI = tpi;
    TPM = TwistTPMFromTPI(tpi);
}

void TInfor::SetTwistTPM(std::int32_t tpm)
{
    TPM = tpm;
    TPI = TwistTPIFromTPM(tpm);
}

std::int32_t TInfor::GetTPI() const { return Magnitude(TPI); }
std::int32_t TInfor::GetTPM() const { return Magnitude(TPM); }

std::int32_t TInfor::ValueAt(int i) const
{
    return i >= 0 && static_cast<std::size_t>(i) < Values.size() ? Values[static_cast<std::size_t>(i)].Value : 0;
}

void TYarnData::SetTwistTPI(std::int32_t tpi)
{
    TPI = tpi;
    TPM = TwistTPMFromTPI(tpi);
}

void TYarnData::SetTwistTPM(std::int32_t tpm)
{
    TPM = tpm;
    TPI = TwistTPIFromTPM(tpm);
}

std::int32_t TYarnData::GetTPI() const { return Magnitude(TPI); }
std::int32_t TYarnData::GetTPM() const { return Magnitude(TPM); }
