#pragma once
// The update window's ping: ICMP echo requests to the gateway, to prove that it answers before
// the updater is started. IPv4 only.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gs::update {

using Ipv4 = std::array<std::uint8_t, 4>;

// Size of one echo request (ICMP header and data) and how long a request waits for its reply.
constexpr std::size_t kEchoRequestSize = 1024;
constexpr std::chrono::milliseconds kEchoReplyTimeout{400};
// A ping stops after this many answered requests or once this much time has passed.
constexpr int kPingAnswersNeeded = 2;
constexpr std::chrono::milliseconds kPingTimeLimit{10000};

struct EchoOutcome {
  bool sent = false;      // false: the request could not be sent (`error` says why)
  bool answered = false;  // a matching reply carrying data arrived in time
  std::string error;
};

// One way of sending echo requests; the real one is an ICMP socket.
class EchoTransport {
 public:
  virtual ~EchoTransport() = default;
  virtual EchoOutcome echo(const Ipv4& address, std::chrono::milliseconds timeout) = 0;
};

// Which socket the ICMP client uses. Auto: an unprivileged ICMP datagram socket where the system
// allows it, else a raw socket (needs root or CAP_NET_RAW).
enum class IcmpSocketKind { Auto, Datagram, Raw };

class IcmpEchoClient final : public EchoTransport {
 public:
  // Opens the socket; nothing and the reason in `error` when no kind can be opened.
  static std::unique_ptr<IcmpEchoClient> open(IcmpSocketKind kind, std::string& error);
  ~IcmpEchoClient() override;
  IcmpEchoClient(const IcmpEchoClient&) = delete;
  IcmpEchoClient& operator=(const IcmpEchoClient&) = delete;

  EchoOutcome echo(const Ipv4& address, std::chrono::milliseconds timeout) override;
  bool is_raw() const { return raw_; }
  std::size_t request_size = kEchoRequestSize;

 private:
  IcmpEchoClient(int fd, bool raw, std::uint16_t identifier, std::uint16_t sequence);
  int fd_;
  bool raw_;
  std::uint16_t identifier_;  // raw sockets: ours; datagram sockets: the one the system assigned
  std::uint16_t sequence_;
};

// The echo request we send: type 8, code 0, checksum, identifier, sequence, then the data.
std::vector<std::uint8_t> make_echo_request(std::uint16_t identifier, std::uint16_t sequence, std::size_t total_size);
std::uint16_t internet_checksum(std::span<const std::uint8_t> bytes);

// Whether a received packet is the reply to our request: from the address we asked, an echo reply
// (type 0, code 0) with our identifier and sequence, carrying data that matches what we sent.
// `with_ip_header`: raw sockets deliver the IPv4 header first, datagram sockets do not.
// `check_identifier`: false where the system rewrites the identifier (datagram sockets before
// the assigned one is known).
bool is_matching_echo_reply(std::span<const std::uint8_t> packet, bool with_ip_header, const Ipv4& sender,
                            const Ipv4& asked, std::uint16_t identifier, std::uint16_t sequence,
                            std::span<const std::uint8_t> request, bool check_identifier = true);

struct PingSettings {
  std::chrono::milliseconds reply_timeout = kEchoReplyTimeout;
  std::chrono::milliseconds time_limit = kPingTimeLimit;
  int answers_needed = kPingAnswersNeeded;
  IcmpSocketKind socket_kind = IcmpSocketKind::Auto;
};

enum class PingStatus { Found, NotFound, Error };

struct PingResult {
  PingStatus status = PingStatus::Error;
  std::string error;  // why the ping could not be sent (Error)
  int requests = 0;
  int answered = 0;
  bool cancelled = false;
};

// The repeat rule: send one request and wait for its reply; count it when answered; stop after
// `answers_needed` answered requests or when more than `time_limit` has passed since the start.
// Found when the last request was answered, NotFound otherwise; Error when the host is not a
// dotted IPv4 address or a request cannot be sent. `now` may be replaced for tests; `cancel`
// stops between two requests.
PingResult run_ping(std::string_view host, EchoTransport& transport, const PingSettings& settings = {},
                    const std::atomic<bool>* cancel = nullptr,
                    std::function<std::chrono::steady_clock::time_point()> now = {});

// The ping with a real ICMP socket.
PingResult ping_device(std::string_view host, const PingSettings& settings = {},
                       const std::atomic<bool>* cancel = nullptr);

}  // namespace gs::update
