// The scan engine: its request frames and time-outs, and whole scans against the simulated
// gateway (tools/mbus_gateway_sim) on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "core/mbus/scan_engine.h"
#include "mbus_gateway_sim.h"
#include "mbus_test_support.h"

namespace gs::mbus {
namespace {

using namespace std::chrono_literals;
using test::hex;
using tools::GatewaySimulator;
using tools::SimConfig;
using tools::SimFrame;
using tools::SimMeter;
using tools::SimRefusal;

// Reads a fixture's hex text whole and parses it with test::hex. The path is built from
// GS_FIXTURES_DIR and the fixture name.
Frame fixture_telegram(const std::string& name) {
  std::ifstream in(std::string(GS_FIXTURES_DIR) + "/mbus/meters/" + name + ".hex");
  std::stringstream text;
  text << in.rdbuf();
  return hex(text.str());
}

// ----- requests and time-outs -------------------------------------------------------------------

TEST(MbusScanRequests, FramesAreExactBytes) {
  // A default CFieldChoice alternates the C field with the telegram index, 0x7B on even and 0x5B
  // on odd indexes. {true, 0} fixes it at 0x5X and {true, 1} at 0x7X.
  const CFieldChoice alternate{};
  const CFieldChoice fixed0{true, 0};
  const CFieldChoice fixed1{true, 1};
  const std::array<int, 8> prefix_1234{1, 2, 3, 4, -1, -1, -1, -1};
  const std::array<int, 8> full{1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    const char* what;
    Frame built;
    const char* expected;
  };
  // A short frame's checksum is C + A modulo 256, so 0x40 + 0xFF = 0x13F gives 3F. The selection
  // puts the number's BCD digits low byte first, filling from the most significant digit, so the
  // prefix 1234 is FF FF 34 12 and a whole number is 78 56 34 12.
  const Case cases[] = {
      {"SND_NKE broadcast", Build_SND_NKE(255), "10 40 FF 3F 16"},
      {"SND_NKE 5", Build_SND_NKE(5), "10 40 05 45 16"},
      {"REQ_UD2 first telegram", Build_REQ_UD2(5, 0, alternate), "10 7B 05 80 16"},
      {"REQ_UD2 second telegram", Build_REQ_UD2(5, 1, alternate), "10 5B 05 60 16"},
      {"REQ_UD2 third telegram", Build_REQ_UD2(5, 2, alternate), "10 7B 05 80 16"},
      {"REQ_UD2 fixed 0x5X", Build_REQ_UD2(5, 0, fixed0), "10 5B 05 60 16"},
      {"REQ_UD2 fixed 0x7X", Build_REQ_UD2(5, 1, fixed1), "10 7B 05 80 16"},
      {"application reset", Build_App_Reset(5, alternate), "68 03 03 68 73 05 50 C8 16"},
      {"application reset fixed 0x5X", Build_App_Reset(5, fixed0), "68 03 03 68 53 05 50 A8 16"},
      {"application reset fixed 0x7X", Build_App_Reset(255, fixed1), "68 03 03 68 73 FF 50 C2 16"},
      {"selection 1234 and wildcards", Build_Select_Secondary(prefix_1234, alternate),
       "68 0B 0B 68 73 FD 52 FF FF 34 12 FF FF FF FF 02 16"},
      {"selection fixed 0x5X", Build_Select_Secondary(prefix_1234, fixed0),
       "68 0B 0B 68 53 FD 52 FF FF 34 12 FF FF FF FF E2 16"},
      {"selection of a whole number", Build_Select_Secondary(full, alternate),
       "68 0B 0B 68 73 FD 52 78 56 34 12 FF FF FF FF D2 16"},
      {"serial set-up 2400 even", Build_Serial_Setup(2400, 1), "4E 6F 72 76 69 61 5F 53 5F 4D 3A 00 00 09 60 2C 02"},
      {"serial set-up 38400 odd", Build_Serial_Setup(38400, 2), "4E 6F 72 76 69 61 5F 53 5F 4D 3A 00 00 96 00 2C 01"},
      {"serial set-up 300 none", Build_Serial_Setup(300, 0), "4E 6F 72 76 69 61 5F 53 5F 4D 3A 00 00 01 2C 2C 00"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, hex(c.expected)) << c.what;
}

// The same budget gives a shorter time-out at a higher baud rate: 1802 at 2400, 534 at 38400. The
// last argument is added as it stands: 1802 + 10000 = 11802.
TEST(MbusScanRequests, AnswerTimeouts) {
  struct Case {
    std::int64_t budget;
    std::uint32_t baud;
    std::int64_t add;
    std::int64_t expected;
  };
  const Case cases[] = {
      {kShortAnswerBudget, 2400, 0, 587}, {kFullAnswerBudget, 2400, 0, 1802},      {kShortAnswerBudget, 300, 0, 1550},
      {kFullAnswerBudget, 38400, 0, 534}, {kFullAnswerBudget, 2400, 10000, 11802},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Set_Timeout(c.budget, c.baud, c.add), c.expected) << c.budget << " at " << c.baud;
}

TEST(MbusScanRequests, ReportLines) {
  // Event 1 is the start, 2 an address and 3 the end. Kind 1 prints the primary address in decimal
  // with a tab and "[NOT FOUND]" when the flag is 0; kind 2 prints the secondary address as 8
  // uppercase hex digits. Only kind 2 gives start and finish lines.
  auto line = [](int e, std::uint32_t v, int f, int k) { return scan_report_line(e, v, f, k, "start", "finish"); };
  EXPECT_EQ(line(2, 5, 1, 1), "ID = 5\t");
  EXPECT_EQ(line(2, 0, 0, 1), "ID = 0\t[NOT FOUND]");
  EXPECT_EQ(line(2, 0x12345678, 1, 2), "ID = 12345678");
  EXPECT_EQ(line(2, 0x4A, 1, 2), "ID = 0000004A");
  EXPECT_EQ(line(1, 0, 0, 2), "start");
  EXPECT_EQ(line(3, 0, 0, 2), "finish");
  EXPECT_EQ(line(1, 0, 0, 1), std::nullopt);
  EXPECT_EQ(line(3, 0, 0, 1), std::nullopt);
}

// ----- scans against the simulated gateway ------------------------------------------------------

struct Report {
  // One progress callback as received: event, address or secondary number, found flag and scan
  // kind, in the order of the run callback's arguments.
  int event;
  std::uint32_t value;
  int flag;
  int kind;
  friend bool operator==(const Report&, const Report&) = default;
};

// A scan with short pauses so that a whole scan of 251 addresses takes well under a second of
// pauses; the answer time-outs stay long enough for loopback.
ScanSettings fast_settings(std::uint16_t port, TScanType type = TScanType::saPrimaryAddress) {
  // Time-outs stay long enough for loopback, and 38400 baud is what the primary test expects the
  // simulator to be set to.
  ScanSettings s;
  s.ScanType = type;
  s.IP_Address = "127.0.0.1";
  s.Port = port;
  s.Baudrate = 38400;
  s.timing.primary_pause = 1ms;
  s.timing.secondary_pause = 1ms;
  s.timing.answer_base = 150ms;
  s.timing.gateway_command = 300ms;
  return s;
}

struct ScanRun {
  std::optional<ScanOutcome> outcome;
  std::vector<Report> reports;
  Slave_List meters;
  std::vector<int> telegrams;
};

// Runs the engine once, recording every report. The push happens under the mutex, but on_report
// runs after the lock is released, so it can call Stop_Scan on the engine.
ScanRun scan(TMBusScanDecode& engine, const ScanSettings& settings,
             std::function<void(TMBusScanDecode&, const Report&)> on_report = {}) {
  ScanRun run;
  std::string error;
  std::mutex mutex;
  run.outcome = engine.run(
      settings,
      [&](int e, std::uint32_t v, int f, int k) {
        const Report r{e, v, f, k};
        {
          std::lock_guard lock(mutex);
          run.reports.push_back(r);
        }
        if (on_report) on_report(engine, r);
      },
      error);
  // An empty outcome means run failed, and `error` holds the reason. Meters and telegram counts
  // are read from the engine after run returns.
  EXPECT_TRUE(run.outcome.has_value()) << error;
  run.meters = engine.Wired_Slave_List();
  run.telegrams = engine.telegram_counts();
  return run;
}

// Same as above, on a new engine for each scan.
ScanRun scan(const ScanSettings& settings, std::function<void(TMBusScanDecode&, const Report&)> on_report = {}) {
  TMBusScanDecode engine;
  return scan(engine, settings, std::move(on_report));
}

// A simulated meter that answers with the named fixture telegrams in turn. The optional ident is
// the secondary number a secondary scan selects it by.
SimMeter meter(std::uint8_t address, std::vector<std::string> names, std::optional<std::uint32_t> ident = {}) {
  SimMeter m;
  m.primary_address = address;
  for (const auto& n : names) m.telegrams.push_back(fixture_telegram(n));
  m.ident = ident;
  return m;
}

// Counts the records the decoder finds in the fixtures. Each data block starts after the 19 bytes
// of long-frame start and fixed header and ends before the checksum and stop byte.
std::size_t decoded_records(const std::vector<std::string>& names) {
  std::size_t n = 0;
  for (const auto& name : names) {
    std::vector<TVariable_MBus> records;
    const Frame f = fixture_telegram(name);
    Decode_Data_Block(records, std::span(f).subspan(19, f.size() - 21));
    n += records.size();
  }
  return n;
}

// The requests the gateway got that were M-Bus frames to `address`.
std::vector<SimFrame> requests_to(const GatewaySimulator& sim, std::uint8_t address) {
  // Short frames are 5 bytes with the address at index 2. The 9-byte long frame, the application
  // reset, has it at index 5. The 17-byte selection has no address there and is never counted.
  std::vector<SimFrame> out;
  for (const auto& r : sim.requests()) {
    if (r.size() == 5 && r[0] == 0x10 && r[2] == address) out.push_back(r);
    if (r.size() == 9 && r[0] == 0x68 && r[5] == address) out.push_back(r);
  }
  return out;
}

// Counts requests byte-equal to the given gateway command text.
int count_text(const GatewaySimulator& sim, std::string_view text) {
  const auto all = sim.requests();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const SimFrame& r) {
    return r.size() == text.size() && std::equal(text.begin(), text.end(), r.begin());
  }));
}

// Two meters at addresses 1 and 5, each with a single telegram, across a full primary scan.
TEST(MbusScanPrimary, FindsEveryMeterWithEveryRecordAndReportsEachAddress) {
  SimConfig config;
  config.meters = {meter(1, {"abb_f95"}), meter(5, {"els_falcon"})};
  GatewaySimulator sim(config);
  const ScanRun run = scan(fast_settings(sim.port()));

  ASSERT_TRUE(run.outcome);
  EXPECT_EQ(run.outcome->FResult, ScanResult::Completed);
  EXPECT_FALSE(run.outcome->analyzer_left_on);
  ASSERT_EQ(run.meters.size(), 2u);
  EXPECT_EQ(run.meters[0].Primary_Addresss, 1);
  EXPECT_EQ(run.meters[0].List_Var.size(), decoded_records({"abb_f95"}));
  EXPECT_EQ(run.meters[1].Primary_Addresss, 5);
  EXPECT_EQ(run.meters[1].List_Var.size(), decoded_records({"els_falcon"}));
  EXPECT_EQ(run.telegrams, (std::vector<int>{1, 1}));

  // Start, one report per address 0..250 in order, end.
  ASSERT_EQ(run.reports.size(), 253u);
  EXPECT_EQ(run.reports.front(), (Report{1, 0, 0, 1}));
  for (std::uint32_t a = 0; a <= 250; ++a)
    EXPECT_EQ(run.reports[a + 1], (Report{2, a, a == 1 || a == 5 ? 1 : 0, 1})) << a;
  EXPECT_EQ(run.reports.back(), (Report{3, 0, 0, 1}));

  // The gateway was set up at the scan's baud rate and parity and left analyzer mode.
  EXPECT_EQ(sim.baudrate(), 38400u);
  EXPECT_EQ(sim.parity_code(), 2);
  EXPECT_FALSE(sim.in_analyzer_mode());
  const auto requests = sim.requests();
  ASSERT_GE(requests.size(), 3u);
  // The first two requests are the analyzer-mode and serial set-up commands, so the broadcast
  // SND_NKE is third.
  EXPECT_EQ(requests[2], Build_SND_NKE(255));  // after analyzer mode and serial set-up
  for (int a : {251, 252, 253, 254}) EXPECT_TRUE(requests_to(sim, static_cast<std::uint8_t>(a)).empty()) << a;
}

TEST(MbusScanPrimary, TelegramsPerMeterFollowCutAfterAndTheCField) {
  struct Case {
    const char* what;
    std::vector<std::string> telegrams;
    bool endless;
    int cut_after;
    CFieldChoice c_field;
    std::vector<std::uint8_t> expected_c;  // C fields of the REQ_UD2 sent to the meter
  };
  // An endless meter always says more follows, so Cut_After alone limits its reads, and 0 and 1
  // both give one. A meter with two telegrams stops at two even under cut after 3.
  const Case cases[] = {
      {"two telegrams, cut after 3", {"abb_f95", "els_falcon"}, false, 3, {}, {0x7B, 0x5B}},
      {"endless meter, cut after 3", {"abb_f95"}, true, 3, {}, {0x7B, 0x5B, 0x7B}},
      {"endless meter, cut after 0", {"abb_f95"}, true, 0, {}, {0x7B}},
      {"endless meter, cut after 1", {"abb_f95"}, true, 1, {}, {0x7B}},
      {"three telegrams, cut after 2", {"abb_f95", "els_falcon", "emh_diz"}, false, 2, {}, {0x7B, 0x5B}},
      {"endless meter, fixed 0x5X", {"abb_f95"}, true, 3, {true, 0}, {0x5B, 0x5B, 0x5B}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimConfig config;
    config.meters = {meter(7, c.telegrams)};
    config.meters[0].always_more = c.endless;
    GatewaySimulator sim(config);
    ScanSettings settings = fast_settings(sim.port());
    settings.Cut_After = c.cut_after;
    settings.c_field = c.c_field;
    // Stopping at the report for address 7, the only meter, keeps each case short.
    const ScanRun run = scan(settings, [](TMBusScanDecode& e, const Report& r) {
      if (r.event == 2 && r.value == 7) e.Stop_Scan();
    });
    std::vector<std::uint8_t> sent_c;
    for (const auto& r : requests_to(sim, 7)) sent_c.push_back(r[1]);
    EXPECT_EQ(sent_c, c.expected_c);
    ASSERT_EQ(run.meters.size(), 1u);
    EXPECT_EQ(run.telegrams, (std::vector<int>{static_cast<int>(c.expected_c.size())}));
    // Records of every telegram read, under one entry (a fixed FCB makes the meter repeat).
    std::size_t expected_records = 0;
    for (std::size_t i = 0; i < c.expected_c.size(); ++i)
      expected_records += decoded_records({c.telegrams[std::min(i, c.telegrams.size() - 1)]});
    // With a fixed C field the FCB never toggles, so the meter repeats its first telegram for each
    // of the three reads.
    if (c.c_field.Fix_C_Field) expected_records = 3 * decoded_records({c.telegrams[0]});
    EXPECT_EQ(run.meters[0].List_Var.size(), expected_records);
  }
}

TEST(MbusScanPrimary, MeterWhoseNextTelegramFailsStaysListedButIsReportedNotFound) {
  SimConfig config;
  config.meters = {meter(4, {"abb_f95"})};
  // 0xE5 is a one-byte answer, so the request for the second telegram gets no long frame.
  config.meters[0].telegrams.push_back({0xE5});  // the second answer is no telegram
  GatewaySimulator sim(config);
  const ScanRun run = scan(fast_settings(sim.port()), [](TMBusScanDecode& e, const Report& r) {
    if (r.event == 2 && r.value == 4) e.Stop_Scan();
  });
  ASSERT_EQ(run.meters.size(), 1u);
  EXPECT_EQ(run.meters[0].List_Var.size(), decoded_records({"abb_f95"}));
  EXPECT_EQ(run.telegrams, std::vector<int>{1});
  // Report 5 is address 4. Its flag is 0 although the meter stays listed with the first telegram's
  // records.
  EXPECT_EQ(run.reports[5], (Report{2, 4, 0, 1}));
  EXPECT_EQ(requests_to(sim, 4).size(), 2u);
}

TEST(MbusScanPrimary, OptionsSendResetAndSndNkeBeforeEachRead) {
  SimConfig config;
  config.meters = {meter(2, {"emh_diz"})};
  GatewaySimulator sim(config);
  ScanSettings settings = fast_settings(sim.port());
  settings.App_Reset = true;
  settings.SND_NKE = true;
  settings.c_field = {true, 0};
  const ScanRun run = scan(settings, [](TMBusScanDecode& e, const Report& r) {
    if (r.event == 2 && r.value == 3) e.Stop_Scan();
  });
  ASSERT_EQ(run.meters.size(), 1u);
  // Addresses 0 and 3 have no meter yet still get the reset, the SND_NKE and the REQ_UD2, in that
  // order.
  for (std::uint8_t a : {0, 2, 3}) {
    const auto sent = requests_to(sim, a);
    ASSERT_EQ(sent.size(), 3u) << int(a);
    EXPECT_EQ(sent[0], Build_App_Reset(a, {true, 0}));
    EXPECT_EQ(sent[1], Build_SND_NKE(a));
    EXPECT_EQ(sent[2], Build_REQ_UD2(a, 0, {true, 0}));
  }
  EXPECT_TRUE(requests_to(sim, 4).empty());  // Stop after address 3: it was the last one asked
  // After Stop_Scan the primary scan still sends its end report.
  EXPECT_EQ(run.reports.back(), (Report{3, 0, 0, 1}));
}

TEST(MbusScanPrimary, AnswersFromElsewhereAndLateAnswersAreNeverTaken) {
  SimConfig config;
  config.meters = {meter(1, {"abb_f95"}), meter(5, {"els_falcon"})};
  // The forged answers come from another source address and are dropped, so meter 1's data and
  // meter 5's secondary address come from the real answers.
  config.stray_from = "127.0.0.2";  // forges the meter at 1 before every answer
  config.late_duplicate = true;     // a second answer follows every meter's answer
  GatewaySimulator sim(config);
  ScanSettings settings = fast_settings(sim.port());
  settings.timing.primary_pause = 20ms;  // the late answer arrives during the pause
  const ScanRun run = scan(settings, [](TMBusScanDecode& e, const Report& r) {
    if (r.event == 2 && r.value == 8) e.Stop_Scan();
  });
  ASSERT_EQ(run.meters.size(), 2u);
  EXPECT_EQ(run.meters[0].Primary_Addresss, 1);
  EXPECT_EQ(run.meters[1].Primary_Addresss, 5);
  EXPECT_EQ(run.meters[1].Secondary_Addresss, "70112345");
  EXPECT_EQ(run.telegrams, (std::vector<int>{1, 1}));
  EXPECT_GT(run.outcome->foreign_datagrams_dropped, 0);
  // One late duplicate per meter, two meters: two late answers dropped.
  EXPECT_EQ(run.outcome->late_answers_dropped, 2);
}

TEST(MbusScanPrimary, StopAndAbort) {
  SimConfig config;
  config.meters = {meter(1, {"abb_f95"})};
  {
    GatewaySimulator sim(config);
    TMBusScanDecode engine;
    ScanSettings settings = fast_settings(sim.port());
    settings.timing.primary_pause = 30ms;
    // Waits until the scan is running, then aborts it from another thread 200 ms later, partway
    // through the 30 ms pauses.
    std::thread aborter([&] {
      while (!engine.FInScan()) std::this_thread::sleep_for(1ms);
      std::this_thread::sleep_for(200ms);
      engine.Abort_Scan();
    });
    const ScanRun run = scan(engine, settings);
    aborter.join();
    ASSERT_TRUE(run.outcome);
    EXPECT_TRUE(run.outcome->aborted);
    // An abort still gives a Completed result with `aborted` set, and unlike Stop it sends no end
    // report.
    EXPECT_EQ(run.outcome->FResult, ScanResult::Completed);
    EXPECT_LT(run.reports.size(), 20u);
    EXPECT_NE(run.reports.back().event, 3);  // no end report after Abort
    EXPECT_FALSE(sim.in_analyzer_mode());    // but the gateway left analyzer mode
    EXPECT_FALSE(engine.FInScan());
  }
}

// ----- secondary scan ---------------------------------------------------------------------------

TEST(MbusScanSecondary, FindsCollidingMetersByDescendingIntoTheirDigits) {
  // Three meters at primary 0, found only by their secondary numbers; the second one has two
  // telegrams.
  SimConfig config;
  // 12345678 and 12349999 share four digits: selecting 1, 12, 123, 1234 makes both answer.
  config.meters = {meter(0, {"abb_f95"}, 12345678), meter(0, {"abb_f95", "emh_diz"}, 12349999),
                   meter(0, {"emh_diz"}, 87654321)};
  GatewaySimulator sim(config);
  ScanSettings settings = fast_settings(sim.port(), TScanType::saSecondaryAddress);
  settings.SND_NKE = true;
  settings.App_Reset = true;
  const ScanRun run = scan(settings);

  ASSERT_TRUE(run.outcome);
  EXPECT_EQ(run.outcome->FResult, ScanResult::Completed);
  ASSERT_EQ(run.meters.size(), 3u);
  EXPECT_EQ(run.meters[0].Secondary_Addresss, "12345678");
  EXPECT_EQ(run.meters[1].Secondary_Addresss, "12349999");
  EXPECT_EQ(run.meters[2].Secondary_Addresss, "87654321");
  EXPECT_EQ(run.meters[0].List_Var.size(), decoded_records({"abb_f95"}));
  EXPECT_EQ(run.meters[1].List_Var.size(), decoded_records({"abb_f95", "emh_diz"}));
  EXPECT_EQ(run.telegrams, (std::vector<int>{1, 2, 1}));
  // Report values are the secondary numbers read as hex, 0x12345678 for "12345678", in the order
  // the descent finds them.
  const std::vector<Report> expected = {
      {1, 0, 0, 2}, {2, 0x12345678, 1, 2}, {2, 0x12349999, 1, 2}, {2, 0x87654321, 1, 2}, {3, 0, 0, 2}};
  EXPECT_EQ(run.reports, expected);

  const auto requests = sim.requests();
  ASSERT_GE(requests.size(), 5u);
  // Before the selections, the scan sends SND_NKE to 253, an application reset to 255 and SND_NKE
  // to 255, after the two gateway commands.
  EXPECT_EQ(requests[2], Build_SND_NKE(253));
  EXPECT_EQ(requests[3], Build_App_Reset(255, {}));
  EXPECT_EQ(requests[4], Build_SND_NKE(255));
  // Every selection went out once per prefix tried: 10 first digits, the collisions under 1,
  // 12, 123, 1234 (10 each) and no descent below a prefix that selected one meter or none.
  const auto selections = std::count_if(requests.begin(), requests.end(),
                                        [](const SimFrame& r) { return r.size() == 17 && r[6] == 0x52; });
  // 10 + 4 × 10 = 50. At the fifth digit, 12345 and 12349 each select one meter, so the descent
  // stops there.
  EXPECT_EQ(selections, 50);
  EXPECT_FALSE(sim.in_analyzer_mode());
}

TEST(MbusScanSecondary, StopEndsWithoutTheEndReport) {
  SimConfig config;
  config.meters = {meter(0, {"abb_f95"}, 12345678), meter(0, {"emh_diz"}, 87654321)};
  GatewaySimulator sim(config);
  const ScanRun run = scan(fast_settings(sim.port(), TScanType::saSecondaryAddress),
                           [](TMBusScanDecode& e, const Report& r) {
                             // Stops at the first found meter. Unlike the primary scan, the
                             // secondary scan then sends no end report.
                             if (r.event == 2) e.Stop_Scan();
                           });
  ASSERT_EQ(run.meters.size(), 1u);
  EXPECT_EQ(run.reports, (std::vector<Report>{{1, 0, 0, 2}, {2, 0x12345678, 1, 2}}));
  EXPECT_FALSE(sim.in_analyzer_mode());
}

// ----- the gateway ------------------------------------------------------------------------------

TEST(MbusScanGateway, RefusalsAndSilence) {
  // Leaving analyzer mode is asked for in every case, but only a gateway that entered it and
  // never confirmed leaving counts as left in it.
  struct Case {
    // The counts are the disable-analyzer commands the simulator received, and whether any M-Bus
    // frame reached address 0.
    const char* what;
    SimRefusal refusal;
    ScanResult result;
    bool entered;
    bool left_on;
    int disable_attempts;
    bool mbus_requests;
  };
  const Case cases[] = {
      {"refuses analyzer mode", SimRefusal::AnalyzerMode, ScanResult::GatewayFailed, false, false, 3, false},
      {"refuses the serial set-up", SimRefusal::SerialSetup, ScanResult::GatewayFailed, true, false, 1, false},
      {"does not answer", SimRefusal::Silent, ScanResult::GatewayFailed, false, false, 3, false},
      {"stays in analyzer mode", SimRefusal::LeaveAnalyzer, ScanResult::Completed, true, true, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimConfig config;
    config.meters = {meter(0, {"abb_f95"})};
    config.refusal = c.refusal;
    GatewaySimulator sim(config);
    const ScanRun run = scan(fast_settings(sim.port()), [](TMBusScanDecode& e, const Report& r) {
      if (r.event == 2) e.Stop_Scan();
    });
    ASSERT_TRUE(run.outcome);
    EXPECT_EQ(run.outcome->FResult, c.result);
    EXPECT_EQ(run.outcome->analyzer_entered, c.entered);
    EXPECT_EQ(run.outcome->analyzer_left_on, c.left_on);
    EXPECT_EQ(count_text(sim, kDisableAnalyzer), c.disable_attempts);
    EXPECT_EQ(!requests_to(sim, 0).empty(), c.mbus_requests);
    // A failed gateway set-up gives no meters, no reports and a failure text.
    if (c.result == ScanResult::GatewayFailed) {
      EXPECT_TRUE(run.meters.empty());
      EXPECT_TRUE(run.reports.empty());  // no start and no end report
      EXPECT_FALSE(run.outcome->failure.empty());
    }
  }
}

TEST(MbusScanGateway, AFloodFromAnotherPortEndsEveryWaitAtItsDeadline) {
  // Addresses without a meter get no answer (silent line), so their waits run to the deadline
  // while a peer floods the engine's port. Primary: the flood starts at the REQ_UD2 to address 2
  // (datagram 6) and outlasts the rest of the scan. Secondary: it starts at the first selection
  // and covers the prefixes 0 to 3 that select nothing.
  struct Case {
    const char* what;
    TScanType type;
    int flood_after;
    std::chrono::milliseconds flood_for;
  };
  const Case cases[] = {{"primary", TScanType::saPrimaryAddress, 6, 2500ms},
                        {"secondary", TScanType::saSecondaryAddress, 4, 800ms}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimConfig config;
    config.meters = {meter(1, {"abb_f95"}, 51234567)};
    config.no_slave_text = false;
    config.flood_after = c.flood_after;
    config.flood_for = c.flood_for;
    GatewaySimulator sim(config);
    TMBusScanDecode engine;
    // The scan runs on its own thread with a 30 s limit. If it hangs, Abort_Scan lets
    // `running.get()` return instead of blocking the test forever.
    auto running = std::async(std::launch::async, [&] {
      return scan(engine, fast_settings(sim.port(), c.type), [](TMBusScanDecode& e, const Report& r) {
        // The scan stops at the first secondary report, or at primary address 3, past the meter at
        // 1.
        if (r.event == 2 && (r.kind == 2 || r.value == 3)) e.Stop_Scan();
      });
    });
    const bool returned = running.wait_for(30s) == std::future_status::ready;
    if (!returned) engine.Abort_Scan();  // let the scan end so that the test does
    EXPECT_TRUE(returned) << "the scan did not end while the flood went on";
    const ScanRun run = running.get();
    ASSERT_TRUE(run.outcome);
    EXPECT_GT(sim.flooded(), 0);
    EXPECT_GT(run.outcome->foreign_datagrams_dropped, 0);
    // It still asked the gateway to leave analyzer mode, and the gateway did.
    EXPECT_GE(count_text(sim, kDisableAnalyzer), 1);
    EXPECT_FALSE(sim.in_analyzer_mode());
    EXPECT_EQ(run.outcome->FResult, ScanResult::Completed);
    ASSERT_EQ(run.meters.size(), 1u);  // found outside the flood
    if (c.type == TScanType::saPrimaryAddress) {
      // Each address is reported once even while the flood goes on, so the waits are not restarted
      // by foreign datagrams.
      EXPECT_EQ(std::count_if(run.reports.begin(), run.reports.end(), [](const Report& r) { return r.event == 2; }),
                4);  // addresses 0 to 3, each once
    }
  }
}

TEST(MbusScanGateway, BadAddressSendsNothing) {
  TMBusScanDecode engine;
  ScanSettings settings;
  std::string error;
  // An empty string, a host name, three octets and an octet over 255 are each refused before
  // anything is sent, with an error that mentions IPv4.
  for (const char* address : {"", "gateway.local", "1.2.3", "256.1.1.1"}) {
    settings.IP_Address = address;
    EXPECT_FALSE(engine.run(settings, {}, error)) << address;
    EXPECT_NE(error.find("IPv4"), std::string::npos);
  }
}

}  // namespace
}  // namespace gs::mbus
