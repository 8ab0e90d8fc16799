// mbus-gateway-sim: a gateway in M-Bus analyzer mode with a wired line of recorded meters, on UDP,
// so a scan can be shown and tried without hardware. See tools/mbus_gateway_sim.h and the README.
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "core/mbus/hex_text.h"
#include "core/util/files.h"
#include "core/util/strings.h"
#include "mbus_gateway_sim.h"

namespace {

std::atomic<bool> g_stop{false};
void on_signal(int) { g_stop = true; }

const char* const kUsage =
    "usage: mbus-gateway-sim [--listen ADDRESS] [--port N] [--port-file FILE]\n"
    "                        --meter A[/IDENT]=FILE[,FILE...] [--meter ...] [--endless-meter A[/IDENT]=FILE]\n"
    "                        [--silent-line] [--delay MS] [--line-time]\n"
    "                        [--refuse analyzer|serial|leave|silent] [--stray-from ADDRESS] [--late-duplicate]\n"
    "                        [--flood-ms MS [--flood-after N]]\n"
    "  --listen        loopback address to serve on (default 127.0.0.1)\n"
    "  --port          UDP port (default 10000; 0 lets the system pick one, see --port-file)\n"
    "  --meter         a meter at primary address A (0..250) answering the telegrams of the files\n"
    "                  (hex byte pairs) in turn; every telegram but the last says more follow;\n"
    "                  /IDENT replaces its identification number (8 digits)\n"
    "  --endless-meter a meter whose every telegram says more follow\n"
    "  --silent-line   no \"NO_SLAVE\" when no meter answered: the gateway stays silent\n"
    "  --delay         milliseconds before every answer; --line-time adds the time on the line\n"
    "  --refuse        refuse analyzer mode, the serial set-up, leaving analyzer mode, or everything\n"
    "  --stray-from    before every answer a forged meter answer comes from this address\n"
    "  --late-duplicate  after every meter answer a second, different one follows\n"
    "  --flood-ms      on the N-th datagram received (--flood-after, default 1) a peer on another port\n"
    "                  floods the port it came from with datagrams, without pause, for MS milliseconds\n"
    "  --log           append every datagram received as one line of hexadecimal bytes\n"
    "It serves until interrupted (Ctrl+C or SIGTERM).\n";

int usage(const std::string& why) {
  std::cerr << "mbus-gateway-sim: " << why << "\n" << kUsage;
  return 2;
}

std::optional<gs::tools::SimMeter> parse_meter(const std::string& option, std::string& why) {
  const auto eq = option.find('=');
  if (eq == std::string::npos) {
    why = "a meter is A[/IDENT]=FILE[,FILE...]";
    return std::nullopt;
  }
  std::string head = option.substr(0, eq);
  gs::tools::SimMeter meter;
  const auto slash = head.find('/');
  if (slash != std::string::npos) {
    const auto ident = gs::util::parse_decimal(head.substr(slash + 1));
    if (!ident || *ident < 0 || *ident > 99999999) {
      why = "an identification number has at most 8 digits";
      return std::nullopt;
    }
    meter.ident = static_cast<std::uint32_t>(*ident);
    head = head.substr(0, slash);
  }
  const auto address = gs::util::parse_decimal(head);
  if (!address || *address < 0 || *address > 250) {
    why = "a primary address is 0 to 250";
    return std::nullopt;
  }
  meter.primary_address = static_cast<std::uint8_t>(*address);
  std::string files = option.substr(eq + 1);
  std::size_t start = 0;
  while (start <= files.size()) {
    const auto comma = files.find(',', start);
    const std::string file = files.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::ifstream in(file, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto bytes = gs::mbus::parse_hex_bytes(content);
    if (!in.good() && !in.eof()) {
      why = "cannot read " + file;
      return std::nullopt;
    }
    if (!bytes || bytes->size() < 6) {
      why = file + " does not hold a telegram as hex byte pairs";
      return std::nullopt;
    }
    meter.telegrams.push_back(*bytes);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return meter;
}

}  // namespace

int main(int argc, char** argv) {
  gs::tools::SimConfig config;
  std::string listen = "127.0.0.1";
  long long port = 10000;
  std::string port_file;
  std::string log_file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--silent-line") {
      config.no_slave_text = false;
      continue;
    }
    if (arg == "--line-time") {
      config.line_time = true;
      continue;
    }
    if (arg == "--late-duplicate") {
      config.late_duplicate = true;
      continue;
    }
    if (i + 1 >= argc) return usage(arg + " needs a value or is unknown");
    const std::string value = argv[++i];
    if (arg == "--listen") {
      listen = value;
    } else if (arg == "--port") {
      const auto n = gs::util::parse_decimal(value);
      if (!n || *n < 0 || *n > 65535) return usage("--port takes 0 to 65535");
      port = *n;
    } else if (arg == "--log") {
      log_file = value;
    } else if (arg == "--port-file") {
      port_file = value;
    } else if (arg == "--meter" || arg == "--endless-meter") {
      std::string why;
      auto meter = parse_meter(value, why);
      if (!meter) return usage(why);
      meter->always_more = arg == "--endless-meter";
      config.meters.push_back(std::move(*meter));
    } else if (arg == "--delay") {
      const auto n = gs::util::parse_decimal(value);
      if (!n || *n < 0 || *n > 60000) return usage("--delay takes 0 to 60000");
      config.answer_delay = std::chrono::milliseconds(*n);
    } else if (arg == "--refuse") {
      using gs::tools::SimRefusal;
      if (value == "analyzer")
        config.refusal = SimRefusal::AnalyzerMode;
      else if (value == "serial")
        config.refusal = SimRefusal::SerialSetup;
      else if (value == "leave")
        config.refusal = SimRefusal::LeaveAnalyzer;
      else if (value == "silent")
        config.refusal = SimRefusal::Silent;
      else
        return usage("--refuse takes analyzer, serial, leave or silent");
    } else if (arg == "--flood-ms" || arg == "--flood-after") {
      const auto n = gs::util::parse_decimal(value);
      if (!n || *n < 1 || *n > 600000) return usage(arg + " takes 1 to 600000");
      if (arg == "--flood-ms")
        config.flood_for = std::chrono::milliseconds(*n);
      else
        config.flood_after = static_cast<int>(*n);
    } else if (arg == "--stray-from") {
      config.stray_from = value;
    } else {
      return usage("unknown argument " + arg);
    }
  }
  try {
    gs::tools::GatewaySimulator simulator(config, listen, static_cast<std::uint16_t>(port));
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    if (!port_file.empty()) {
      std::ofstream out(port_file);
      out << simulator.port() << "\n";
    }
    std::cerr << "mbus-gateway-sim: " << config.meters.size() << " meters, serving on " << listen << ":"
              << simulator.port() << "\n";
    std::size_t logged = 0;
    while (!g_stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (log_file.empty()) continue;
      const auto requests = simulator.requests();
      if (requests.size() == logged) continue;
      std::ofstream log(log_file, std::ios::app);
      for (; logged < requests.size(); ++logged) {
        static const char* const digits = "0123456789ABCDEF";
        std::string line;
        for (const auto b : requests[logged]) {
          if (!line.empty()) line.push_back(' ');
          line.push_back(digits[b >> 4]);
          line.push_back(digits[b & 0x0F]);
        }
        log << line << '\n';
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "mbus-gateway-sim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
