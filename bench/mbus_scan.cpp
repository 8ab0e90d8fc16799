// Duration of whole M-Bus scans against the simulated gateway on loopback, with the protocol's
// own pauses and time-outs at 2400 baud, set against their floor: the pauses, the time-outs that
// ran out and the gateway's answer times. The goal is a scan at most 2 % + 0.3 s over its floor.
//
//   bench_mbus_scan [LAST_ADDRESS]
//
// Scans: primary addresses 0..LAST_ADDRESS (default 9) with a gateway that reports "NO_SLAVE"
// for empty addresses, the same with a silent line (every empty address runs into its time-out),
// and a secondary scan. Meters: two recorded meters, one of them with two telegrams. The gateway
// answers after a fixed delay of 25 ms plus the time the request and answer take on the line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/mbus/hex_text.h"
#include "core/mbus/scan_engine.h"
#include "mbus_gateway_sim.h"

namespace {

using namespace std::chrono;

gs::tools::SimFrame telegram(const char* name) {
  std::ifstream in(std::string(GS_FIXTURES_DIR) + "/mbus/meters/" + name + ".hex");
  std::stringstream text;
  text << in.rdbuf();
  return gs::mbus::parse_hex_bytes(text.str()).value_or(gs::tools::SimFrame{});
}

void scan(const char* what, bool silent_line, gs::mbus::TScanType type, int last_address) {
  gs::tools::SimConfig config;
  gs::tools::SimMeter first;
  first.primary_address = 1;
  first.telegrams = {telegram("abb_f95"), telegram("els_falcon")};
  gs::tools::SimMeter second;
  second.primary_address = 5;
  second.telegrams = {telegram("emh_diz")};
  config.meters = {first, second};
  config.no_slave_text = !silent_line;
  config.answer_delay = milliseconds(25);
  config.line_time = true;
  gs::tools::GatewaySimulator sim(config);

  gs::mbus::ScanSettings settings;
  settings.ScanType = type;
  settings.IP_Address = "127.0.0.1";
  settings.Port = sim.port();
  gs::mbus::TMBusScanDecode engine;
  std::string error;
  const auto started = steady_clock::now();
  const auto outcome = engine.run(
      settings,
      [&](int event, std::uint32_t value, int, int kind) {
        if (event == 2 && kind == 1 && static_cast<int>(value) == last_address) engine.Stop_Scan();
      },
      error);
  const double total = duration<double>(steady_clock::now() - started).count();
  if (!outcome) {
    std::printf("%s: %s\n", what, error.c_str());
    return;
  }
  const double paused = duration<double>(outcome->paused).count();
  const double timed_out = duration<double>(outcome->timed_out).count();
  const double answering = duration<double>(outcome->answer_waits).count();
  const double floor = paused + timed_out + answering;
  const double over = total - floor;
  const double goal = floor * 0.02 + 0.3;
  std::printf(
      "%-34s %2zu meters  %7.3f s  floor %7.3f s (pauses %3d = %6.3f s, time-outs %3d = %6.3f s, "
      "answers %3d = %6.3f s)  over %6.3f s = %5.2f %%  goal <= %5.3f s: %s\n",
      what, engine.Wired_Slave_List().size(), total, floor, outcome->pauses, paused, outcome->timeouts, timed_out,
      outcome->answers, answering, over, floor > 0 ? 100.0 * over / floor : 0.0, goal, over <= goal ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  const int last = argc > 1 ? std::atoi(argv[1]) : 9;
  if (last < 0 || last > 250) {
    std::fprintf(stderr, "usage: bench_mbus_scan [LAST_ADDRESS 0..250]\n");
    return 2;
  }
  std::printf("M-Bus scan at 2400 baud against the simulated gateway (127.0.0.1), primary 0..%d\n", last);
  scan("primary, NO_SLAVE for empty", false, gs::mbus::TScanType::saPrimaryAddress, last);
  scan("primary, silent line (time-outs)", true, gs::mbus::TScanType::saPrimaryAddress, last);
  scan("secondary", false, gs::mbus::TScanType::saSecondaryAddress, last);
  return 0;
}
