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

#include "core/message.h"

namespace gs::util {
class XmlDocument;
}

namespace gs::app {

struct CatalogEntry;
struct ProjectFiles;
class LangTable;

// What a file check gets: the product, the project's file paths (Set_Files), the texts the
// messages come from, and the file itself, already loaded and well-formed.
struct FileCheckContext {
  const CatalogEntry& product;
  const ProjectFiles& files;
  const LangTable& texts;
  const std::filesystem::path& path;
  const util::XmlDocument& document;
};

// The message the editor would show on OK, or nothing when the file passes.
using FileCheckFn = std::optional<Message> (*)(const FileCheckContext&);

struct FileCheck {
  std::string_view file_name;  // as Set_Files names it, e.g. "ParGen.xml"
  FileCheckFn check;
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
std::vector<FileFailure> check_project(const CatalogEntry& product, const std::filesystem::path& project_dir,
                                       const LangTable& texts);

}  // namespace gs::app
