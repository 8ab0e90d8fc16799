#pragma once
// The gateway's diagnostic service over UDP (Advanced Functions): the requests, which answer a
// request can use, and what the answers mean. One datagram per request; its first byte is the
// command code, and an answer starts with the code of the request it answers.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gs::update {

enum class DiagCode : std::uint8_t {
  ReadStatus = 0xB0,        // answer: the poll bitmap
  WriteStatus = 0xB1,       // the poll bitmap; no answer
  ReadErrors = 0xB2,        // answer: one 32-bit error counter per poll
  WriteTransparent = 0xB3,  // transparent mode on or off; no answer
  ReadTransparent = 0xB4,   // answer: the transparent mode
  SlaveCommand = 0xB5,      // the polls of one Modbus slave on or off; no answer
  PollCommand = 0xB6,       // one poll on or off; no answer
};

// The gateway's diagnostic port, and the port requests leave from and answers arrive on.
constexpr std::uint16_t kDiagPort = 5000;
// The polls the window lists; the bitmap of a Write Status request has room for 1032.
constexpr int kDiagPollRows = 1024;
constexpr std::size_t kDiagBitmapBytes = 129;
// How long a read waits for its answer.
constexpr int kDiagDefaultTimeoutMs = 2000;
// The address asked when the project gives none.
constexpr std::array<const char*, 4> kDiagDefaultAddress = {"192", "168", "0", "5"};

// The words of the status columns and of the transparent mode.
constexpr std::string_view kDiagEnable = "Enable";
constexpr std::string_view kDiagDisable = "Disable";

using DiagBytes = std::vector<std::uint8_t>;

// Requests. A read is its code alone.
DiagBytes diag_read_request(DiagCode code);
// Write Status: the code and the 129-byte bitmap; poll p (from 1) is bit (p - 1) mod 8 of byte
// (p - 1) div 8, set for "Disable". `disabled[i]` is poll i + 1; polls above 1024 stay 0.
DiagBytes diag_write_status_request(const std::vector<bool>& disabled);
DiagBytes diag_write_transparent_request(bool enable);
// B5 and B6 carry 0 for enable and 1 for disable (the window's list index).
DiagBytes diag_slave_command_request(int slave_id, bool enable);
// Command B6 names its poll by one byte that counts the polls from 0, so it reaches the first
// kDiagPollCommandPolls polls. `poll` is the poll's number as the status grid and `diag status`
// show it (from 1): the request carries poll - 1.
constexpr int kDiagPollCommandPolls = 256;
DiagBytes diag_poll_command_request(int poll, bool enable);

// The slave ID of command B5 (a decimal integer from 1 to 247) and the poll of command B6 (a
// decimal integer from 1 to kDiagPollCommandPolls, numbered as the status grid numbers the
// polls), as typed; nothing for any other text.
std::optional<int> diag_slave_id(std::string_view text);
std::optional<int> diag_poll_number(std::string_view text);
// The message for a B6 poll outside 1 .. kDiagPollCommandPolls.
constexpr int kDiagPollNumberMessage = 1940;

// Whether a read expects an answer (B0, B2, B4).
bool diag_is_read(DiagCode code);

// Whether a datagram is an answer to `code` that the window uses: its first byte is the code, and
// a poll-status or transparent-mode answer carries at least one byte after it.
bool diag_answer_usable(DiagCode code, std::span<const std::uint8_t> datagram);

// Poll statuses of a B0 answer: entry i is poll i + 1, true for "Disable"; eight polls per byte
// after the code.
std::vector<bool> diag_poll_disabled(std::span<const std::uint8_t> answer);
// Error counters of a B2 answer: counter j (from 1) is the unsigned 32-bit little-endian value in
// bytes 4j - 3 to 4j; trailing bytes that make no whole counter are ignored.
std::vector<std::uint32_t> diag_error_counters(std::span<const std::uint8_t> answer);
// The polls of a B0 or B2 answer as the product has them: the values of polls 1 to
// kDiagPollRows at most ("Enable" / "Disable", or the error counter in decimal), and how many
// polls the answer spoke of. An answer can be longer than the gateway has polls (a faulty or
// foreign device): what it says past the last poll is about no poll and is not kept.
struct DiagPollValues {
  std::vector<std::string> values;
  std::size_t polls_in_answer = 0;
  bool answer_longer() const { return polls_in_answer > values.size(); }
};
DiagPollValues diag_poll_values(DiagCode code, std::span<const std::uint8_t> answer);

// Transparent mode of a B4 answer: on only when the second byte is 1.
bool diag_transparent_enabled(std::span<const std::uint8_t> answer);

std::string_view diag_status_word(bool disabled);

}  // namespace gs::update
