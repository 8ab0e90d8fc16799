#pragma once
// Telegrams written as text: hexadecimal byte pairs separated by white space ("68 1F 1F 68 ..."),
// as meter answers are recorded and exchanged.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace gs::mbus {

// Every white-space separated token must be exactly two hexadecimal digits (either case);
// anything else gives nothing. An empty or blank text is an empty telegram.
std::optional<std::vector<std::uint8_t>> parse_hex_bytes(std::string_view text);

// The same reading over a text that arrives in pieces (a file or a pipe read a block at a time):
// it tells at the first character that cannot belong to byte pairs, so a reader stops there
// instead of reading on to the end of an endless or binary input.
class HexBytesReader {
 public:
  // Reads the next piece; false once the text cannot be byte pairs (later pieces are ignored).
  bool feed(std::string_view piece);
  // The bytes when the whole text was byte pairs, else nothing.
  std::optional<std::vector<std::uint8_t>> finish();
  // Room for `bytes` bytes when the length of the whole text is known.
  void reserve(std::size_t bytes) { bytes_.reserve(bytes); }

 private:
  enum class State { Between, OneDigit, TwoDigits, Failed };
  State state_ = State::Between;
  int high_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace gs::mbus
