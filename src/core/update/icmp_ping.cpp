/*
 * Builds ICMP echo requests, recognises their replies, and sends them through IcmpEchoClient, with
 * run_ping applying the repeat rule on top. make_echo_request fills in the header and a counting
 * data pattern and stamps the checksum from internet_checksum. is_matching_echo_reply strips and
 * checks the IPv4 header for raw sockets, then compares type, identifier, sequence and data with
 * the request. On Windows each echo opens the system ICMP service for that one request; elsewhere
 * open picks a datagram or raw socket, and echo clears stale replies, sends, and polls until a
 * reply matches or the deadline passes. ping_device validates the host, opens a client and hands
 * it to run_ping, which sees only the EchoTransport interface.
 */
#include "core/update/icmp_ping.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <random>

#include "core/update/device_address.h"
#include "core/util/files.h"

#if defined(_WIN32)
#include <icmpapi.h>
#include <iphlpapi.h>
#include <winsock2.h>
#include <ws2tcpip.h>
#if defined(_MSC_VER)
#pragma comment(lib, "iphlpapi.lib")
#pragma comment(lib, "ws2_32.lib")
#endif
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace gs::update {

namespace {

using Clock = std::chrono::steady_clock;

// One generator, seeded once, is shared by every caller; the mutex stops concurrent callers from
// advancing it at the same moment. The cast keeps the low 16 bits of each 32-bit draw.
std::uint16_t random_u16() {
  static std::mt19937 generator{std::random_device{}()};
  static std::mutex guard;
  std::lock_guard lock(guard);
  return static_cast<std::uint16_t>(generator());
}

// Big-endian read of bytes `at` and `at + 1`; the caller must ensure both exist
// (is_matching_echo_reply only reads offsets 4 to 7 after requiring more than 8 bytes).
std::uint16_t be16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

// Shared by run_ping and ping_device, so a bad host is reported before any socket is opened.
PingResult invalid_host(std::string_view host) {
  PingResult result;
  result.status = PingStatus::Error;
  result.error = "\"" + std::string(host) + "\" is not an IPv4 address";
  return result;
}

}  // namespace

// One's-complement sum of big-endian 16-bit words; an odd last byte is padded with a zero low
// byte, and carries are folded back in. Example: 00 01 F2 03 gives 0x0001 + 0xF203 = 0xF204, whose
// complement is 0x0DFB. Summing a packet that already holds its correct checksum gives 0xFFFF and
// so returns 0, which is how raw replies are checked.
std::uint16_t internet_checksum(std::span<const std::uint8_t> bytes) {
  std::uint32_t sum = 0;
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) sum += static_cast<std::uint32_t>((bytes[i] << 8) | bytes[i + 1]);
  if (i < bytes.size()) sum += static_cast<std::uint32_t>(bytes[i] << 8);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

// Sizes below 8 are raised to the bare 8-byte header. Data bytes count 0, 1, 2, … and wrap at 256,
// so the default 1024 gives 1016 data bytes. The checksum is computed while bytes 2 and 3 are
// still zero, then written into them.
std::vector<std::uint8_t> make_echo_request(std::uint16_t identifier, std::uint16_t sequence, std::size_t total_size) {
  std::vector<std::uint8_t> packet(std::max<std::size_t>(total_size, 8), 0);
  packet[0] = 8;  // echo request
  packet[1] = 0;
  packet[4] = static_cast<std::uint8_t>(identifier >> 8);
  packet[5] = static_cast<std::uint8_t>(identifier);
  packet[6] = static_cast<std::uint8_t>(sequence >> 8);
  packet[7] = static_cast<std::uint8_t>(sequence);
  for (std::size_t i = 8; i < packet.size(); ++i) packet[i] = static_cast<std::uint8_t>(i - 8);
  const auto sum = internet_checksum(packet);
  packet[2] = static_cast<std::uint8_t>(sum >> 8);
  packet[3] = static_cast<std::uint8_t>(sum);
  return packet;
}

// The sender test comes first and is cheapest. For raw packets, the low nibble of byte 0 times 4
// is the header length (0x45 gives 20), byte 9 must be protocol 1, and bytes 12 to 15 must be the
// asked address. A reply's data may be shorter than what was sent, as long as it matches the start
// of it, but never longer.
bool is_matching_echo_reply(std::span<const std::uint8_t> packet, bool with_ip_header, const Ipv4& sender,
                            const Ipv4& asked, std::uint16_t identifier, std::uint16_t sequence,
                            std::span<const std::uint8_t> request, bool check_identifier) {
  if (sender != asked) return false;
  std::span<const std::uint8_t> icmp = packet;
  if (with_ip_header) {
    if (packet.size() < 20 || (packet[0] >> 4) != 4) return false;
    const std::size_t header = static_cast<std::size_t>(packet[0] & 0x0F) * 4;
    if (header < 20 || header > packet.size() || packet[9] != 1) return false;
    if (!std::equal(asked.begin(), asked.end(), packet.begin() + 12)) return false;
    icmp = packet.subspan(header);
    // Raw sockets see packets before the system checks them.
    if (internet_checksum(icmp) != 0) return false;
  }
  if (icmp.size() <= 8) return false;  // a reply must carry data
  // Type 0, code 0 is an echo reply. Our own outgoing request (type 8) looped back on a raw socket
  // fails this test.
  if (icmp[0] != 0 || icmp[1] != 0) return false;
  // Datagram sockets bound by open already know the identifier the system assigned, so `echo`
  // checks it there too.
  if (check_identifier && be16(icmp, 4) != identifier) return false;
  if (be16(icmp, 6) != sequence) return false;
  const auto data = icmp.subspan(8);
  const auto sent = request.size() > 8 ? request.subspan(8) : std::span<const std::uint8_t>{};
  if (data.size() > sent.size()) return false;
  return std::equal(data.begin(), data.end(), sent.begin());
}

#if defined(_WIN32)

// Windows: the system's ICMP service (no raw socket needed); it matches replies to requests itself.
IcmpEchoClient::IcmpEchoClient(int fd, bool raw, std::uint16_t identifier, std::uint16_t sequence)
    : fd_(fd), raw_(raw), identifier_(identifier), sequence_(sequence) {}
IcmpEchoClient::~IcmpEchoClient() = default;

// Kind is ignored and opening never fails here. The fields are placeholders, because the Windows
// `echo` passes zeros to make_echo_request and lets the service match replies.
std::unique_ptr<IcmpEchoClient> IcmpEchoClient::open(IcmpSocketKind, std::string&) {
  return std::unique_ptr<IcmpEchoClient>(new IcmpEchoClient(0, false, 0, 0));
}

EchoOutcome IcmpEchoClient::echo(const Ipv4& address, std::chrono::milliseconds timeout) {
  EchoOutcome out;
  HANDLE h = IcmpCreateFile();
  if (h == INVALID_HANDLE_VALUE) {
    out.error = "the ICMP service cannot be opened (error " + std::to_string(GetLastError()) + ")";
    return out;
  }
  // Only the data after the 8-byte header is handed to IcmpSendEcho, which builds its own header.
  const auto request = make_echo_request(0, 0, request_size);
  std::vector<unsigned char> data(request.begin() + 8, request.end());
  std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + data.size() + 64);
  IPAddr dest;
  std::memcpy(&dest, address.data(), 4);
  const DWORD n = IcmpSendEcho(h, dest, data.data(), static_cast<WORD>(data.size()), nullptr, reply.data(),
                               static_cast<DWORD>(reply.size()), static_cast<DWORD>(timeout.count()));
  const DWORD err = n == 0 ? GetLastError() : 0;
  IcmpCloseHandle(h);
  // A timeout or an unreachable destination still counts as sent, so run_ping goes on and ends
  // NotFound. Any other error stops the ping with Error.
  out.sent = n > 0 || err == IP_REQ_TIMED_OUT || err == IP_DEST_HOST_UNREACHABLE || err == IP_DEST_NET_UNREACHABLE;
  if (!out.sent) {
    out.error = "the echo request cannot be sent (error " + std::to_string(err) + ")";
    return out;
  }
  if (n > 0) {
    const auto* r = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
    Ipv4 from;
    std::memcpy(from.data(), &r->Address, 4);
    // Answered only with success status, the asked address as source, and a non-empty data part.
    out.answered = r->Status == IP_SUCCESS && from == address && r->DataSize > 0;
  }
  return out;
}

#else

IcmpEchoClient::IcmpEchoClient(int fd, bool raw, std::uint16_t identifier, std::uint16_t sequence)
    : fd_(fd), raw_(raw), identifier_(identifier), sequence_(sequence) {}

IcmpEchoClient::~IcmpEchoClient() {
  if (fd_ >= 0) ::close(fd_);
}

// Auto tries the datagram socket first and falls back to raw. Datagram and Raw each try only their
// own kind. Each failed attempt adds its reason, joined with "; ".
std::unique_ptr<IcmpEchoClient> IcmpEchoClient::open(IcmpSocketKind kind, std::string& error) {
  std::string reasons;
  if (kind != IcmpSocketKind::Raw) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) {
      // Binding lets the system assign the identifier now, so replies can be checked against it.
      sockaddr_in local{};
      // A zeroed address with port 0 lets the system choose; getsockname then reads back the port,
      // which is the identifier the system puts on the requests.
      local.sin_family = AF_INET;
      socklen_t len = sizeof local;
      if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
          ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0)
        return std::unique_ptr<IcmpEchoClient>(new IcmpEchoClient(fd, false, ntohs(local.sin_port), random_u16()));
      // errno still holds the bind or getsockname failure here, because it is read before close
      // runs.
      reasons = "ICMP datagram socket: " + util::system_error_text(errno);
      ::close(fd);
    } else {
      reasons = "ICMP datagram socket: " + util::system_error_text(errno);
    }
  }
  if (kind != IcmpSocketKind::Datagram) {
    const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    // Raw sockets send our identifier unchanged, so both identifier and starting sequence are
    // random.
    if (fd >= 0) return std::unique_ptr<IcmpEchoClient>(new IcmpEchoClient(fd, true, random_u16(), random_u16()));
    if (!reasons.empty()) reasons += "; ";
    reasons += "raw ICMP socket: " + util::system_error_text(errno);
  }
  error = "no ICMP socket can be opened (" + reasons + ")";
  return nullptr;
}

EchoOutcome IcmpEchoClient::echo(const Ipv4& address, std::chrono::milliseconds timeout) {
  EchoOutcome out;
  // Pre-increment gives each request a new sequence, wrapping from 65535 to 0.
  const std::uint16_t sequence = ++sequence_;
  const auto request = make_echo_request(identifier_, sequence, request_size);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  std::memcpy(&to.sin_addr, address.data(), 4);

  // Replies that arrived late for an earlier request are dropped before asking again.
  std::uint8_t buffer[65536];
  // Non-blocking reads until the queue is empty. The deadline is set only after this, so draining
  // never eats into the reply timeout.
  while (::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
  }

  const auto deadline = Clock::now() + timeout;
  ssize_t n;
  do {
    n = ::sendto(fd_, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    out.error = "the echo request cannot be sent: " + util::system_error_text(errno);
    return out;
  }
  out.sent = true;
  for (;;) {
    // Rounding up means a fraction of a millisecond left still gives one short poll rather than
    // ending the wait early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return out;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // A timeout or poll error returns with sent true and answered false. Packets that do not match
    // loop back and wait out the remaining time.
    if (ready <= 0) return out;
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t got = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (got <= 0) continue;  // errors queued for earlier packets do not end the wait
    Ipv4 sender;
    std::memcpy(sender.data(), &from.sin_addr, 4);
    if (is_matching_echo_reply(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(got)), raw_, sender,
                               address, identifier_, sequence, request)) {
      out.answered = true;
      return out;
    }
  }
}

#endif

// The loop runs at least once. Cancellation is checked before each request, so cancelling before
// the first gives zero requests and NotFound. The status follows only the last request. For
// example, with answers_needed 2, an answer then silence until time_limit ends with requests
// counting every attempt, answered 1 and NotFound.
PingResult run_ping(std::string_view host, EchoTransport& transport, const PingSettings& settings,
                    const std::atomic<bool>* cancel, std::function<Clock::time_point()> now) {
  if (!now) now = [] { return Clock::now(); };
  PingResult result;
  const auto address = address_bytes(host);
  if (!address) return invalid_host(host);
  const auto start = now();
  bool last_answered = false;
  int counted = 0;
  do {
    if (cancel && cancel->load()) {
      result.cancelled = true;
      break;
    }
    const auto outcome = transport.echo(*address, settings.reply_timeout);
    if (!outcome.sent) {
      result.status = PingStatus::Error;
      result.error = outcome.error;
      return result;
    }
    ++result.requests;
    last_answered = outcome.answered;
    if (last_answered) ++counted;
  } while (counted < settings.answers_needed && now() - start <= settings.time_limit);
  result.answered = counted;
  result.status = last_answered ? PingStatus::Found : PingStatus::NotFound;
  return result;
}

// The address is checked here so an invalid host never opens a socket; run_ping parses it again.
PingResult ping_device(std::string_view host, const PingSettings& settings, const std::atomic<bool>* cancel) {
  if (!address_bytes(host)) return invalid_host(host);
  std::string error;
  auto client = IcmpEchoClient::open(settings.socket_kind, error);
  if (!client) {
    PingResult result;
    result.status = PingStatus::Error;
    result.error = error;
    return result;
  }
  return run_ping(host, *client, settings, cancel);
}

}  // namespace gs::update
