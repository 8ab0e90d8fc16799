#pragma once
// One wait for a datagram on a UDP socket, shared by every exchange with a gateway (the
// diagnostics and the M-Bus scan). Include it only where Asio's headers are on the include path
// (the libraries that own a socket).
//
// A wait has one deadline that no datagram can extend. A datagram the caller does not take re-arms
// the receive only while the deadline is ahead, and the deadline's expiry ends the wait whatever
// is still queued, so a peer that keeps sending can never hold a wait open.
#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

namespace gs::util {

enum class UdpWaitEnd {
  Taken,        // `take` accepted a datagram
  Deadline,     // the deadline passed first
  Interrupted,  // `interrupted` said so first
};

// Takes a datagram: its sender and its length in the buffer. True ends the wait.
using UdpTake = std::function<bool(const asio::ip::udp::endpoint& sender, std::size_t length)>;

// Runs `io` until `take` accepts a datagram received into `buffer`, the deadline passes or
// `interrupted` returns true. Without `take` nothing is read (a pause). `interrupted` is asked
// before every handler; another thread that sets what it reads wakes the wait by posting an empty
// handler to `io`. `socket` and every handler of the wait belong to `io`; when the call returns
// no handler of the wait is left.
inline UdpWaitEnd udp_wait(asio::io_context& io, asio::ip::udp::socket& socket, std::span<std::uint8_t> buffer,
                           std::chrono::steady_clock::time_point deadline, const UdpTake& take,
                           const std::function<bool()>& interrupted = {}) {
  using Clock = std::chrono::steady_clock;
  bool over = false;
  UdpWaitEnd end = UdpWaitEnd::Deadline;
  asio::ip::udp::endpoint sender;
  asio::steady_timer timer(io, deadline);
  std::function<void()> receive_next = [&] {
    socket.async_receive_from(asio::buffer(buffer.data(), buffer.size()), sender,
                              [&](const asio::error_code& ec, std::size_t length) {
                                // Ended, cancelled, or a failing socket: the deadline ends the wait.
                                if (over || ec) return;
                                if (take(sender, length)) {
                                  over = true;
                                  end = UdpWaitEnd::Taken;
                                  return;
                                }
                                if (Clock::now() < deadline) receive_next();
                              });
  };
  timer.async_wait([&](const asio::error_code& ec) {
    if (!ec) over = true;
  });
  io.restart();
  if (take) receive_next();
  while (!over) {
    if (interrupted && interrupted()) {
      end = UdpWaitEnd::Interrupted;
      break;
    }
    if (Clock::now() >= deadline) break;
    io.run_one();
  }
  // Nothing outlives the wait: the timer and a receive still pending are cancelled and their
  // handlers, like any completion already queued, run now and see that the wait is over.
  over = true;
  timer.cancel();
  asio::error_code ignored;
  socket.cancel(ignored);
  io.restart();
  io.poll();
  return end;
}

}  // namespace gs::util
