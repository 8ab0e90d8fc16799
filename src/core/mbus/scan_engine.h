#pragma once
// The wired M-Bus scan: finds the meters behind a gateway in analyzer mode and reads their
// telegrams. The gateway puts every datagram we send on the M-Bus and sends back every M-Bus
// answer as one datagram ("NO_SLAVE" CR LF when no meter answered).
//
// The engine runs its state machine on the caller's thread and waits on the socket for each
// answer until the answer's time-out, so a scan takes the protocol's pauses, time-outs and the
// gateway's answer times and nothing more. Answers are taken only from the gateway's address and
// port; a datagram that was already waiting when a request went out is dropped, and only the
// first answer to a request is used. Datagrams from anyone else never extend a wait: a peer that
// floods the socket makes requests go unanswered, and the scan still ends and leaves analyzer mode.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/mbus/telegram.h"

namespace gs::mbus {

using Frame = std::vector<std::uint8_t>;

enum class TScanType { saPrimaryAddress, saSecondaryAddress };

// Link-layer addresses with a meaning of their own.
inline constexpr std::uint8_t kLastPrimaryAddress = 250;
inline constexpr std::uint8_t kSelectedMeterAddress = 253;
inline constexpr std::uint8_t kBroadcastAddress = 255;
inline constexpr std::uint16_t kGatewayPort = 10000;

// C fields: with a fixed C field the FCB is held at 0 (value 0, 0x5X) or 1 (value 1, 0x7X);
// without it REQ_UD2 alternates it and the other requests carry FCB 1.
struct CFieldChoice {
  bool Fix_C_Field = false;
  int Fix_C_Field_Value = 0;
};

// Requests (EN 13757-2 frames; checksums are 8-bit sums).
Frame Build_SND_NKE(std::uint8_t address);
// `frames_read`: telegrams already read from this meter (even: FCB set).
Frame Build_REQ_UD2(std::uint8_t address, int frames_read, CFieldChoice c_field);
Frame Build_App_Reset(std::uint8_t address, CFieldChoice c_field);
// `digits`: the eight digits of the identification number, most significant first, -1 wildcard.
Frame Build_Select_Secondary(std::span<const int, 8> digits, CFieldChoice c_field);
// Parity: 0 none, 1 even, 2 odd (the window's list order).
Frame Build_Serial_Setup(std::uint32_t baudrate, int parity);

// The analyzer-mode texts and their expected answers.
inline constexpr std::string_view kEnableAnalyzer = "Norvia_Enable_Analyzer_Mode";
inline constexpr std::string_view kAnalyzerEnabled = "\n\rAnalyzer_Mode Enabled!\n\r";
inline constexpr std::string_view kSerialSetupDone = "\n\rDone!";
inline constexpr std::string_view kDisableAnalyzer = "Norvia_Disable_Analyzer_Mode";
inline constexpr std::string_view kAnalyzerDisabled = "\n\rAnalyzer_Mode Disabled!\n\r";
inline constexpr std::string_view kNoSlave = "NO_SLAVE\n\r";

// Answer-time budgets of Set_Timeout: characters x 11 bits x 1000.
inline constexpr std::int64_t kShortAnswerBudget = 330000;  // 30 characters: E5 and short answers
inline constexpr std::int64_t kFullAnswerBudget = 3245000;  // 295 characters: a full RSP_UD
inline constexpr std::int64_t kRemoteExtraTimeoutMs = 10000;

// The protocol's waits. A test may shorten them to run a whole scan quickly; a scan of a real
// line uses these values.
struct ScanTiming {
  std::chrono::milliseconds primary_pause{500};    // before every request of a primary scan
  std::chrono::milliseconds secondary_pause{800};  // before every request of a secondary scan
  std::chrono::milliseconds answer_base{400};      // added to the line time of an answer
  std::chrono::milliseconds answer_margin{50};
  std::chrono::milliseconds gateway_command{1000};  // time-out of the analyzer-mode texts
};

// Answer time-out in ms: line time of the budget at `baudrate`, the base, the extra time-out of
// a remote scan and the margin.
std::int64_t Set_Timeout(std::int64_t budget, std::uint32_t baudrate, std::int64_t add_timeout,
                         const ScanTiming& timing = {});

struct ScanSettings {
  TScanType ScanType = TScanType::saPrimaryAddress;
  std::string IP_Address;  // the gateway, IPv4 dotted
  std::uint16_t Port = kGatewayPort;
  std::uint32_t Baudrate = 2400;
  int Parity = 1;  // 0 none, 1 even, 2 odd
  bool App_Reset = false;
  bool SND_NKE = false;
  int Cut_After = 3;  // largest number of telegrams read from one meter; 0 and 1 read one
  CFieldChoice c_field;
  bool Remote_Timeout = false;
  ScanTiming timing;
  DecodeOptions decode;
};

// Progress report: (event, value, flag, kind)
//   (1, 0, 0, kind)         the scan starts (kind 1 primary, 2 secondary)
//   (2, address, found, 1)  a primary address was tried
//   (2, ident, 1, 2)        a meter found by secondary address was read
//   (3, 0, 0, kind)         the scan ended (not after Abort, a gateway failure or Stop of a
//                           secondary scan)
// Called on the scanning thread; an exception it throws is caught and ignored.
using Proc_Slave_List = std::function<void(int event, std::uint32_t value, int flag, int kind)>;

enum class ScanResult {
  Completed = 1,      // the gateway answered as expected (the scan ended, stopped or was aborted)
  GatewayFailed = 2,  // the gateway did not answer, or refused analyzer mode or the serial set-up
};

struct ScanOutcome {
  ScanResult FResult = ScanResult::Completed;
  std::string failure;            // what the gateway failed to do, when it did
  bool analyzer_entered = false;  // the gateway confirmed entering analyzer mode
  bool analyzer_left_on = false;  // it entered analyzer mode and did not confirm leaving it in three attempts
  bool aborted = false;
  int late_answers_dropped = 0;       // answers that came after a request's first answer
  int foreign_datagrams_dropped = 0;  // datagrams from anyone but the gateway
  // Where the time went: the protocol's pauses, the time-outs that ran out, and the waits for
  // the answers that came.
  int pauses = 0;
  std::chrono::milliseconds paused{0};
  int timeouts = 0;
  std::chrono::milliseconds timed_out{0};
  int answers = 0;
  std::chrono::microseconds answer_waits{0};
};

// One scan through one gateway. run() blocks until the scan ended; Stop_Scan and Abort_Scan may
// be called from any thread (also from the report callback) while it runs.
class TMBusScanDecode {
 public:
  TMBusScanDecode();
  ~TMBusScanDecode();
  TMBusScanDecode(const TMBusScanDecode&) = delete;
  TMBusScanDecode& operator=(const TMBusScanDecode&) = delete;

  // Runs the scan. Nothing is sent and `error` says why when the address is not an IPv4 address
  // or the socket cannot be opened.
  std::optional<ScanOutcome> run(const ScanSettings& settings, const Proc_Slave_List& report, std::string& error);

  // Stop after the current meter.
  void Stop_Scan();
  // Stop at once (the gateway is still asked to leave analyzer mode).
  void Abort_Scan();
  bool FInScan() const { return in_scan_.load(); }

  // The meters found by the last scan, in order of discovery. Read it only while no scan runs.
  const Slave_List& Wired_Slave_List() const { return meters_; }
  Slave_List& Wired_Slave_List() { return meters_; }
  // Telegrams read from each meter of the list.
  const std::vector<int>& telegram_counts() const { return telegram_counts_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::atomic<bool> in_scan_{false};
  Slave_List meters_;
  std::vector<int> telegram_counts_;
};

// The window's report line for a report, when it has one. `start_secondary` and
// `finish_secondary` are the texts of the secondary scan's start and end.
std::optional<std::string> scan_report_line(int event, std::uint32_t value, int flag, int kind,
                                            std::string_view start_secondary, std::string_view finish_secondary);

// The gateway's address as the project's ParGen.xml holds it, octet by octet: the texts of
// PROFINET_IP1..PROFINET_IP4 when `xml_code_dev` is 11 or 20 (the M-Bus products), of IP_1..IP_4
// otherwise. A missing element gives nothing for its octet; a file that cannot be read, nothing at all.
std::array<std::optional<std::string>, 4> gateway_address_in_pargen(const std::filesystem::path& pargen,
                                                                    int xml_code_dev);

}  // namespace gs::mbus
