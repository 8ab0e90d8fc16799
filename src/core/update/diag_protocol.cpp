/*
 * Builds the diagnostic request datagrams byte by byte and takes the answers apart. Bitmaps become
 * one flag per poll, four-byte little-endian groups become counters, and both become display
 * strings capped at the window's row count. Typed slave and poll numbers are range-checked before
 * any request carries them. The functions keep no state and work only on the bytes and values
 * passed in.
 */
#include "core/update/diag_protocol.h"

#include <algorithm>

#include "core/util/strings.h"

namespace gs::update {

namespace {
constexpr std::uint8_t byte_of(DiagCode code) { return static_cast<std::uint8_t>(code); }

// The parsed value is range-checked before it is cast to int, so only values within low..high are
// returned; "248" as a slave ID gives nothing.
std::optional<int> decimal_in_range(std::string_view text, int low, int high) {
  const auto value = util::parse_decimal(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return static_cast<int>(*value);
}
}  // namespace

DiagBytes diag_read_request(DiagCode code) { return {byte_of(code)}; }

DiagBytes diag_write_status_request(const std::vector<bool>& disabled) {
  DiagBytes request(1 + kDiagBitmapBytes, 0);
  request[0] = byte_of(DiagCode::WriteStatus);
  // Entries past kDiagPollRows are dropped, and the zero-filled bitmap leaves every poll not given
  // with its bit clear, which is not "Disable".
  const std::size_t polls = std::min<std::size_t>(disabled.size(), kDiagPollRows);
  for (std::size_t i = 0; i < polls; ++i)
    if (disabled[i]) request[1 + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  return request;
}

DiagBytes diag_write_transparent_request(bool enable) {
  return {byte_of(DiagCode::WriteTransparent), static_cast<std::uint8_t>(enable ? 1 : 0)};
}

DiagBytes diag_slave_command_request(int slave_id, bool enable) {
  return {byte_of(DiagCode::SlaveCommand), static_cast<std::uint8_t>(slave_id),
          static_cast<std::uint8_t>(enable ? 0 : 1)};
}

DiagBytes diag_poll_command_request(int poll, bool enable) {
  // The byte carries poll - 1; with a poll from diag_poll_number (1..256), poll 1 is sent as 0 and
  // poll 256 as 255.
  return {byte_of(DiagCode::PollCommand), static_cast<std::uint8_t>(poll - 1),
          static_cast<std::uint8_t>(enable ? 0 : 1)};
}

std::optional<int> diag_slave_id(std::string_view text) { return decimal_in_range(text, 1, 247); }
std::optional<int> diag_poll_number(std::string_view text) { return decimal_in_range(text, 1, kDiagPollCommandPolls); }

bool diag_is_read(DiagCode code) {
  return code == DiagCode::ReadStatus || code == DiagCode::ReadErrors || code == DiagCode::ReadTransparent;
}

bool diag_answer_usable(DiagCode code, std::span<const std::uint8_t> datagram) {
  if (datagram.empty() || datagram[0] != byte_of(code)) return false;
  if (code == DiagCode::ReadStatus || code == DiagCode::ReadTransparent) return datagram.size() >= 2;
  return true;
}

std::vector<bool> diag_poll_disabled(std::span<const std::uint8_t> answer) {
  std::vector<bool> disabled;
  if (answer.size() < 2) return disabled;
  // Every byte after the code yields eight flags, so the result's size is a multiple of eight and
  // can exceed the gateway's polls; a 3-byte answer gives 16 entries.
  disabled.reserve((answer.size() - 1) * 8);
  for (std::size_t j = 1; j < answer.size(); ++j)
    for (int bit = 0; bit < 8; ++bit) disabled.push_back(((answer[j] >> bit) & 1) != 0);
  return disabled;
}

std::vector<std::uint32_t> diag_error_counters(std::span<const std::uint8_t> answer) {
  std::vector<std::uint32_t> counters;
  if (answer.empty()) return counters;
  // The test at + 4 <= size stops before a partial group: a 10-byte answer gives two counters,
  // from bytes 1..4 and 5..8, and byte 9 is left out.
  for (std::size_t at = 1; at + 4 <= answer.size(); at += 4)
    counters.push_back(static_cast<std::uint32_t>(answer[at]) | static_cast<std::uint32_t>(answer[at + 1]) << 8 |
                       static_cast<std::uint32_t>(answer[at + 2]) << 16 |
                       static_cast<std::uint32_t>(answer[at + 3]) << 24);
  return counters;
}

DiagPollValues diag_poll_values(DiagCode code, std::span<const std::uint8_t> answer) {
  DiagPollValues polls;
  // polls_in_answer takes the full decoded count before the cap, so answer_longer() can tell that
  // a reply spoke of more polls than were kept. Any code other than B0 or B2 leaves both empty and
  // zero.
  const auto keep = [&polls](auto&& all, auto&& text_of) {
    polls.polls_in_answer = all.size();
    const std::size_t kept = std::min<std::size_t>(all.size(), kDiagPollRows);
    polls.values.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) polls.values.push_back(text_of(all[i]));
  };
  if (code == DiagCode::ReadStatus)
    keep(diag_poll_disabled(answer), [](bool disabled) { return std::string(diag_status_word(disabled)); });
  else if (code == DiagCode::ReadErrors)
    keep(diag_error_counters(answer), [](std::uint32_t count) { return std::to_string(count); });
  return polls;
}

bool diag_transparent_enabled(std::span<const std::uint8_t> answer) { return answer.size() >= 2 && answer[1] == 1; }

std::string_view diag_status_word(bool disabled) { return disabled ? kDiagDisable : kDiagEnable; }

}  // namespace gs::update
