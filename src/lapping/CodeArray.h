#pragma once
// The codes of one EL unit. A unit code is a chain-link pair a, b written as
// two adjacent digits ('10' is 1-0) or as two numbers joined by a comma
// ('12,3' is 12-3). Everything in a code text that does not fit those two forms
// is dropped without a message.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct UnitCode {
    std::int32_t a = 0;
    std::int32_t b = 0;
    bool operator==(const UnitCode&) const = default;
};

// The codes of a text in order. A run of one digit, or of three or more
// digits, that is not followed by ',' gives nothing; '12,34,56' gives 12-34
// and then 5-6. A number beyond 32 bits throws platform::EConvertError.
std::vector<UnitCode> ParseUnitCodes(const std::string& text);

// Two adjacent digits when both values are 0 to 9 ('10'), otherwise the two
// decimals joined by a comma ('12,3', '-1,0'), so the text reads back as the
// same pair.
std::string FormatUnitCode(const UnitCode& code);

class CodeArray {
public:
    CodeArray() = default;
    explicit CodeArray(std::vector<UnitCode> codes) : Codes(std::move(codes)) {}
    // The codes of a text, read by ParseUnitCodes.
    explicit CodeArray(const std::string& text) : Codes(ParseUnitCodes(text)) {}

    std::int32_t Count() const { return static_cast<std::int32_t>(Codes.size()); }
    UnitCode GetCode(std::int32_t index) const { return Codes.at(static_cast<std::size_t>(index)); }
    // The codes from index `from` to index `to`, both included; none when
    // either is negative or `to` is past the last code (from > to is empty).
    std::optional<CodeArray> SubArray(std::int32_t from, std::int32_t to) const;
    // The codes formatted in order and joined by single spaces ('10 23').
    std::string GetText() const;

    std::vector<UnitCode> Codes;
};
