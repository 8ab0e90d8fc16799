#include "core/project/project_check.h"

#include <array>

#include "core/app/catalog.h"
#include "core/app/project_files.h"
#include "core/params/pargen_check.h"
#include "core/tables/table_checks.h"
#include "core/util/xml.h"

namespace gs::project {

namespace {

// One line per project file that has a check; the order here does not matter (the product's file
// order does).
const std::array kFileChecks = {
    FileCheck{"ParGen.xml", &params::check_pargen_file},
    FileCheck{"CAN_Rec_Frames.xml", &tables::check_can_rec_frames_file},
    FileCheck{"CAN_Send_Frames.xml", &tables::check_can_send_frames_file},
    FileCheck{"CAN_Rec_Info.xml", &tables::check_can_rec_info_file},
    FileCheck{"SNMP_Trap.xml", &tables::check_snmp_trap_file},
};

}  // namespace

std::span<const FileCheck> file_checks() { return kFileChecks; }

const FileCheck* file_check_of(std::string_view file_name) {
  for (const auto& entry : kFileChecks)
    if (entry.file_name == file_name) return &entry;
  return nullptr;
}

std::vector<FileFailure> check_project(const app::CatalogEntry& product, const std::filesystem::path& project_dir,
                                       const app::LangTable& texts) {
  std::vector<FileFailure> failures;
  const auto files = app::Set_Files(product.device_type, project_dir);
  for (const auto name : app::project_file_names(product.device_type)) {
    const auto path = project_dir / std::string(name);
    // Every file the build reads is loaded here too, checked or not, and only a file that does
    // not exist is passed over: a folder, a FIFO or a file too large in its place stops the build,
    // so the check reports it as well.
    util::XmlDocument doc;
    const auto loaded = doc.load_file(path);
    if (loaded.status == util::XmlLoadResult::Status::Missing) continue;
    if (loaded.status == util::XmlLoadResult::Status::Malformed) {
      failures.push_back({std::string(name), Message{-1, "not well-formed XML (line " + std::to_string(loaded.line) +
                                                             ": " + loaded.error + ")"}});
    } else if (!loaded.ok()) {
      failures.push_back({std::string(name), Message{-1, "cannot be read: " + loaded.error}});
    } else if (const auto* entry = file_check_of(name)) {
      if (auto m = entry->check(app::FileCheckContext{product, files, texts, path, doc}))
        failures.push_back({std::string(name), std::move(*m)});
    }
  }
  return failures;
}

}  // namespace gs::project
