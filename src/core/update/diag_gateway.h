#pragma once
// A gateway's diagnostic service as our own stand-in: it keeps poll statuses, error counters, the
// Modbus slave of each poll and the transparent mode, answers the reads and applies the writes.
// It lets the Advanced Functions be shown and tested on loopback without hardware (tools/ has
// the program; the tests and the screenshots run it in-process).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/update/diag_protocol.h"

namespace gs::update {

struct DiagGatewayState {
  std::vector<bool> disabled;                 // per poll, from poll 1; its size is the number of polls
  std::vector<std::uint32_t> error_counters;  // per poll
  std::vector<int> slave_ids;                 // the Modbus slave each poll asks (command B5)
  bool transparent = false;

  // The answer to a request, after applying it: the reads' answers, nothing for writes and for
  // anything unknown. A Write Status applies to the polls the gateway has. Command B6 numbers
  // the polls from 0.
  std::optional<DiagBytes> handle(std::span<const std::uint8_t> request);

  // A state of `polls` polls with statuses, counters and slaves made from `seed`.
  static DiagGatewayState seeded(int polls, std::uint32_t seed);
  // A state read from a text file of lines "polls N", "disable P...", "errors E1 E2 ...",
  // "slaves S1 S2 ...", "transparent enable|disable" ('#' starts a comment). Nothing and the
  // reason in `error` for a line it cannot read.
  static std::optional<DiagGatewayState> from_text(std::string_view text, std::string& error);
};

// The stand-in on a UDP socket, serving on its own thread until stopped.
class DiagGatewayServer {
 public:
  struct Options {
    std::string listen_address = "127.0.0.1";
    std::uint16_t port = 0;  // 0: the system picks one (see port())
    // When set, answers leave from another socket bound to this address, as a foreign device's
    // would: the client must not take them.
    std::string reply_from;
    // Called with every request received (on the server's thread).
    std::function<void(const DiagBytes&)> on_request;
  };
  // Starts serving; nothing and the reason in `error` when the socket cannot be opened.
  static std::unique_ptr<DiagGatewayServer> start(DiagGatewayState state, Options options, std::string& error);
  ~DiagGatewayServer();  // stops
  DiagGatewayServer(const DiagGatewayServer&) = delete;
  DiagGatewayServer& operator=(const DiagGatewayServer&) = delete;

  std::uint16_t port() const;
  // A copy of the state as it is now.
  DiagGatewayState state() const;
  void stop();

 private:
  struct Impl;
  explicit DiagGatewayServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gs::update
