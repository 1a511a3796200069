#pragma once
// How a long computation reports its stage and its progress. Computations take
// this interface, so that they need no window; ProgressPercentage implements it
// over the shared progress window.

#include <cstdint>
#include <string>

class IProgressReport {
public:
    virtual ~IProgressReport() = default;
    // A new stage: its title; the percentage starts again from 0.
    virtual void SetTitle(const std::string& title) = 0;
    // The percentage done, 0 to 100 (other values are kept within that).
    virtual void SetPercent(std::int32_t percent) = 0;
};
