// Decode throughput of the M-Bus telegram decoder over the recorded meter telegrams: acceptance
// test, fixed header, and every record with its description and value text, as a scan does it.
//
//   bench_mbus_decode [SECONDS] [FOLDER]
//
// Prints telegrams per second and nanoseconds per record (best of five rounds), by wall-clock
// and by processor time; before that, the time of one long telegram of 20,000 and of 2,000
// records, whose time per record shows whether decoding stays linear in the number of records.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/mbus/hex_text.h"
#include "core/mbus/telegram.h"
#include "core/util/files.h"

namespace {

std::vector<std::vector<std::uint8_t>> load_telegrams(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".hex") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<std::vector<std::uint8_t>> telegrams;
  for (const auto& f : files) {
    const auto text = gs::util::read_file(f);
    if (!text) continue;
    if (auto bytes = gs::mbus::parse_hex_bytes(*text)) telegrams.push_back(std::move(*bytes));
  }
  return telegrams;
}

// One long frame of `records` data records (a 32-bit volume each) behind a fixed header, with its
// checksum: far longer than a meter sends, but a file given to `decode` may hold anything.
std::vector<std::uint8_t> long_telegram(std::size_t records) {
  std::vector<std::uint8_t> f = {0x68, 0xFF, 0xFF, 0x68, 0x08, 0x01, 0x72,  // start, C, A, CI
                                 0x78, 0x56, 0x34, 0x12, 0x24, 0x40, 0x01, 0x07, 0x55, 0x00, 0x00, 0x00};
  for (std::size_t i = 0; i < records; ++i) {
    const auto v = static_cast<std::uint32_t>(i);
    f.insert(f.end(), {0x04, 0x13, static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                       static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)});
  }
  std::uint8_t sum = 0;
  for (std::size_t i = 4; i < f.size(); ++i) sum = static_cast<std::uint8_t>(sum + f[i]);
  f.push_back(sum);
  f.push_back(0x16);
  return f;
}

// Decodes one long telegram of `records` records three times; prints the first time (what one
// run of `gatesmith-cli decode` meets: the memory is new to the process) and the best one.
void bench_long_telegram(std::size_t records, const gs::mbus::DecodeOptions& options) {
  const auto telegram = long_telegram(records);
  if (!gs::mbus::Is_Long_Frame(telegram)) {
    std::fprintf(stderr, "the long telegram is not a long frame\n");
    return;
  }
  double first_ms = 0;
  double best_ms = 1e300;
  std::size_t decoded = 0;
  for (int round = 0; round < 3; ++round) {
    gs::mbus::Slave_List list;
    const auto start = std::chrono::steady_clock::now();
    gs::mbus::Add_Wired_Slave(list, -1, telegram, options);
    const auto end = std::chrono::steady_clock::now();
    decoded = list.front().List_Var.size();
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    if (round == 0) first_ms = ms;
    best_ms = std::min(best_ms, ms);
  }
  std::printf("long telegram: %zu records (%zu bytes): first %.1f ms, best %.1f ms, %.0f ns per record (wall clock)\n",
              decoded, telegram.size(), first_ms, best_ms, best_ms * 1e6 / static_cast<double>(decoded));
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
  const std::filesystem::path folder = argc > 2 ? std::filesystem::path(argv[2])
                                                : std::filesystem::path(GS_FIXTURES_DIR) / "mbus" / "meters";
  const auto telegrams = load_telegrams(folder);
  if (telegrams.empty()) {
    std::fprintf(stderr, "no telegrams in %s\n", folder.string().c_str());
    return 1;
  }

  gs::mbus::DecodeOptions options;
  options.datagiorno = "01/01/2024";
  options.tempo = "12:00:00";

  // The long telegrams first, while the process's memory is as fresh as a command's.
  bench_long_telegram(20'000, options);
  bench_long_telegram(2'000, options);

  // One pass decodes every telegram into a fresh meter list, the way a scan fills it.
  auto pass = [&](std::size_t& records) {
    gs::mbus::Slave_List list;
    list.reserve(telegrams.size());
    for (const auto& t : telegrams) {
      if (!gs::mbus::Is_Long_Frame(t)) continue;
      gs::mbus::Add_Wired_Slave(list, -1, t, options);
    }
    for (const auto& m : list) records += m.List_Var.size();
  };

  std::size_t records_per_pass = 0;
  pass(records_per_pass);
  // Wall-clock time is the figure; processor time is printed beside it because on a shared
  // machine other work stretches the wall-clock time.
  using clock = std::chrono::steady_clock;
  double best_wall_ns = 1e300;
  double best_cpu_ns = 1e300;
  for (int round = 0; round < 5; ++round) {
    std::size_t passes = 0;
    std::size_t sink = 0;
    const auto start = clock::now();
    const std::clock_t cpu_start = std::clock();
    const auto end_by = start + std::chrono::duration<double>(seconds / 5);
    clock::time_point now;
    do {
      for (int i = 0; i < 64; ++i) pass(sink);
      passes += 64;
      now = clock::now();
    } while (now < end_by);
    const std::clock_t cpu_end = std::clock();
    const double n = static_cast<double>(passes);
    best_wall_ns = std::min(best_wall_ns, std::chrono::duration<double, std::nano>(now - start).count() / n);
    best_cpu_ns = std::min(best_cpu_ns, static_cast<double>(cpu_end - cpu_start) * 1e9 / CLOCKS_PER_SEC / n);
    if (sink != records_per_pass * passes) std::fprintf(stderr, "record count changed\n");
  }

  const double t = static_cast<double>(telegrams.size());
  const double r = static_cast<double>(records_per_pass);
  std::printf("telegrams: %zu, records per pass: %zu\n", telegrams.size(), records_per_pass);
  std::printf("decode: %.0f telegrams/s, %.1f ns per telegram, %.1f ns per record (wall clock)\n",
              t * 1e9 / best_wall_ns, best_wall_ns / t, best_wall_ns / r);
  std::printf("decode: %.0f telegrams/s, %.1f ns per telegram, %.1f ns per record (processor time)\n",
              t * 1e9 / best_cpu_ns, best_cpu_ns / t, best_cpu_ns / r);
  return 0;
}
