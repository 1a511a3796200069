#pragma once
// An EL unit: its codes and how many times it follows itself. Counts run from
// 1 to 2500; any other count is reported through the program's repeat notice
// and becomes 2500, and reading goes on.

#include "lapping/CodeArray.h"

#include <cstdint>
#include <string>

// Where the count message goes. The windows install an implementation that
// shows a message box; without one the count is corrected silently, so the
// notation can be read where no window exists.
class IRepeatNotice {
public:
    virtual ~IRepeatNotice() = default;
    virtual void ShowNotice(const std::string& text, const std::string& caption) = 0;
};

// The program-wide instance (null until one is set). The caller keeps ownership.
IRepeatNotice* RepeatNotice();
void SetRepeatNotice(IRepeatNotice* notice);

inline constexpr std::int32_t kMaxUnitRepeat = 2500;
inline constexpr const char* kTooBigNumberText = "Too big number! reset to 2500";
inline constexpr const char* kTooBigNumberCaption = "Notice";

class IUnitRepeat {
public:
    virtual ~IUnitRepeat() = default;
    virtual std::string GetText() const = 0;
    virtual std::int32_t GetRepeat() const = 0;
    virtual void SetRepeat(std::int32_t value) = 0;
};

class ArrayUnitRepeat final : public IUnitRepeat {
public:
    ArrayUnitRepeat(CodeArray codes, std::int32_t repeat, std::int32_t start, std::int32_t end);
    // The codes of a text, read by ParseUnitCodes.
    ArrayUnitRepeat(const std::string& text, std::int32_t repeat, std::int32_t start, std::int32_t end);

    std::string GetText() const override { return Codes.GetText(); }
    std::int32_t GetRepeat() const override { return Repeat; }
    void SetRepeat(std::int32_t value) override;

    CodeArray Codes;
    std::int32_t Repeat = 1;
    // Where the unit stood in the text it was read from: Start is the index of
    // its "(", End the index just after the last digit of its count. Both are
    // -1 for a unit that was not read from a text.
    std::int32_t Start = -1;
    std::int32_t End = -1;
};
