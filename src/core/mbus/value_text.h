#pragma once
// Value texts of decoded M-Bus records: the scaled value as a real number in its shortest
// general form (at most 15 significant digits), computed in decimal so that 1234 x 10^-3 reads
// exactly 1.234, and the date/time texts of the time-point records.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/mbus/text_builder.h"

namespace gs::mbus {

// A raw value and the power of ten it is scaled by. Integers and BCD sums are held as decimal
// digits (exact, whatever their length); reals keep the exact binary value of the received
// float/double.
struct ScaledValue {
  enum class Kind : std::uint8_t { Integer, Real };
  static constexpr int kMaxDigits = 40;  // 15 BCD bytes are 30 nibbles plus carries

  Kind kind = Kind::Integer;
  bool negative = false;
  std::uint8_t ndigits = 0;      // Integer: number of digits, 0 for the value 0
  char digits[kMaxDigits] = {};  // Integer: '0'..'9', most significant first, no leading zero
  double real = 0.0;             // Real
  int exponent = 0;              // value = raw x 10^exponent

  void set_integer(std::uint64_t magnitude, bool is_negative);
  void set_real(double value);
};

// Appends the general form of `value`: fixed notation while the leading digit's power of ten is
// between -5 (exclusive) and 15 (exclusive), otherwise d.dddE<exp> ("1E20", "1.5E-7"); no
// trailing zeros; 0 gives "0"; a non-finite real gives "NAN", "INF" or "-INF" and returns false.
// Returns true when the text is a finite number.
bool append_general(TextBuilder& out, const ScaledValue& value, std::string_view decimal_separator);

// Date and time texts by data type (G: 2 bytes, F: 4, J: 3, I: 6); the span must hold the bytes.
void append_date_g(TextBuilder& out, std::span<const std::uint8_t> b);
void append_date_f(TextBuilder& out, std::span<const std::uint8_t> b);
void append_time_j(TextBuilder& out, std::span<const std::uint8_t> b);
void append_date_i(TextBuilder& out, std::span<const std::uint8_t> b);

// Face-value BCD sum over `bytes` (at most 15 are taken) with the sign nibble rule; `negate`
// flips the sign once more (negative BCD of variable length).
void set_bcd(ScaledValue& value, std::span<const std::uint8_t> bytes, bool negate);

// Two decimal digits at least ("0" put in front of a single digit).
void append_two_digits(TextBuilder& out, unsigned n);

}  // namespace gs::mbus
