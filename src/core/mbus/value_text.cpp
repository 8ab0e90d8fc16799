/*
 * Turns scaled M-Bus values and time-point bytes into text. Integers and BCD sums arrive as
 * decimal digit strings, while reals are first written by std::to_chars with 15 significant
 * digits, so both paths meet in one Digits form. round_and_trim then cuts that form to 15 digits
 * and drops trailing zeros, and append_digits chooses fixed or E notation. The date helpers mask
 * the bit fields of each byte and print two-digit fields.
 */
#include "core/mbus/value_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace gs::mbus {

namespace {

constexpr int kSignificantDigits = 15;

// Decimal digits of a finite value in the form digits x 10^exponent, rounded to at most 15
// significant digits and without trailing zeros; ndigits 0 means zero.
struct Digits {
  char d[ScaledValue::kMaxDigits];
  int n = 0;
  int exponent = 0;
};

// Example: the sixteen digits 1234567890123456 with exponent 0 become 123456789012346 with
// exponent 1, since the sixteenth digit 6 rounds up. 1200 with exponent 0 trims to 12 with
// exponent 2.
void round_and_trim(Digits& v) {
  if (v.n > kSignificantDigits) {
    // Round half away from zero on the exact decimal digits.
    const bool up = v.d[kSignificantDigits] >= '5';
    v.exponent += v.n - kSignificantDigits;
    v.n = kSignificantDigits;
    if (up) {
      int i = v.n - 1;
      while (i >= 0 && v.d[i] == '9') {
        v.d[i] = '0';
        --i;
      }
      if (i >= 0) {
        ++v.d[i];
      } else {  // fifteen nines rounded up: 10^15
        v.d[0] = '1';
        v.n = 1;
        v.exponent += kSignificantDigits;
      }
    }
  }
  while (v.n > 0 && v.d[v.n - 1] == '0') {
    --v.n;
    ++v.exponent;
  }
}

void append_digits(TextBuilder& out, const Digits& v, bool negative, std::string_view sep) {
  // A zero value prints without a sign, even when negative is set.
  if (v.n == 0) {
    out.push_back('0');
    return;
  }
  if (negative) out.push_back('-');
  // Examples: 1234 with exponent -3 has lead 0 and reads 1.234; 15 with exponent -4 has lead -3
  // and reads 0.0015; 15 with exponent -8 has lead -7 and reads 1.5E-7; 12 with exponent 2 has
  // lead 3 and reads 1200.
  const int lead = v.n - 1 + v.exponent;  // power of ten of the leading digit
  if (lead >= kSignificantDigits || lead < -4) {
    out.push_back(v.d[0]);
    if (v.n > 1) {
      out.append(sep);
      out.append(v.d + 1, static_cast<std::size_t>(v.n - 1));
    }
    out.push_back('E');
    char buf[8];
    const auto r = std::to_chars(buf, buf + sizeof buf, lead);
    out.append(buf, r.ptr);
    return;
  }
  if (lead < 0) {
    out.push_back('0');
    out.append(sep);
    out.append(static_cast<std::size_t>(-lead - 1), '0');
    out.append(v.d, static_cast<std::size_t>(v.n));
    return;
  }
  const int int_digits = lead + 1;
  if (v.n <= int_digits) {
    out.append(v.d, static_cast<std::size_t>(v.n));
    out.append(static_cast<std::size_t>(int_digits - v.n), '0');
    return;
  }
  out.append(v.d, static_cast<std::size_t>(int_digits));
  out.append(sep);
  out.append(v.d + int_digits, static_cast<std::size_t>(v.n - int_digits));
}

}  // namespace

void ScaledValue::set_integer(std::uint64_t magnitude, bool is_negative) {
  kind = Kind::Integer;
  negative = is_negative;
  char buf[20];
  int n = 0;
  // Digits come out least significant first and are reversed into digits below; the 20 places hold
  // the longest std::uint64_t.
  while (magnitude != 0) {
    buf[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  ndigits = static_cast<std::uint8_t>(n);
  for (int i = 0; i < n; ++i) digits[i] = buf[n - 1 - i];
}

void ScaledValue::set_real(double value) {
  kind = Kind::Real;
  real = value;
}

void set_bcd(ScaledValue& value, std::span<const std::uint8_t> bytes, bool negate) {
  if (bytes.size() > 15) bytes = bytes.first(15);
  value.kind = ScaledValue::Kind::Integer;
  // Usual case: every nibble a decimal digit and no sign nibble; the digits are the nibbles.
  bool plain = true;
  // Any nibble above 9, including a 0xF sign nibble, sends the bytes to the face-value path below.
  for (const std::uint8_t b : bytes) plain = plain && (b & 0x0F) <= 9 && (b >> 4) <= 9;
  if (plain) {
    int n = 0;
    // The last byte holds the most significant digits, so {0x34, 0x12} reads 1234. Leading zero
    // nibbles are skipped, so zero gets no digits and no sign.
    for (std::size_t i = bytes.size(); i-- > 0;) {
      const auto hi = static_cast<char>('0' + (bytes[i] >> 4));
      const auto lo = static_cast<char>('0' + (bytes[i] & 0x0F));
      if (n > 0 || hi != '0') value.digits[n++] = hi;
      if (n > 0 || lo != '0') value.digits[n++] = lo;
    }
    value.negative = negate && n > 0;
    value.ndigits = static_cast<std::uint8_t>(n);
    return;
  }
  // Nibbles least significant first, each taken at face value (A..F weigh 10..15); carries make
  // the sum exact in decimal.
  char rev[ScaledValue::kMaxDigits];
  int n = 0;
  unsigned carry = 0;
  bool negative = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned lo = bytes[i] & 0x0Fu;
    unsigned hi = bytes[i] >> 4;
    // Example: {0x45, 0xF1} gives the nibbles 5, 4 and 1 plus the sign, so the value is -145.
    // {0x2A} gives 10 + 2 x 10 = 30, with the 10 carrying one into the tens.
    if (i + 1 == bytes.size() && hi == 0x0F) {
      negative = true;
      hi = 0;
    }
    unsigned d = lo + carry;
    rev[n++] = static_cast<char>('0' + d % 10);
    carry = d / 10;
    d = hi + carry;
    rev[n++] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  while (carry != 0) {
    rev[n++] = static_cast<char>('0' + carry % 10);
    carry /= 10;
  }
  while (n > 0 && rev[n - 1] == '0') --n;
  value.kind = ScaledValue::Kind::Integer;
  // The sign from the data and the caller's negate flag combine as an exclusive or.
  value.negative = negative != negate;
  value.ndigits = static_cast<std::uint8_t>(n);
  for (int i = 0; i < n; ++i) value.digits[i] = rev[n - 1 - i];
}

bool append_general(TextBuilder& out, const ScaledValue& value, std::string_view sep) {
  Digits v;
  bool negative = value.negative;
  if (value.kind == ScaledValue::Kind::Integer) {
    v.n = value.ndigits;
    std::memcpy(v.d, value.digits, value.ndigits);
    v.exponent = value.exponent;
  } else {
    const double x = value.real;
    if (std::isnan(x)) {
      out.append("NAN");
      return false;
    }
    if (std::isinf(x)) {
      out.append(x < 0 ? "-INF" : "INF");
      return false;
    }
    if (x == 0.0) {
      out.push_back('0');
      return true;
    }
    // Correctly rounded 15 significant digits of the exact binary value: "-d.ddd...de+XX".
    char buf[40];
    // Precision 14 in scientific form gives one digit before the point and fourteen after, so 1.5
    // reads 1.50000000000000e+00. Those fifteen digits with e = 0 get exponent -14, which trimming
    // turns into 15 x 10^-1.
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, kSignificantDigits - 1);
    const char* p = buf;
    negative = *p == '-';
    if (negative) ++p;
    v.d[v.n++] = *p++;
    if (*p == '.') ++p;
    while (p < r.ptr && *p != 'e') v.d[v.n++] = *p++;
    int e = 0;
    // std::from_chars does not accept a leading '+', so it is skipped; a '-' is parsed as part of
    // the exponent.
    if (p < r.ptr) std::from_chars(p[1] == '+' ? p + 2 : p + 1, r.ptr, e);
    v.exponent = e - (v.n - 1) + value.exponent;
  }
  round_and_trim(v);
  append_digits(out, v, negative, sep);
  return true;
}

void append_two_digits(TextBuilder& out, unsigned n) {
  // Only values below 10 get a leading zero. The masked fields passed in by the date helpers stay
  // below 128, so a year above 99 prints three digits.
  if (n < 10) out.push_back('0');
  char buf[12];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

void append_date_g(TextBuilder& out, std::span<const std::uint8_t> b) {
  const unsigned day = b[0] & 0x1Fu;
  const unsigned month = b[1] & 0x0Fu;
  // Day and month are the low bits. The year joins bits 5..7 of the first byte with bits 4..7 of
  // the second as its high part: {0x8F, 0x2C} gives day 15, month 12 and year 4 + 2 x 8 = 20, read
  // 15/12/20.
  const unsigned year = (b[0] >> 5) + (b[1] >> 4) * 8u;
  append_two_digits(out, day);
  out.push_back('/');
  append_two_digits(out, month);
  out.push_back('/');
  append_two_digits(out, year);
}

void append_date_f(TextBuilder& out, std::span<const std::uint8_t> b) {
  const unsigned minute = b[0] & 0x3Fu;
  const unsigned hour = b[1] & 0x1Fu;
  append_date_g(out, b.subspan(2, 2));
  out.push_back(' ');
  append_two_digits(out, hour);
  out.push_back(':');
  append_two_digits(out, minute);
}

void append_time_j(TextBuilder& out, std::span<const std::uint8_t> b) {
  append_two_digits(out, b[2] & 0x1Fu);
  out.push_back(':');
  append_two_digits(out, b[1] & 0x3Fu);
  out.push_back(':');
  append_two_digits(out, b[0] & 0x3Fu);
}

void append_date_i(TextBuilder& out, std::span<const std::uint8_t> b) {
  static constexpr std::string_view kDayNames[8] = {"",          "Monday ", "Tuesday ",  "Wednesday ",
                                                    "Thursday ", "Friday ", "Saturday ", "Sunday "};
  // The top three bits of byte 2 select the weekday, and 0 gives no name; bytes 0..2 then supply
  // the time through append_time_j.
  out.append(kDayNames[b[2] >> 5]);
  append_date_g(out, b.subspan(3, 2));
  out.push_back(' ');
  append_time_j(out, b.first(3));
}

}  // namespace gs::mbus
