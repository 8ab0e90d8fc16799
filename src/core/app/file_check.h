#pragma once
// What the check of one project file gets, shared by the checks of every area (ParGen.xml in
// core/params, the table files in core/tables), the registry of project files that lists them
// (core/tables/table_registry.h) and the project check that runs them. It sits below those areas
// so that each can name it.
#include <filesystem>

namespace gs::util {
class XmlDocument;
}

namespace gs::app {

struct CatalogEntry;
struct ProjectFiles;
class LangTable;

// The product, the project's file paths (Set_Files), the texts the messages come from, and the
// file itself, already loaded and well-formed.
struct FileCheckContext {
  const CatalogEntry& product;
  const ProjectFiles& files;
  const LangTable& texts;
  const std::filesystem::path& path;
  const util::XmlDocument& document;
};

}  // namespace gs::app
