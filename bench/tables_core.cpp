// Core load + check + save of full table files, as the editors do on show and OK:
// CAN_Rec_Frames.xml with 500 frames and CAN_Rec_Info.xml beside it, and SNMP_Trap.xml with
// 256 read and 256 write objects.
//
//   bench_tables_core [ROUNDS]
//
// Prints, per table, the median time of one load + check + save in milliseconds and its phases.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "core/app/lang_table.h"
#include "core/util/files.h"
#include "table_samples.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times of the phases of one round, in milliseconds.
struct Phases {
  double load = 0, check = 0, serialize = 0, write = 0;
  double total() const { return load + check + serialize + write; }
};

double since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void report(const char* name, const std::function<bool(Phases&)>& once, int rounds) {
  std::vector<double> load, check, serialize, write, total;
  for (int i = 0; i < rounds; ++i) {
    Phases p;
    if (!once(p)) {
      std::printf("%-40s FAILED\n", name);
      return;
    }
    load.push_back(p.load);
    check.push_back(p.check);
    serialize.push_back(p.serialize);
    write.push_back(p.write);
    total.push_back(p.total());
  }
  std::printf("%-40s total %7.3f ms (best %7.3f) = load %6.3f + check %6.3f + serialize %6.3f + write %6.3f\n", name,
              median(total), *std::min_element(total.begin(), total.end()), median(load), median(check),
              median(serialize), median(write));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace gs::tables;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / ("gatesmith-bench-tables-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  gs::bench::write_full_can_tables(dir, 34);
  gs::bench::write_full_snmp_tables(dir, 34);
  const gs::app::LangTable texts;
  std::printf("medians of %d rounds; write = atomic replace with fsync, bound by the disk\n", rounds);

  report("CAN receive frames (500 rows)", [&](Phases& p) {
    auto t = Clock::now();
    TableModel model(can_rec_frames_schema(), TableEnv{34, 0});
    load_table(model, dir / "CAN_Rec_Frames.xml");
    p.load = since(t);
    t = Clock::now();
    const bool ok = model.content_rows(0) == 500 && !Controllo_dati_CAN_Rec(model, texts);
    p.check = since(t);
    t = Clock::now();
    const auto doc = build_table_document(model.schema(), 34, content_of(model));
    const auto text = doc.to_string();
    p.serialize = since(t);
    t = Clock::now();
    const bool written = gs::util::write_file_atomic(dir / "CAN_Rec_Frames.xml", text).empty();
    p.write = since(t);
    return ok && written;
  }, rounds);
  report("CAN receive info (500 frames)", [&](Phases& p) {
    auto t = Clock::now();
    const auto info = load_frame_info(InfoSide::Receive, 1024, dir / "CAN_Rec_Frames.xml", dir / "CAN_Rec_Info.xml");
    p.load = since(t);
    t = Clock::now();
    const bool ok = info.entries.size() == 500 && !Controlla_dati(info, texts);
    p.check = since(t);
    t = Clock::now();
    const auto text = frame_info_to_xml(info, 34);
    p.serialize = since(t);
    t = Clock::now();
    const bool written = gs::util::write_file_atomic(dir / "CAN_Rec_Info.xml", text).empty();
    p.write = since(t);
    return ok && written;
  }, rounds);
  report("SNMP access (2 x 256 rows)", [&](Phases& p) {
    auto t = Clock::now();
    TableModel model(snmp_trap_schema(), TableEnv{34, 0});
    load_table(model, dir / "SNMP_Trap.xml");
    number_enabled_rows(model, kSnmpRead);
    number_enabled_rows(model, kSnmpWrite);
    p.load = since(t);
    t = Clock::now();
    const bool ok = model.content_rows(kSnmpWrite) == 256 && !Controllo_dati_SNMP(model, texts);
    p.check = since(t);
    t = Clock::now();
    const auto text = table_to_xml(model);
    p.serialize = since(t);
    t = Clock::now();
    const bool written = gs::util::write_file_atomic(dir / "SNMP_Trap.xml", text).empty();
    p.write = since(t);
    return ok && written;
  }, rounds);

  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
