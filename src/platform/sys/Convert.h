#pragma once
// Text-to-number conversions with one set of rules for every field, and number
// formatting that never depends on the user's locale.
//
// StrToInt and StrToFloat throw EConvertError on a text that is not a number;
// window handlers let it propagate to the handler guard of the user-interface
// layer, which shows it in an error box and stops the handler.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The conversion messages, naming the text between quotes and kept apart
// from the words around it (IsolateUserText).
std::string NotAnIntegerMessage(const std::string& text);
std::string NotAFloatMessage(const std::string& text);

// A 32-bit integer: optional blanks in front, an optional sign, then decimal
// digits, or "$"/"0x" and hexadecimal digits. Anything else, an empty text or a
// value beyond 32 bits fails.
std::optional<std::int32_t> TryStrToInt(const std::string& text);
std::int32_t StrToInt(const std::string& text);
std::int32_t StrToIntDef(const std::string& text, std::int32_t fallback);

// A decimal number with "." as the separator and an optional exponent.
std::optional<double> TryStrToFloat(const std::string& text);
double StrToFloat(const std::string& text);

std::string IntToStr(std::int64_t value);
// The shortest general form with up to 15 significant digits ("20", "20.28",
// "1E20" style exponents only for very large or small magnitudes).
std::string FloatToStr(double value);
// A finite value in fixed notation, never with an exponent nor cut short:
// every whole digit (up to the 309 of the largest double), then `decimals`
// decimals rounded as printf's "%.Nf" rounds, or, where `decimals` is
// negative, the fewest that read back as the value. A NaN or an infinity is
// written as FloatToStr writes it.
std::string FixedNotation(double value, int decimals = -1);
// Exactly two decimals with "," between thousands: 1234.5 gives "1,234.50";
// a value that rounds to zero has no minus sign. Every whole digit is
// written, up to the 309 of the largest double; a NaN or an infinity is
// written as FloatToStr writes it.
std::string FormatThousandsFixed2(double value);

} // namespace platform
