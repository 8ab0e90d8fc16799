/*
 * Tests the diagnostic exchange with a gateway: the bytes each request carries, the range checks
 * on slave IDs and poll numbers, how answers are recognised and decoded, and the poll descriptions
 * and device address read from project files. The socket tests run on loopback with port 0, so the
 * system picks free ports. A request is sent, then wait_for_answer takes only a datagram from the
 * asked peer with the request's code before the timeout. A local DiagGatewayServer built from a
 * DiagGatewayState answers reads and applies writes. Plain sockets stand in for silent, noisy or
 * flooding peers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/app/lang_table.h"
#include "core/update/diag_client.h"
#include "core/update/diag_gateway.h"
#include "core/update/diag_project.h"
#include "core/update/diag_protocol.h"
#include "test_support.h"

using gs::update::DiagBytes;
using gs::update::DiagCode;
using gs::update::DiagGatewayServer;
using gs::update::DiagGatewayState;
using gs::update::DiagSocket;
using std::chrono::milliseconds;

namespace {

// Keeps the low 8 bits of each value.
DiagBytes bytes(std::initializer_list<int> values) {
  DiagBytes out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// Flags for `count` polls, true at each listed poll. Polls are numbered from 1 and must not exceed
// `count`.
std::vector<bool> disabled_polls(std::initializer_list<int> polls, std::size_t count = gs::update::kDiagPollRows) {
  std::vector<bool> disabled(count, false);
  for (int p : polls) disabled[static_cast<std::size_t>(p - 1)] = true;
  return disabled;
}

// ---------------------------------------------------------------- requests and argument checks

TEST(DiagRequests, BytesOfEveryButton) {
  using namespace gs::update;
  // Each read request is its code byte alone.
  EXPECT_EQ(diag_read_request(DiagCode::ReadStatus), bytes({0xB0}));
  EXPECT_EQ(diag_read_request(DiagCode::ReadErrors), bytes({0xB2}));
  EXPECT_EQ(diag_read_request(DiagCode::ReadTransparent), bytes({0xB4}));
  EXPECT_EQ(diag_write_transparent_request(true), bytes({0xB3, 0x01}));
  EXPECT_EQ(diag_write_transparent_request(false), bytes({0xB3, 0x00}));
  // B5 and B6 carry the list index: 0 enable, 1 disable. B6 names poll N (from 1, as the status
  // grid numbers it) by N - 1.
  EXPECT_EQ(diag_slave_command_request(247, true), bytes({0xB5, 0xF7, 0x00}));
  EXPECT_EQ(diag_slave_command_request(1, false), bytes({0xB5, 0x01, 0x01}));
  EXPECT_EQ(diag_poll_command_request(1, true), bytes({0xB6, 0x00, 0x00}));
  EXPECT_EQ(diag_poll_command_request(2, false), bytes({0xB6, 0x01, 0x01}));
  // Poll 256 becomes index 255 (0xFF), so a single byte reaches polls 1 to 256.
  EXPECT_EQ(diag_poll_command_request(256, false), bytes({0xB6, 0xFF, 0x01}));
}

// B1 is followed by 129 bytes, in which disabled poll p sets bit (p-1)%8 of byte 1+(p-1)/8. Poll
// 10 gives index 9, which is byte 2 bit 1 = 0x02. Poll 1024 gives byte 128 bit 7 = 0x80.
TEST(DiagRequests, WriteStatusBitmap) {
  using gs::update::diag_write_status_request;
  // Rows 1 and 10 Disable: B1 01 02 and 127 zero bytes.
  DiagBytes expected(130, 0);
  expected[0] = 0xB1;
  expected[1] = 0x01;
  expected[2] = 0x02;
  EXPECT_EQ(diag_write_status_request(disabled_polls({1, 10})), expected);
  // All Enable: the code and 129 zero bytes; poll 1024 is the top bit of byte 128; the bits above
  // poll 1024 stay 0 even when asked for.
  DiagBytes all_enable(130, 0);
  all_enable[0] = 0xB1;
  EXPECT_EQ(diag_write_status_request({}), all_enable);
  const auto last = diag_write_status_request(disabled_polls({1024}));
  ASSERT_EQ(last.size(), 130u);
  EXPECT_EQ(last[128], 0x80);
  EXPECT_EQ(last[129], 0x00);
  // Even with 1032 polls all disabled, byte 129 stays zero.
  EXPECT_EQ(diag_write_status_request(std::vector<bool>(1032, true))[129], 0x00);
}

// Slave IDs run from 1 to 247 and polls from 1 to 256. Both take decimal only, with blanks allowed
// around the number.
TEST(DiagRequests, SlaveIdAndPollNumberRanges) {
  using gs::update::diag_poll_number;
  using gs::update::diag_slave_id;
  struct Case {
    const char* text;
    std::optional<int> slave;
    std::optional<int> poll;
  };
  const std::vector<Case> cases = {
      {"1", 1, 1},
      {"247", 247, 247},
      {"0", std::nullopt, std::nullopt},
      {"248", std::nullopt, 248},
      {"256", std::nullopt, 256},
      {"257", std::nullopt, std::nullopt},
      {"-1", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"$10", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
      {" 12 ", 12, 12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(diag_slave_id(c.text), c.slave) << "slave ID \"" << c.text << "\"";
    EXPECT_EQ(diag_poll_number(c.text), c.poll) << "poll number \"" << c.text << "\"";
  }
}

// ---------------------------------------------------------------- answers

TEST(DiagAnswers, WhichDatagramsAnswerWhichRead) {
  using gs::update::diag_answer_usable;
  struct Case {
    DiagCode code;
    DiagBytes datagram;
    bool usable;
  };
  // A datagram answers a read when its first byte is the read's code. Status and transparent
  // answers also need one byte after the code, while an errors answer does not.
  const std::vector<Case> cases = {
      {DiagCode::ReadStatus, bytes({0xB0, 0x05}), true},
      {DiagCode::ReadStatus, bytes({0xB0}), false},  // no bitmap byte
      {DiagCode::ReadStatus, bytes({0xB2, 0x05}), false},
      {DiagCode::ReadStatus, {}, false},
      {DiagCode::ReadErrors, bytes({0xB2}), true},  // no whole counter, still the answer
      {DiagCode::ReadErrors, bytes({0xB0, 0, 0, 0, 0}), false},
      {DiagCode::ReadTransparent, bytes({0xB4, 0x01}), true},
      {DiagCode::ReadTransparent, bytes({0xB4}), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(diag_answer_usable(c.code, c.datagram), c.usable)
        << "code " << int(c.code) << ", " << c.datagram.size() << " bytes";
}

// Each byte after B0 covers eight polls, starting at bit 0. 0x05 sets bits 0 and 2, meaning polls
// 1 and 3. 0x81 in the second byte sets bits 0 and 7, meaning polls 9 and 16. The list is 8 times
// the bytes after the code, so 129 bytes give 1032 polls.
TEST(DiagAnswers, PollStatusBits) {
  using gs::update::diag_poll_disabled;
  // B0 05: polls 1 and 3 Disable, 2 and 4 to 8 Enable; nothing about poll 9 on.
  EXPECT_EQ(diag_poll_disabled(bytes({0xB0, 0x05})),
            (std::vector<bool>{true, false, true, false, false, false, false, false}));
  const auto two = diag_poll_disabled(bytes({0xB0, 0x00, 0x81}));
  ASSERT_EQ(two.size(), 16u);
  EXPECT_TRUE(two[8]);   // poll 9: bit 0 of the second byte
  EXPECT_TRUE(two[15]);  // poll 16: bit 7
  EXPECT_EQ(std::count(two.begin(), two.end(), true), 2);
  EXPECT_TRUE(diag_poll_disabled(bytes({0xB0})).empty());
  // A full answer of 129 bytes gives 1032 polls.
  EXPECT_EQ(diag_poll_disabled(DiagBytes(130, 0xFF)).size(), 1032u);
}

// Each counter is four bytes, least significant first, so 04 03 02 01 reads as 0x01020304. Bytes
// after the code that do not fill a counter are dropped.
TEST(DiagAnswers, ErrorCounters) {
  using gs::update::diag_error_counters;
  struct Case {
    DiagBytes answer;
    std::vector<std::uint32_t> counters;
  };
  const std::vector<Case> cases = {
      {bytes({0xB2}), {}},
      {bytes({0xB2, 0x01, 0x00, 0x00}), {}},  // a partial counter is ignored
      {bytes({0xB2, 0x04, 0x03, 0x02, 0x01}), {0x01020304u}},
      {bytes({0xB2, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80}), {4294967295u, 0x80000000u}},
      // 10 bytes after the code: rows 1 and 2, the last two bytes ignored.
      {bytes({0xB2, 1, 0, 0, 0, 2, 0, 0, 0, 9, 9}), {1, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(diag_error_counters(c.answer), c.counters) << c.answer.size() << " bytes";
}

// Only the value 1 means enabled; 2 and 0xFF do not.
TEST(DiagAnswers, TransparentModeIsOnOnlyForOne) {
  using gs::update::diag_transparent_enabled;
  EXPECT_TRUE(diag_transparent_enabled(bytes({0xB4, 0x01})));
  EXPECT_FALSE(diag_transparent_enabled(bytes({0xB4, 0x00})));
  EXPECT_FALSE(diag_transparent_enabled(bytes({0xB4, 0x02})));
  EXPECT_FALSE(diag_transparent_enabled(bytes({0xB4, 0xFF})));
}

// ---------------------------------------------------------------- project

TEST(DiagProject, DescriptionsFromTheAccessTable) {
  const gs::app::LangTable texts;
  // Values are kept as stored in the fixture, such as " 2 " with its blanks and "0x10". Read rows
  // come first, then write rows.
  const auto rows = gs::update::diag_poll_descriptions(
      std::filesystem::path(GS_FIXTURES_DIR) / "update/ModbusM_SetAccess.xml", texts);
  ASSERT_EQ(rows.size(), 4u);  // read rows, then write rows; the comment is no row; disabled rows count
  EXPECT_EQ(rows[0],
            "Read; Slave ID = 1; Type = Holding Register; Address = 0x10; NPoint = 4; Mnemonic = Boiler temp; ");
  EXPECT_EQ(rows[1], "Read; Slave ID =  2 ; Type = Coil; Address = 7; NPoint = 1; Mnemonic = ; ");
  EXPECT_EQ(rows[2], "Write; Slave ID = 3; Type = Holding Register; Address = 40; NPoint = 2; Mnemonic = Set&point; ");
  EXPECT_EQ(rows[3], "Write; Slave ID = 4; Type = ; Address = 1; NPoint = ; Mnemonic = ; ");

  gs::test::TempDir dir;
  // A missing file and a file that is not well-formed both give no rows.
  EXPECT_TRUE(gs::update::diag_poll_descriptions(dir / "ModbusM_SetAccess.xml", texts).empty());
  gs::test::write_bytes(dir / "bad.xml", "<ModbusM_SetAccess><Modbus_Read><Row Slave_ID=\"1\"/>");
  EXPECT_TRUE(gs::update::diag_poll_descriptions(dir / "bad.xml", texts).empty());
}

TEST(DiagProject, DescriptionsTakeTheLanguageTable) {
  gs::app::LangTable texts;
  // The language text replaces the labels. Read rows take STR256 for the slave label and write
  // rows take STR266.
  texts.apply_lng_text("STR849 = Lesen\nSTR256 = Sklave\nSTR266 = Sklave W\nSTR850 = Schreiben\n");
  const auto rows = gs::update::diag_poll_descriptions(
      std::filesystem::path(GS_FIXTURES_DIR) / "update/ModbusM_SetAccess.xml", texts);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].substr(0, 20), "Lesen; Sklave = 1; T");
  EXPECT_EQ(rows[2].substr(0, 26), "Schreiben; Sklave W = 3; T");
}

TEST(DiagProject, DeviceAddressFromParGen) {
  gs::test::TempDir dir;
  struct Case {
    const char* pargen;  // nullptr: no file
    const char* address;
  };
  // Each missing PROFINET_IP element takes its default in turn. Present texts are used as stored,
  // even blank or empty ones. A file that does not parse gives all the defaults.
  const std::vector<Case> cases = {
      {nullptr, "192.168.0.5"},
      {"<ParGen><PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP2>1</PROFINET_IP2><PROFINET_IP3>2</PROFINET_IP3>"
       "<PROFINET_IP4>3</PROFINET_IP4></ParGen>",
       "10.1.2.3"},
      // Missing elements take 192, 168, 0, 5 in turn; texts are used as stored.
      {"<ParGen><PROFINET_IP3> 7</PROFINET_IP3></ParGen>", "192.168. 7.5"},
      {"<ParGen><PROFINET_IP1></PROFINET_IP1></ParGen>", ".168.0.5"},
      {"<?xml version=\"1.0\"?><ParGen><PROFINET_IP4>99</PROFINET_IP4></ParGen>", "192.168.0.99"},
      {"<ParGen><PROFINET_IP4>99", "192.168.0.5"},  // not well-formed: no element read
  };
  for (const auto& c : cases) {
    const auto file = dir / "ParGen.xml";
    // Removes the previous case's file; removing one that is not there is no error.
    std::filesystem::remove(file);
    if (c.pargen) gs::test::write_bytes(file, c.pargen);
    EXPECT_EQ(gs::update::diag_device_address(file), c.address) << (c.pargen ? c.pargen : "(no file)");
  }
}

// ---------------------------------------------------------------- the socket on loopback

std::unique_ptr<DiagSocket> open_socket() {
  // Port 0 lets the system choose a free port. The helper can only EXPECT, so callers ASSERT on
  // the returned pointer.
  std::string error;
  auto socket = DiagSocket::open(0, error);
  EXPECT_TRUE(socket) << error;
  return socket;
}

std::unique_ptr<DiagGatewayServer> start_gateway(DiagGatewayState state, DiagGatewayServer::Options options = {}) {
  std::string error;
  auto server = DiagGatewayServer::start(std::move(state), std::move(options), error);
  EXPECT_TRUE(server) << error;
  return server;
}

struct Exchange {
  std::optional<DiagBytes> answer;
  std::string error;
};

// When send fails, `error` holds the reason and no answer is awaited. Otherwise the answer must
// come from the returned peer and carry `code`.
Exchange ask(DiagSocket& socket, std::uint16_t port, const DiagBytes& request, DiagCode code,
             milliseconds timeout = milliseconds(2000), const char* host = "127.0.0.1") {
  Exchange out;
  const auto peer = socket.send(host, port, request, out.error);
  if (!peer) return out;
  out.answer = socket.wait_for_answer({*peer, code}, timeout);
  return out;
}

TEST(DiagSocketLoopback, ReadsAndWritesAgainstTheGateway) {
  DiagGatewayState state;
  // Ten polls with 2 and 10 disabled, so the status answer is B0 02 02. Poll 2 is bit 1 of the
  // first byte and poll 10 is bit 1 of the second.
  state.disabled = {false, true, false, false, false, false, false, false, false, true};
  state.error_counters = {0, 7, 4294967295u};
  state.slave_ids = {1, 1, 2, 2, 2, 3, 3, 3, 3, 3};
  std::vector<DiagBytes> received;
  std::mutex mutex;
  DiagGatewayServer::Options options;
  options.on_request = [&](const DiagBytes& r) {
    std::lock_guard lock(mutex);
    received.push_back(r);
  };
  auto gateway = start_gateway(state, options);
  auto socket = open_socket();
  ASSERT_TRUE(gateway && socket);

  auto status = ask(*socket, gateway->port(), bytes({0xB0}), DiagCode::ReadStatus);
  ASSERT_TRUE(status.answer) << status.error;
  EXPECT_EQ(*status.answer, bytes({0xB0, 0x02, 0x02}));

  auto errors = ask(*socket, gateway->port(), bytes({0xB2}), DiagCode::ReadErrors);
  ASSERT_TRUE(errors.answer) << errors.error;
  const auto counters = gs::update::diag_error_counters(*errors.answer);
  // Ten counters come back, although the state lists three.
  ASSERT_EQ(counters.size(), 10u);
  EXPECT_EQ(counters[1], 7u);
  EXPECT_EQ(counters[2], 4294967295u);

  // Writes change what the next read shows.
  std::string error;
  // Writes are sent without waiting for any answer.
  ASSERT_TRUE(socket->send("127.0.0.1", gateway->port(), gs::update::diag_write_status_request(disabled_polls({1, 10})),
                           error));
  ASSERT_TRUE(socket->send("127.0.0.1", gateway->port(), gs::update::diag_slave_command_request(2, false), error));
  ASSERT_TRUE(socket->send("127.0.0.1", gateway->port(), gs::update::diag_poll_command_request(10, true), error));
  ASSERT_TRUE(socket->send("127.0.0.1", gateway->port(), gs::update::diag_write_transparent_request(true), error));
  status = ask(*socket, gateway->port(), bytes({0xB0}), DiagCode::ReadStatus);
  ASSERT_TRUE(status.answer);
  // Polls 1 (Write Status), 3 to 5 (slave 2); poll 10 enabled again by B6 for poll 10.
  EXPECT_EQ(*status.answer, bytes({0xB0, 0x1D, 0x00}));
  const auto transparent = ask(*socket, gateway->port(), bytes({0xB4}), DiagCode::ReadTransparent);
  ASSERT_TRUE(transparent.answer);
  EXPECT_TRUE(gs::update::diag_transparent_enabled(*transparent.answer));

  std::lock_guard lock(mutex);
  // Eight requests arrived, in order B0, B2, B1, B5, B6, B3, B0, B4. Index 2 is the 130-byte
  // bitmap and index 3 is the command for slave 2.
  ASSERT_EQ(received.size(), 8u);
  EXPECT_EQ(received[2].size(), 130u);
  EXPECT_EQ(received[3], bytes({0xB5, 0x02, 0x01}));
}

TEST(DiagSocketLoopback, NoAnswerEndsAtTheTimeout) {
  auto silent = open_socket();  // a port that takes datagrams and never answers
  auto socket = open_socket();
  ASSERT_TRUE(silent && socket);
  const auto start = std::chrono::steady_clock::now();
  // A silence is no error: the call returns no answer after the full 150 ms. The silent socket
  // still received the one request.
  const auto result = ask(*socket, silent->local_port(), bytes({0xB0}), DiagCode::ReadStatus, milliseconds(150));
  EXPECT_TRUE(result.error.empty()) << result.error;
  EXPECT_FALSE(result.answer);
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(150));
  EXPECT_EQ(silent->take_pending().size(), 1u);
}

TEST(DiagSocketLoopback, AnswerFromAnotherAddressIsIgnored) {
  DiagGatewayServer::Options options;
  options.reply_from = "127.0.0.2";
  auto foreign = start_gateway(DiagGatewayState::seeded(8, 3), options);
  auto socket = open_socket();
  ASSERT_TRUE(foreign && socket);
  const auto result = ask(*socket, foreign->port(), bytes({0xB0}), DiagCode::ReadStatus, milliseconds(300));
  EXPECT_TRUE(result.error.empty()) << result.error;
  EXPECT_FALSE(result.answer);
}

TEST(DiagSocketLoopback, OnlyTheAnswerWithTheRequestCodeIsUsed) {
  // A responder that first sends what is not the answer (another code, a short B0), then the answer.
  auto responder = open_socket();
  auto socket = open_socket();
  ASSERT_TRUE(responder && socket);
  // Looks for the request for up to 200 rounds of 5 ms. It then replies to the sender's port with
  // a wrong code, then a B0 with no bitmap byte, and only then the real answer.
  std::thread reply([&] {
    for (int i = 0; i < 200; ++i) {
      auto pending = responder->take_pending();
      if (pending.empty()) {
        std::this_thread::sleep_for(milliseconds(5));
        continue;
      }
      std::string error;
      const auto port = pending[0].sender.port;
      for (const auto& d : {bytes({0xB2, 1, 0, 0, 0}), bytes({0xB0}), bytes({0xB0, 0x80})})
        responder->send("127.0.0.1", port, d, error);
      return;
    }
  });
  const auto result = ask(*socket, responder->local_port(), bytes({0xB0}), DiagCode::ReadStatus);
  reply.join();
  ASSERT_TRUE(result.answer);
  EXPECT_EQ(*result.answer, bytes({0xB0, 0x80}));
}

// Wrong-code datagrams keep arriving every 20 ms, for about 3 s. The wait must still end near its
// 200 ms, which shows an ignored datagram does not restart the timeout. The 2000 ms bound leaves
// room for a slow machine.
TEST(DiagSocketLoopback, IgnoredDatagramsDoNotExtendTheWait) {
  auto noisy = open_socket();
  auto socket = open_socket();
  ASSERT_TRUE(noisy && socket);
  std::atomic<bool> stop{false};
  // Wrong answers every 20 ms for far longer than the wait.
  std::thread flood([&] {
    std::string error;
    for (int i = 0; i < 150 && !stop; ++i) {
      noisy->send("127.0.0.1", socket->local_port(), bytes({0xB2, 0, 0, 0, 0}), error);
      std::this_thread::sleep_for(milliseconds(20));
    }
  });
  const auto start = std::chrono::steady_clock::now();
  const auto result = ask(*socket, noisy->local_port(), bytes({0xB0}), DiagCode::ReadStatus, milliseconds(200));
  const auto waited = std::chrono::steady_clock::now() - start;
  stop = true;
  flood.join();
  EXPECT_FALSE(result.answer);
  EXPECT_LT(waited, milliseconds(2000));  // the flood lasts 3 s
}

// A hostile peer: sends datagrams to `port` on loopback from a port of its own, without pause,
// until `length` has passed.
class Flood {
 public:
  // The thread opens its own socket and sends as fast as it can until stopped or `length` has
  // passed. `sent_` counts only successful sends.
  Flood(std::uint16_t port, milliseconds length) {
    thread_ = std::thread([this, port, length] {
      std::string error;
      auto socket = DiagSocket::open(0, error);
      const auto end = std::chrono::steady_clock::now() + length;
      while (socket && !stop_ && std::chrono::steady_clock::now() < end)
        if (socket->send("127.0.0.1", port, bytes({0xB2, 0, 0, 0, 0}), error)) ++sent_;
    });
  }
  // Joins the thread before the atomics it uses are destroyed.
  ~Flood() {
    stop_ = true;
    thread_.join();
  }
  long sent() const { return sent_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> sent_{0};
  std::thread thread_;
};

// Runs once with a short timeout and once with a longer one, each under a 2.5 s flood.
TEST(DiagSocketLoopback, AFloodAcrossTheDeadlineEndsInNoAnswer) {
  auto silent = open_socket();  // the gateway asked: it takes the request and never answers
  auto socket = open_socket();
  ASSERT_TRUE(silent && socket);
  for (const milliseconds timeout : {milliseconds(100), milliseconds(400)}) {
    SCOPED_TRACE(timeout.count());
    Flood flood(socket->local_port(), milliseconds(2500));  // far past the deadline
    while (flood.sent() == 0) std::this_thread::sleep_for(milliseconds(1));
    auto waiting = std::async(std::launch::async, [&] {
      return ask(*socket, silent->local_port(), bytes({0xB0}), DiagCode::ReadStatus, timeout);
    });
    const bool returned = waiting.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // If the wait is still running after 20 s, the silent socket sends a real B0 answer. That lets
    // the async task end, so the future's destructor does not block.
    if (!returned) {  // let the wait end so that the test does: the answer it waits for
      std::string error;
      silent->send("127.0.0.1", socket->local_port(), bytes({0xB0, 0x00}), error);
    }
    EXPECT_TRUE(returned) << "the wait did not end while the flood went on";
    EXPECT_FALSE(waiting.get().answer);
    // Drains the request this round sent, so the next round starts with an empty queue.
    silent->take_pending();
  }
}

TEST(DiagSocketLoopback, BusyPortAndUnknownHostAreReported) {
  auto holder = open_socket();
  ASSERT_TRUE(holder);
  std::string error;
  // Binding a port that is already held fails with a message naming the UDP port.
  EXPECT_FALSE(DiagSocket::open(holder->local_port(), error));
  EXPECT_NE(error.find("cannot open UDP port"), std::string::npos) << error;

  error.clear();
  // The .invalid top-level domain is reserved and never resolves, so the failure is reported with
  // the host name.
  EXPECT_FALSE(holder->send("no-such-host.invalid", 5000, bytes({0xB0}), error));
  EXPECT_NE(error.find("no-such-host.invalid"), std::string::npos) << error;
}

// ---------------------------------------------------------------- the stand-in gateway

TEST(DiagGateway, StateFromText) {
  std::string error;
  const auto state = DiagGatewayState::from_text(
      "# two slaves\npolls 10\ndisable 1 10\nerrors 5 0 4294967295\nslaves 1 1 2\ntransparent Enable\n", error);
  ASSERT_TRUE(state) << error;
  EXPECT_EQ(state->disabled, disabled_polls({1, 10}, 10));
  EXPECT_EQ(state->error_counters, (std::vector<std::uint32_t>{5, 0, 4294967295u}));
  EXPECT_TRUE(state->transparent);
  auto copy = *state;
  EXPECT_EQ(*copy.handle(bytes({0xB0})), bytes({0xB0, 0x01, 0x02}));

  // Each bad text fails on one line: a disabled poll past the count, a count that is not a number,
  // an unknown keyword, an unknown mode, or more than 1032 polls. Every error begins with "line ".
  for (const char* bad : {"polls 2\ndisable 3\n", "polls x\n", "colour red\n", "transparent maybe\n", "polls 1033\n"}) {
    error.clear();
    EXPECT_FALSE(DiagGatewayState::from_text(bad, error)) << bad;
    EXPECT_EQ(error.rfind("line ", 0), 0u) << bad << ": " << error;
  }
}

}  // namespace
