#pragma once
// The project check: for every file a product's project has, the same load and the same check
// that the file's editor runs on OK, without the editor. Each file with a check is one line of
// the list in project_check.cpp.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/file_check.h"
#include "core/message.h"

namespace gs::app {
struct CatalogEntry;
class LangTable;
}  // namespace gs::app

namespace gs::project {

struct FileCheck {
  std::string_view file_name;  // as Set_Files names it, e.g. "ParGen.xml"
  app::FileCheckFn check;
};

// Every registered file check.
std::span<const FileCheck> file_checks();

struct FileFailure {
  std::string file_name;
  Message message;
};

// Runs over every file the product has (in Set_Files order) that exists in the project folder: a
// folder (or anything but a file) in a file's place fails with "is not a file", a file that is
// not well-formed XML with "not well-formed XML (line L: reason)", one that cannot be read with
// "cannot be read" (each of these stops the build); a file with a registered check is then put
// through it. Returns every failure, in file order.
std::vector<FileFailure> check_project(const app::CatalogEntry& product, const std::filesystem::path& project_dir,
                                       const app::LangTable& texts);

}  // namespace gs::project
