#pragma once
// A gateway in M-Bus analyzer mode, over UDP on loopback, with a wired line of simulated meters
// built from recorded telegrams. It answers the analyzer-mode texts and puts every other datagram
// on its line: the meters addressed answer as EN 13757-2/-3 meters do (E5, RSP_UD, nothing), the
// gateway sends back their answer as one datagram, "NO_SLAVE" CR LF when none answered, and a
// garbled datagram when several answered at once.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gs::tools {

using SimFrame = std::vector<std::uint8_t>;

struct SimMeter {
  std::uint8_t primary_address = 0;
  // Its telegrams in reading order; every telegram but the last is sent ending with DIF 0x1F
  // (more records follow), so a meter of n telegrams is read completely in n REQ_UD2.
  std::vector<SimFrame> telegrams;
  // Every telegram ends with DIF 0x1F: the meter always has more to tell.
  bool always_more = false;
  // Identification number to answer with (8 decimal digits as a number, e.g. 12345678); nothing
  // keeps the one recorded in the first telegram.
  std::optional<std::uint32_t> ident;
};

enum class SimRefusal {
  None,
  AnalyzerMode,   // answers the analyzer-mode command with an error text
  SerialSetup,    // enters analyzer mode but refuses the serial set-up
  LeaveAnalyzer,  // never answers the command that leaves analyzer mode
  Silent,         // answers nothing at all
};

struct SimConfig {
  std::vector<SimMeter> meters;
  bool no_slave_text = true;                  // false: stay silent when no meter answered
  std::chrono::milliseconds answer_delay{0};  // added before every answer
  bool line_time = false;  // also wait the time the request and answer take on the line at the set baud rate
  SimRefusal refusal = SimRefusal::None;
  // Before each answer a forged meter answer is sent from this loopback address (same port).
  std::string stray_from;
  // After each meter answer a second, different datagram follows from the gateway itself.
  bool late_duplicate = false;
  // A hostile peer: when the gateway has received its `flood_after`-th datagram, a socket on
  // another port of the gateway's address sends "NO_SLAVE" CR LF to the port that datagram came
  // from, without pause, for `flood_for` (0: no flood).
  int flood_after = 1;
  std::chrono::milliseconds flood_for{0};
};

// The recorded telegram with its identification number replaced (checksum recomputed).
SimFrame with_ident(SimFrame frame, std::uint32_t ident);
// The telegram with DIF 0x1F added as its last data byte (L field and checksum adjusted).
SimFrame with_more_follows(SimFrame frame);
// Identification number of a long frame (its BCD digits read as a decimal number).
std::uint32_t ident_of(const SimFrame& frame);

class GatewaySimulator {
 public:
  // Listens on `address` (a loopback address), `port` (0: any free port). Throws on failure.
  GatewaySimulator(SimConfig config, const std::string& address = "127.0.0.1", std::uint16_t port = 0);
  ~GatewaySimulator();
  GatewaySimulator(const GatewaySimulator&) = delete;
  GatewaySimulator& operator=(const GatewaySimulator&) = delete;

  std::uint16_t port() const;
  // Every datagram received, in order.
  std::vector<SimFrame> requests() const;
  bool in_analyzer_mode() const;
  std::uint32_t baudrate() const;
  int parity_code() const;  // as sent: 0 none, 2 even, 1 odd
  // Datagrams the flooding peer sent (0 before the flood).
  long flooded() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gs::tools
