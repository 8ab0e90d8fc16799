/*
 * Plays the gateway's side of the diagnostic requests. DiagGatewayState holds per-poll disabled
 * flags, error counters, slave ids and the transparent flag, and handle applies one request to it,
 * answering only the read codes. A state comes from a seed or from a line-based text.
 * DiagGatewayServer binds a UDP socket, runs asio on its own thread and passes each datagram
 * through handle under a mutex. Any answer goes back to the sender, from a second socket when
 * reply_from is set, and state() copies the state out under the same mutex.
 */
#include "core/update/diag_gateway.h"

#include <asio.hpp>
#include <mutex>
#include <sstream>

#include "core/util/strings.h"

namespace gs::update {

using asio::ip::udp;

namespace {
// An unsigned decimal number of at most 32 bits (the counters reach 4294967295).
std::optional<std::uint32_t> unsigned_32(std::string_view text) {
  // More than 10 digits cannot fit 32 bits, and 10 digits cannot overflow the 64-bit sum. So
  // "4294967296" gets through the loop and is refused by the range check.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}
}  // namespace

std::optional<DiagBytes> DiagGatewayState::handle(std::span<const std::uint8_t> request) {
  if (request.empty()) return std::nullopt;
  // The poll count is the length of `disabled`; the counters and slave ids may be shorter.
  const std::size_t polls = disabled.size();
  switch (static_cast<DiagCode>(request[0])) {
    case DiagCode::ReadStatus: {
      // One bit per poll, lowest bit first, at least one byte. For example, 9 polls give (9 + 7) /
      // 8 = 2 bitmap bytes, and poll index 8 is bit 0 of answer[2].
      DiagBytes answer(1 + std::max<std::size_t>(1, (polls + 7) / 8), 0);
      answer[0] = request[0];
      for (std::size_t i = 0; i < polls; ++i)
        if (disabled[i]) answer[1 + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
      return answer;
    }
    case DiagCode::WriteStatus:
      // Bits beyond the request's bytes leave their flags unchanged, so a request holding only the
      // code changes nothing.
      for (std::size_t i = 0; i < polls && 1 + i / 8 < request.size(); ++i)
        disabled[i] = ((request[1 + i / 8] >> (i % 8)) & 1) != 0;
      return std::nullopt;
    case DiagCode::ReadErrors: {
      DiagBytes answer{request[0]};
      for (std::size_t i = 0; i < polls; ++i) {
        // Each count is four bytes, least significant first, and a poll without a counter sends 0.
        // For example, 300 gives 2C 01 00 00.
        const std::uint32_t count = i < error_counters.size() ? error_counters[i] : 0;
        for (int shift = 0; shift < 32; shift += 8) answer.push_back(static_cast<std::uint8_t>(count >> shift));
      }
      return answer;
    }
    case DiagCode::WriteTransparent:
      // Only the value 1 enables; any other value disables. A request shorter than two bytes is
      // ignored.
      if (request.size() >= 2) transparent = request[1] == 1;
      return std::nullopt;
    case DiagCode::ReadTransparent: return DiagBytes{request[0], static_cast<std::uint8_t>(transparent ? 1 : 0)};
    case DiagCode::SlaveCommand:
      if (request.size() >= 3)
        for (std::size_t i = 0; i < polls && i < slave_ids.size(); ++i)
          if (slave_ids[i] == request[1]) disabled[i] = request[2] != 0;
      return std::nullopt;
    case DiagCode::PollCommand:
      // request[1] is a 0-based poll index; an index past the poll count is ignored.
      if (request.size() >= 3 && request[1] < polls) disabled[request[1]] = request[2] != 0;
      return std::nullopt;
  }
  // A first byte that matches no case gets no answer.
  return std::nullopt;
}

DiagGatewayState DiagGatewayState::seeded(int polls, std::uint32_t seed) {
  DiagGatewayState state;
  // The same seed and poll count always give the same state.
  std::uint32_t x = seed * 2654435761u + 1;
  auto next = [&x] {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
  };
  // A negative poll count gives an empty state.
  for (int i = 0; i < std::max(polls, 0); ++i) {
    // The modulo tests disable about one poll in four and give about one in three a counter below
    // 500.
    state.disabled.push_back(next() % 4 == 0);
    state.error_counters.push_back(next() % 3 == 0 ? next() % 500 : 0);
    // Four polls per slave: indexes 0 to 3 get slave 1, 4 to 7 slave 2.
    state.slave_ids.push_back(static_cast<int>(i / 4 + 1));
  }
  return state;
}

std::optional<DiagGatewayState> DiagGatewayState::from_text(std::string_view text, std::string& error) {
  DiagGatewayState state;
  std::istringstream lines{std::string(text)};
  std::string line;
  int line_number = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(line_number) + ": " + why;
    return std::nullopt;
  };
  // One key per line, followed by its words. "#" starts a comment to the end of the line, and
  // lines left empty are skipped but still counted, so errors name the line as written.
  while (std::getline(lines, line)) {
    ++line_number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    std::vector<std::int64_t> numbers;
    std::string word;
    std::vector<std::string> rest;
    while (words >> word) rest.push_back(word);
    // "transparent" is handled before the number parsing because its word is not a number; the
    // comparison ignores ASCII case.
    if (key == "transparent") {
      if (rest.size() != 1 ||
          !(util::iequals_ascii(rest[0], kDiagEnable) || util::iequals_ascii(rest[0], kDiagDisable)))
        return fail("transparent takes enable or disable");
      state.transparent = util::iequals_ascii(rest[0], kDiagEnable);
      continue;
    }
    for (const auto& w : rest) {
      const auto value = unsigned_32(w);
      if (!value) return fail("\"" + util::printable(w) + "\" is not a number");
      numbers.push_back(*value);
    }
    if (key == "polls") {
      if (numbers.size() != 1 || numbers[0] > 8 * static_cast<std::int64_t>(kDiagBitmapBytes))
        return fail("polls takes one number up to 1032");
      state.disabled.resize(static_cast<std::size_t>(numbers[0]), false);
    } else if (key == "disable") {
      for (auto p : numbers) {
        // Poll numbers are 1-based and need an earlier "polls" line: "disable 3" before one fails,
        // because `disabled` is still empty.
        if (p < 1 || static_cast<std::size_t>(p) > state.disabled.size())
          return fail("poll " + std::to_string(p) + " is not between 1 and the number of polls");
        state.disabled[static_cast<std::size_t>(p - 1)] = true;
      }
    } else if (key == "errors") {
      // "errors" and "slaves" append, so several lines add up; their lengths are not tied to the
      // poll count.
      for (auto e : numbers) state.error_counters.push_back(static_cast<std::uint32_t>(e));
    } else if (key == "slaves") {
      for (auto s : numbers) state.slave_ids.push_back(static_cast<int>(s));
    } else {
      return fail("unknown key \"" + util::printable(key) + "\"");
    }
  }
  return state;
}

struct DiagGatewayServer::Impl {
  asio::io_context io;
  udp::socket socket{io};
  udp::socket reply_socket{io};
  // Set only when reply_from names an address; answers then leave through reply_socket.
  bool separate_reply = false;
  Options options;
  mutable std::mutex mutex;
  DiagGatewayState state;
  DiagBytes buffer = DiagBytes(65536);
  udp::endpoint from;
  std::thread thread;

  void receive_next() {
    // The handler runs on the server thread. operation_aborted ends the loop; any other error
    // drops that datagram and receiving goes on.
    socket.async_receive_from(asio::buffer(buffer), from, [this](const asio::error_code& ec, std::size_t n) {
      if (ec == asio::error::operation_aborted) return;
      if (!ec) {
        const DiagBytes request(buffer.begin(), buffer.begin() + n);
        // on_request sees each request before it is handled and outside the lock.
        if (options.on_request) options.on_request(request);
        std::optional<DiagBytes> answer;
        {
          std::lock_guard lock(mutex);
          answer = state.handle(request);
        }
        asio::error_code send_ec;
        // Send errors are ignored; the client sees only a missing answer.
        if (answer) (separate_reply ? reply_socket : socket).send_to(asio::buffer(*answer), from, 0, send_ec);
      }
      // Re-arming after each datagram keeps exactly one receive pending.
      receive_next();
    });
  }
};

DiagGatewayServer::DiagGatewayServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DiagGatewayServer::~DiagGatewayServer() { stop(); }

std::unique_ptr<DiagGatewayServer> DiagGatewayServer::start(DiagGatewayState state, Options options,
                                                            std::string& error) {
  auto impl = std::make_unique<Impl>();
  asio::error_code ec;
  // The lambda shares `ec` and `error` with start, so the first failure's text is the one
  // returned.
  auto bind = [&](udp::socket& socket, const std::string& address, std::uint16_t port) {
    const auto ip = asio::ip::make_address_v4(address, ec);
    if (ec) {
      error = "not an IPv4 address: \"" + address + "\"";
      return false;
    }
    socket.open(udp::v4(), ec);
    if (!ec) socket.bind(udp::endpoint(ip, port), ec);
    if (ec) error = "cannot open UDP " + address + ":" + std::to_string(port) + ": " + ec.message();
    return !ec;
  };
  if (!bind(impl->socket, options.listen_address, options.port)) return nullptr;
  if (!options.reply_from.empty()) {
    // Port 0 lets the system choose the reply port.
    if (!bind(impl->reply_socket, options.reply_from, 0)) return nullptr;
    impl->separate_reply = true;
  }
  impl->state = std::move(state);
  impl->options = std::move(options);
  // The first receive is queued before the thread starts, so io.run has work and does not return
  // at once.
  impl->receive_next();
  Impl* raw = impl.get();
  // The raw pointer stays valid because the server owns Impl, and its destructor stops and joins
  // the thread first.
  impl->thread = std::thread([raw] { raw->io.run(); });
  return std::unique_ptr<DiagGatewayServer>(new DiagGatewayServer(std::move(impl)));
}

std::uint16_t DiagGatewayServer::port() const {
  asio::error_code ec;
  const auto endpoint = impl_->socket.local_endpoint(ec);
  // Reads the bound port, which is how a listen port of 0 shows the port the system chose; 0 when
  // it cannot be read.
  return ec ? 0 : endpoint.port();
}

DiagGatewayState DiagGatewayServer::state() const {
  std::lock_guard lock(impl_->mutex);
  // The copy is made under the lock, so it never sees a request half applied.
  return impl_->state;
}

void DiagGatewayServer::stop() {
  // Once the thread is joined a later call returns here, so the destructor may run after an
  // explicit stop.
  if (!impl_ || !impl_->thread.joinable()) return;
  impl_->io.stop();
  impl_->thread.join();
}

}  // namespace gs::update
