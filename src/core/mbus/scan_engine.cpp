/*
 * Runs an M-Bus scan through a UDP gateway as a state machine. run opens a socket, resets Impl's
 * state and calls step until Step_Scan reaches 203. A step either sends one request through
 * exchange, having set the state whose step will read `answer`, or only moves the state. The path
 * goes through analyzer mode (0, 1), the serial set-up (300, 301), then the primary scan (2–10) or
 * the secondary scan (100–125 with the digit levels 108–123), and ends in states 200–203, which
 * leave analyzer mode. Stop_Scan and Abort_Scan set atomic flags from another thread; the frame
 * builders and scan_report_line can also be used on their own.
 */
#include "core/mbus/scan_engine.h"

#include <array>
#include <asio.hpp>
#include <cstdio>
#include <functional>

#include "core/util/udp_wait.h"
#include "core/util/xml.h"

namespace gs::mbus {

using asio::ip::udp;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// The longest answer kept; an M-Bus frame is at most 261 bytes, so nothing real is cut.
constexpr std::size_t kAnswerCapacity = 2051;
// Room for one datagram in one receive; longer answers are then cut to kAnswerCapacity.
constexpr std::size_t kReceiveBufferSize = 8192;
// Datagrams dropped at most before a request goes out: a peer that keeps sending cannot hold the
// request back, and what is left is not from the gateway or too late to be taken as its answer.
constexpr int kDropLimit = 256;

// The sum of the bytes modulo 256; e.g. 0x73, 0xFD, 0x52 sum to 0x1C2 and give 0xC2.
std::uint8_t checksum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (auto b : bytes) sum += b;
  return static_cast<std::uint8_t>(sum & 0xFF);
}

// The checksum is C + A, wrapping in 8 bits; e.g. C 0x5B and address 5 give 0x60.
Frame short_frame(std::uint8_t c, std::uint8_t address) {
  return {0x10, c, address, static_cast<std::uint8_t>(c + address), 0x16};
}

// C field of the requests that carry FCB 1 unless the C field is fixed at 0x5X.
std::uint8_t send_ud_c_field(CFieldChoice c_field) {
  // 0x53 and 0x73 differ only in the 0x20 bit. Any other choice, including a fixed value of 1 or
  // no fixed value at all, gives 0x73.
  return (c_field.Fix_C_Field && c_field.Fix_C_Field_Value == 0) ? 0x53 : 0x73;
}

// Equal only when the length and every byte match exactly.
bool equals_text(std::span<const std::uint8_t> bytes, std::string_view text) {
  return bytes.size() == text.size() &&
         std::equal(bytes.begin(), bytes.end(), text.begin(),
                    [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
}

bool is_e5(std::span<const std::uint8_t> bytes) { return bytes.size() == 1 && bytes[0] == 0xE5; }

bool is_no_slave(std::span<const std::uint8_t> bytes) { return equals_text(bytes, kNoSlave); }

Frame text_frame(std::string_view text) { return Frame(text.begin(), text.end()); }

// The identification number as the number its hexadecimal digits spell (the digits are BCD).
std::uint32_t identification_number(std::string_view hex_digits) {
  std::uint32_t n = 0;
  for (char c : hex_digits) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
    n = n << 4 | static_cast<std::uint32_t>(digit);
  }
  return n;
}

// Level of a secondary-scan state: 108 -> 0 ... 122 -> 7 (the digit it sets).
constexpr int kFirstLevelState = 108;
// Level k has state 108 + 2k, where it sends the selection, and 109 + 2k, where it reads the
// answer. step's default branch maps both back to k.
constexpr int level_state(int level) { return kFirstLevelState + 2 * level; }

}  // namespace

Frame Build_SND_NKE(std::uint8_t address) { return short_frame(0x40, address); }

// Without a fixed C field, FCB alternates with the frames already read: 0 gives 0x7B, 1 gives
// 0x5B, 2 gives 0x7B again. A fixed value of 1 always gives 0x7B, and any other fixed value always
// gives 0x5B.
Frame Build_REQ_UD2(std::uint8_t address, int frames_read, CFieldChoice c_field) {
  bool fcb = frames_read % 2 == 0;
  if (c_field.Fix_C_Field) fcb = c_field.Fix_C_Field_Value == 1;
  return short_frame(fcb ? 0x7B : 0x5B, address);
}

// A long frame with L = 3 and CI 0x50; its checksum covers C, A and CI.
Frame Build_App_Reset(std::uint8_t address, CFieldChoice c_field) {
  const std::uint8_t c = send_ud_c_field(c_field);
  return {0x68, 0x03, 0x03, 0x68, c, address, 0x50, static_cast<std::uint8_t>(c + address + 0x50), 0x16};
}

// digits[0] is the most significant digit, and -1 becomes the nibble 0xF, the M-Bus selection
// wildcard. Bytes go least significant first: digits {1, 2, -1, ...} give FF FF FF 12, followed by
// four 0xFF bytes. The checksum starts at the C field, after the four header bytes.
Frame Build_Select_Secondary(std::span<const int, 8> digits, CFieldChoice c_field) {
  auto nibble = [&](int i) { return static_cast<std::uint8_t>(digits[i] < 0 ? 0xF : digits[i] & 0x0F); };
  auto pair = [&](int high) { return static_cast<std::uint8_t>(nibble(high) << 4 | nibble(high + 1)); };
  Frame frame = {0x68, 0x0B, 0x0B, 0x68, send_ud_c_field(c_field), 0xFD, 0x52, pair(6), pair(4), pair(2), pair(0),
                 0xFF, 0xFF, 0xFF, 0xFF};
  frame.push_back(checksum(std::span(frame).subspan(4)));
  frame.push_back(0x16);
  return frame;
}

// The baud rate follows the text as four bytes, most significant first; 2400 gives 00 00 09 60.
Frame Build_Serial_Setup(std::uint32_t baudrate, int parity) {
  Frame frame = text_frame("Norvia_S_M:");
  for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<std::uint8_t>(baudrate >> shift));
  frame.push_back(',');
  // The gateway numbers the parities 0 none, 2 even, 1 odd.
  frame.push_back(parity == 1 ? 2 : parity == 2 ? 1 : 0);
  return frame;
}

// The line part is budget / baudrate in whole units, or 0 when the baud rate is 0. For example, a
// budget of 24000 at 2400 baud adds 10 to the base, the extra time-out and the margin.
std::int64_t Set_Timeout(std::int64_t budget, std::uint32_t baudrate, std::int64_t add_timeout,
                         const ScanTiming& timing) {
  const std::int64_t line = baudrate == 0 ? 0 : budget / baudrate;
  return line + timing.answer_base.count() + add_timeout + timing.answer_margin.count();
}

// `kind` 1 is the primary scan and 2 the secondary. `event` 1 is the start, 2 a meter and 3 the
// finish. Only the secondary kind has start and finish lines. Examples: kind 1, value 5, flag 0
// gives "ID = 5\t[NOT FOUND]"; kind 2, value 0x12345678 gives "ID = 12345678".
std::optional<std::string> scan_report_line(int event, std::uint32_t value, int flag, int kind,
                                            std::string_view start_secondary, std::string_view finish_secondary) {
  if (kind == 2 && event == 1) return std::string(start_secondary);
  if (kind == 2 && event == 3) return std::string(finish_secondary);
  if (event != 2) return std::nullopt;
  if (kind == 1) return "ID = " + std::to_string(value) + "\t" + (flag == 0 ? "[NOT FOUND]" : "");
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(value));
  return "ID = " + std::string(hex);
}

// ---------------------------------------------------------------------------------------------

struct TMBusScanDecode::Impl {
  asio::io_context io;
  udp::socket socket{io};
  udp::endpoint gateway;
  std::array<std::uint8_t, kReceiveBufferSize> buffer{};

  // Atomic because Stop_Scan and Abort_Scan set these flags from outside the scan thread.
  std::atomic<bool> stop{false};
  std::atomic<bool> abort{false};
  // Waits of the scan end early on Abort; the waits of leaving analyzer mode do not.
  bool waits_abortable = true;

  ScanSettings settings;
  ScanOutcome outcome;
  // These pointers are set by run and used only while its loop runs.
  const Proc_Slave_List* report = nullptr;
  Slave_List* meters = nullptr;
  std::vector<int>* telegram_counts = nullptr;

  // State of the scan, with the names of its protocol.
  int Step_Scan = 0;
  std::int64_t TimeOut_Calc = 0;
  std::int64_t Add_TimeOut = 0;
  std::optional<Frame> answer;  // the answer to the last request, nothing after a time-out
  int ID_Dev_Primary = -1;
  bool ID_Dev_Found = false;
  int Num_Frame_Read = 0;
  int Index_Device = -1;
  // The secondary address prefix being probed: one digit per level, -1 for a wildcard.
  std::array<int, 8> digits{-1, -1, -1, -1, -1, -1, -1, -1};
  // The level state to return to once a selected meter has been read at 124/125.
  int Sec_Add_Next_Step = 0;
  int Count_Disable_Analyzer = 0;
  bool Enable_Send_In_Last_Step = false;
  // The kind (1 primary, 2 secondary) of the finish event sent after the scan.
  int Type_To_Send_In_Last_Step = 1;

  // Nothing is reported when no callback is set, and any exception it throws is swallowed.
  void notify(int event, std::uint32_t value, int flag, int kind) {
    if (!report || !*report) return;
    try {
      (*report)(event, value, flag, kind);
    } catch (...) {
      // A failing report must not end the scan.
    }
  }

  // Drops the datagrams that are already waiting: none of them can answer the request about to
  // be sent.
  void drop_waiting_datagrams() {
    asio::error_code ec;
    // In non-blocking mode, receive_from returns an error once the queue is empty instead of
    // waiting; the mode is restored after the loop.
    socket.non_blocking(true, ec);
    for (int dropped = 0; dropped < kDropLimit; ++dropped) {
      udp::endpoint sender;
      socket.receive_from(asio::buffer(buffer), sender, 0, ec);
      if (ec) break;
      if (sender == gateway)
        ++outcome.late_answers_dropped;
      else
        ++outcome.foreign_datagrams_dropped;
    }
    socket.non_blocking(false, ec);
  }

  bool interrupted() const { return waits_abortable && abort.load(); }

  // Waits until the deadline (Abort ends an abortable wait early); `take` gets the datagrams that
  // arrive meanwhile, none of which moves the deadline.
  util::UdpWaitEnd wait_until(Clock::time_point deadline, const util::UdpTake& take) {
    return util::udp_wait(io, socket, buffer, deadline, take, [this] { return interrupted(); });
  }

  void pause(milliseconds length) {
    ++outcome.pauses;
    outcome.paused += length;
    wait_until(Clock::now() + length, {});
  }

  // Sends `request` to the gateway and waits at most TimeOut_Calc ms for its first answer.
  void exchange(const Frame& request) {
    // Cleared first, so a time-out, an Abort or a send error leaves no answer for the next step to
    // read.
    answer.reset();
    drop_waiting_datagrams();
    asio::error_code ec;
    const auto sent_at = Clock::now();
    // The deadline counts from before the send, so the whole exchange takes at most TimeOut_Calc.
    const auto deadline = sent_at + milliseconds(TimeOut_Calc);
    socket.send_to(asio::buffer(request), gateway, 0, ec);
    if (ec) {
      // The line is unusable (no route to the gateway): the request counts as unanswered.
      wait_until(deadline, {});
      ++outcome.timeouts;
      outcome.timed_out += milliseconds(TimeOut_Calc);
      return;
    }
    Clock::time_point answered_at;
    // Only the first datagram from the gateway is taken, cut to kAnswerCapacity. Datagrams from
    // any other sender are counted and waited past.
    const auto end = wait_until(deadline, [&](const udp::endpoint& sender, std::size_t n) {
      if (sender != gateway) {
        ++outcome.foreign_datagrams_dropped;
        return false;
      }
      answered_at = Clock::now();
      answer = Frame(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(std::min(n, kAnswerCapacity)));
      return true;
    });
    // A wait ended by Abort counts as neither an answer nor a time-out.
    if (end == util::UdpWaitEnd::Taken) {
      ++outcome.answers;
      outcome.answer_waits += std::chrono::duration_cast<std::chrono::microseconds>(answered_at - sent_at);
    } else if (end == util::UdpWaitEnd::Deadline) {
      ++outcome.timeouts;
      outcome.timed_out += milliseconds(TimeOut_Calc);
    }
  }

  void send_after_pause(milliseconds length, const Frame& request, int next_state) {
    pause(length);
    // Step_Scan is set before the abort check, so the next step() sees the abort flag and goes to
    // the end states.
    Step_Scan = next_state;
    if (abort.load()) return;  // the next step goes to the end states
    exchange(request);
  }

  void set_timeout(std::int64_t budget) {
    TimeOut_Calc = Set_Timeout(budget, settings.Baudrate, Add_TimeOut, settings.timing);
  }

  // Gateway commands get a fixed time that does not depend on the baud rate.
  void set_gateway_timeout() { TimeOut_Calc = Add_TimeOut + settings.timing.gateway_command.count(); }

  bool primary() const { return settings.ScanType == TScanType::saPrimaryAddress; }

  // Jumping to 200 rather than 203 means analyzer mode is still left after a failure.
  void gateway_failed(std::string what) {
    outcome.FResult = ScanResult::GatewayFailed;
    outcome.failure = std::move(what);
    Step_Scan = 200;
  }

  // Reads the long frame in `answer` into the list. True when the meter is complete.
  bool read_telegram() {
    // The first telegram (Num_Frame_Read 0) passes -1 and creates a new entry with its own
    // telegram count. Later telegrams add to Index_Device. The meter is complete when the decoder
    // marks a last telegram or when Cut_After frames have been read; with Cut_After 2, a third
    // telegram is never requested.
    const AddResult added = Add_Wired_Slave(*meters, Num_Frame_Read == 0 ? -1 : Index_Device, *answer, settings.decode);
    if (Num_Frame_Read == 0) {
      Index_Device = added.index;
      telegram_counts->push_back(0);
    }
    ++Num_Frame_Read;
    if (Index_Device >= 0 && static_cast<std::size_t>(Index_Device) < telegram_counts->size())
      (*telegram_counts)[Index_Device] = Num_Frame_Read;
    return added.last_telegram || Num_Frame_Read >= settings.Cut_After;
  }

  bool answer_is_long_frame() const { return answer && Is_Long_Frame(*answer); }
  bool answer_is_e5() const { return answer && is_e5(*answer); }

  void step();
  void secondary_level_step(int level);
  void secondary_answer_step(int level);
};

void TMBusScanDecode::Impl::step() {
  // Abort is acted on only before the end states, so leaving analyzer mode is never cut short by
  // it.
  if (abort.load() && Step_Scan < 200) {
    outcome.aborted = true;
    Step_Scan = 200;
  }
  const milliseconds primary_pause = settings.timing.primary_pause;
  const milliseconds secondary_pause = settings.timing.secondary_pause;
  const CFieldChoice c_field = settings.c_field;

  switch (Step_Scan) {
    case 0:
      Enable_Send_In_Last_Step = false;
      outcome.FResult = ScanResult::Completed;
      set_gateway_timeout();
      Step_Scan = 1;
      exchange(text_frame(kEnableAnalyzer));
      return;
    case 1:
      if (answer && equals_text(*answer, kAnalyzerEnabled)) {
        outcome.analyzer_entered = true;
        ID_Dev_Primary = -1;
        Step_Scan = 300;
      } else {
        gateway_failed(answer ? "the gateway refused analyzer mode" : "the gateway did not answer");
      }
      return;
    case 300:
      set_gateway_timeout();
      Step_Scan = 301;
      exchange(Build_Serial_Setup(settings.Baudrate, settings.Parity));
      return;
    case 301:
      if (answer && equals_text(*answer, kSerialSetupDone))
        Step_Scan = primary() ? 2 : 100;
      else
        gateway_failed(answer ? "the gateway refused the M-Bus serial set-up"
                              : "the gateway did not answer the M-Bus serial set-up");
      return;

    // Primary scan.
    case 2:
      set_timeout(kShortAnswerBudget);
      ID_Dev_Primary = -1;
      // The primary scan starts with a broadcast SND_NKE; state 3 ignores whatever comes back.
      notify(1, 0, 0, 1);
      send_after_pause(primary_pause, Build_SND_NKE(kBroadcastAddress), 3);
      return;
    case 3: Step_Scan = 4; return;
    case 4:
      set_timeout(kShortAnswerBudget);
      Num_Frame_Read = 0;
      ID_Dev_Found = false;
      // ID_Dev_Primary starts at -1, so the first pass polls address 0.
      ++ID_Dev_Primary;
      if (ID_Dev_Primary > kLastPrimaryAddress || stop.load()) {
        Enable_Send_In_Last_Step = true;
        Type_To_Send_In_Last_Step = 1;
        Step_Scan = 200;
      } else {
        // Each address goes through the optional application reset, then the optional SND_NKE,
        // then REQ_UD2.
        Step_Scan = settings.App_Reset ? 5 : settings.SND_NKE ? 7 : 9;
      }
      return;
    case 5:
      send_after_pause(primary_pause, Build_App_Reset(static_cast<std::uint8_t>(ID_Dev_Primary), c_field), 6);
      return;
    case 6:  // E5 or nothing: go on either way
      Step_Scan = settings.SND_NKE ? 7 : 9;
      return;
    case 7: send_after_pause(primary_pause, Build_SND_NKE(static_cast<std::uint8_t>(ID_Dev_Primary)), 8); return;
    case 8: Step_Scan = 9; return;
    case 9:
      set_timeout(kFullAnswerBudget);
      send_after_pause(primary_pause, Build_REQ_UD2(static_cast<std::uint8_t>(ID_Dev_Primary), Num_Frame_Read, c_field),
                       10);
      return;
    case 10:
      if (answer_is_long_frame()) {
        ID_Dev_Found = true;
        // An incomplete meter goes back to 9, and Num_Frame_Read flips FCB on the next REQ_UD2.
        if (read_telegram()) {
          notify(2, static_cast<std::uint32_t>(ID_Dev_Primary), 1, 1);
          Step_Scan = 4;
        } else {
          Step_Scan = 9;
        }
      } else {
        // No meter, a broken frame, or a further telegram that did not come: the entry an
        // earlier telegram made stays in the list.
        notify(2, static_cast<std::uint32_t>(ID_Dev_Primary), 0, 1);
        Step_Scan = 4;
      }
      return;

    // Secondary scan.
    case 100:
      set_timeout(kShortAnswerBudget);
      notify(1, 0, 0, 2);
      Step_Scan = settings.SND_NKE ? 101 : settings.App_Reset ? 103 : 105;
      return;
    case 101: send_after_pause(secondary_pause, Build_SND_NKE(kSelectedMeterAddress), 102); return;
    case 102: Step_Scan = settings.App_Reset ? 103 : 105; return;
    case 103: send_after_pause(secondary_pause, Build_App_Reset(kBroadcastAddress, c_field), 104); return;
    case 104: Step_Scan = 105; return;
    case 105: send_after_pause(secondary_pause, Build_SND_NKE(kBroadcastAddress), 106); return;
    case 106: Step_Scan = 107; return;
    case 107:
      digits.fill(-1);
      Step_Scan = level_state(0);
      return;
    case 124:
      set_timeout(kFullAnswerBudget);
      send_after_pause(secondary_pause, Build_REQ_UD2(kSelectedMeterAddress, Num_Frame_Read, c_field), 125);
      return;
    case 125:
      // Another telegram is requested until read_telegram reports the meter complete.
      if (answer_is_long_frame() && !read_telegram()) {
        Step_Scan = 124;
        return;
      }
      set_timeout(kShortAnswerBudget);
      // Index_Device points at the entry that read_telegram made for the selected meter.
      if (answer_is_long_frame()) notify(2, identification_number((*meters)[Index_Device].Secondary_Addresss), 1, 2);
      Step_Scan = Sec_Add_Next_Step;
      return;

    // End: leave analyzer mode (at most three attempts), then report.
    case 200:
      Count_Disable_Analyzer = 0;
      // Abort is cleared and waits stop being abortable, so the disable command gets its full
      // time-out.
      abort.store(false);
      waits_abortable = false;
      Step_Scan = 201;
      return;
    case 201:
      // Counts 0, 1 and 2 each send one attempt; at 3 the scan gives up and ends.
      if (Count_Disable_Analyzer > 2) {
        // A gateway that never confirmed analyzer mode is not taken to be in it.
        outcome.analyzer_left_on = outcome.analyzer_entered;
        Step_Scan = 203;
        return;
      }
      ++Count_Disable_Analyzer;
      set_gateway_timeout();
      Step_Scan = 202;
      exchange(text_frame(kDisableAnalyzer));
      return;
    // Any reply other than the confirmation leads to another attempt.
    case 202: Step_Scan = (answer && equals_text(*answer, kAnalyzerDisabled)) ? 203 : 201; return;
    default:
      // States 108 to 123: an even offset sends a selection and an odd one reads its answer.
      if (Step_Scan >= level_state(0) && Step_Scan <= level_state(7) + 1) {
        const int level = (Step_Scan - kFirstLevelState) / 2;
        if ((Step_Scan - kFirstLevelState) % 2 == 0)
          secondary_level_step(level);
        else
          secondary_answer_step(level);
        return;
      }
      Step_Scan = 200;  // unknown state: end the scan cleanly
      return;
  }
}

void TMBusScanDecode::Impl::secondary_level_step(int level) {
  if (stop.load()) {
    Step_Scan = 200;
    return;
  }
  // Example: at level 1 with digits {3, -1, ...}, the step probes {3, 0, -1, ...}. Every deeper
  // digit is reset to a wildcard.
  ++digits[level];
  for (int later = level + 1; later < 8; ++later) digits[later] = -1;
  // Past 9, control returns to the level above, which advances its own digit. Past 9 at level 0
  // ends the search.
  if (digits[level] > 9) {
    if (level == 0) {
      Enable_Send_In_Last_Step = true;
      Type_To_Send_In_Last_Step = 2;
      Step_Scan = 200;
    } else {
      Step_Scan = level_state(level - 1);
    }
    return;
  }
  send_after_pause(settings.timing.secondary_pause, Build_Select_Secondary(digits, settings.c_field),
                   level_state(level) + 1);
}

void TMBusScanDecode::Impl::secondary_answer_step(int level) {
  // A single E5 means exactly one meter took the selection. It is read at 124, and control then
  // returns to this level to try the next digit.
  if (answer_is_e5()) {
    Num_Frame_Read = 0;
    Sec_Add_Next_Step = level_state(level);
    Step_Scan = 124;
  } else if (!answer || is_no_slave(*answer) || level == 7) {
    // Nothing matches this prefix (at the last digit a collision cannot be told apart).
    Step_Scan = level_state(level);
  } else {
    Step_Scan = level_state(level + 1);  // several meters answered: fix the next digit
  }
}

// ---------------------------------------------------------------------------------------------

TMBusScanDecode::TMBusScanDecode() : impl_(std::make_unique<Impl>()) {}
TMBusScanDecode::~TMBusScanDecode() = default;

// Stop is seen at the next primary address or secondary level step; the meter being read is
// finished first.
void TMBusScanDecode::Stop_Scan() { impl_->stop.store(true); }

void TMBusScanDecode::Abort_Scan() {
  impl_->abort.store(true);
  // Wake a wait in progress; the scan thread then sees the flag.
  asio::post(impl_->io, [] {});
}

std::optional<ScanOutcome> TMBusScanDecode::run(const ScanSettings& settings, const Proc_Slave_List& report,
                                                std::string& error) {
  bool expected = false;
  // Only one run at a time per object; ClearInScan resets the flag on every return path.
  if (!in_scan_.compare_exchange_strong(expected, true)) {
    error = "another scan is in progress";
    return std::nullopt;
  }
  struct ClearInScan {
    std::atomic<bool>& flag;
    ~ClearInScan() { flag.store(false); }
  } clear_in_scan{in_scan_};

  Impl& s = *impl_;
  asio::error_code ec;
  const auto address = asio::ip::make_address_v4(settings.IP_Address, ec);
  if (ec) {
    error = "not an IPv4 address: \"" + settings.IP_Address + "\"";
    return std::nullopt;
  }
  // A fresh socket is opened for each run and bound to any free local port.
  if (s.socket.is_open()) s.socket.close(ec);
  s.socket.open(udp::v4(), ec);
  if (!ec) s.socket.bind(udp::endpoint(udp::v4(), 0), ec);
  if (ec) {
    error = "cannot open a UDP socket: " + ec.message();
    return std::nullopt;
  }

  // The results hold only this run's meters.
  meters_.clear();
  telegram_counts_.clear();
  s.gateway = udp::endpoint(address, settings.Port);
  s.settings = settings;
  s.outcome = ScanOutcome{};
  s.report = &report;
  s.meters = &meters_;
  s.telegram_counts = &telegram_counts_;
  s.Add_TimeOut = settings.Remote_Timeout ? kRemoteExtraTimeoutMs : 0;
  s.Step_Scan = 0;
  s.waits_abortable = true;
  s.Enable_Send_In_Last_Step = false;
  // The default kind follows the scan type, so the finish event matches the scan that ran.
  s.Type_To_Send_In_Last_Step = settings.ScanType == TScanType::saPrimaryAddress ? 1 : 2;
  s.stop.store(false);
  s.abort.store(false);

  while (s.Step_Scan != 203) s.step();

  s.socket.close(ec);
  ScanOutcome outcome = s.outcome;
  // The finish event is sent after the socket is closed. It is sent only when state 4 ran out of
  // addresses or saw Stop, or when level 0 passed 9. It is not sent after an abort, a gateway
  // failure or a Stop during the secondary scan.
  if (s.Enable_Send_In_Last_Step) s.notify(3, 0, 0, s.Type_To_Send_In_Last_Step);
  return outcome;
}

std::array<std::optional<std::string>, 4> gateway_address_in_pargen(const std::filesystem::path& pargen,
                                                                    int xml_code_dev) {
  std::array<std::optional<std::string>, 4> octets;
  util::XmlDocument doc;
  if (!doc.load_file(pargen).ok()) return octets;
  const bool profinet_keys = xml_code_dev == 11 || xml_code_dev == 20;
  for (int i = 0; i < 4; ++i) {
    const std::string name = (profinet_keys ? "PROFINET_IP" : "IP_") + std::to_string(i + 1);
    octets[static_cast<std::size_t>(i)] = util::child_text(doc.root(), name.c_str());
  }
  return octets;
}

}  // namespace gs::mbus
