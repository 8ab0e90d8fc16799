#include "core/project/project_check.h"

#include "core/app/catalog.h"
#include "core/app/file_check.h"
#include "core/app/project_files.h"
#include "core/tables/table_registry.h"
#include "core/util/xml.h"

namespace gs::project {

std::vector<FileFailure> check_project(const app::CatalogEntry& product, const std::filesystem::path& project_dir,
                                       const app::LangTable& texts) {
  std::vector<FileFailure> failures;
  const auto files = tables::Set_Files(product.device_type, project_dir);
  for (const auto& row : tables::project_file_rows()) {
    if (!row.has(product.device_type)) continue;
    const auto name = row.name();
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
    } else if (row.check) {
      if (auto m = row.check(row, app::FileCheckContext{product, files, texts, path, doc}))
        failures.push_back({std::string(name), std::move(*m)});
    }
  }
  return failures;
}

}  // namespace gs::project
