/*
 * Turns text made of white-space separated two-digit hexadecimal tokens into bytes, using a small
 * state machine that can be fed in pieces. The state persists across feed calls, so a pair split
 * between two pieces still joins, and finish must come last.
 */
#include "core/mbus/hex_text.h"

namespace gs::mbus {

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

bool HexBytesReader::feed(std::string_view piece) {
  if (state_ == State::Failed) return false;
  const auto fail = [this] {
    state_ = State::Failed;
    return false;
  };
  for (const char c : piece) {
    if (is_blank(c)) {
      if (state_ == State::OneDigit) return fail();  // a token of one digit
      state_ = State::Between;
      continue;
    }
    const int digit = hex_digit(c);
    if (digit < 0 || state_ == State::TwoDigits) return fail();  // not a digit, or a third one
    if (state_ == State::Between) {
      high_ = digit;
      state_ = State::OneDigit;
    } else {
      // The first digit is the high nibble: "1F" gives 1 << 4 | 15 = 0x1F.
      bytes_.push_back(static_cast<std::uint8_t>(high_ << 4 | digit));
      state_ = State::TwoDigits;
    }
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> HexBytesReader::finish() {
  // A lone digit at the very end had no blank after it to reject it in feed, so it is caught here.
  if (state_ == State::Failed || state_ == State::OneDigit) return std::nullopt;
  return std::move(bytes_);
}

std::optional<std::vector<std::uint8_t>> parse_hex_bytes(std::string_view text) {
  HexBytesReader reader;
  // Each byte takes two digits plus a separator, so "68 1F" (5 characters) reserves 2.
  reader.reserve(text.size() / 3 + 1);
  reader.feed(text);
  return reader.finish();
}

}  // namespace gs::mbus
