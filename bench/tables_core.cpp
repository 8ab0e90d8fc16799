// Core load + check + save of full table files, as the editors do on show and OK: every table of
// the registry of project files that has a check pass and a full sample (table_samples.h:
// CAN_Rec_Frames.xml with 500 frames, SNMP_Trap.xml with 256 read and 256 write objects, the
// J1939 and NMEA 2000 tables with 62 groups each, ModbusM_SetAccess.xml with 512 read and 512
// write polls), and CAN_Rec_Info.xml beside the frames. Each table is laid out for the first
// product of the list that has it.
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
#include <string>
#include <vector>

#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/tables/table_registry.h"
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
  gs::bench::write_full_j1939_tables(dir, 6);
  gs::bench::write_full_nmea_tables(dir, 28);
  gs::bench::write_full_modbus_master_access(dir, 4);
  gs::bench::write_full_devicenet_tables(dir, 1);
  const gs::app::LangTable texts;
  std::printf("medians of %d rounds; write = atomic replace with fsync, bound by the disk\n", rounds);

  // Every described table with a check pass that has a sample: its editor's load, check and save,
  // each once, for a product that has it.
  std::vector<std::string_view> done;
  for (const int product : {34, 6, 28, 4, 1}) {
    const auto files = gs::tables::Set_Files(product, dir);
    for (const auto& row : project_file_rows()) {
      if (!row.schema || !row.schema().check || !std::filesystem::exists(files.*row.member)) continue;
      if (std::find(done.begin(), done.end(), row.name()) != done.end()) continue;
      done.push_back(row.name());
      const auto path = files.*row.member;
      const auto env = row.env_of(product, files);
      report(
          std::string(row.name()).c_str(),
          [&](Phases& p) {
            auto t = Clock::now();
            TableModel model(row.schema(), env);
            load_table(model, path);
            p.load = since(t);
            t = Clock::now();
            const bool ok = model.content_rows(0) > 0 && !row.schema().check(model, texts);
            p.check = since(t);
            t = Clock::now();
            const auto text = table_to_xml(model);
            p.serialize = since(t);
            t = Clock::now();
            const bool written = gs::util::write_file_atomic(path, text).empty();
            p.write = since(t);
            return ok && written;
          },
          rounds);
    }
  }
  const auto files = gs::tables::Set_Files(34, dir);
  report(
      "CAN receive info (500 frames)",
      [&](Phases& p) {
        auto t = Clock::now();
        const auto info = load_frame_info(InfoSide::Receive, 1024, files.File_CAN_Rec_Frames, files.File_CAN_Rec_Info);
        p.load = since(t);
        t = Clock::now();
        const bool ok = info.entries.size() == 500 && !Controlla_dati(info, texts);
        p.check = since(t);
        t = Clock::now();
        const auto text = frame_info_to_xml(info, 34);
        p.serialize = since(t);
        t = Clock::now();
        const bool written = gs::util::write_file_atomic(files.File_CAN_Rec_Info, text).empty();
        p.write = since(t);
        return ok && written;
      },
      rounds);

  const auto dnet_files = gs::tables::Set_Files(1, dir);
  report(
      "DeviceNet offsets (64 slaves x 48 bytes)",
      [&](Phases& p) {
        auto t = Clock::now();
        const auto offsets = load_devicenet_offsets(dnet_files.File_ParGen, dnet_files.File_DNETM_Net,
                                                    dnet_files.File_DNETM_DefOff);
        p.load = since(t);
        t = Clock::now();
        const bool ok = offsets.slaves.size() == 64 && !Check_Data(offsets, texts);
        p.check = since(t);
        t = Clock::now();
        const auto text = devicenet_offsets_to_xml(offsets);
        p.serialize = since(t);
        t = Clock::now();
        const bool written = gs::util::write_file_atomic(dnet_files.File_DNETM_DefOff, text).empty();
        p.write = since(t);
        return ok && written;
      },
      rounds);

  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
