/*
 * Wraps an asio UDP socket with its own io_context for the diagnostic requests. open binds a local
 * IPv4 port, and send resolves the host and sends one datagram. Replies are read either all at
 * once without blocking (take_pending, for an event loop watching native_handle) or one by one
 * against a deadline (wait_for_answer). Senders become DiagPeer values, so an answer is matched
 * against the peer that send returned. Both read paths use the one receive buffer in Impl.
 */
#include "core/update/diag_client.h"

#include <asio.hpp>

#include "core/util/udp_wait.h"

namespace gs::update {

using asio::ip::udp;

namespace {
// Larger than any datagram the gateway sends; a longer one is cut, which no answer is.
constexpr std::size_t kReceiveBufferSize = 65536;

// Only an IPv4 address is copied; any other keeps the default address bytes, while the port is
// always taken.
DiagPeer peer_of(const udp::endpoint& endpoint) {
  DiagPeer peer;
  if (endpoint.address().is_v4()) peer.address = endpoint.address().to_v4().to_bytes();
  peer.port = endpoint.port();
  return peer;
}
}  // namespace

std::string DiagPeer::to_string() const {
  return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
         std::to_string(address[3]) + ":" + std::to_string(port);
}

bool DiagExpectation::accepts(const DiagDatagram& datagram) const {
  // Both the sender and the code check must pass; a right code from another port is refused.
  return datagram.sender == peer && diag_answer_usable(code, datagram.bytes);
}

struct DiagSocket::Impl {
  asio::io_context io;
  udp::socket socket{io};
  // The buffer is sized once, so a received length n always indexes inside it.
  DiagBytes buffer = DiagBytes(kReceiveBufferSize);
};

DiagSocket::DiagSocket(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DiagSocket::~DiagSocket() = default;

std::unique_ptr<DiagSocket> DiagSocket::open(std::uint16_t local_port, std::string& error) {
  auto impl = std::make_unique<Impl>();
  asio::error_code ec;
  impl->socket.open(udp::v4(), ec);
  // No address reuse: a port another program holds is reported, not shared.
  if (!ec) impl->socket.bind(udp::endpoint(udp::v4(), local_port), ec);
  if (ec) {
    error = "cannot open UDP port " + std::to_string(local_port) + ": " + ec.message();
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<DiagSocket>(new DiagSocket(std::move(impl)));
}

std::uint16_t DiagSocket::local_port() const {
  asio::error_code ec;
  const auto endpoint = impl_->socket.local_endpoint(ec);
  // 0 when the local endpoint cannot be read.
  return ec ? 0 : endpoint.port();
}

int DiagSocket::native_handle() { return static_cast<int>(impl_->socket.native_handle()); }

std::optional<DiagPeer> DiagSocket::send(std::string_view host, std::uint16_t port,
                                         std::span<const std::uint8_t> datagram, std::string& error) {
  asio::error_code ec;
  udp::resolver resolver(impl_->io);
  // The lookup is limited to IPv4 to match the socket, and only the first result is used.
  const auto endpoints = resolver.resolve(udp::v4(), std::string(host), std::to_string(port), ec);
  if (ec || endpoints.empty()) {
    error = "cannot resolve the address \"" + std::string(host) + "\"" + (ec ? ": " + ec.message() : std::string());
    return std::nullopt;
  }
  const udp::endpoint target = *endpoints.begin();
  impl_->socket.send_to(asio::buffer(datagram.data(), datagram.size()), target, 0, ec);
  if (ec) {
    error = "cannot send to " + peer_of(target).to_string() + ": " + ec.message();
    return std::nullopt;
  }
  return peer_of(target);
}

std::vector<DiagDatagram> DiagSocket::take_pending() {
  std::vector<DiagDatagram> datagrams;
  asio::error_code ec;
  // In non-blocking mode receive_from reports an error instead of waiting once the queue is empty,
  // which ends the loop.
  impl_->socket.non_blocking(true, ec);
  for (;;) {
    udp::endpoint from;
    const std::size_t n = impl_->socket.receive_from(asio::buffer(impl_->buffer), from, 0, ec);
    if (ec) break;  // nothing more waiting (or an error the next read reports again)
    datagrams.push_back({peer_of(from), DiagBytes(impl_->buffer.begin(), impl_->buffer.begin() + n)});
  }
  // Blocking mode is restored so the socket is left as open made it.
  impl_->socket.non_blocking(false, ec);
  return datagrams;
}

std::optional<DiagBytes> DiagSocket::wait_for_answer(const DiagExpectation& expected,
                                                     std::chrono::milliseconds timeout) {
  // One deadline, fixed now: datagrams that are not the answer do not move it.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::optional<DiagBytes> answer;
  util::udp_wait(impl_->io, impl_->socket, impl_->buffer, deadline, [&](const udp::endpoint& from, std::size_t n) {
    // The n bytes are copied out before the shared buffer is reused by the next receive.
    DiagDatagram datagram{peer_of(from), DiagBytes(impl_->buffer.begin(), impl_->buffer.begin() + n)};
    if (!expected.accepts(datagram)) return false;
    answer = std::move(datagram.bytes);
    // true ends the wait with this answer; false keeps waiting until the fixed deadline.
    return true;
  });
  return answer;
}

std::string diag_no_answer_text(const DiagPeer& peer, std::chrono::milliseconds timeout) {
  // For example, a 500 ms timeout gives "No answer from a.b.c.d:port within 500 ms".
  return "No answer from " + peer.to_string() + " within " + std::to_string(timeout.count()) + " ms";
}

}  // namespace gs::update
