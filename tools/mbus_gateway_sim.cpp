#include "mbus_gateway_sim.h"

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace gs::tools {

using asio::ip::udp;

namespace {

constexpr std::string_view kEnable = "Norvia_Enable_Analyzer_Mode";
constexpr std::string_view kDisable = "Norvia_Disable_Analyzer_Mode";
constexpr std::string_view kSerialSetup = "Norvia_S_M:";

SimFrame text(std::string_view t) { return SimFrame(t.begin(), t.end()); }

bool starts_with(const SimFrame& bytes, std::string_view t) {
  return bytes.size() >= t.size() && std::equal(t.begin(), t.end(), bytes.begin());
}

bool is(const SimFrame& bytes, std::string_view t) { return bytes.size() == t.size() && starts_with(bytes, t); }

void fix_checksum(SimFrame& frame) {
  if (frame.size() < 6) return;
  unsigned sum = 0;
  for (std::size_t i = 4; i + 2 < frame.size(); ++i) sum += frame[i];
  frame[frame.size() - 2] = static_cast<std::uint8_t>(sum);
}

// The eight digits of an identification number, most significant first.
std::array<int, 8> digits_of(std::uint32_t ident) {
  std::array<int, 8> d{};
  for (int i = 7; i >= 0; --i) {
    d[i] = static_cast<int>(ident % 10);
    ident /= 10;
  }
  return d;
}

// A meter on the line and what it remembers between requests.
struct LineMeter {
  SimMeter config;
  std::uint32_t ident = 0;
  std::size_t next = 0;          // telegram sent at the next fresh REQ_UD2
  std::optional<bool> last_fcb;  // FCB of the last REQ_UD2 answered
  SimFrame last_answer;
  bool selected = false;

  void reset() {
    next = 0;
    last_fcb.reset();
  }

  SimFrame telegram(std::size_t i) const {
    const auto& all = config.telegrams;
    SimFrame frame = all[std::min(i, all.size() - 1)];
    // A meter answers with its own primary address in the A field.
    if (frame.size() > 7) frame[5] = config.primary_address;
    if (config.ident) frame = with_ident(frame, ident);
    fix_checksum(frame);
    if (config.always_more || i + 1 < all.size()) frame = with_more_follows(frame);
    return frame;
  }

  // A REQ_UD2: a repeated FCB asks again for the last answer (it was lost), a toggled one for
  // the next telegram.
  SimFrame answer_req_ud2(bool fcb) {
    if (last_fcb && *last_fcb == fcb && !last_answer.empty()) return last_answer;
    last_fcb = fcb;
    last_answer = telegram(next);
    if (next + 1 < config.telegrams.size() || config.always_more) ++next;
    return last_answer;
  }
};

}  // namespace

SimFrame with_ident(SimFrame frame, std::uint32_t ident) {
  if (frame.size() < 13) return frame;
  const auto d = digits_of(ident);
  for (int byte = 0; byte < 4; ++byte) {
    const int high = 6 - 2 * byte;  // least significant pair first
    frame[7 + byte] = static_cast<std::uint8_t>(d[high] << 4 | d[high + 1]);
  }
  fix_checksum(frame);
  return frame;
}

SimFrame with_more_follows(SimFrame frame) {
  if (frame.size() < 6 || frame[1] == 0xFF) return frame;
  frame.insert(frame.end() - 2, 0x1F);
  frame[1] = frame[2] = static_cast<std::uint8_t>(frame[1] + 1);
  fix_checksum(frame);
  return frame;
}

std::uint32_t ident_of(const SimFrame& frame) {
  if (frame.size() < 11) return 0;
  std::uint32_t ident = 0;
  for (int byte = 3; byte >= 0; --byte) {
    const std::uint8_t b = frame[7 + byte];
    ident = ident * 100 + (b >> 4) * 10 + (b & 0x0F);
  }
  return ident;
}

struct GatewaySimulator::Impl {
  SimConfig config;
  asio::io_context io;
  udp::socket socket{io};
  std::optional<udp::socket> stray_socket;
  std::array<std::uint8_t, 4096> buffer{};
  udp::endpoint client;
  std::vector<LineMeter> line;
  std::thread thread;
  std::thread flood_thread;
  std::atomic<bool> stopping{false};
  std::atomic<long> flood_datagrams{0};

  mutable std::mutex mutex;  // guards the fields below, read by the test thread
  std::vector<SimFrame> requests;
  bool analyzer = false;
  std::uint32_t baud = 2400;
  int parity = 2;

  void receive() {
    socket.async_receive_from(asio::buffer(buffer), client, [this](const asio::error_code& ec, std::size_t n) {
      if (ec) return;
      handle(SimFrame(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n)), client);
      receive();
    });
  }

  void send_later(SimFrame bytes, udp::endpoint to, std::chrono::milliseconds delay, bool from_stray = false) {
    auto timer = std::make_shared<asio::steady_timer>(io, delay);
    timer->async_wait([this, timer, bytes = std::move(bytes), to, from_stray](const asio::error_code& ec) {
      if (ec) return;
      asio::error_code ignored;
      if (from_stray && stray_socket)
        stray_socket->send_to(asio::buffer(bytes), to, 0, ignored);
      else
        socket.send_to(asio::buffer(bytes), to, 0, ignored);
    });
  }

  std::chrono::milliseconds line_time(std::size_t bytes) const {
    if (!config.line_time || baud == 0) return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(static_cast<long long>(bytes) * 11 * 1000 / baud);
  }

  // Sends to `to` from a port of its own, as fast as the socket takes it, until `flood_for` passed.
  void start_flood(udp::endpoint to) {
    const auto local = udp::endpoint(socket.local_endpoint().address(), 0);
    flood_thread = std::thread([this, to, local] {
      asio::io_context flood_io;
      udp::socket flooder(flood_io);
      asio::error_code ec;
      flooder.open(udp::v4(), ec);
      if (!ec) flooder.bind(local, ec);
      if (ec) return;
      const SimFrame junk = text("NO_SLAVE\n\r");
      const auto end = std::chrono::steady_clock::now() + config.flood_for;
      while (!stopping && std::chrono::steady_clock::now() < end) {
        flooder.send_to(asio::buffer(junk), to, 0, ec);
        if (!ec) ++flood_datagrams;
      }
    });
  }

  void handle(SimFrame request, udp::endpoint from) {
    bool in_mode;
    std::size_t received;
    {
      std::lock_guard lock(mutex);
      requests.push_back(request);
      in_mode = analyzer;
      received = requests.size();
    }
    if (config.flood_for.count() > 0 && received == static_cast<std::size_t>(config.flood_after)) start_flood(from);
    if (config.refusal == SimRefusal::Silent) return;
    const auto delay = config.answer_delay;
    if (is(request, kEnable)) {
      if (config.refusal == SimRefusal::AnalyzerMode) {
        send_later(text("\n\rERROR\n\r"), from, delay);
        return;
      }
      std::lock_guard lock(mutex);
      analyzer = true;
      send_later(text("\n\rAnalyzer_Mode Enabled!\n\r"), from, delay);
      return;
    }
    if (!in_mode) return;  // outside analyzer mode the gateway does not serve this protocol
    if (is(request, kDisable)) {
      if (config.refusal == SimRefusal::LeaveAnalyzer) return;
      std::lock_guard lock(mutex);
      analyzer = false;
      send_later(text("\n\rAnalyzer_Mode Disabled!\n\r"), from, delay);
      return;
    }
    if (request.size() == 17 && starts_with(request, kSerialSetup)) {
      if (config.refusal == SimRefusal::SerialSetup) {
        send_later(text("\n\rError!"), from, delay);
        return;
      }
      std::lock_guard lock(mutex);
      baud = static_cast<std::uint32_t>(request[11]) << 24 | static_cast<std::uint32_t>(request[12]) << 16 |
             static_cast<std::uint32_t>(request[13]) << 8 | request[14];
      parity = request[16];
      send_later(text("\n\rDone!"), from, delay);
      return;
    }
    const std::optional<SimFrame> answer = put_on_line(request);
    SimFrame reply;
    if (answer)
      reply = *answer;
    else if (config.no_slave_text)
      reply = text("NO_SLAVE\n\r");
    else
      return;
    const auto when = delay + line_time(request.size() + (answer ? answer->size() : 0));
    if (!config.stray_from.empty() && stray_socket && !line.empty())
      send_later(line.front().telegram(0), from, when, true);
    send_later(reply, from, when);
    if (config.late_duplicate && answer && !line.empty())
      send_later(line.back().telegram(0) == *answer ? line.front().telegram(0) : line.back().telegram(0), from,
                 when + std::chrono::milliseconds(1));
  }

  // What the meters on the line answer to `request`; nothing when none answered.
  std::optional<SimFrame> put_on_line(const SimFrame& request) {
    std::vector<SimFrame> answers;
    if (request.size() == 5 && request[0] == 0x10 && request[4] == 0x16) {
      const std::uint8_t c = request[1];
      const std::uint8_t a = request[2];
      if (static_cast<std::uint8_t>(c + a) != request[3]) return std::nullopt;
      for (LineMeter& meter : line) {
        const bool addressed = a == 255 || (a == 253 ? meter.selected : meter.config.primary_address == a);
        if (!addressed) continue;
        if ((c & 0x4F) == 0x40) {  // SND_NKE
          meter.reset();
          if (a == 253) meter.selected = false;
          if (a == 255) meter.selected = false;
          if (a != 255) answers.push_back({0xE5});
        } else if ((c & 0x4F) == 0x4B) {  // REQ_UD2
          if (a != 255) answers.push_back(meter.answer_req_ud2((c & 0x20) != 0));
        }
      }
    } else if (request.size() >= 9 && request[0] == 0x68 && request[3] == 0x68 && request[1] == request[2] &&
               request.size() == static_cast<std::size_t>(request[1]) + 6) {
      const std::uint8_t a = request[5];
      const std::uint8_t ci = request[6];
      if (ci == 0x52 && a == 0xFD && request.size() >= 15) {  // selection by secondary address
        for (LineMeter& meter : line) {
          const auto d = digits_of(meter.ident);
          bool match = true;
          for (int byte = 0; byte < 4; ++byte) {
            const std::uint8_t b = request[7 + byte];
            const int high = 6 - 2 * byte;
            if ((b >> 4) != 0xF && (b >> 4) != d[high]) match = false;
            if ((b & 0x0F) != 0xF && (b & 0x0F) != d[high + 1]) match = false;
          }
          meter.selected = match;
          if (match) answers.push_back({0xE5});
        }
      } else if (ci == 0x50) {  // application reset
        for (LineMeter& meter : line) {
          const bool addressed = a == 255 || (a == 253 ? meter.selected : meter.config.primary_address == a);
          if (!addressed) continue;
          meter.reset();
          if (a != 255) answers.push_back({0xE5});
        }
      }
    }
    if (answers.empty()) return std::nullopt;
    if (answers.size() == 1) return answers.front();
    // Several meters at once: the bits overlap on the line; the gateway passes on what it heard.
    return SimFrame{0xE5, 0xE5 | 0x0A, 0x68, 0x00};
  }
};

GatewaySimulator::GatewaySimulator(SimConfig config, const std::string& address, std::uint16_t port)
    : impl_(std::make_unique<Impl>()) {
  impl_->config = std::move(config);
  for (const SimMeter& meter : impl_->config.meters) {
    if (meter.telegrams.empty()) throw std::invalid_argument("a simulated meter needs a telegram");
    LineMeter line_meter;
    line_meter.config = meter;
    line_meter.ident = meter.ident ? *meter.ident : ident_of(meter.telegrams.front());
    impl_->line.push_back(std::move(line_meter));
  }
  const udp::endpoint local(asio::ip::make_address_v4(address), port);
  impl_->socket.open(udp::v4());
  impl_->socket.bind(local);
  if (!impl_->config.stray_from.empty()) {
    impl_->stray_socket.emplace(impl_->io);
    impl_->stray_socket->open(udp::v4());
    impl_->stray_socket->bind(udp::endpoint(asio::ip::make_address_v4(impl_->config.stray_from), this->port()));
  }
  impl_->receive();
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

GatewaySimulator::~GatewaySimulator() {
  impl_->stopping = true;
  impl_->io.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  if (impl_->flood_thread.joinable()) impl_->flood_thread.join();
}

std::uint16_t GatewaySimulator::port() const { return impl_->socket.local_endpoint().port(); }

std::vector<SimFrame> GatewaySimulator::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

bool GatewaySimulator::in_analyzer_mode() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->analyzer;
}

std::uint32_t GatewaySimulator::baudrate() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->baud;
}

long GatewaySimulator::flooded() const { return impl_->flood_datagrams.load(); }

int GatewaySimulator::parity_code() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->parity;
}

}  // namespace gs::tools
