#pragma once
// The UDP socket of the Advanced Functions: sends one request to the gateway and takes the answer
// only from the address and port asked, with the code of the request. IPv4.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/update/diag_protocol.h"

namespace gs::update {

struct DiagPeer {
  std::array<std::uint8_t, 4> address{};
  std::uint16_t port = 0;
  friend bool operator==(const DiagPeer&, const DiagPeer&) = default;
  std::string to_string() const;  // "a.b.c.d:port"
};

struct DiagDatagram {
  DiagPeer sender;
  DiagBytes bytes;
};

// The answer a read waits for: from `peer` (the address and port the request went to), first byte
// the request's code (and long enough to use). Anything else is not for us.
struct DiagExpectation {
  DiagPeer peer;
  DiagCode code = DiagCode::ReadStatus;
  bool accepts(const DiagDatagram& datagram) const;
};

class DiagSocket {
 public:
  // Opens a UDP socket on `local_port` of every local IPv4 address (0: a port the system picks).
  // Nothing, and the reason in `error`, when the port cannot be opened (e.g. it is in use).
  static std::unique_ptr<DiagSocket> open(std::uint16_t local_port, std::string& error);
  ~DiagSocket();
  DiagSocket(const DiagSocket&) = delete;
  DiagSocket& operator=(const DiagSocket&) = delete;

  std::uint16_t local_port() const;

  // Sends one datagram to `host` (an address or a name, used as typed) on `port`. The peer it went
  // to, or nothing and the reason in `error` (the name does not resolve, the send fails).
  std::optional<DiagPeer> send(std::string_view host, std::uint16_t port, std::span<const std::uint8_t> datagram,
                               std::string& error);

  // The datagrams that have arrived, without waiting (the window reads them when the socket
  // becomes readable).
  std::vector<DiagDatagram> take_pending();
  // The socket's descriptor, for an event loop to watch for readability.
  int native_handle();

  // Waits at most `timeout` for the first datagram `expected` accepts and gives its bytes; every
  // other datagram is dropped and does not extend the wait. Nothing when none came in time.
  std::optional<DiagBytes> wait_for_answer(const DiagExpectation& expected, std::chrono::milliseconds timeout);

 private:
  struct Impl;
  explicit DiagSocket(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The text shown when a read got no usable answer in time.
std::string diag_no_answer_text(const DiagPeer& peer, std::chrono::milliseconds timeout);

}  // namespace gs::update
