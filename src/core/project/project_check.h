#pragma once
// The project check: for every file a product's project has, the same load and the same check
// that the file's editor runs on OK, without the editor. The files and their checks are the rows
// of the registry of project files (core/tables/table_registry.h).
#include <filesystem>
#include <string>
#include <vector>

#include "core/message.h"

namespace gs::app {
struct CatalogEntry;
class LangTable;
}  // namespace gs::app

namespace gs::project {

struct FileFailure {
  std::string file_name;
  Message message;
};

// Runs over every file the product has (in Set_Files order) that exists in the project folder: a
// folder (or anything but a file) in a file's place fails with "is not a file", a file that is
// not well-formed XML with "not well-formed XML (line L: reason)", one that cannot be read with
// "cannot be read" (each of these stops the build); a file whose row has a check is then put
// through it. Returns every failure, in file order.
std::vector<FileFailure> check_project(const app::CatalogEntry& product, const std::filesystem::path& project_dir,
                                       const app::LangTable& texts);

}  // namespace gs::project
